// tev-cli mail-ledger, run as a binary against the test SMTP server: the ledger workbook is
// written and mailed to the registered recipients; without recipients or server it fails.
#include "cli_process_helper.h"
#include "core/mail/mail_server_settings.h"
#include "core/settings/mail_address_file.h"
#include "core/storage/item_record.h"
#include "core/storage/paths.h"
#include "support/smtp_sink_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test starts the local SMTP sink and builds a client folder with a one-record ledger and an
// output folder. The mail server settings point at the sink; recipients are added per test.
class MailLedgerCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // start() returns an empty string on success, or a reason that the assertion prints.
        const QString problem = sink.start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        folder = m_dir.filePath(u"client"_s) + u'/';
        PrepareCliClientFolder(folder, u"2023/04"_s);
        // The output folder is made here, and outputs() lists the workbooks written into it.
        QDir().mkpath(folder + u"M在庫台帳"_s);
        QFile file(folder + DataFileName::Ledger);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ItemRecord record;
        record.setText(ItemField::Number, u"B1"_s);
        record.setText(ItemField::Name, u"ボルト"_s);
        // One fixed-length record is written as raw bytes, so the ledger holds exactly one item.
        file.write(record.data(), ItemRecord::Length);
        file.close();
        // The settings give the sink's URL and a sender address, with the last two fields left
        // empty.
        ASSERT_TRUE(WriteMailServerSettings(folder, {sink.url(), u"stock@example.jp"_s, {}, {}}));
    }
    // Addresses are keyed from 1 in list order. An empty entry keeps its slot, so {a, {}, c} fills
    // slots 1 to 3 with slot 2 empty.
    void setRecipients(const QStringList& recipients)
    {
        MailAddresses addresses;
        for (qsizetype i = 0; i < recipients.size(); ++i)
            addresses[size_t(i + 1)] = recipients[i];
        ASSERT_TRUE(WriteMailAddressFile(folder + MailAddressFile::Name, addresses));
    }
    QStringList outputs() const { return QDir(folder + u"M在庫台帳"_s).entryList(QDir::Files); }

    // This member is declared first, so it is built before the sink and destroyed after it.
    SmtpEnvironmentGuard environment;
    SmtpSink sink;
    QTemporaryDir m_dir;
    QString folder;
};

} // namespace

TEST_F(MailLedgerCliTest, WritesTheLedgerWorkbookAndMailsItToTheRecipients)
{
    // The empty second entry is skipped, leaving two real recipients.
    setRecipients({u"a@example.jp"_s, {}, u"c@example.jp"_s});
    const CliRun run = RunCliIn(folder, {u"mail-ledger"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.outLines();
    // Output line one is the workbook's path, and line two is the count of recipients it was sent
    // to.
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(folder + u"M在庫台帳/在庫品台帳"_s)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], u"sent: 2 recipients"_s);

    const QList<ReceivedMail> mails = sink.received();
    // Both recipients are in one mail with two RCPT TO addresses, not in two separate mails.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].rcptTos, (QStringList{u"a@example.jp"_s, u"c@example.jp"_s}));
    EXPECT_TRUE(mails[0].subject.endsWith(u"在庫品購入　"_s));
    ASSERT_EQ(mails[0].attachments.size(), 1);
    QFile written(lines[0]);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The attachment must match the file left in the output folder byte for byte.
    EXPECT_EQ(mails[0].attachments[0].data, written.readAll());
}

TEST_F(MailLedgerCliTest, WithoutRecipientsNothingIsWrittenOrSent)
{
    // No address file is written, so the command stops before writing a workbook or connecting.
    const CliRun run = RunCliIn(folder, {u"mail-ledger"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(u"　在庫品送付メールアドレス未登録です。"_s)) << run.err.toStdString();
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_TRUE(sink.received().isEmpty());
}

TEST_F(MailLedgerCliTest, AServerThatRefusesEndsWithTheMailErrorMessage)
{
    setRecipients({u"a@example.jp"_s});
    // The server URL is rebuilt with the port from ClosedLocalPort. The expected first error line
    // is the one for a server that cannot be reached.
    ASSERT_TRUE(WriteMailServerSettings(folder, {u"smtp://127.0.0.1:%1"_s.arg(ClosedLocalPort()), u"stock@example.jp"_s,
                                                 {}, {}}));
    const CliRun run = RunCliIn(folder, {u"mail-ledger"_s});
    EXPECT_EQ(run.exitCode, 1);
    // The reason comes first, libcurl's words on the next line.
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << run.err.toStdString();
    EXPECT_EQ(lines[0], u"メールを送信できません：メールサーバーに接続できません。"_s) << run.err.toStdString();
    EXPECT_TRUE(lines[1].contains(u"connect"_s, Qt::CaseInsensitive)) << run.err.toStdString();
    // The error names no other mail program; only the reason and libcurl's text appear.
    EXPECT_FALSE(run.err.contains(u"OutLook"_s));
    // The workbook stays as written.
    EXPECT_EQ(outputs().size(), 1);
    // The only output line left is the workbook's path, because no "sent" line follows a failure.
    EXPECT_EQ(run.outLines().size(), 1);
}
