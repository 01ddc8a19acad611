#include "core/mail/smtp_transport.h"

#include "core/mail/mime_headers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
template <class T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// Appends to a list that owns its strings; false when curl cannot allocate.
bool append(CurlPtr<curl_slist>& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        return false;
    (void)list.release();
    list.reset(grown);
    return true;
}

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isLoopback(const QString& host)
{
    return host == u"localhost" || host == u"127.0.0.1" || host == u"::1" || host == u"[::1]";
}

// The MIME body: the text part, then one part per attachment.
QString buildMime(curl_mime* mime, const OutgoingMail& mail, std::vector<CurlPtr<curl_slist>>& partHeaders)
{
    curl_mimepart* text = curl_mime_addpart(mime);
    const QByteArray body = mail.body.toUtf8();
    if (!text || curl_mime_data(text, body.constData(), size_t(body.size())) != CURLE_OK ||
        curl_mime_type(text, "text/plain; charset=UTF-8") != CURLE_OK ||
        curl_mime_encoder(text, "base64") != CURLE_OK)
        return QStringLiteral("the text part cannot be built");
    for (const QString& path : mail.attachmentPaths) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            return QStringLiteral("the attachment cannot be read: %1").arg(path);
        CurlPtr<curl_slist> headers;
        const QString name = info.fileName();
        if (!append(headers, AttachmentTypeHeader(AttachmentMimeType(name), name)) ||
            !append(headers, AttachmentDispositionHeader(name)))
            return QStringLiteral("out of memory");
        curl_mimepart* part = curl_mime_addpart(mime);
        const QByteArray localPath = QFile::encodeName(info.absoluteFilePath());
        // The file's own name would go out unencoded: the headers above name it instead.
        if (!part || curl_mime_filedata(part, localPath.constData()) != CURLE_OK ||
            curl_mime_filename(part, nullptr) != CURLE_OK || curl_mime_encoder(part, "base64") != CURLE_OK ||
            curl_mime_headers(part, headers.get(), 0) != CURLE_OK)
            return QStringLiteral("the attachment cannot be added: %1").arg(path);
        partHeaders.push_back(std::move(headers));
    }
    return QString();
}

// The deadline of the whole send, kept a second early: libcurl looks at the progress function
// about once a second while it waits for an answer.
constexpr std::chrono::seconds DeadlineMargin{1};

struct SendProgress {
    QDeadlineTimer deadline;
    curl_off_t uploadTotal = 0;
    curl_off_t uploaded = 0;
    // Every byte of the message handed to the server: from here on only its answer is missing.
    bool messageSent() const { return uploadTotal > 0 && uploaded >= uploadTotal; }
};

int followProgress(void* data, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    auto* progress = static_cast<SendProgress*>(data);
    progress->uploadTotal = uploadTotal;
    progress->uploaded = uploaded;
    return progress->deadline.hasExpired() ? 1 : 0; // non-zero ends the transfer
}

// 354 is the server's go-ahead for the message: a failure after it, with the whole message
// gone out, leaves unknown whether the server kept it.
MailFailure classifyFailure(CURLcode code, long response, bool messageSent)
{
    if (response == 354 && messageSent)
        return MailFailure::MaybeSent;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
        return MailFailure::TimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
        return MailFailure::Connect;
    case CURLE_LOGIN_DENIED:
        return MailFailure::Refused;
    default:
        return response >= 400 ? MailFailure::Refused : MailFailure::Other;
    }
}

} // namespace

int SmtpTotalSeconds(const SmtpLimits& limits, qint64 attachmentBytes)
{
    // Base64 makes four bytes of three; allow a second per 64 KiB beyond the fixed limit.
    return limits.totalSeconds + int(attachmentBytes / 65536);
}

MailResult SendSmtpMail(const MailServerSettings& settings, const OutgoingMail& mail, const SmtpLimits& limits)
{
    if (const auto problem = MailServerProblem(settings))
        return MailResult::failed(MailFailure::Settings, *problem);
    if (mail.recipients.isEmpty())
        return MailResult::failed(MailFailure::Message, QStringLiteral("no recipients"));
    for (const QString& recipient : mail.recipients)
        if (BareMailAddress(recipient) != recipient)
            return MailResult::failed(MailFailure::Message, QStringLiteral("not a mail address: %1").arg(recipient));

    initialiseCurl();
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        return MailResult::failed(MailFailure::Other, QStringLiteral("libcurl cannot be started"));

    const QString sender = BareMailAddress(settings.sender);
    const QUrl url(settings.url.trimmed());
    CurlPtr<curl_slist> recipients;
    for (const QString& recipient : mail.recipients)
        if (!append(recipients, '<' + recipient.toLatin1() + '>'))
            return MailResult::failed(MailFailure::Message, QStringLiteral("out of memory"));

    CurlPtr<curl_slist> headers;
    const bool headersBuilt =
        append(headers, "Date: " + MailDateText(QDateTime::currentDateTime())) &&
        append(headers, "From: " + MailboxHeaderText(settings.sender)) &&
        append(headers, "To: " + AddressListHeaderText(mail.recipients)) &&
        append(headers, "Subject: " + EncodedHeaderText(mail.subject)) &&
        append(headers, "Message-ID: " + NewMessageId(sender));
    if (!headersBuilt)
        return MailResult::failed(MailFailure::Message, QStringLiteral("out of memory"));

    CurlPtr<curl_mime> mime(curl_mime_init(curl.get()));
    std::vector<CurlPtr<curl_slist>> partHeaders;
    if (!mime)
        return MailResult::failed(MailFailure::Message, QStringLiteral("out of memory"));
    if (const QString problem = buildMime(mime.get(), mail, partHeaders); !problem.isEmpty())
        return MailResult::failed(MailFailure::Message, problem);

    qint64 attachmentBytes = 0;
    for (const QString& path : mail.attachmentPaths)
        attachmentBytes += QFileInfo(path).size();
    const int totalSeconds = SmtpTotalSeconds(limits, attachmentBytes);
    SendProgress progress;
    progress.deadline.setRemainingTime(std::chrono::seconds(totalSeconds) - DeadlineMargin);

    const QByteArray urlText = url.toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray from = '<' + sender.toLatin1() + '>';
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(std::min(limits.connectSeconds, totalSeconds)));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(totalSeconds));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, long(limits.stallSeconds));
    // libcurl waits for the answer to the end of the message and to QUIT by its own response
    // timeout (two minutes), not by CURLOPT_TIMEOUT: the progress function ends those waits at
    // the deadline. The connection is closed within the transfer, where that function still
    // runs, not later in curl_easy_cleanup.
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(totalSeconds));
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &followProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());
    // A password never crosses the network in the clear, except to a server on this machine.
    const bool credentials = !user.isEmpty();
    curl_easy_setopt(handle, CURLOPT_USE_SSL,
                     credentials && !isLoopback(url.host()) ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    if (credentials) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(handle);
    long response = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response);
    // A QUIT left unanswered past the deadline still ends in CURLE_OK: the server had taken the
    // message, the mail is sent.
    if (code == CURLE_OK)
        return MailResult::success();
    QString detail = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    if (code == CURLE_ABORTED_BY_CALLBACK)
        detail = QStringLiteral("no answer from the server within %1 s").arg(totalSeconds);
    if (response > 0)
        detail += QStringLiteral(" (server reply %1)").arg(response);
    return MailResult::failed(classifyFailure(code, response, progress.messageSent()), detail, totalSeconds);
}
