/*
 * Edits the mail server settings kept in this client's own folder: four labelled fields filled by
 * load from ReadMailServerSettings when the widget is built, and a button that checks them and
 * writes them at once. There is no pending state and no link to the mail panel's grids.
 */
#include "ui/settings/mail_server_widget.h"

#include "core/mail/mail_server_settings.h"
#include "core/mail/mime_headers.h"
#include "core/settings/settings_value_messages.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "ui/common/twips.h"
#include "ui/common/widget_geometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int LabelWidth = 1440;
constexpr int FieldLeft = 1500;
constexpr int FieldWidth = 3060;
constexpr int RowHeight = 330;
// Rows are 390 twips apart but 330 high, leaving a 60-twip gap between them.
constexpr int RowStep = 390;
constexpr int FirstRowTop = 360;

// Why the typed settings cannot be stored, or an empty text. Empty fields are allowed (no server).
QString settingsProblem(const MailServerSettings& settings)
{
    // Double quotes in the server, sender or user are refused before anything else, even when the
    // settings as a whole are not configured. The password is not checked.
    for (const QString& value : {settings.url, settings.sender, settings.user})
        if (value.contains(u'"'))
            return DoubleQuoteRefusedMessage(QStringLiteral("メールサーバー設定"));
    // Settings that are not configured count as no server and are stored without the form checks
    // below.
    if (!settings.configured())
        return QString();
    if (!IsSmtpUrl(settings.url))
        return QStringLiteral("　SMTPサーバーは smtp://サーバー名:587 または smtps://サーバー名:465 の形で入力してください。");
    if (BareMailAddress(settings.sender).isEmpty())
        return QStringLiteral("　送信元メールアドレスが正しくありません。");
    return QString();
}

} // namespace

MailServerWidget::MailServerWidget(Dialogs& dialogs, AppState& state, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_state(state)
{
    setObjectName(QStringLiteral("mailServerWidget"));
    resize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));
    placed(new QLabel(QStringLiteral("メールサーバー設定（このパソコン）"), this), QStringLiteral("mailServerCaption"), 0,
           0, WidthTwips, RowHeight);

    const auto row = [this](int index, const QString& caption, const QString& name) {
        // Row index to top: index 3 (the password) gives 360 + 3 × 390 = 1530.
        const int top = FirstRowTop + index * RowStep;
        placed(new QLabel(caption, this), name + QStringLiteral("Label"), 0, top, LabelWidth, RowHeight);
        return placed(new QLineEdit(this), name, FieldLeft, top, FieldWidth, RowHeight);
    };
    m_url = row(0, QStringLiteral("SMTPサーバー"), QStringLiteral("mailServerUrlEdit"));
    m_url->setPlaceholderText(QStringLiteral("smtp://サーバー名:587"));
    m_sender = row(1, QStringLiteral("送信元アドレス"), QStringLiteral("mailSenderEdit"));
    m_user = row(2, QStringLiteral("ユーザー名"), QStringLiteral("mailUserEdit"));
    m_password = row(3, QStringLiteral("パスワード"), QStringLiteral("mailPasswordEdit"));
    m_password->setEchoMode(QLineEdit::Password);

    // The button sits to the right of the fields, from 1380 (150 above the password row) down 480,
    // and stretches to the widget's right edge.
    m_register = placed(new QPushButton(QStringLiteral("サーバー登録"), this), QStringLiteral("mailServerRegisterButton"),
                        FieldLeft + FieldWidth + 120, FirstRowTop + 3 * RowStep - 150, WidthTwips - FieldLeft - FieldWidth - 120,
                        480);
    connect(m_register, &QPushButton::clicked, this, &MailServerWidget::registerServer);
    load();
}

void MailServerWidget::load()
{
    const MailServerSettings settings = ReadMailServerSettings(m_state.setup.ClientFolder);
    m_url->setText(settings.url);
    m_sender->setText(settings.sender);
    m_user->setText(settings.user);
    m_password->setText(settings.password);
}

void MailServerWidget::registerServer()
{
    // Server, sender and user are trimmed; the password is kept exactly as typed, spaces included.
    const MailServerSettings settings{m_url->text().trimmed(), m_sender->text().trimmed(), m_user->text().trimmed(),
                                      m_password->text()};
    if (const QString problem = settingsProblem(settings); !problem.isEmpty()) {
        m_dialogs.inform(SettingsConfirmTitle(), problem);
        return;
    }
    const IoResult written = WriteMailServerSettings(m_state.setup.ClientFolder, settings);
    // On a failed write the message is shown and the fields keep what was typed.
    if (!written) {
        m_dialogs.inform(SettingsErrorTitle(), SettingsWriteFailedMessage(written));
        return;
    }
    m_dialogs.inform(SettingsConfirmTitle(), QStringLiteral(" メールサーバーを登録しました。"));
}
