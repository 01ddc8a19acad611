/*
 * Keeps the login password as one line holding a scheme, a round count, a salt and a PBKDF2 key,
 * in the file named by LoginPasswordPath. StoreLoginPassword draws a fresh 16-byte salt from the
 * system generator and writes the line atomically. CheckLoginPassword parses the line, derives a
 * key again with the stored salt and rounds, and compares the two keys. Both trim the text first,
 * so surrounding spaces never count. The dialog functions build on the check:
 * ApplyLoginPasswordCheck clears MenuSession::PasswordRequired, and RefuseUntilLoggedIn blocks
 * actions while that flag is still set.
 */
#include "core/menu/login_password.h"

#include "core/menu/menu_session.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/moved_folder.h"
#include "core/storage/paths.h"
#include "core/storage/pbkdf2.h"
#include "core/storage/safe_file.h"
#include "core/storage/settings_files.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <array>
#include <cerrno>

namespace {

// One line: scheme, rounds, salt and derived key, the last two in base64.
const QByteArray Scheme = QByteArrayLiteral("pbkdf2-sha256");
// The salt is drawn as 32-bit words, so this must stay a multiple of 4: 16 bytes is four words.
constexpr int SaltLength = 16;
// The SHA-256 output size; readStoredPassword rejects a decoded key of any other length.
constexpr int KeyLength = 32;
// A stored line is under 100 bytes, so anything larger than this is refused before it is read.
constexpr qint64 MaxFileSize = 1024;

struct StoredPassword {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// Store and check both go through this, so " pass " and "pass" derive the same key.
QByteArray passwordBytes(const QString& password)
{
    return password.trimmed().toUtf8();
}

std::optional<StoredPassword> readStoredPassword(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return std::nullopt;
    // trimmed() strips the "\r\n" that StoreLoginPassword appends. Base64 never contains "$", so a
    // valid line always splits into exactly four parts.
    const QList<QByteArray> parts = file.readAll().trimmed().split('$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return std::nullopt;
    bool number = false;
    StoredPassword stored;
    stored.iterations = parts[1].toInt(&number);
    const auto salt = QByteArray::fromBase64Encoding(parts[2], QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3], QByteArray::AbortOnBase64DecodingErrors);
    // The salt only has to be non-empty, while the key must be exactly KeyLength bytes. A round
    // count of 0, a negative count, or one above the maximum marks the file as damaged.
    if (!number || stored.iterations < 1 || stored.iterations > LoginPasswordMaxIterations || !salt || !key
        || salt.decoded.isEmpty() || key.decoded.size() != KeyLength)
        return std::nullopt;
    stored.salt = salt.decoded;
    stored.key = key.decoded;
    return stored;
}

void tellWrongPassword(Dialogs& dialogs)
{
    dialogs.inform(QStringLiteral("確認"), QStringLiteral("パスワードが違います。。"));
}

} // namespace

QString LoginPasswordPath(const ClientSetup& setup)
{
    // The file name is appended directly, with no separator added here.
    const QString folder = SharedSettingsInClientFolder(setup) ? setup.ClientFolder : setup.DataFolder;
    return folder + DataFileName::LoginPassword;
}

IoResult StoreLoginPassword(const ClientSetup& setup, const QString& password, int iterations)
{
    const QByteArray bytes = passwordBytes(password);
    // An iteration count outside 1..LoginPasswordMaxIterations fails with the same EINVAL result,
    // and nothing is written.
    if (bytes.isEmpty() || iterations < 1 || iterations > LoginPasswordMaxIterations)
        return IoResult::failure(LoginPasswordPath(setup), EINVAL, QStringLiteral("empty password"));
    // This check comes before the salt and key are made, so a refused folder costs no derivation.
    if (const IoResult moved = RefuseWhenMoved(setup.DataFolder); !moved)
        return moved;
    std::array<quint32, SaltLength / 4> random;
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    const QByteArray salt(reinterpret_cast<const char*>(random.data()), SaltLength);
    const QByteArray key = Pbkdf2HmacSha256(bytes, salt, iterations, KeyLength);
    // With 600000 rounds: "pbkdf2-sha256$600000$" + 24 base64 characters of salt + "$" + 44 of key
    // + "\r\n".
    const QByteArray line = Scheme + '$' + QByteArray::number(iterations) + '$' + salt.toBase64() + '$'
        + key.toBase64() + "\r\n";
    return WriteFileAtomically(LoginPasswordPath(setup), line);
}

bool CheckLoginPassword(const ClientSetup& setup, const QString& typed)
{
    const QByteArray bytes = passwordBytes(typed);
    // Blank input is refused before the file is opened; since an empty password is never stored,
    // nothing is lost by this.
    if (bytes.isEmpty())
        return false;
    const std::optional<StoredPassword> stored = readStoredPassword(LoginPasswordPath(setup));
    if (!stored)
        return false;
    // The stored rounds are used, not LoginPasswordIterations, so a file made with another count
    // still checks.
    return EqualInConstantTime(Pbkdf2HmacSha256(bytes, stored->salt, stored->iterations, KeyLength), stored->key);
}

void ApplyLoginPasswordCheck(Dialogs& dialogs, MenuSession& menu, bool accepted)
{
    if (accepted)
        menu.PasswordRequired = false;
    else
        tellWrongPassword(dialogs);
}

bool SubmitLoginPassword(Dialogs& dialogs, ClientSetup& setup, MenuSession& menu, const QString& typed)
{
    const bool accepted = CheckLoginPassword(setup, typed);
    ApplyLoginPasswordCheck(dialogs, menu, accepted);
    return accepted;
}

PasswordConfirmation ConfirmLoginPassword(Dialogs& dialogs, ClientSetup& setup, const QString& prompt)
{
    // Cancelling any prompt returns Cancelled at once, without the wrong-password message; three
    // wrong entries give Refused.
    for (int attempt = 0; attempt < LoginPasswordAttempts; ++attempt) {
        const std::optional<QString> typed = dialogs.askText(QStringLiteral("管理確認"), prompt, true);
        if (!typed)
            return PasswordConfirmation::Cancelled;
        if (CheckLoginPassword(setup, *typed))
            return PasswordConfirmation::Accepted;
        tellWrongPassword(dialogs);
    }
    return PasswordConfirmation::Refused;
}

bool RefuseUntilLoggedIn(Dialogs& dialogs, const MenuSession& menu)
{
    if (!menu.PasswordRequired)
        return false;
    dialogs.inform(QStringLiteral("管理確認"), QStringLiteral(" パスワード認証が必要です。"));
    return true;
}

std::optional<QString> AskNewLoginPassword(Dialogs& dialogs)
{
    const QString title = QStringLiteral("登録確認");
    const std::optional<QString> first
        = dialogs.askText(title, QStringLiteral("新しいログインパスワードを入力してください。"), true);
    if (!first)
        return std::nullopt;
    // A blank first entry ends the exchange before the second prompt.
    if (first->trimmed().isEmpty()) {
        dialogs.inform(title, joinLines({QStringLiteral("パスワードが入力されていません。"),
                                               QStringLiteral("ログインパスワードは設定されません。")}));
        return std::nullopt;
    }
    const std::optional<QString> second
        = dialogs.askText(title, QStringLiteral("確認のため、もう一度入力してください。"), true);
    if (!second)
        return std::nullopt;
    // The two entries are compared trimmed, so "abc " matches "abc"; the returned text is already
    // trimmed as StoreLoginPassword would trim it.
    if (second->trimmed() != first->trimmed()) {
        dialogs.inform(title, joinLines({QStringLiteral("パスワードが一致しません。"),
                                               QStringLiteral("ログインパスワードは設定されません。")}));
        return std::nullopt;
    }
    return first->trimmed();
}
