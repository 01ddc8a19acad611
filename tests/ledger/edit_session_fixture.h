/*
 * Builds a three-item ledger in a temporary client, an EditSession over it, and helpers that write
 * and read raw fixed-length item records. SetUp sets the shared start month, writes items A1, A2
 * and A3 to the ledger path, and only then rebuilds the item-number table, so the table is made
 * from those three records. The enter helpers drive the session the way the pad does: first select
 * a cell, then commit a value. Records are numbered from 1, and record n starts at (n − 1) ×
 * ItemRecord::Length bytes.
 */
#pragma once
// An edit session on a temporary client whose ledger holds a few items.
#include "core/ledger/edit_session.h"
#include "core/ledger/ledger_view_state.h"
#include "core/storage/app_state.h"
#include "core/storage/item_number_file.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_file.h"
#include "support/temp_client_support.h"

#include <QFile>
#include <gtest/gtest.h>

// Holds only the fields that differ between the fixture's items; MakeEditItem fills every other
// field with the same values for each item.
struct EditItem {
    QString number;
    QString previous;
    QString received1;  // received in month 1
};

// Every item gets the same name, a unit price of 100, the same unit and the same start of use;
// received1 goes into the month-1 cell of the received row.
inline ItemRecord MakeEditItem(const EditItem& t)
{
    ItemRecord item;
    item.setText(ItemField::Number, t.number);
    item.setText(ItemField::Name, QStringLiteral("ボルト"));
    item.setText(ItemField::UnitPrice, QStringLiteral("100"));
    item.setText(ItemField::Unit, QStringLiteral("個"));
    item.setText(ItemField::PreviousStock, t.previous);
    item.setQty(QtyRow::Received, 1, t.received1);
    item.setText(ItemField::StartOfUse, QStringLiteral("2024/01"));
    return item;
}

// Opening write-only truncates the file, and each record's raw bytes follow the last, so list
// entry k becomes record k + 1. ASSERT_TRUE in a void helper returns from this helper only, not
// from the calling test.
inline void WriteEditItems(const QString& path, const QList<ItemRecord>& items)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const ItemRecord& item : items)
        file.write(item.data(), ItemRecord::Length);
}

// n is 1-based: record 3 starts at byte 2 × Length. If the open or the seek fails, the
// default-constructed record is returned unread.
inline ItemRecord ReadItem(const QString& path, int n)
{
    QFile file(path);
    ItemRecord item;
    if (file.open(QIODevice::ReadOnly) && file.seek((n - 1) * qint64(ItemRecord::Length)))
        file.read(item.data(), ItemRecord::Length);
    return item;
}

// Counts whole records only: a file two and a half records long counts as 2.
inline int RecordsIn(const QString& path)
{
    return int(QFile(path).size() / ItemRecord::Length);
}

class EditSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state().setup.SharedSettings[SharedLine::StartMonth] = QStringLiteral("2026/04");
        // A1 has a previous stock of 10 and 5 received in month 1, A2 has a previous stock of 3
        // and no receipts, and A3 has neither.
        WriteEditItems(client.ledgerPath(), {MakeEditItem({QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("5")}),
                                         MakeEditItem({QStringLiteral("A2"), QStringLiteral("3"), QString()}),
                                         MakeEditItem({QStringLiteral("A3"), QString(), QString()})});
        RebuildItemNumberTable(state());
    }
    AppState& state() { return client.state; }
    ScriptedDialogs& dialogs() { return client.dialogs; }
    // Opens the pad on a month cell and confirms `value`.
    bool enterMonth(int row, int month, const QString& value)
    {
        EXPECT_TRUE(session.selectMonthCell(row, month));
        return session.commitEntry(value);
    }
    // EXPECT rather than ASSERT, so the commit is still tried when the cell does not open the
    // entry pad.
    bool enterItemRow(int column, const QString& value)
    {
        EXPECT_EQ(session.selectItemCell(column), CellAction::EntryPad);
        return session.commitEntry(value);
    }
    bool enterItemNumber(const QString& value)
    {
        session.selectItemNumber();
        return session.commitEntry(value);
    }

    // Declared before session, which is built from client's dialogs and state. Members are
    // initialised in declaration order, so moving client below session would hand it objects not
    // yet constructed.
    TempClient client;
    LedgerViewState view;
    EditSession session{client.dialogs, client.state, view};
};
