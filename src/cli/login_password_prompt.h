#pragma once
// The login password for the commands that change data. With the data folder's login password
// switched on, such a command goes on only after the password is given: typed at a terminal
// (not shown), or read from the first line of the file named by --password-file for a scheduled
// run. Commands that only read need none.
#include <QString>

struct ClientSetup;

// Empty when the command may go on (the switch is off, or the password given is the stored one);
// otherwise why not, for stderr.
QString LoginPasswordRefusal(const ClientSetup& setup, const QString& passwordFile);
