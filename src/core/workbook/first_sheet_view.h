#pragma once
// How a workbook shows the worksheet the program reads, its first one: a spreadsheet program
// opens on the sheet last selected and may hide the first, so the sheet the user saw and edited
// can be another than the one read.
#include <QString>

struct FirstSheetView {
    QString name;
    bool hidden = false; // hidden or very hidden
    bool active = true;  // the sheet the workbook opens on
    bool seenOnOpening() const { return !hidden && active; }
};
