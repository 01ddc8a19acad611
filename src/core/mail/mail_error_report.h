#pragma once
// The one message box for a failed mail send: why it failed first, then what to look at.
#include <QString>

class Dialogs;
struct MailResult;

QString MailErrorTitle();
// The reason of `failure` in words (its first line), libcurl's own words on the next, then what
// to check. A mail that may have gone out says so, and that it should not simply be sent again.
QString MailErrorText(const MailResult& failure);
// Shows MailErrorText in an OK box titled MailErrorTitle.
void MailErrorReport(Dialogs& dialogs, const MailResult& failure);
