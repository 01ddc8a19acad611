/*
 * Builds the purchase mail for a workbook and sends it through a mail application object. The
 * caller first asks PurchaseMailWanted, which puts a question only when the recipient list is
 * non-empty, then builds the request with OutputMailRequest and passes it to SendPurchaseMail.
 * SendPurchaseMail checks the recipients, then the attachment path, then runs composeAndSend. That
 * helper fills the item and saves, closes and sends it, returning the first failing MailResult
 * unchanged. The result starts as Failed and becomes NoRecipients, NoAttachment or Sent only on
 * those paths.
 */
#include "core/mail/purchase_mail.h"

#include "core/mail/mail_automation.h"
#include "core/mail/mail_error_report.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"

#include <QDir>

namespace {

// PurchaseMailToList reads table entries FirstRecipient..LastRecipient inclusive, so entry 0 and
// entries 4..15 never join the list.
constexpr int FirstRecipient = 1;
constexpr int LastRecipient = 3;

// Composes the item and sends it, call by call; the first failing call ends the sequence.
// The objects are released when they go out of scope, item first.
MailResult composeAndSend(const ClientSetup& setup, const QString& to, const PurchaseMailRequest& request,
                          int& recipients)
{
    std::unique_ptr<MailApplication> application;
    if (MailResult created = MailApplication::create(EffectiveMailServerSettings(setup.ClientFolder), application);
        !created)
        return created;
    MailNamespace* mapi = application->getNamespace(QStringLiteral("MAPI"));
    if (!mapi)
        return MailResult::failed(MailFailure::Other, QStringLiteral("no mail namespace"));
    // The outbox is only tested for existence and not kept; without one the send ends before any
    // item is created.
    if (!mapi->getDefaultFolder(MailFolder::Outbox))
        return MailResult::failed(MailFailure::Other, QStringLiteral("no outbox"));
    std::unique_ptr<MailItem> item = application->createItem(MailApplication::MailItemType);
    if (!item)
        return MailResult::failed(MailFailure::Other, QStringLiteral("no mail item"));
    item->setTo(to);
    item->setSubject(PurchaseMailSubject(request.titlePrefix));
    item->setBody(PurchaseMailBody(request.titlePrefix));
    // Every step's failure is returned as it came, so `recipients` keeps the caller's value (0 in
    // a fresh PurchaseMailResult) unless the send succeeds.
    if (MailResult added = item->attachments().add(request.attachmentPath); !added)
        return added;
    if (MailResult saved = item->save(); !saved)
        return saved;
    if (MailResult closed = item->close(MailItem::SaveChanges); !closed)
        return closed;
    if (MailResult sent = item->send(); !sent)
        return sent;
    recipients = int(item->recipients().size());
    return MailResult::success();
}

} // namespace

// Example: entries " a@x ", "" and "b@y" give "a@x;b@y". A ";" goes in only before a second
// non-empty address, so there is never a leading or trailing separator, and all-blank entries give
// an empty string.
QString PurchaseMailToList(const std::array<QString, 16>& table)
{
    QString to;
    for (int entry = FirstRecipient; entry <= LastRecipient; ++entry) {
        const QString address = table[size_t(entry)].trimmed();
        if (address.isEmpty())
            continue;
        if (!to.isEmpty())
            to += u';';
        to += address;
    }
    return to;
}

QString PurchaseMailSubject(const QString& titlePrefix)
{
    return titlePrefix + QStringLiteral("在庫品購入　");
}

QString PurchaseMailBody(const QString& titlePrefix)
{
    return titlePrefix + QStringLiteral("在庫品購入  ");
}

QString PurchaseMailTitle()
{
    return QStringLiteral("登録確認");
}

QString PurchaseMailOfferQuestion()
{
    return QStringLiteral("  メール送信しますか？。　");
}

QString NoRecipientsMessage()
{
    return QStringLiteral("　在庫品送付メールアドレス未登録です。");
}

QString NoAttachmentMessage()
{
    return QStringLiteral("　在庫品Excel未登録です。");
}

QString MailSentMessage(const QString& attachmentName)
{
    return QStringLiteral("在庫品データ   \r\n") + attachmentName +
           QStringLiteral("\r\n             メールを送信完了しました。　");
}

// For example, 15 January 2025 gives "2025年01月15日", with the month and day zero-padded.
QString OutputDateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy年MM月dd日"));
}

// attachmentName is the path relative to DataFolder with native separators: with DataFolder
// "C:/data", "C:/data/out/a.xlsx" becomes "out\a.xlsx" on Windows. A path outside the folder
// starts with "..".
PurchaseMailRequest OutputMailRequest(const ClientSetup& setup, const QString& path, const QDate& date)
{
    return PurchaseMailRequest{OutputDateText(date), path,
                               QDir::toNativeSeparators(QDir(setup.DataFolder).relativeFilePath(path))};
}

bool PurchaseMailWanted(Dialogs& dialogs, ClientSetup& setup)
{
    if (PurchaseMailToList(setup.MailAddressTable).isEmpty())
        return false;
    return dialogs.ask(PurchaseMailTitle(), PurchaseMailOfferQuestion()) == Dialogs::Answer::Yes;
}

PurchaseMailResult SendPurchaseMail(Dialogs& dialogs, ClientSetup& setup, const PurchaseMailRequest& request)
{
    PurchaseMailResult result;
    const QString to = PurchaseMailToList(setup.MailAddressTable);
    // Recipients are checked before the attachment, so with both missing only the no-recipients
    // message is shown.
    if (to.isEmpty()) {
        dialogs.inform(PurchaseMailTitle(), NoRecipientsMessage());
        result.outcome = PurchaseMailOutcome::NoRecipients;
        return result;
    }
    if (request.attachmentPath.isEmpty()) {
        dialogs.inform(PurchaseMailTitle(), NoAttachmentMessage());
        result.outcome = PurchaseMailOutcome::NoAttachment;
        return result;
    }
    const MailResult sent = composeAndSend(setup, to, request, result.recipients);
    if (!sent) {
        result.detail = sent.detail;
        // The failure detail stays in the result; MailErrorReport shows the error and no success
        // message follows.
        MailErrorReport(dialogs, sent);
        return result;
    }
    result.outcome = PurchaseMailOutcome::Sent;
    dialogs.inform(PurchaseMailTitle(), MailSentMessage(request.attachmentName));
    return result;
}
