/*
 * Turns a failed MailResult into the text of a message box. The text has a reason chosen by
 * failure kind, then the failure's detail in full-width parentheses when there is one, then
 * advice. A mail that may already have been sent gets a warning to check delivery instead of the
 * settings checklist. Lines are joined with carriage returns.
 */
#include "core/mail/mail_error_report.h"

#include "core/mail/smtp_transport.h"
#include "core/storage/dialogs.h"

#include <QStringList>

namespace {

QString reasonOf(const MailResult& failure)
{
    switch (failure.failure) {
    case MailFailure::Settings:
        return QStringLiteral("メールを送信できません：メールサーバーが登録されていないか、その設定が使えません。");
    case MailFailure::Message:
        return QStringLiteral("メールを送信できません：宛先または添付ファイルに誤りがあり、メールを作れません。");
    case MailFailure::Connect:
        return QStringLiteral("メールを送信できません：メールサーバーに接続できません。");
    case MailFailure::Refused:
        return QStringLiteral("メールを送信できません：メールサーバーが送信を断りました。");
    case MailFailure::TimedOut:
        return QStringLiteral("メールを送信できません：メールサーバーが %1 秒以内に応答しませんでした。")
            .arg(failure.limitSeconds);
    case MailFailure::MaybeSent:
        return QStringLiteral("メールは送信された可能性があります：メールをサーバーに渡したあと、%1 秒以内に返事がありませんでした。")
            .arg(failure.limitSeconds);
    // None and Other leave the switch and get the generic sentence below.
    case MailFailure::None:
    case MailFailure::Other:
        break;
    }
    return QStringLiteral("メールを送信できませんでした。");
}

} // namespace

QString MailErrorTitle()
{
    return QStringLiteral("登録確認");
}

QString MailErrorText(const MailResult& failure)
{
    QStringList lines{reasonOf(failure)};
    if (!failure.detail.isEmpty())
        lines.append(QStringLiteral("　（") + failure.detail + QStringLiteral("）"));
    // Returns early so the settings checklist is not shown for a mail that may already have been
    // delivered.
    if (failure.failure == MailFailure::MaybeSent) {
        lines.append(QStringLiteral("　受信者に届いたか確かめてから、必要なときだけ送り直してください。"));
        return lines.join(u'\r');
    }
    lines.append(QStringLiteral("　①初期設定のメールの枠（サーバー登録）のサーバー・差出人・ユーザー名・パスワードを確認してください。"));
    lines.append(QStringLiteral("　②ソフト使用中の発生はメールアドレス間違い有無含め確認 　"));
    return lines.join(u'\r');
}

void MailErrorReport(Dialogs& dialogs, const MailResult& failure)
{
    dialogs.inform(MailErrorTitle(), MailErrorText(failure));
}
