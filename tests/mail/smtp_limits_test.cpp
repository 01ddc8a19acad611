// The time limit of a send holds for the whole send, the server's answers after the message
// included, and a mail whose final answer never came is reported as possibly sent.
#include "core/mail/mail_error_report.h"
#include "core/mail/smtp_transport.h"

#include "support/smtp_sink_support.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

const QString LimitsSender = QStringLiteral("stock@example.jp");
constexpr int LimitSeconds = 4;
// The server's delay: far beyond the limit, as a server that has stopped answering.
constexpr int ServerDelaySeconds = 40;

class SmtpLimitsTest : public ::testing::Test {
protected:
    MailResult sendThrough(SmtpSink& server, qint64& elapsedMs)
    {
        const QString problem = server.start();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        const SmtpLimits limits{2, LimitSeconds, 3};
        QElapsedTimer clock;
        clock.start();
        const MailResult result = SendSmtpMail({server.url(), LimitsSender, {}, {}},
                                               {{QStringLiteral("a@example.jp")}, QStringLiteral("件名"),
                                                QStringLiteral("本文"), {}},
                                               limits);
        elapsedMs = clock.elapsed();
        return result;
    }

    SmtpEnvironmentGuard environment;
};

TEST_F(SmtpLimitsTest, NoFinalAnswerEndsAtTheLimitAndSaysTheMailMayHaveGone)
{
    SmtpSink server;
    server.delayAnswers(ServerDelaySeconds, 0);
    qint64 elapsedMs = 0;
    const MailResult result = sendThrough(server, elapsedMs);
    EXPECT_LE(elapsedMs, LimitSeconds * 1000 + 500);
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.failure, MailFailure::MaybeSent) << result.detail.toStdString();
    EXPECT_EQ(result.limitSeconds, LimitSeconds);
    const QStringList lines = MailErrorText(result).split(u'\r');
    EXPECT_EQ(lines.first(),
              QStringLiteral("メールは送信された可能性があります：メールをサーバーに渡したあと、4 秒以内に返事がありませんでした。"));
    EXPECT_EQ(lines.last(), QStringLiteral("　受信者に届いたか確かめてから、必要なときだけ送り直してください。"));
}

TEST_F(SmtpLimitsTest, AnUnansweredQuitAfterTheMessageIsASendWithinTheLimit)
{
    SmtpSink server;
    server.delayAnswers(0, ServerDelaySeconds);
    qint64 elapsedMs = 0;
    const MailResult result = sendThrough(server, elapsedMs);
    EXPECT_LE(elapsedMs, LimitSeconds * 1000 + 500);
    EXPECT_TRUE(result.ok) << result.detail.toStdString();
    EXPECT_EQ(server.received().size(), 1);
}

} // namespace
