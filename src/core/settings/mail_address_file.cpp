/*
 * Reads and writes the sixteen mail address entries of a ClientSetup as a file in its data folder,
 * one quoted value per line. ReadMailAddressTable and WriteMailAddressTable build the path from
 * DataFolder and hand it to the file-level functions. A write first checks RefuseWhenMoved and
 * stops on its failure. MailAddressProblem lets a caller refuse a double quote before it reaches
 * the quoted line format.
 */
#include "core/settings/mail_address_file.h"

#include "core/settings/settings_value_messages.h"
#include "core/storage/app_state.h"
#include "core/storage/moved_folder.h"
#include "core/storage/quoted_text_file.h"

QString MailAddressPath(const ClientSetup& setup)
{
    return setup.DataFolder + MailAddressFile::Name;
}

MailAddresses ReadMailAddressFile(const QString& path)
{
    MailAddresses addresses;
    const auto lines = ReadTextLines(path);
    if (!lines)
        return addresses;
    // Only as many lines as the array holds are read: a 20-line file fills entries 0..15 and
    // ignores the rest, while a 5-line file leaves entries 5..15 empty.
    const qsizetype count = std::min<qsizetype>(lines->size(), qsizetype(addresses.size()));
    for (qsizetype i = 0; i < count; ++i)
        addresses[size_t(i)] = SplitQuotedLine(lines->at(i)).value(0).trimmed();
    return addresses;
}

IoResult WriteMailAddressFile(const QString& path, const MailAddresses& addresses)
{
    QStringList lines;
    lines.reserve(qsizetype(addresses.size()));
    for (const QString& address : addresses)
        lines.append(JoinQuotedLine({address.trimmed()}));
    return WriteTextLines(path, lines);
}

void ReadMailAddressTable(ClientSetup& setup)
{
    setup.MailAddressTable = ReadMailAddressFile(MailAddressPath(setup));
}

IoResult WriteMailAddressTable(const ClientSetup& setup)
{
    // The moved-folder check runs before the path is built, and its failing result is passed back
    // unchanged, so nothing is written in that case.
    if (const IoResult moved = RefuseWhenMoved(setup.DataFolder); !moved)
        return moved;
    return WriteMailAddressFile(MailAddressPath(setup), setup.MailAddressTable);
}

std::optional<QString> MailAddressProblem(const QString& address)
{
    // A double quote would end the quoted value of its line in the file, so such an address is
    // refused with the message naming the value as a mail address.
    if (address.contains(u'"'))
        return DoubleQuoteRefusedMessage(QStringLiteral("メールアドレス"));
    return std::nullopt;
}
