#pragma once
// Where this client works and how it is set up: its folders, both settings files and what is
// derived from them when a screen opens (the column captions, the mail addresses).
#include "core/storage/settings_lines.h"

#include <QString>
#include <array>

struct ClientSetup {
    QString ClientFolder;   // ends in the separator
    QString DataFolder;     // ends in the separator
    SettingsLines ClientSettings;
    SettingsLines SharedSettings;
    QString PcName;

    // Ledger column captions (entries 0..60), rebuilt from the shared settings whenever the
    // ledger or the settings screen opens, and the default column widths (in characters) of
    // the workbook outputs, first entry first.
    std::array<QString, 61> ColumnCaptions;
    std::array<int, 23> DefaultColumnWidths{};

    // Mail addresses (entries 0..15): 1..3 information addresses and purchase-mail recipients,
    // 4..11 ordering addresses; read from the data folder at start-up.
    std::array<QString, 16> MailAddressTable;
};
