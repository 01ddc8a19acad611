// This PC's label settings in the client folder, and the items the labels are read for.
#include "core/storage/item_record.h"
#include "labels/label_items.h"
#include "labels/label_settings.h"
#include "support/temp_client_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Compares all eight layout fields with exact equality, so a sheet counts as the same only if
// every margin, size and pitch matches to the last digit.
bool sameSheet(const LabelSheet& a, const LabelSheet& b)
{
    return a.columns == b.columns && a.rows == b.rows && a.leftMargin == b.leftMargin && a.topMargin == b.topMargin
        && a.labelWidth == b.labelWidth && a.labelHeight == b.labelHeight && a.horizontalPitch == b.horizontalPitch
        && a.verticalPitch == b.verticalPitch;
}

// Builds one ledger record for the label tests; the place is left empty unless given, as for A-1
// and A-4 below.
ItemRecord item(const QString& number, const QString& name, const QString& place = QString())
{
    ItemRecord record;
    record.setText(ItemField::Number, number);
    record.setText(ItemField::Name, name);
    record.setText(ItemField::Place, place);
    record.setRecordEnd();
    return record;
}

} // namespace

TEST(LabelSettings, WhatThisPcChoseIsReadBackAndEachLayoutKeepsItsOwnSheet)
{
    TempClient client;
    // Nothing has been written to the client folder yet, so every value read here is the standard
    // one.
    const LabelSettings standard = ReadLabelSettings(client.clientFolder());
    EXPECT_EQ(standard.layout, 24);
    EXPECT_EQ(standard.codes, LabelCodes::Both);
    EXPECT_FALSE(standard.withPlace);
    EXPECT_TRUE(sameSheet(standard.options().sheet, *LabelSheetOfLayout(24)));

    LabelSettings chosen;
    chosen.layout = 44;
    chosen.codes = LabelCodes::Qr;
    chosen.withPlace = true;
    // Only layout 12's sheet is edited while layout 44 is chosen, so the reads below show that a
    // sheet is kept per layout and is not tied to the chosen one.
    LabelSheet twelve = *LabelSheetOfLayout(12);
    twelve.leftMargin = 17.5;
    twelve.topMargin = 20.3;
    chosen.sheets.insert(12, twelve);
    ASSERT_TRUE(WriteLabelSettings(client.clientFolder(), chosen));

    const LabelSettings read = ReadLabelSettings(client.clientFolder());
    EXPECT_EQ(read.layout, 44);
    EXPECT_EQ(read.codes, LabelCodes::Qr);
    EXPECT_TRUE(read.withPlace);
    EXPECT_TRUE(sameSheet(read.sheetOf(12), twelve));
    // Layout 44 has no entry in the sheets, so both sheetOf and options() fall back to its
    // standard sheet rather than to the edited twelve.
    EXPECT_TRUE(sameSheet(read.sheetOf(44), *LabelSheetOfLayout(44)));
    EXPECT_TRUE(sameSheet(read.options().sheet, *LabelSheetOfLayout(44)));
}

TEST(LabelSettings, ValuesThatCannotBeUsedFallBackToTheirStandardOneByOne)
{
    TempClient client;
    const QString path = client.clientFolder() + LabelSettingsFile::Name;
    const struct {
        const char* content;
        int layout;
        LabelCodes codes;
        bool editedTwelve;
    } cases[] = {
        {"\"30\"\r\n\"qr\"\r\n\"1\"\r\n", 24, LabelCodes::Qr, false},               // no such layout
        {"\"12\"\r\n\"code39\"\r\n\"0\"\r\n", 12, LabelCodes::Both, false},          // no such code
        // A sheet wider than the page, one value short, one not a number: the standard sheet.
        {"\"12\"\r\n\"both\"\r\n\"0\"\r\n\"12\",\"40\",\"21.6\",\"86.4\",\"42.3\",\"86.4\",\"42.3\"\r\n", 12, LabelCodes::Both, false},
        {"\"12\"\r\n\"both\"\r\n\"0\"\r\n\"12\",\"18\",\"21.6\",\"86.4\",\"42.3\",\"86.4\"\r\n", 12, LabelCodes::Both, false},
        {"\"12\"\r\n\"both\"\r\n\"0\"\r\n\"12\",\"x\",\"21.6\",\"86.4\",\"42.3\",\"86.4\",\"42.3\"\r\n", 12, LabelCodes::Both, false},
        {"\"12\"\r\n\"both\"\r\n\"0\"\r\n\"12\",\"18\",\"21.6\",\"86.4\",\"42.3\",\"86.4\",\"42.3\"\r\n", 12, LabelCodes::Both, true},
        {"", 24, LabelCodes::Both, false},
    };
    // Each case overwrites the whole file, so no value carries over from the case before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        TempClient::writeBytes(path, c.content);
        const LabelSettings read = ReadLabelSettings(client.clientFolder());
        EXPECT_EQ(read.layout, c.layout);
        EXPECT_EQ(read.codes, c.codes);
        // Only the seven-value sheet row that fits keeps an entry for layout 12; a bad row leaves
        // no entry, so the standard sheet is used.
        EXPECT_EQ(read.sheets.contains(12), c.editedTwelve);
        // Whatever was dropped, the sheet options() returns for the chosen layout always fits the
        // page.
        EXPECT_TRUE(read.options().sheet.fits());
    }
}

TEST(LabelSettings, ASheetThatDoesNotFitIsNotWritten)
{
    TempClient client;
    LabelSettings settings;
    // The standard settings are written first so their bytes can be compared after each refused
    // write.
    ASSERT_TRUE(WriteLabelSettings(client.clientFolder(), settings));
    const QByteArray before = TempClient::readBytes(client.clientFolder() + LabelSettingsFile::Name);

    // The unary plus turns each lambda without captures into a plain function pointer, so both
    // have one type in the initializer list.
    for (const auto& change : {+[](LabelSheet& s) { s.leftMargin = 1; },          // the third column leaves the page
                               +[](LabelSheet& s) { s.horizontalPitch = 60; }}) { // labels overlap
        LabelSheet sheet = *LabelSheetOfLayout(24);
        change(sheet);
        // Inserting under key 24 again replaces the sheet from the previous change, so each write
        // is tested with only one bad sheet.
        settings.sheets.insert(24, sheet);
        const IoResult written = WriteLabelSettings(client.clientFolder(), settings);
        EXPECT_FALSE(written);
        EXPECT_EQ(written.errorCode, EINVAL);
        EXPECT_EQ(TempClient::readBytes(client.clientFolder() + LabelSettingsFile::Name), before);
    }
}

TEST(LabelItems, RecordsShownEarlierAreFoundByTheirNumberWhenAnotherPcMovedThem)
{
    TempClient client;
    {
        QFile ledger(client.ledgerPath());
        ASSERT_TRUE(ledger.open(QIODevice::WriteOnly));
        // Since the list was shown, another PC sorted: A-3 went first, A-2 was deleted.
        for (const ItemRecord& record : {item(u"A-3"_s, u"ナット"_s, u"棚1"_s), item(u"A-1"_s, u"ボルト"_s), item(u"A-4"_s, u"座金"_s)})
            ledger.write(record.data(), ItemRecord::Length);
    }
    // Records 1 to 3 were shown as A-1, A-2 and A-3; the items are expected in that shown order,
    // found by number. A-2 is no longer in the ledger, so it is listed as missing.
    const LabelItemsResult shown = ReadLabelItems(client.state, {1, 2, 3}, {u"A-1"_s, u"A-2"_s, u"A-3"_s});
    ASSERT_TRUE(shown.io);
    ASSERT_EQ(shown.items.size(), 2);
    EXPECT_EQ(shown.items[0].number, u"A-1"_s);
    EXPECT_EQ(shown.items[0].name, u"ボルト"_s);
    EXPECT_EQ(shown.items[1].number, u"A-3"_s);
    EXPECT_EQ(shown.items[1].place, u"棚1"_s);
    EXPECT_EQ(shown.missing, QStringList{u"A-2"_s});

    // Records alone (a filter's hits) are taken as they are; one past the end is left out.
    const LabelItemsResult hits = ReadLabelItems(client.state, {3, 9});
    // Record numbers count from one: 3 is A-4, the third record written, and 9 lies past the three
    // records.
    ASSERT_EQ(hits.items.size(), 1);
    EXPECT_EQ(hits.items[0].number, u"A-4"_s);
}
