#pragma once
// The companion program tev-cli-full, installed beside tev-cli. The commands that need more than
// the ledger's own files live there (the workbook imports and exports, labels, mail-ledger), so that
// tev-cli, and with it every ledger command, starts without loading zip, XML, crypto, drawing and
// mail libraries. tev-cli hands such a command over whole: the companion runs with the same
// arguments, so its output and exit status are the command's.
#include <QString>

class Invocation;

// The companion's path: tev-cli-full in tev-cli's own folder.
QString CompanionPath();

// Runs the invocation's whole command line in the companion. On POSIX the companion takes this process's
// place and this does not return; where it returns, the value is the exit status (1, with the reason
// printed, when the companion cannot be started).
int RunInCompanion(const Invocation& invocation);
