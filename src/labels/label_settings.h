#pragma once
// What this PC prints its labels with, kept in the client folder ("MbVORNラベル設定.dat"): the
// layout, the codes, whether the storage place is printed, and each layout's margins, label size
// and pitch in millimetres. Another PC keeps its own (its printer and its label stock).
#include "core/storage/io_result.h"
#include "labels/label_pdf.h"

#include <QMap>
#include <QString>

namespace LabelSettingsFile {
inline const QString Name = QStringLiteral("MbVORNラベル設定.dat");
}

struct LabelSettings {
    int layout = 24;
    LabelCodes codes = LabelCodes::Both;
    bool withPlace = false;
    // The sheet of each layout as edited; a layout not here prints on its standard sheet.
    QMap<int, LabelSheet> sheets;

    // The sheet of `layout`: the edited one, or the standard one.
    LabelSheet sheetOf(int layout) const;
    LabelOptions options() const;
};

// The settings in `clientFolder`. A missing file gives the standard settings; a value that cannot
// be read or a sheet that does not fit its page gives that value's standard.
LabelSettings ReadLabelSettings(const QString& clientFolder);

// Writes the settings (through a temporary file renamed over the old one). A sheet whose labels do
// not fit the page or overlap is refused with EINVAL and nothing is written.
IoResult WriteLabelSettings(const QString& clientFolder, const LabelSettings& settings);
