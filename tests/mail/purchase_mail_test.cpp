// The purchase mail against a real SMTP server on 127.0.0.1: who receives it, what arrives
// (subject, body, attachment), the messages in their order, and failures that end in
// MailErrorReport while the program goes on.
#include "core/mail/mail_error_report.h"
#include "core/mail/mail_server_settings.h"
#include "core/mail/purchase_mail.h"

#include "support/smtp_sink_support.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Three distinct recipients for slots 1 to 3 plus the stored sender, so the order of the To list
// can be checked.
const QString A = QStringLiteral("a@example.jp");
const QString B = QStringLiteral("b@example.jp");
const QString C = QStringLiteral("c@example.jp");
const QString Sender = QStringLiteral("stock@example.jp");

// Each test starts with a local SMTP sink running, stored server settings that point at it and a
// workbook file under the client's data folder; the helpers change recipients or server, and
// send() always builds the request the same way.
class PurchaseMailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is started with one address it refuses, which the rejected-recipient failure
        // case relies on; an empty returned string means it is listening.
        const QString problem = sink.start({QStringLiteral("rejected@example.jp")});
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // Written into the client folder before any test body runs, so every send reaches the sink
        // unless a test points the settings elsewhere.
        useServer(sink.url());
        QDir().mkpath(client.dataFolder() + QStringLiteral("M在庫台帳"));
        // The workbook sits in a subfolder of the data folder; the request reports this relative
        // part, with native separators, as the attachment name.
        workbookPath = client.dataFolder() + QStringLiteral("M在庫台帳/在庫品台帳2025年01月.xlsx");
        // 7 is coprime with 256, so the 70000 bytes cycle through every byte value (i = 37 gives
        // 259 % 256 = 3); the non-ASCII bytes force the attachment to be encoded and let the
        // received data be compared byte for byte.
        for (int i = 0; i < 70000; ++i)
            workbook.append(char(i * 7 % 256));
        TempClient::writeBytes(workbookPath, workbook);
    }

    // ASSERT inside a void helper only leaves the helper, but a failed write still marks the test
    // as failed.
    void useServer(const QString& url)
    {
        ASSERT_TRUE(WriteMailServerSettings(client.clientFolder(), {url, Sender, {}, {}}));
    }
    // Slots 1 to 3 of the address table are the purchase-mail recipients; an empty QString leaves
    // a slot unset.
    void setRecipients(const QString& first, const QString& second, const QString& third)
    {
        client.state.setup.MailAddressTable[1] = first;
        client.state.setup.MailAddressTable[2] = second;
        client.state.setup.MailAddressTable[3] = third;
    }
    // The date is fixed, so the subject, body and title prefix are the same for every send.
    PurchaseMailResult send()
    {
        return SendPurchaseMail(client.dialogs, client.state.setup,
                                OutputMailRequest(client.state.setup, workbookPath, QDate(2025, 1, 15)));
    }
    QStringList shownTexts() const { return client.dialogs.texts(); }

    // Declared first, so it is built before the sink and the client and destroyed after them.
    SmtpEnvironmentGuard environment;
    SmtpSink sink;
    TempClient client{true};
    QString workbookPath;
    QByteArray workbook;
};

} // namespace

TEST_F(PurchaseMailTest, ToListJoinsTheSetRecipientsInOrder)
{
    // Set slots are joined with ';' in slot order and unset ones are skipped: A, empty, C gives
    // A;C. A slot holding only a space counts as unset, so the list can come out empty.
    const struct {
        QString first, second, third, to;
    } cases[] = {
        {{}, B, {}, B},
        {A, {}, C, A + u';' + C},
        {A, B, C, A + u';' + B + u';' + C},
        {QStringLiteral(" "), {}, {}, {}},
        {{}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // Index 0 and the slots above 4 stay empty; slot 4 is filled to show that other table
        // entries are ignored.
        std::array<QString, 16> table;
        table[1] = c.first;
        table[2] = c.second;
        table[3] = c.third;
        table[4] = QStringLiteral("ordering@example.jp"); // not a purchase-mail recipient
        EXPECT_EQ(PurchaseMailToList(table), c.to);
    }
}

TEST_F(PurchaseMailTest, SendsTheWorkbookWithJapaneseSubjectAndBodyToTheRecipients)
{
    setRecipients(A, {}, C);
    const PurchaseMailResult result = send();
    ASSERT_EQ(result.outcome, PurchaseMailOutcome::Sent) << result.detail.toStdString();
    // The empty second slot is not counted, so two set slots out of three give 2.
    EXPECT_EQ(result.recipients, 2);
    const QString name = QDir::toNativeSeparators(QStringLiteral("M在庫台帳/在庫品台帳2025年01月.xlsx"));
    // Exactly one completion dialog is shown, and it names the workbook by its path relative to
    // the data folder.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("在庫品データ   \r\n") + name +
                                        QStringLiteral("\r\n             メールを送信完了しました。　")});
    EXPECT_EQ(client.dialogs.shown().at(0).title, QStringLiteral("登録確認"));

    const QList<ReceivedMail> mails = sink.received();
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& mail = mails[0];
    EXPECT_EQ(mail.mailFrom, Sender);
    // The envelope recipients and the To header both hold the set slots in slot order.
    EXPECT_EQ(mail.rcptTos, (QStringList{A, C}));
    EXPECT_EQ(mail.toAddresses, (QStringList{A, C}));
    EXPECT_EQ(mail.from, Sender);
    EXPECT_EQ(mail.subject, QStringLiteral("2025年01月15日在庫品購入　"));
    EXPECT_EQ(mail.body, QStringLiteral("2025年01月15日在庫品購入  "));
    EXPECT_FALSE(mail.date.isEmpty());
    // The Message-ID ends with the same domain as the sender.
    EXPECT_TRUE(mail.messageId.endsWith(QStringLiteral("@example.jp>"))) << mail.messageId.toStdString();
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments[0].fileName, QStringLiteral("在庫品台帳2025年01月.xlsx"));
    EXPECT_EQ(mail.attachments[0].contentType,
              QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    // The attachment decodes back to exactly the bytes written in SetUp.
    EXPECT_EQ(mail.attachments[0].data, workbook);
    // Only ASCII on the wire: every Japanese text went out encoded.
    for (const char byte : mail.raw)
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80);
}

TEST_F(PurchaseMailTest, OnlyRecipientTwoGetsExactlyThatAddress)
{
    // With only the second slot set, the To header must hold that single address with no
    // separator.
    setRecipients({}, B, {});
    ASSERT_EQ(send().outcome, PurchaseMailOutcome::Sent);
    const QList<ReceivedMail> mails = sink.received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].rcptTos, QStringList{B});
    EXPECT_EQ(mails[0].to, B);
}

TEST_F(PurchaseMailTest, WithoutRecipientsOrWorkbookItSaysSoAndContactsNoServer)
{
    // A server that cannot be reached: a connection attempt would show the error report.
    useServer(QStringLiteral("smtp://127.0.0.1:%1").arg(ClosedLocalPort()));
    // Recipients are checked first: with none set, the send stops with its own message before the
    // attachment or the server is looked at.
    EXPECT_EQ(send().outcome, PurchaseMailOutcome::NoRecipients);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("　在庫品送付メールアドレス未登録です。")});

    client.dialogs.clear();
    setRecipients(A, {}, {});
    // An empty attachment path and name give NoAttachment even with a recipient set; the title
    // prefix is passed in directly.
    EXPECT_EQ(SendPurchaseMail(client.dialogs, client.state.setup, {QStringLiteral("2025年01月15日"), {}, {}}).outcome,
              PurchaseMailOutcome::NoAttachment);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("　在庫品Excel未登録です。")});
    EXPECT_EQ(client.dialogs.shown().at(0).title, QStringLiteral("登録確認"));
    // Neither stop reached any server, and each showed only its own single message.
    EXPECT_TRUE(sink.received().isEmpty());
}

TEST_F(PurchaseMailTest, FailuresSayTheirReasonFirstAndTheNextSendWorks)
{
    const QString connect = QStringLiteral("メールを送信できません：メールサーバーに接続できません。");
    const QString settings = QStringLiteral("メールを送信できません：メールサーバーが登録されていないか、その設定が使えません。");
    const QString refused = QStringLiteral("メールを送信できません：メールサーバーが送信を断りました。");
    const QString message = QStringLiteral("メールを送信できません：宛先または添付ファイルに誤りがあり、メールを作れません。");
    setRecipients(A, {}, {});
    // The arrange steps run in table order and each builds on the state left by the earlier ones:
    // the last case keeps the sink server set by the case before it and only resets the
    // recipients.
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString reason;
    } failures[] = {
        {"refused connection", [&] { useServer(QStringLiteral("smtp://127.0.0.1:%1").arg(ClosedLocalPort())); }, connect},
        {"no server", [&] { useServer({}); }, settings},
        {"rejected recipient",
         [&] {
             useServer(sink.url());
             setRecipients(A, QStringLiteral("rejected@example.jp"), {});
         },
         refused},
        {"not an address",
         [&] {
             useServer(sink.url());
             setRecipients(A, QStringLiteral("購買係"), {});
         },
         message},
        {"workbook gone",
         [&] {
             setRecipients(A, {}, {});
             // Moving the file leaves the request's path pointing at nothing; the file is put back
             // after the loop.
             QFile::rename(workbookPath, workbookPath + QStringLiteral(".moved"));
         },
         message},
    };
    for (const auto& failure : failures) {
        client.dialogs.clear();
        failure.arrange();
        const PurchaseMailResult result = send();
        EXPECT_EQ(result.outcome, PurchaseMailOutcome::Failed) << failure.what;
        EXPECT_FALSE(result.detail.isEmpty()) << failure.what;
        ASSERT_EQ(client.dialogs.shown().size(), 1) << failure.what;
        EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("登録確認"));
        // The reason, then libcurl's or the check's own words, then what to look at.
        const QStringList lines = shownTexts()[0].split(u'\r');
        ASSERT_GE(lines.size(), 3) << failure.what;
        EXPECT_EQ(lines[0], failure.reason) << failure.what;
        EXPECT_EQ(lines[1], QStringLiteral("　（") + result.detail + QStringLiteral("）")) << failure.what;
        EXPECT_FALSE(shownTexts()[0].contains(QStringLiteral("OutLook"))) << failure.what;
    }
    // No failure delivered any mail, not even the rejected-recipient case, whose first address was
    // valid.
    EXPECT_TRUE(sink.received().isEmpty());

    // With the workbook back, the state left by the last case (the sink as server, recipient A)
    // sends normally, so a failed send leaves nothing behind that blocks the next one.
    QFile::rename(workbookPath + QStringLiteral(".moved"), workbookPath);
    client.dialogs.clear();
    EXPECT_EQ(send().outcome, PurchaseMailOutcome::Sent);
    EXPECT_EQ(sink.received().size(), 1);
}

TEST_F(PurchaseMailTest, EnvironmentServerTakesThePlaceOfTheStoredOne)
{
    // The stored server cannot be reached, so a success can only come from the environment
    // variables, which also replace the stored sender.
    useServer(QStringLiteral("smtp://127.0.0.1:%1").arg(ClosedLocalPort()));
    qputenv("TEV_SMTP_URL", sink.url().toUtf8());
    qputenv("TEV_SMTP_FROM", "job@example.jp");
    setRecipients({}, {}, C);
    ASSERT_EQ(send().outcome, PurchaseMailOutcome::Sent);
    ASSERT_EQ(sink.received().size(), 1);
    EXPECT_EQ(sink.received()[0].mailFrom, QStringLiteral("job@example.jp"));
}

TEST_F(PurchaseMailTest, OfferIsAskedOnlyWithRecipients)
{
    // With no recipients set, the offer returns false without showing any dialog.
    EXPECT_FALSE(PurchaseMailWanted(client.dialogs, client.state.setup));
    EXPECT_TRUE(client.dialogs.shown().isEmpty());

    setRecipients({}, B, {});
    // Questions with no queued answer are answered No, so this call shows the question and returns
    // false.
    EXPECT_FALSE(PurchaseMailWanted(client.dialogs, client.state.setup)); // answered No
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    EXPECT_TRUE(PurchaseMailWanted(client.dialogs, client.state.setup));
    // Two questions in all: the first was answered No, the second Yes.
    ASSERT_EQ(client.dialogs.shown().size(), 2);
    EXPECT_TRUE(client.dialogs.shown()[1].question);
    EXPECT_EQ(client.dialogs.shown()[1].title, QStringLiteral("登録確認"));
    EXPECT_EQ(client.dialogs.shown()[1].text, QStringLiteral("  メール送信しますか？。　"));

    // The title prefix comes from the date passed in, not from the month in the workbook's name.
    const PurchaseMailRequest request = OutputMailRequest(client.state.setup, workbookPath, QDate(2025, 3, 9));
    EXPECT_EQ(request.titlePrefix, QStringLiteral("2025年03月09日"));
    EXPECT_EQ(request.attachmentPath, workbookPath);
    EXPECT_EQ(request.attachmentName, QDir::toNativeSeparators(QStringLiteral("M在庫台帳/在庫品台帳2025年01月.xlsx")));
}
