#pragma once
// What the user is told once labels were asked for: where the PDF is and whether a program took
// it, which item numbers got a QR code instead of a barcode, which were no longer in the ledger,
// or why no PDF was written.
#include "labels/label_pdf.h"

#include <QString>
#include <QStringList>

struct LabelNotice {
    QString title;
    QString text;
};

// The PDF at `path` was written with `run`; `opened`: a program on the desktop took it.
LabelNotice LabelsWrittenNotice(const QString& path, int labels, const LabelRun& run, bool opened,
                                const QStringList& missing);
// No PDF: the write failed (`run.io`).
LabelNotice LabelsFailedNotice(const QString& path, const LabelRun& run);
// Nothing to print: no item chosen, or none of them in the ledger any more.
LabelNotice NoLabelItemsNotice(const QStringList& missing);
// This PC's label settings could not be kept (`io`).
LabelNotice LabelSettingsNotKeptNotice(const IoResult& io);
// The sheet's labels overlap or leave the page.
LabelNotice LabelSheetDoesNotFitNotice();
