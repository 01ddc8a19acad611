#pragma once
// One mail sent over SMTP with libcurl: a UTF-8 text body and file attachments as a MIME
// message, the recipients each named to the server (RCPT TO), short time limits so that a dead
// or slow server cannot hold the program for long. The limit for the whole send holds from the
// first connection attempt to the closed connection, the server's final answer included.
#include "core/mail/mail_server_settings.h"

#include <QString>
#include <QStringList>

struct OutgoingMail {
    QStringList recipients; // bare addresses, in order
    QString subject;
    QString body;
    QStringList attachmentPaths;
};

// Why a mail was not sent, as far as the sender can tell.
enum class MailFailure {
    None,
    Settings,  // no usable server settings (URL, sender)
    Message,   // the mail cannot be built: recipients, attachment, memory
    Connect,   // the server cannot be reached (name, connection, TLS)
    Refused,   // the server answered with an error (login, sender, recipient, message)
    TimedOut,  // the server did not answer within the limit, before it had the whole message
    MaybeSent, // the whole message went out, but the server's final answer did not come
    Other,
};

// The outcome of a mail operation.
struct [[nodiscard]] MailResult {
    bool ok = true;
    QString detail; // what failed, technically (libcurl's words, the server's reply code)
    MailFailure failure = MailFailure::None;
    int limitSeconds = 0; // the limit that ran out, for TimedOut and MaybeSent
    static MailResult success() { return {}; }
    static MailResult failed(MailFailure failure, const QString& detail, int limitSeconds = 0)
    {
        return MailResult{false, detail, failure, limitSeconds};
    }
    explicit operator bool() const { return ok; }
};

struct SmtpLimits {
    int connectSeconds = 15;    // reaching the server, its greeting and EHLO included
    int totalSeconds = 60;      // the whole send; grows by a second per 64 KiB of attachments
    int stallSeconds = 30;      // no progress for this long ends the transfer
};

// The limit for the whole send of `attachmentBytes` bytes of attachments.
int SmtpTotalSeconds(const SmtpLimits& limits, qint64 attachmentBytes);

// Sends `mail` through the server of `settings`.
MailResult SendSmtpMail(const MailServerSettings& settings, const OutgoingMail& mail, const SmtpLimits& limits = {});
