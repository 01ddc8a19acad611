/*
 * Each test gets a fresh temporary client whose screen host can build the ledger screen, and SetUp
 * writes both settings files with defaults before anything opens. A test that needs other options
 * calls writeSettings again, which rewrites the files and re-parses them into the application
 * state. openLedger then builds the screen from that state, so settings must be written before
 * opening. Afterwards control, list and labelText find widgets by object name under the host's
 * current screen, and cellColour maps a cell's shown colour back to the ledger colour constants.
 */
#pragma once
// A ledger screen on a temporary client: settings written as files and read as the menu's
// start-up reads them, items written as records, the screen opened through the screen host.
#include "core/ledger/ledger_colours.h"
#include "core/storage/desktop_handover.h"
#include "core/storage/item_record.h"
#include "core/storage/settings_files.h"
#include "support/temp_client_support.h"
#include "ui/common/colours.h"
#include "ui/common/flex_grid.h"
#include "ui/common/screen_host.h"
#include "ui/common/twips.h"
#include "ui/ledger/ledger_screen.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>
#include <map>

using Lines = std::map<int, QString>;

// Text written into a settings line to switch its option on.
inline const QString On = QStringLiteral("1");

class LedgerScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.registerScreen(ScreenKey::Ledger, [](ScreenHost& h) { return new LedgerScreen(h); });
        // Every test starts from files holding only the folders, start month and captions below,
        // so an option is off unless a test writes it.
        writeSettings({}, {});
    }

    // Both settings files (the client folder is the data folder), then read as at start-up.
    void writeSettings(const Lines& clientLines, const Lines& sharedLines)
    {
        // Settings lines are numbered from 1, hence the index line - 1; lines not set stay empty
        // strings.
        QStringList client(SettingsLineCount);
        client[ClientLine::DataFolder - 1] = this->client.clientFolder();
        client[ClientLine::PreviousDataFolder - 1] = this->client.clientFolder();
        for (const auto& [line, value] : clientLines)
            client[line - 1] = value;
        QStringList shared(SettingsLineCount);
        shared[SharedLine::StartMonth - 1] = QStringLiteral("2026/04");
        shared[SharedLine::FirstCaption - 1] = QStringLiteral("在庫品No");
        // Without the - 1 this is the line after FirstCaption, which holds the second caption.
        shared[SharedLine::FirstCaption] = QStringLiteral("品　名");
        shared[SharedLine::UnitCaption - 1] = QStringLiteral("単位");
        for (const auto& [line, value] : sharedLines)
            shared[line - 1] = value;
        TempClient::writeSettings(this->client.clientFolder() + SettingsFileName::Client, client);
        TempClient::writeSettings(this->client.dataFolder() + SettingsFileName::Shared, shared);
        // The parsed settings are emptied before both reads, so the state afterwards comes from
        // the two files just written.
        state().setup.ClientSettings = SettingsLines{};
        state().setup.SharedSettings = SettingsLines{};
        ReadClientSettings(state().setup);
        ReadSharedSettings(state().setup);
    }

    // Replaces the ledger file with the given records placed back to back, each exactly
    // ItemRecord::Length bytes; a failed open ends only this helper, not the calling test.
    void writeItems(const QList<ItemRecord>& items)
    {
        QFile file(client.ledgerPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const ItemRecord& item : items)
            file.write(item.data(), ItemRecord::Length);
    }

    LedgerScreen* openLedger()
    {
        EXPECT_TRUE(host.openScreen(ScreenKey::Ledger));
        // Runs pending deferred deletions so a screen the host has replaced is destroyed before
        // the test inspects the current one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<LedgerScreen*>(host.current());
    }

    template <class T = QWidget>
    T* control(const char* name)
    {
        // findChild searches all descendants, so nested widgets are found by object name alone; a
        // missing name fails the test but still returns null.
        T* found = host.current()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    FlexGrid* list() { return control<FlexGrid>("f1Grid1"); }
    QString labelText(const char* name) { return control<QLabel>(name)->text(); }

    // The Windows colour value a cell shows; the window background stands for itself.
    static quint32 cellColour(FlexGrid* grid, int row, int col)
    {
        const QColor shown = grid->cellBackground(row, col);
        // The window background is resolved against the grid's palette and cannot be converted
        // back to its constant, so a match returns the constant itself.
        return shown == colourFromWindows(LedgerColour::WindowBackground, grid->palette())
            ? LedgerColour::WindowBackground
            : windowsColourValue(shown);
    }
    static QPoint pixels(int left, int top) { return QPoint(twipsToPixels(left), twipsToPixels(top)); }

    AppState& state() { return client.state; }

    TempClient client;
    RecordingDesktopHandover desktop;
    // Declared after client and desktop because members are built in declaration order and the
    // host is built from both.
    ScreenHost host{client.dialogs, client.state, desktop};
};
