// The item specification workbook: made from the template once, then reused so that the
// user's cells, sheets and pictures stay; refusals leave nothing behind.
#include "core/excel_output/item_spec_workbook.h"
#include "core/excel_output/output_paths.h"
#include "core/ledger/column_captions.h"
#include "core/storage/desktop_handover.h"
#include "core/storage/item_record.h"
#include "core/workbook/workbook_operations.h"
#include "core/workbook/zip_package.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// A tiny PNG: the picture the user pasted.
const std::string Png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89", 33);

// Reads one part of the package at path as raw bytes. The status is not checked: a missing part or
// a package that will not open both give an empty string. Comparing two reads therefore treats
// "absent" and "empty" as equal.
std::string readPart(const QString& path, const std::string& name)
{
    ZipPackage package;
    WorkbookStatus status = package.open(TempClient::readBytes(path));
    const auto text = package.read(name, status);
    return text ? *text : std::string();
}

// Inserts addition just before the last occurrence of anchor, which is where a closing tag such as
// "</sheets>" sits. A failed ASSERT here returns only from this helper. The caller then goes on
// with the text unchanged, and the test is still marked failed.
void insertBefore(std::string& text, const std::string& anchor, const std::string& addition)
{
    const size_t at = text.rfind(anchor);
    ASSERT_NE(at, std::string::npos) << anchor;
    text.insert(at, addition);
}

// What a user does in a spreadsheet program: a second sheet and a picture on the first one,
// written straight into the package.
void addSheetAndPicture(const QString& path)
{
    // The package is edited at the part level, so every link has to be written by hand. These are
    // the sheet entry, its relationship, the content types, the drawing reference with its own
    // relationship, and the parts themselves.
    ZipPackage package;
    WorkbookStatus status = package.open(TempClient::readBytes(path));
    ASSERT_TRUE(status.ok());
    std::string workbook = *package.read("xl/workbook.xml", status);
    // The r:id "rId90" must match the Id of the relationship added to workbook.xml.rels next, or
    // the new sheet has no part behind it.
    insertBefore(workbook, "</sheets>", "<sheet name=\"図面\" sheetId=\"2\" r:id=\"rId90\"/>");
    std::string rels = *package.read("xl/_rels/workbook.xml.rels", status);
    insertBefore(rels, "</Relationships>",
                 "<Relationship Id=\"rId90\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>");
    // The png Default gives the picture a type by extension, and the Overrides give types to the
    // two new XML parts. Without them the package lists parts whose type it does not declare.
    std::string types = *package.read("[Content_Types].xml", status);
    insertBefore(types, "</Types>",
                 "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                 "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                 "<Override PartName=\"/xl/drawings/drawing1.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.drawing+xml\"/>");
    std::string sheet = *package.read("xl/worksheets/sheet1.xml", status);
    // "rId1" refers to the relationship in sheet1.xml.rels written below, which targets
    // drawing1.xml. This is the link that puts the drawing on the first sheet.
    insertBefore(sheet, "</worksheet>", "<drawing r:id=\"rId1\"/>");
    package.replace("xl/workbook.xml", workbook);
    package.replace("xl/_rels/workbook.xml.rels", rels);
    package.replace("[Content_Types].xml", types);
    package.replace("xl/worksheets/sheet1.xml", sheet);
    package.replace("xl/worksheets/sheet2.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                    "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>図面一覧"
                    "</t></is></c></row></sheetData></worksheet>");
    package.replace("xl/worksheets/_rels/sheet1.xml.rels",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                    "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                    "officeDocument/2006/relationships/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>");
    package.replace("xl/drawings/drawing1.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/"
                    "drawingml/2006/spreadsheetDrawing\"/>");
    package.replace("xl/media/image1.png", Png);
    // Saves over the same path, so the workbook the export later reuses has the extra sheet and
    // picture in it.
    ASSERT_TRUE(package.save(path).ok());
}

// Each test starts with the shipped template copied to where TemplateWorkbookPath looks, an
// existing documents folder, and one item's content.
class ItemSpecWorkbookTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(client.clientFolder() + QStringLiteral("原本Excel"));
        QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"), TemplateWorkbookPath(client.state.setup));
        QDir().mkpath(DocumentsFolderPath(client.state.setup));
        // The item number is padded with spaces and has leading zeros. The first test expects the
        // file name "在庫品仕様0012.xlsx" and a text cell "0012", so the export trims the number and
        // keeps it as text.
        content.itemNumber = QStringLiteral(" 0012 ");
        // The captions contain full-width spaces, and the unit-price caption also has trailing
        // spaces. Test one expects that caption unchanged in B11, while the value "ボルト " comes
        // back trimmed in C7.
        content.captions = {QStringLiteral("品　名"), QStringLiteral("仕　様"), QStringLiteral("メーカー名"),
                            QStringLiteral("保管場所"), QStringLiteral("単　価　 ")};
        content.values = {QStringLiteral("ボルト "), QStringLiteral("M8×20"), QStringLiteral("東洋"),
                          QStringLiteral("第一倉庫"), QStringLiteral("1,200")};
    }

    TempClient client{true};
    ItemSpecContent content;
};
} // namespace

TEST_F(ItemSpecWorkbookTest, FirstOutputWritesTheTableFromTheTemplate)
{
    RecordingDesktopHandover desktop;
    // The recording handover stands in for opening the file on the desktop, so the test can see
    // which path would have been opened.
    const ItemSpecResult result = ExportItemSpecWorkbook(client.state.setup, &desktop, content);
    ASSERT_TRUE(result.status.ok()) << result.status.error;
    // created is true because no workbook for this item exists yet, so it is made from the
    // template.
    EXPECT_TRUE(result.created);
    EXPECT_EQ(result.path, DocumentsFolderPath(client.state.setup) + QStringLiteral("在庫品仕様0012.xlsx"));
    EXPECT_EQ(desktop.opened, QStringList{result.path});

    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(result.path, book).ok());
    const Worksheet& sheet = book->sheet();
    // Cells are read as (row, column). The title is in B2, the item number caption in B4 and its
    // value in C4.
    EXPECT_EQ(sheet.text(2, 2), QStringLiteral("在庫品仕様"));
    EXPECT_EQ(sheet.text(4, 2), QStringLiteral("在庫品番号"));
    EXPECT_EQ(sheet.kind(4, 3), CellKind::Text); // leading zeros stay
    EXPECT_EQ(sheet.text(4, 3), QStringLiteral("0012"));
    EXPECT_EQ(sheet.text(6, 2), QStringLiteral("　　在庫品台帳項目"));
    EXPECT_EQ(sheet.text(6, 4), QStringLiteral("　　在庫品仕様項目"));
    EXPECT_EQ(sheet.text(6, 5), QStringLiteral("　　在庫品仕様内容"));
    // The five caption/value pairs fill rows 7 to 11, captions in column B and values in column C.
    // For example, the unit price is in row 11.
    EXPECT_EQ(sheet.text(7, 2), QStringLiteral("品　名"));
    EXPECT_EQ(sheet.text(7, 3), QStringLiteral("ボルト"));
    EXPECT_EQ(sheet.text(11, 2), QStringLiteral("単　価　 "));
    EXPECT_EQ(sheet.text(11, 3), QStringLiteral("1,200"));
    // Column widths A to E are set on output: 4, 20, 30, 30 and 40.
    for (const auto& [column, width] : {std::pair{1, 4.0}, {2, 20.0}, {3, 30.0}, {4, 30.0}, {5, 40.0}})
        EXPECT_EQ(sheet.columnWidth(column), width) << column;
    const std::string xml = readPart(result.path, "xl/worksheets/sheet1.xml");
    // Row 36 has an explicit height of 20 and row 37 does not, so the formatted table ends at row
    // 36.
    EXPECT_NE(xml.find("<row r=\"36\" ht=\"20\""), std::string::npos);
    EXPECT_EQ(xml.find("<row r=\"37\" ht=\"20\""), std::string::npos);
    const std::string styles = readPart(result.path, "xl/styles.xml");
    // A 16-point font must be in the styles, next to the fill colour checked below.
    EXPECT_NE(styles.find("<sz val=\"16\""), std::string::npos);
    EXPECT_NE(styles.find("FFE0FFFF"), std::string::npos); // 16777184
}

TEST_F(ItemSpecWorkbookTest, SecondOutputRewritesOnlyTheSystemsCells)
{
    // With a null handover nothing is opened. Only the workbook on disk is checked.
    ASSERT_TRUE(ExportItemSpecWorkbook(client.state.setup, nullptr, content).status.ok());
    const QString path = ItemSpecWorkbookPath(client.state.setup, QStringLiteral("0012"));
    // The user's entries in D7 … E36, a cell outside the table and a formula.
    {
        std::unique_ptr<Workbook> book;
        // Opens the existing output for editing, as a user would in a spreadsheet program. The
        // template path is passed as well, but the file at path is what gets opened.
        ASSERT_TRUE(OpenReusableOutput(TemplateWorkbookPath(client.state.setup), path, book).ok());
        book->sheet().setText(7, 4, QStringLiteral("材質"));
        book->sheet().setText(7, 5, QStringLiteral("SUS304"));
        book->sheet().setText(36, 5, QStringLiteral("最終行"));
        // A number and a formula (cached result 6) outside the table, in G40 and G41, must survive
        // the next export untouched.
        book->sheet().setNumber(40, 7, 3);
        book->sheet().setFormula(41, 7, "G40*2", 6);
        ASSERT_TRUE(book->save().ok());
    }
    // Added only after the save above, because it edits the package directly and would be lost if
    // Workbook saved over it afterwards.
    addSheetAndPicture(path);
    // Snapshots of the second sheet and the drawing relationship, for a byte-for-byte comparison
    // after the export.
    const std::string sheet2 = readPart(path, "xl/worksheets/sheet2.xml");
    const std::string sheetRels = readPart(path, "xl/worksheets/_rels/sheet1.xml.rels");

    QFile::remove(TemplateWorkbookPath(client.state.setup)); // a reused file does not need the template
    // An emptied value must clear C8 rather than leave the earlier "M8×20" in place.
    content.values[1] = QString(); // the specification was emptied
    content.values[4] = QStringLiteral("1,350");
    const ItemSpecResult again = ExportItemSpecWorkbook(client.state.setup, nullptr, content);
    ASSERT_TRUE(again.status.ok()) << again.status.error;
    // created is false: the existing file was reused, which is why the template could be deleted
    // first.
    EXPECT_FALSE(again.created);

    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(path, book).ok());
    const Worksheet& sheet = book->sheet();
    // Only the system's cells in column C changed. The user's cells in D/E, G40 and G41, the
    // picture, the second sheet and the drawing link are checked to be unchanged.
    EXPECT_EQ(sheet.text(8, 3), QString());
    EXPECT_EQ(sheet.text(11, 3), QStringLiteral("1,350"));
    EXPECT_EQ(sheet.text(7, 4), QStringLiteral("材質"));
    EXPECT_EQ(sheet.text(7, 5), QStringLiteral("SUS304"));
    EXPECT_EQ(sheet.text(36, 5), QStringLiteral("最終行"));
    EXPECT_EQ(sheet.text(40, 7), QStringLiteral("3"));
    EXPECT_TRUE(sheet.hasFormula(41, 7));
    EXPECT_EQ(readPart(path, "xl/media/image1.png"), Png);
    EXPECT_EQ(readPart(path, "xl/worksheets/sheet2.xml"), sheet2);
    EXPECT_EQ(readPart(path, "xl/worksheets/_rels/sheet1.xml.rels"), sheetRels);
    EXPECT_NE(readPart(path, "xl/worksheets/sheet1.xml").find("<drawing r:id=\"rId1\"/>"), std::string::npos);
    EXPECT_NE(readPart(path, "xl/workbook.xml").find("図面"), std::string::npos);
}

// Each refusal must fail before anything is written.
TEST_F(ItemSpecWorkbookTest, RefusalsWriteNothing)
{
    // Item numbers that cannot be part of a file name are the "wrong file name" case.
    for (const char16_t* number : {u"A/B", u"..", u"a\\b", u"x:y", u"q?", u"t\tab"}) {
        content.itemNumber = QString::fromUtf16(number);
        // 432 is the number ExcelErrorReport shows as "Excelファイル名称が違います".
        EXPECT_EQ(ExportItemSpecWorkbook(client.state.setup, nullptr, content).status.error, 432);
    }
    content.itemNumber = QStringLiteral("0012");
    // Without the template, 53 (the template-not-found message) is returned, and the documents
    // folder stays empty.
    QFile::remove(TemplateWorkbookPath(client.state.setup));
    EXPECT_EQ(ExportItemSpecWorkbook(client.state.setup, nullptr, content).status.error, 53);
    EXPECT_TRUE(QDir(DocumentsFolderPath(client.state.setup)).isEmpty());
    QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"), TemplateWorkbookPath(client.state.setup));
    // With the template restored but the documents folder gone, 76 (a folder not found) is
    // returned. The workbook is not written to the data folder instead.
    QDir(DocumentsFolderPath(client.state.setup)).removeRecursively();
    EXPECT_EQ(ExportItemSpecWorkbook(client.state.setup, nullptr, content).status.error, 76);
    EXPECT_FALSE(QDir(client.dataFolder()).exists(QStringLiteral("在庫品仕様0012.xlsx")));
}

// A lock file next to the workbook counts as the workbook being open elsewhere.
TEST_F(ItemSpecWorkbookTest, ALockFileBesideTheWorkbookKeepsItUnchanged)
{
    ASSERT_TRUE(ExportItemSpecWorkbook(client.state.setup, nullptr, content).status.ok());
    const QString path = ItemSpecWorkbookPath(client.state.setup, QStringLiteral("0012"));
    const QByteArray before = TempClient::readBytes(path);
    // The lock file's name is the workbook's name wrapped as ".~lock." + name + "#", in the same
    // folder.
    TempClient::writeBytes(DocumentsFolderPath(client.state.setup) + QStringLiteral(".~lock.在庫品仕様0012.xlsx#"), "x");
    content.values[0] = QStringLiteral("ナット");
    // 70 is one of the numbers ExcelErrorReport shows as "Excel already open". The new value "ナット"
    // must not reach the file, so its bytes stay as before.
    EXPECT_EQ(ExportItemSpecWorkbook(client.state.setup, nullptr, content).status.error, 70);
    EXPECT_EQ(TempClient::readBytes(path), before);
}

TEST_F(ItemSpecWorkbookTest, ContentOfARecordFollowsTheEditTable)
{
    // Changes one shared setting, then rebuilds the captions, so the content below is built from
    // the rebuilt ColumnCaptions.
    client.state.setup.SharedSettings[15] = QStringLiteral("品名");
    RebuildColumnCaptions(client.state.setup);
    ItemRecord record;
    record.setText(ItemField::Number, QStringLiteral("B-7"));
    record.setText(ItemField::Name, QStringLiteral("パッキン"));
    record.setText(ItemField::UnitPrice, QStringLiteral("2600"));
    const ItemSpecContent of = ItemSpecContentOf(client.state.setup, record);
    EXPECT_EQ(of.itemNumber, QStringLiteral("B-7"));
    // The first caption of the content is taken from ColumnCaptions at index 3.
    EXPECT_EQ(of.captions[0], client.state.setup.ColumnCaptions[3]);
    EXPECT_EQ(of.values[0], QStringLiteral("パッキン"));
    // The stored "2600" is given a thousands separator, so it becomes "2,600".
    EXPECT_EQ(of.values[4], QStringLiteral("2,600"));
}
