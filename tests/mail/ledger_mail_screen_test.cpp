// The purchase-mail offer after the ledger screen's "在庫品Excel", offscreen, against the test
// SMTP server: asked only with recipients, No sends nothing, Yes mails the workbook just written.
#include "core/excel_output/ledger_workbook.h"
#include "core/excel_output/output_paths.h"
#include "core/mail/mail_error_report.h"
#include "core/mail/mail_server_settings.h"
#include "ledger/ledger_screen_fixture.h"
#include "support/smtp_sink_support.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

// The exact text of the mail question, compared against what the dialogs record.
const QString Offer = QStringLiteral("  メール送信しますか？。　");

// The fixture starts the test SMTP server, points the client's mail settings at it, copies the
// template workbook in, creates the output folder, writes one item and opens the ledger. No
// recipient is set here; each test sets its own.
class LedgerMailScreenTest : public LedgerScreenTest {
protected:
    void SetUp() override
    {
        LedgerScreenTest::SetUp();
        // An empty text means the server started; anything else is the problem, and it is printed.
        const QString problem = sink.start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        ASSERT_TRUE(WriteMailServerSettings(client.clientFolder(), {sink.url(), QStringLiteral("stock@example.jp"), {}, {}}));
        QDir().mkpath(client.clientFolder() + QStringLiteral("原本Excel"));
        QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"), TemplateWorkbookPath(state().setup));
        QDir().mkpath(OutputFolderPath(state().setup));
        ItemRecord item;
        item.setText(ItemField::Number, QStringLiteral("K1"));
        item.setText(ItemField::Name, QStringLiteral("品1"));
        writeItems({item});
        openLedger();
    }
    // "在庫品Excel" answered Yes, then `mail` for the offer.
    void exportLedger(Dialogs::Answer mail)
    {
        // Queued answers are used in the order the questions appear: first the output question,
        // then the mail offer.
        client.dialogs.queueAnswer(Dialogs::Answer::Yes);
        client.dialogs.queueAnswer(mail);
        QTest::mouseClick(control<QPushButton>("ledgerExcelButton"), Qt::LeftButton);
    }
    // The workbook name depends on today's date, so the path is built the same way the export
    // builds it.
    QString workbookPath() { return LedgerWorkbookPath(state().setup, QDate::currentDate()); }

    SmtpEnvironmentGuard environment;
    SmtpSink sink;
};

} // namespace

TEST_F(LedgerMailScreenTest, NoRecipientsNoQuestion)
{
    // Yes is queued for the offer, but with no recipient the offer is never asked. Only the output
    // question and the location message appear.
    exportLedger(Dialogs::Answer::Yes);
    EXPECT_EQ(desktop.opened, QStringList{workbookPath()});
    EXPECT_EQ(client.dialogs.shown().size(), 2); // the output question and where the workbook is
    EXPECT_TRUE(sink.received().isEmpty());
}

TEST_F(LedgerMailScreenTest, NoToTheOfferSendsNothing)
{
    // One recipient entry is enough to make the offer appear.
    state().setup.MailAddressTable[2] = QStringLiteral("b@example.jp");
    exportLedger(Dialogs::Answer::No);
    ASSERT_EQ(client.dialogs.shown().size(), 3); // after the question and where the workbook is
    EXPECT_TRUE(client.dialogs.shown()[2].question);
    EXPECT_EQ(client.dialogs.shown()[2].title, QStringLiteral("登録確認"));
    EXPECT_EQ(client.dialogs.shown()[2].text, Offer);
    EXPECT_TRUE(sink.received().isEmpty());
}

TEST_F(LedgerMailScreenTest, YesMailsTheWrittenWorkbookWithTheOutputDate)
{
    state().setup.MailAddressTable[2] = QStringLiteral("b@example.jp");
    exportLedger(Dialogs::Answer::Yes);
    const auto& shown = client.dialogs.shown();
    // Four dialogs: the output question, where the workbook is, the offer, and the completion
    // message.
    ASSERT_EQ(shown.size(), 4);
    // The completion message names the workbook relative to the data folder, with the platform's
    // separators.
    const QString name = QDir::toNativeSeparators(QDir(client.dataFolder()).relativeFilePath(workbookPath()));
    EXPECT_EQ(shown[3].text, QStringLiteral("在庫品データ   \r\n") + name +
                                 QStringLiteral("\r\n             メールを送信完了しました。　"));
    const QList<ReceivedMail> mails = sink.received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].rcptTos, QStringList{QStringLiteral("b@example.jp")});
    // The subject is the output date in the yyyy年MM月dd日 form followed by a fixed suffix.
    EXPECT_EQ(mails[0].subject, QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("在庫品購入　"));
    ASSERT_EQ(mails[0].attachments.size(), 1);
    // The attachment is byte-for-byte the file that was written to disk.
    EXPECT_EQ(mails[0].attachments[0].data, TempClient::readBytes(workbookPath()));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the busy pointer is gone
}

// No program took the workbook, but it is written: it can still be mailed.
TEST_F(LedgerMailScreenTest, AWorkbookNoProgramTookIsStillOffered)
{
    state().setup.MailAddressTable[2] = QStringLiteral("b@example.jp");
    // Opening the workbook fails, so the second dialog is the Excel output confirmation, and the
    // offer still follows it.
    desktop.result = false;
    exportLedger(Dialogs::Answer::No);
    ASSERT_EQ(client.dialogs.shown().size(), 3);
    EXPECT_EQ(client.dialogs.shown()[1].title, QStringLiteral("Excel出力確認"));
    EXPECT_EQ(client.dialogs.shown()[2].text, Offer);
}

TEST_F(LedgerMailScreenTest, ARefusingServerShowsTheMailErrorAndTheScreenStays)
{
    state().setup.MailAddressTable[1] = QStringLiteral("a@example.jp");
    // The settings are rewritten after SetUp to a local port with nothing listening, so the send
    // cannot connect.
    ASSERT_TRUE(WriteMailServerSettings(client.clientFolder(), {QStringLiteral("smtp://127.0.0.1:%1").arg(ClosedLocalPort()),
                                                                QStringLiteral("stock@example.jp"), {}, {}}));
    LedgerScreen* screen = qobject_cast<LedgerScreen*>(host.current());
    exportLedger(Dialogs::Answer::Yes);
    ASSERT_EQ(client.dialogs.shown().size(), 4);
    EXPECT_TRUE(client.dialogs.shown()[3].text.startsWith(QStringLiteral("メールを送信できません：メールサーバーに接続できません。")))
        << client.dialogs.shown()[3].text.toStdString();
    // After the mail error, the ledger screen is still the current one and the workbook remains on
    // disk.
    EXPECT_EQ(host.current(), screen);
    EXPECT_TRUE(QFile::exists(workbookPath()));
}
