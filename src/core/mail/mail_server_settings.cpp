/*
 * Reads and writes a client's mail server settings as two files in the client folder. One is a
 * quoted-line settings file holding the URL, sender and user; the other is a separate password
 * file written owner-only. The effective settings lay non-empty environment variables over the
 * stored values. MailServerProblem checks settings before a mail application is made from them.
 * Writing replaces the settings file first and the password file second.
 */
#include "core/mail/mail_server_settings.h"

#include "core/mail/mime_headers.h"
#include "core/storage/quoted_text_file.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <cerrno>

namespace {

constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A missing line gives an empty string; a line with several quoted fields keeps only its first
// field, trimmed.
QString valueOf(const QStringList& lines, qsizetype index)
{
    return index < lines.size() ? SplitQuotedLine(lines[index]).value(0).trimmed() : QString();
}

// The password file: created owner-only before a byte of the password is in it, then renamed
// over the old one.
IoResult writePassword(const QString& path, const QString& password)
{
    // An empty password means no password file at all; a file that cannot be removed is reported
    // as EACCES.
    if (password.isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path))
            return IoResult::failure(path, EACCES, QStringLiteral("remove"));
        return IoResult::success();
    }
    // QSaveFile writes into a temporary file and replaces the target only on commit, so a failed
    // write leaves the old password file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return IoResult::failure(path, EACCES, file.errorString());
    // Permissions are set before any byte is written, so the password never sits in a file others
    // can read.
    if (!file.setPermissions(OwnerOnly)) {
        file.cancelWriting();
        return IoResult::failure(path, EACCES, QStringLiteral("permissions"));
    }
    const QByteArray content = password.toUtf8();
    // A short write counts as a failure and discards the temporary file.
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return IoResult::failure(path, EIO, file.errorString());
    }
    if (!file.commit())
        return IoResult::failure(path, EIO, file.errorString());
    return IoResult::success();
}

void override(QString& value, const char* variable)
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    // A variable that is unset or empty leaves the stored value.
    if (!fromEnvironment.isEmpty())
        value = fromEnvironment;
}

} // namespace

MailServerSettings ReadMailServerSettings(const QString& clientFolder)
{
    MailServerSettings settings;
    if (const auto lines = ReadTextLines(clientFolder + MailServerFile::Settings)) {
        settings.url = valueOf(*lines, 0);
        settings.sender = valueOf(*lines, 1);
        settings.user = valueOf(*lines, 2);
    }
    QFile password(clientFolder + MailServerFile::Password);
    if (password.open(QIODevice::ReadOnly)) {
        // A line end left by a text editor is not part of the password.
        QByteArray bytes = password.readAll();
        // Any number of trailing CR and LF bytes are removed, so "pw\r\n" becomes "pw"; other
        // trailing whitespace stays part of the password.
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        settings.password = QString::fromUtf8(bytes);
    }
    return settings;
}

IoResult WriteMailServerSettings(const QString& clientFolder, const MailServerSettings& settings)
{
    const IoResult written =
        WriteTextLines(clientFolder + MailServerFile::Settings,
                       {JoinQuotedLine({settings.url.trimmed()}), JoinQuotedLine({settings.sender.trimmed()}),
                        JoinQuotedLine({settings.user.trimmed()})});
    // When the settings file cannot be written, the password file is not touched.
    if (!written)
        return written;
    return writePassword(clientFolder + MailServerFile::Password, settings.password);
}

MailServerSettings EffectiveMailServerSettings(const QString& clientFolder)
{
    MailServerSettings settings = ReadMailServerSettings(clientFolder);
    override(settings.url, "TEV_SMTP_URL");
    override(settings.sender, "TEV_SMTP_FROM");
    override(settings.user, "TEV_SMTP_USER");
    override(settings.password, "TEV_SMTP_PASSWORD");
    return settings;
}

bool IsSmtpUrl(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"smtp" || scheme == u"smtps") && !url.host().isEmpty();
}

std::optional<QString> MailServerProblem(const MailServerSettings& settings)
{
    // Checks run in order and the first problem found is returned; user and password are never
    // checked.
    if (!settings.configured())
        return QStringLiteral("no mail server is set (SMTP URL)");
    if (!IsSmtpUrl(settings.url))
        return QStringLiteral("the SMTP URL must be smtp://host[:port] or smtps://host[:port]: %1").arg(settings.url);
    if (BareMailAddress(settings.sender).isEmpty())
        return QStringLiteral("the sender is not a mail address: %1").arg(settings.sender);
    return std::nullopt;
}
