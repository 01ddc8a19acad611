/*
 * Checks the key-derivation routine against known PBKDF2-HMAC-SHA256 results and then the login
 * password built on it. Storing writes a file in the data folder holding scheme, rounds, salt and
 * derived key separated by '$'. Checking reads that file and accepts only a password that matches
 * it. The dialog helpers for submitting, setting and re-confirming a password are driven by
 * scripted answers. Stored and typed text are both trimmed, blank passwords are never stored, and
 * a missing or damaged file accepts nothing.
 */
#include "core/menu/login_password.h"

#include "core/menu/menu_session.h"
#include "core/storage/pbkdf2.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Few rounds keep the tests quick; the rounds are recorded in the file and used when checking.
constexpr int QuickRounds = 1000;

// Concatenates every plain file directly inside the folder, without subfolders; the folder must
// end in a separator, because names are appended to it as they are.
QByteArray readAllFiles(const QString& folder)
{
    QByteArray all;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        all += TempClient::readBytes(folder + name);
    return all;
}

} // namespace

// Published PBKDF2-HMAC-SHA256 vectors (RFC 7914 section 11 and the common SHA-256 set).
TEST(Pbkdf2, MatchesPublishedVectors)
{
    // Password, salt, rounds and output length, with the expected output as hex, or null when only
    // the length is checked.
    const struct {
        QByteArray password;
        QByteArray salt;
        int iterations;
        int length;
        const char* key;
    } vectors[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16, "89b69d0516f829893c696226650a8687"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        // A key longer than the hash block is hashed first.
        {QByteArray(100, 'k'), "salt", 1, 32, nullptr},
    };
    // Each output must have exactly the requested length, including 40 and 16 bytes, which are not
    // whole multiples of the 32-byte digest.
    for (const auto& v : vectors) {
        const QByteArray key = Pbkdf2HmacSha256(v.password, v.salt, v.iterations, v.length);
        ASSERT_EQ(key.size(), v.length);
        if (v.key)
            EXPECT_EQ(key.toHex(), QByteArray(v.key)) << v.password.constData() << " " << v.iterations;
    }
    // Two over-long keys that differ only in length must give different outputs, so hashing a long
    // key first keeps all of its content.
    EXPECT_NE(Pbkdf2HmacSha256(QByteArray(100, 'k'), "salt", 1, 32), Pbkdf2HmacSha256(QByteArray(99, 'k'), "salt", 1, 32));
    // Zero rounds give an empty result rather than a key derived without iterations.
    EXPECT_TRUE(Pbkdf2HmacSha256("p", "s", 0, 32).isEmpty());
    EXPECT_TRUE(EqualInConstantTime("abc", "abc"));
    EXPECT_FALSE(EqualInConstantTime("abc", "abd"));
    // Inputs of different lengths compare unequal even when one is a prefix of the other.
    EXPECT_FALSE(EqualInConstantTime("abc", "abcd"));
}

TEST(LoginPassword, OnlyTheStoredPasswordIsAcceptedAndItsTextIsNeverWritten)
{
    TempClient client(true);
    const QString password = QStringLiteral("在庫Pass-2024");
    // Stored with spaces around it; the bare password being accepted below shows that storing
    // trims as well.
    ASSERT_TRUE(
        StoreLoginPassword(client.state.setup, QStringLiteral("  ") + password + QStringLiteral(" "), QuickRounds));
    // The file lives in the data folder, not in the client folder.
    EXPECT_EQ(LoginPasswordPath(client.state.setup), client.dataFolder() + QStringLiteral("Ma在庫品認証.dat"));

    const struct {
        QString typed;
        bool accepted;
    } cases[] = {
        {password, true},
        {QStringLiteral(" ") + password + QStringLiteral("  "), true}, // typed text is trimmed
        {QStringLiteral("在庫pass-2024"), false},
        {password + QStringLiteral("x"), false},
        {QString(), false},
    };
    // Case matters (a lower-case p fails), an extra character fails and an empty entry fails.
    for (const auto& c : cases)
        EXPECT_EQ(CheckLoginPassword(client.state.setup, c.typed), c.accepted) << qPrintable(c.typed);

    // Neither the password nor any of its encodings appears in any file of either folder.
    const QByteArray files = readAllFiles(client.dataFolder()) + readAllFiles(client.clientFolder());
    ASSERT_FALSE(files.isEmpty());
    // The forms searched for are the raw UTF-8, its ASCII tail alone, and the Base64 and hex of
    // the UTF-8.
    for (const QByteArray& form : {password.toUtf8(), QByteArrayLiteral("Pass-2024"), password.toUtf8().toBase64(),
                                   password.toUtf8().toHex()})
        EXPECT_FALSE(files.contains(form)) << form.constData();

    // A second store of the same password gets a new salt, so the files differ.
    const QByteArray first = TempClient::readBytes(LoginPasswordPath(client.state.setup));
    // Storing the same password again must write different bytes because the salt is new, and the
    // new file must still verify.
    ASSERT_TRUE(StoreLoginPassword(client.state.setup, password, QuickRounds));
    EXPECT_NE(TempClient::readBytes(LoginPasswordPath(client.state.setup)), first);
    EXPECT_TRUE(CheckLoginPassword(client.state.setup, password));
}

TEST(LoginPassword, EmptyPasswordIsNotStored)
{
    TempClient client;
    // Null, plain spaces and a single full-width space all count as empty after trimming, and none
    // of them creates the file.
    for (const QString& empty : {QString(), QStringLiteral("   "), QStringLiteral("　")}) {
        EXPECT_FALSE(StoreLoginPassword(client.state.setup, empty, QuickRounds)) << qPrintable(empty);
        EXPECT_FALSE(QFile::exists(LoginPasswordPath(client.state.setup)));
    }
}

TEST(LoginPassword, MissingOrDamagedFileAcceptsNothing)
{
    TempClient client;
    // Before any password is stored there is no file, so every check fails.
    EXPECT_FALSE(CheckLoginPassword(client.state.setup, QStringLiteral("anything")));

    ASSERT_TRUE(StoreLoginPassword(client.state.setup, QStringLiteral("secret"), QuickRounds));
    const QByteArray good = TempClient::readBytes(LoginPasswordPath(client.state.setup));
    // The stored text has the form scheme$rounds$salt$key; its parts are reused to build variants
    // that each break one rule.
    QList<QByteArray> parts = good.trimmed().split('$');
    ASSERT_EQ(parts.size(), 4);
    // Damaged variants: an empty file, plain text not in the format, an empty salt, zero rounds, a
    // round count above the accepted limit, another scheme, and a key shorter than the stored one;
    // each must be refused even with the right password.
    const QByteArray damaged[] = {
        QByteArray(),
        "secret",
        "pbkdf2-sha256$1000$$" + parts[3],                          // no salt
        "pbkdf2-sha256$0$" + parts[2] + '$' + parts[3],             // no rounds
        "pbkdf2-sha256$999999999$" + parts[2] + '$' + parts[3],     // rounds beyond the limit
        "pbkdf2-sha1$1000$" + parts[2] + '$' + parts[3],            // unknown scheme
        "pbkdf2-sha256$1000$" + parts[2] + '$' + parts[3].left(20), // short key
    };
    for (const QByteArray& bytes : damaged) {
        TempClient::writeBytes(LoginPasswordPath(client.state.setup), bytes);
        EXPECT_FALSE(CheckLoginPassword(client.state.setup, QStringLiteral("secret"))) << bytes.constData();
    }
}

TEST(LoginPassword, SubmitEndsTheRequirementOrSaysThePasswordIsWrong)
{
    TempClient client;
    ASSERT_TRUE(StoreLoginPassword(client.state.setup, QStringLiteral("abc"), QuickRounds));
    MenuSession menu;
    menu.PasswordRequired = true;

    // A wrong entry shows one message, returns false and leaves the password requirement on.
    EXPECT_FALSE(SubmitLoginPassword(client.dialogs, client.state.setup, menu, QStringLiteral("abd")));
    EXPECT_TRUE(menu.PasswordRequired);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(client.dialogs.shown()[0].text, QStringLiteral("パスワードが違います。。"));

    // The trailing space is trimmed, so this matches; success clears the requirement and shows no
    // further dialog.
    EXPECT_TRUE(SubmitLoginPassword(client.dialogs, client.state.setup, menu, QStringLiteral("abc ")));
    EXPECT_FALSE(menu.PasswordRequired);
    EXPECT_EQ(client.dialogs.shown().size(), 1);
}

TEST(LoginPassword, NewPasswordIsAskedTwiceAndMustBeTheSameAndNotEmpty)
{
    // nullopt in a queued answer means Cancel. Traces: " pw1" matches pw1 after trimming, and pw1
    // is returned; Cancel at the first prompt ends after one prompt with no message; a blank first
    // entry is refused at once, so the second prompt never comes; two different entries are
    // refused after both prompts.
    const struct {
        std::optional<QString> first;
        std::optional<QString> second;
        std::optional<QString> result;
        int prompts;
        QString message; // what the refusal says, if anything
    } cases[] = {
        {QStringLiteral("pw1"), QStringLiteral(" pw1"), QStringLiteral("pw1"), 2, {}},
        {std::nullopt, {}, std::nullopt, 1, {}},
        {QStringLiteral("pw1"), std::nullopt, std::nullopt, 2, {}},
        {QStringLiteral("  "), {}, std::nullopt, 1, QStringLiteral("パスワードが入力されていません。\rログインパスワードは設定されません。")},
        {QStringLiteral("pw1"), QStringLiteral("pw2"), std::nullopt, 2,
         QStringLiteral("パスワードが一致しません。\rログインパスワードは設定されません。")},
    };
    for (const auto& c : cases) {
        TempClient client;
        client.dialogs.queueText(c.first);
        client.dialogs.queueText(c.second);
        EXPECT_EQ(AskNewLoginPassword(client.dialogs), c.result);
        int prompts = 0;
        QString message;
        // Every dialog that is not a prompt is a refusal message, and the last one shown is kept.
        for (const auto& shown : client.dialogs.shown()) {
            if (shown.textPrompt) {
                ++prompts;
                EXPECT_TRUE(shown.secret);
            } else {
                message = shown.text;
            }
        }
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(message, c.message);
    }
}

// Asking the password again: each wrong answer is told as at the start, Cancel stops at once, and
// after the third wrong answer nothing more is asked.
TEST(LoginPassword, ConfirmationGivesThreeTriesAndStopsAtCancel)
{
    // The right answer has a leading space and is accepted after trimming.
    const QString wrong = QStringLiteral("abd");
    const QString right = QStringLiteral(" abc");
    // Traces: wrong, wrong, right is accepted at the third prompt; after three wrong entries the
    // fourth queued entry is never read; Cancel after one wrong entry returns Cancelled; empty
    // entries count as wrong.
    const struct {
        std::vector<std::optional<QString>> typed;
        PasswordConfirmation result;
        int prompts;
        int wrongMessages;
    } cases[] = {
        {{right}, PasswordConfirmation::Accepted, 1, 0},
        {{wrong, wrong, right}, PasswordConfirmation::Accepted, 3, 2},
        {{wrong, wrong, wrong, right}, PasswordConfirmation::Refused, 3, 3},
        {{wrong, std::nullopt, right}, PasswordConfirmation::Cancelled, 2, 1},
        {{QString(), QString(), QString()}, PasswordConfirmation::Refused, 3, 3},
    };
    for (const auto& c : cases) {
        TempClient client;
        // Each case gets a fresh client with abc stored, so no tries carry over between cases.
        ASSERT_TRUE(StoreLoginPassword(client.state.setup, QStringLiteral("abc"), QuickRounds));
        for (const auto& text : c.typed)
            client.dialogs.queueText(text);
        EXPECT_EQ(ConfirmLoginPassword(client.dialogs, client.state.setup, QStringLiteral("入力してください。")), c.result);
        int prompts = 0;
        int wrongMessages = 0;
        for (const auto& shown : client.dialogs.shown()) {
            if (shown.textPrompt) {
                ++prompts;
                EXPECT_TRUE(shown.secret);
                EXPECT_EQ(shown.text, QStringLiteral("入力してください。"));
            } else if (shown.title == QStringLiteral("確認") && shown.text == QStringLiteral("パスワードが違います。。")) {
                ++wrongMessages;
            }
        }
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(wrongMessages, c.wrongMessages);
        // Only prompts and wrong-password messages appear, so a refusal after the third wrong
        // entry adds no further dialog.
        EXPECT_EQ(client.dialogs.shown().size(), prompts + wrongMessages);
    }
}
