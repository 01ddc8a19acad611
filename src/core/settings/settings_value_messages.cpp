/*
 * Builds the shared titles and messages of settings panels that store typed values, taking the
 * value's kind or the failure details from the caller.
 */
#include "core/settings/settings_value_messages.h"

#include "core/storage/dialogs.h"
#include "core/storage/file_error.h"

QString SettingsConfirmTitle()
{
    return QStringLiteral("登録確認");
}

QString SettingsErrorTitle()
{
    return QStringLiteral("異常確認");
}

QString DoubleQuoteRefusedMessage(const QString& what)
{
    return joinLines({QStringLiteral(" ※") + what + QStringLiteral("に「\"」（ダブルクォーテーション）は使えません。"),
                      QStringLiteral("　\"を除いて入力し直してください。")});
}

QString SettingsWriteFailedMessage(const IoResult& io)
{
    // The failure lines come first, then a carriage return and the note that nothing was
    // registered.
    return FileFailureLines(io) + u'\r' + QStringLiteral("　登録できませんでした。");
}
