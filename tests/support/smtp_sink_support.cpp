/*
 * Runs an SMTP server for tests as a Python child process and reads back the mail it stored. start
 * picks a Python able to import aiosmtpd, launches the sink script on the object's folder with the
 * chosen rejections and delays, and waits for its "ready PORT" line; received parses the JSON file
 * written for each mail; stop or the destructor ends the child. SmtpEnvironmentGuard clears the
 * four SMTP environment variables for its lifetime and then restores them, and ClosedLocalPort
 * supplies a loopback port that has no listener.
 */
#include "support/smtp_sink_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString ScriptPath = QStringLiteral(TEV_TEST_DATA_DIR "/../support/smtp_sink.py");

// The first Python that can import aiosmtpd: TEV_TEST_PYTHON, the system's, the one on PATH.
QString pythonWithAiosmtpd()
{
    // Candidates are tried in order, and each probe may take up to 20 s; an empty result means
    // none could import the module.
    QStringList candidates;
    if (const QString chosen = qEnvironmentVariable("TEV_TEST_PYTHON"); !chosen.isEmpty())
        candidates.append(chosen);
    candidates << QStringLiteral("/usr/bin/python3") << QStringLiteral("python3");
    for (const QString& python : candidates) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return QString();
}

QStringList strings(const QJsonValue& value)
{
    QStringList list;
    // An entry that is not a string becomes an empty string.
    for (const QJsonValue& entry : value.toArray())
        list.append(entry.toString());
    return list;
}

} // namespace

SmtpSink::~SmtpSink()
{
    stop();
}

QString SmtpSink::start(const QStringList& rejected)
{
    // The probe runs once per process; every later start reuses its answer, including an empty
    // one.
    static const QString python = pythonWithAiosmtpd();
    if (python.isEmpty())
        return QStringLiteral("no python3 with aiosmtpd (scripts/install-deps.sh installs python3-aiosmtpd)");
    // Delays are passed to the script only when positive, so zero leaves its default behaviour.
    QStringList args{ScriptPath, m_folder.path()};
    for (const QString& address : rejected)
        args << QStringLiteral("--reject") << address;
    if (m_delayDataSeconds > 0)
        args << QStringLiteral("--delay-data") << QString::number(m_delayDataSeconds);
    if (m_delayQuitSeconds > 0)
        args << QStringLiteral("--delay-quit") << QString::number(m_delayQuitSeconds);
    m_process.start(python, args);
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("the SMTP sink does not start: ") + m_process.errorString();
    // Data may arrive in pieces, so reading waits until a whole line is buffered, allowing up to
    // 20 s for each wait.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(20000))
            return QStringLiteral("the SMTP sink does not get ready: ") +
                   QString::fromUtf8(m_process.readAllStandardError());
    }
    const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
    if (!line.startsWith(QStringLiteral("ready ")))
        return QStringLiteral("unexpected output of the SMTP sink: ") + line;
    // The text after "ready " is the port: "ready 2525" gives 2525. An empty return value means
    // success; any other string is the reason for failure.
    m_port = line.mid(6).toInt();
    return QString();
}

void SmtpSink::stop()
{
    // A sink that never started or has already ended is left alone, so stop may run again from the
    // destructor.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closes the child's standard input and allows 10 s for it to exit; after that it is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<ReceivedMail> SmtpSink::received() const
{
    QList<ReceivedMail> mails;
    const QDir folder(m_folder.path());
    // Files are taken in name order, and unreadable ones are skipped; a file that does not parse
    // as JSON still adds a mail with empty fields.
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
        ReceivedMail mail;
        mail.mailFrom = record.value(u"mail_from").toString();
        mail.rcptTos = strings(record.value(u"rcpt_tos"));
        mail.from = record.value(u"from").toString();
        mail.to = record.value(u"to").toString();
        mail.toAddresses = strings(record.value(u"to_addresses"));
        mail.subject = record.value(u"subject").toString();
        mail.date = record.value(u"date").toString();
        mail.messageId = record.value(u"message_id").toString();
        mail.body = record.value(u"body").toString();
        for (const QJsonValue& entry : record.value(u"attachments").toArray()) {
            const QJsonObject attachment = entry.toObject();
            mail.attachments.append({attachment.value(u"filename").toString(),
                                     attachment.value(u"content_type").toString(),
                                     QByteArray::fromBase64(attachment.value(u"data").toString().toLatin1())});
        }
        // Attachment data and the raw message are stored base64-encoded and are decoded here.
        mail.raw = QByteArray::fromBase64(record.value(u"raw").toString().toLatin1());
        mails.append(mail);
    }
    return mails;
}

namespace {
constexpr const char* SmtpVariables[] = {"TEV_SMTP_URL", "TEV_SMTP_FROM", "TEV_SMTP_USER", "TEV_SMTP_PASSWORD"};
}

SmtpEnvironmentGuard::SmtpEnvironmentGuard()
{
    for (const char* name : SmtpVariables) {
        // Each saved value sits at the same index as its name, which the destructor relies on; a
        // variable that was unset is saved as empty.
        m_saved.append(qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qunsetenv(name);
    }
}

SmtpEnvironmentGuard::~SmtpEnvironmentGuard()
{
    // An empty saved value is unset again; any other value is put back.
    for (qsizetype i = 0; i < m_saved.size(); ++i) {
        if (m_saved[i].isEmpty())
            qunsetenv(SmtpVariables[i]);
        else
            qputenv(SmtpVariables[i], m_saved[i]);
    }
}

int ClosedLocalPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}
