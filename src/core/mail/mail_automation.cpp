/*
 * Implements a small mail object model. The application is created only from usable server
 * settings, and it hands out its namespace and its mail items. The namespace's outbox counts saved
 * items, and each item keeps a reference to the application. Save checks an item's recipients and
 * counts it in the outbox once. Send checks the recipients again, sends over SMTP with the
 * application's settings and, on success, uncounts the item.
 */
#include "core/mail/mail_automation.h"

#include "core/mail/mime_headers.h"

#include <QFileInfo>
#include <QRegularExpression>

MailFolder* MailNamespace::getDefaultFolder(int folder)
{
    return folder == MailFolder::Outbox ? &m_outbox : nullptr;
}

MailResult MailApplication::create(const MailServerSettings& settings, std::unique_ptr<MailApplication>& application)
{
    // Cleared first, so a failure leaves the caller holding no application.
    application.reset();
    if (const auto problem = MailServerProblem(settings))
        return MailResult::failed(MailFailure::Settings, *problem);
    application.reset(new MailApplication(settings));
    return MailResult::success();
}

MailNamespace* MailApplication::getNamespace(const QString& type)
{
    return type == u"MAPI" ? &m_namespace : nullptr;
}

std::unique_ptr<MailItem> MailApplication::createItem(int type)
{
    if (type != MailItemType)
        return nullptr;
    // The item holds a reference to this application, so the application has to outlive the item.
    return std::unique_ptr<MailItem>(new MailItem(*this));
}

MailResult MailAttachments::add(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return MailResult::failed(MailFailure::Message, QStringLiteral("the attachment cannot be read: %1").arg(path));
    // The path is resolved to an absolute one at the moment it is added.
    m_paths.append(info.absoluteFilePath());
    return MailResult::success();
}

QStringList MailItem::recipients() const
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList addresses;
    for (const QString& part : m_to.split(separators, Qt::SkipEmptyParts)) {
        const QString text = part.trimmed();
        if (text.isEmpty())
            continue;
        const QString address = BareMailAddress(text);
        // One part that is not an address empties the whole list, so save and send refuse the
        // item: "a@x; bad" gives nothing.
        if (address.isEmpty())
            return {};
        addresses.append(address);
    }
    return addresses;
}

MailResult MailItem::save()
{
    if (recipients().isEmpty())
        return MailResult::failed(MailFailure::Message, QStringLiteral("not a usable recipient list: %1").arg(m_to));
    // The flag keeps a repeated save from counting the item twice.
    if (!m_inOutbox) {
        m_inOutbox = true;
        ++m_application.m_namespace.m_outbox.m_items;
    }
    return MailResult::success();
}

MailResult MailItem::close(int saveMode)
{
    return saveMode == SaveChanges ? save() : MailResult::success();
}

MailResult MailItem::send()
{
    const QStringList addresses = recipients();
    if (addresses.isEmpty())
        return MailResult::failed(MailFailure::Message, QStringLiteral("not a usable recipient list: %1").arg(m_to));
    const OutgoingMail mail{addresses, m_subject, m_body, m_attachments.paths()};
    const MailResult sent = SendSmtpMail(m_application.m_settings, mail);
    // Only a successful send takes a saved item out of the outbox; after a failure it stays
    // counted.
    if (sent && m_inOutbox) {
        m_inOutbox = false;
        --m_application.m_namespace.m_outbox.m_items;
    }
    return sent;
}
