// The import screen on a temporary client, opened through the screen host: its buttons in each
// mode, the item and vocabulary imports from real workbooks, the folder panel and the timed
// import with a clock the test sets.
#include "core/excel_import/import_problems.h"
#include "core/excel_import/import_texts.h"
#include "core/excel_import/item_import.h"
#include "core/excel_import/vocabulary_import.h"
#include "core/storage/desktop_handover.h"
#include "core/storage/field_text.h"
#include "core/storage/item_record.h"
#include "core/storage/settings_files.h"
#include "core/storage/vocabulary.h"
#include "core/workbook/workbook.h"
#include "support/sheet_xml_support.h"
#include "support/temp_client_support.h"
#include "ui/common/screen_host.h"
#include "ui/common/twips.h"
#include "ui/excel_import/import_control_names.h"
#include "ui/excel_import/import_folder_panel.h"
#include "ui/excel_import/import_screen.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <map>

namespace {

using Lines = std::map<int, QString>;

// These are the file names the screen looks for in the import folder, for the item import and the
// vocabulary import.
const QString ItemWorkbook = QStringLiteral("Mb在庫品INP.xlsx");
const QString VocabularyWorkbook = QStringLiteral("Mb在庫品項目INP.xlsx");

// Each test gets a fresh temporary client, a host and an import folder, so no settings or ledger
// carry over between tests.
class ImportScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The menu is a plain widget named menuStandIn, so ExitReturnsToTheMenu can recognise it
        // by object name.
        host.setMenuFactory([](ScreenHost&) {
            auto* menu = new QWidget;
            menu->setObjectName(QStringLiteral("menuStandIn"));
            return menu;
        });
        // Registering the factory lets openScreen build the import screen by its key.
        host.registerScreen(ScreenKey::Import, [](ScreenHost& h) { return new ImportScreen(h); });
        importFolder = client.root() + QStringLiteral("/import/");
        QDir().mkpath(importFolder);
        // The import folder is created and stored before any screen opens, so the tests start with
        // a folder already set.
        writeSettings({}, {{SharedLine::ImportFolder, importFolder}});
        // The ten records are numbered "A1" to "A10"; later tests rely on this to see which
        // records an import left alone.
        WriteTestLedger(client.ledgerPath(), 10);
    }

    // Both settings files, then read as the menu's start-up reads them.
    void writeSettings(const Lines& clientLines, const Lines& sharedLines)
    {
        SettingsLines clientFile;
        clientFile[ClientLine::DataFolder] = client.dataFolder();
        // Both data folder lines point at the client's data folder.
        clientFile[ClientLine::PreviousDataFolder] = client.dataFolder();
        for (const auto& [line, value] : clientLines)
            clientFile[line] = value;
        SettingsLines sharedFile;
        sharedFile[SharedLine::StartMonth] = QStringLiteral("2026/04");
        // The five list counts from FirstListCount are set to "1". The vocabulary test reads a
        // count as its entries plus one, so "1" means an empty list.
        for (int line = SharedLine::FirstListCount; line <= SharedLine::FirstListCount + 4; ++line)
            sharedFile[line] = QStringLiteral("1");
        // The caller's lines are applied after the defaults, so they override them, and an empty
        // value clears a line.
        for (const auto& [line, value] : sharedLines)
            sharedFile[line] = value;
        EXPECT_TRUE(WriteSettingsFile(client.clientFolder() + SettingsFileName::Client, clientFile));
        EXPECT_TRUE(WriteSettingsFile(client.dataFolder() + SettingsFileName::Shared, sharedFile));
        // State is emptied and read back from the files, so the screen sees exactly what was
        // written and no values from an earlier writeSettings in the same test.
        state().setup.ClientSettings = SettingsLines{};
        state().setup.SharedSettings = SettingsLines{};
        ReadClientSettings(state().setup);
        ReadSharedSettings(state().setup);
    }
    // These read from disk, so a test can tell what was stored apart from what is held only in
    // state.
    SettingsLines sharedFile() const { return readFile(client.dataFolder() + SettingsFileName::Shared); }
    SettingsLines clientFile() const { return readFile(client.clientFolder() + SettingsFileName::Client); }

    void copyFixture(const QString& fixture, const QString& as)
    {
        // QFile::copy does not overwrite an existing file, so a second copy to the same name fails
        // this ASSERT.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_TEST_DATA_DIR "/workbook/") + fixture, importFolder + as)) << fixture.toStdString();
    }
    // An item workbook of two items with the same item number: the check before the import
    // finds a problem.
    void writeDuplicateNumberWorkbook()
    {
        // Items sit on every other row, starting at row 5: number in column 3 and name in column
        // 4. Both rows carry "X-1", the duplicate the check finds.
        auto book = Workbook::createBlank(importFolder + ItemWorkbook);
        book->sheet().setText(5, 3, QStringLiteral("X-1"));
        book->sheet().setText(5, 4, QStringLiteral("品A"));
        book->sheet().setText(7, 3, QStringLiteral("X-1"));
        book->sheet().setText(7, 4, QStringLiteral("品B"));
        ASSERT_TRUE(book->save());
    }

    // Stock in M is a formula saved without its result; a spreadsheet program would store 12.
    void writeNoResultWorkbook()
    {
        // Row 5 holds the number and name as inline strings, and M5 holds a formula with no stored
        // value.
        ASSERT_TRUE(SaveWorkbookWithSheet(
            importFolder + ItemWorkbook,
            SheetXml("<row r=\"5\"><c r=\"C5\" t=\"inlineStr\"><is><t>X-1</t></is></c>"
                     "<c r=\"D5\" t=\"inlineStr\"><is><t>品A</t></is></c><c r=\"M5\"><f>K5+N5-N6</f></c></row>")));
    }
    // This is the line the check gives for that cell, naming row 5 and column M.
    const QString NoResultLine = QStringLiteral("行 5 M列：計算式の結果が保存されていないため読み取れません");

    ImportScreen* openScreen()
    {
        EXPECT_TRUE(host.openScreen(ScreenKey::Import));
        settle();
        // The result is nullptr if the host's current screen is not an ImportScreen.
        return qobject_cast<ImportScreen*>(host.current());
    }
    // Widgets a click deletes later are gone before the next lookup, so findChild never returns
    // one that is about to be deleted.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    template <class T = QWidget>
    T* control(const QString& name)
    {
        // The search looks only under the current screen. It returns nullptr, and records a
        // failure, when nothing is open or no child has that name.
        T* found = host.current() ? host.current()->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString& name)
    {
        QWidget* widget = control(name);
        // A hidden widget is refused here, because a user could not click it.
        ASSERT_TRUE(widget && widget->isVisibleTo(host.current())) << name.toStdString() << " is not shown";
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }
    bool shown(const QString& name) { return control(name)->isVisibleTo(host.current()); }
    QString text(const QString& name) { return control<QLabel>(name)->text(); }
    // The screen publishes its colours through the colourValue property, which the tests compare
    // with constants of ImportScreen.
    quint32 colour(const QString& name) { return control(name)->property("colourValue").toUInt(); }
    // The same by the names of import_control_names.h.
    template <class T = QWidget>
    T* control(const char* name)
    {
        return control<T>(QString::fromLatin1(name));
    }
    void click(const char* name) { click(QString::fromLatin1(name)); }
    bool shown(const char* name) { return shown(QString::fromLatin1(name)); }
    quint32 colour(const char* name) { return colour(QString::fromLatin1(name)); }
    // The buttons of the screen that are shown, by object name.
    std::string shownButtons()
    {
        QStringList names;
        // Only buttons named Command… that are direct children of the screen and visible are
        // counted, so buttons inside the folder panel are left out.
        for (QPushButton* button : host.current()->findChildren<QPushButton*>())
            if (button->objectName().startsWith(u"Command") && button->parentWidget() == host.current()
                && button->isVisibleTo(host.current()))
                names << button->objectName();
        // The names are sorted so that creation order does not matter. names() sorts the same way,
        // which makes the two strings comparable.
        names.sort();
        return names.join(u' ').toStdString();
    }

    QByteArray ledgerBytes() const { return TempClient::readBytes(client.ledgerPath()); }
    ItemRecord record(int n) const
    {
        const QByteArray bytes = ledgerBytes();
        ItemRecord item;
        // n counts from 1. If the ledger is too short for record n, a default ItemRecord is
        // returned.
        if (bytes.size() >= n * ItemRecord::Length)
            item.assignBytes(bytes.constData() + (n - 1) * ItemRecord::Length);
        return item;
    }
    // Only whole records are counted; a trailing partial record is dropped by the integer
    // division.
    int ledgerCount() const { return int(ledgerBytes().size() / ItemRecord::Length); }
    // The last dialog shown, or an empty string when none was shown.
    QString lastText() const { return client.dialogs.shown().isEmpty() ? QString() : client.dialogs.shown().last().text; }
    QString lastTitle() const { return client.dialogs.shown().isEmpty() ? QString() : client.dialogs.shown().last().title; }

    AppState& state() { return client.state; }

    TempClient client;
    RecordingDesktopHandover desktop;
    // The host is declared after client and desktop because members are built in declaration order
    // and the host takes references to both.
    ScreenHost host{client.dialogs, client.state, desktop};
    QString importFolder;

private:
    static SettingsLines readFile(const QString& path)
    {
        SettingsLines lines;
        ReadSettingsFile(path, lines);
        return lines;
    }
};

// The names are sorted as plain strings. For example,
// {"Command5","Command7","Command10","Command44"} gives "Command10 Command44 Command5 Command7".
std::string names(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* name : list)
        result << QString::fromLatin1(name);
    result.sort();
    return result.join(u' ').toStdString();
}

} // namespace

TEST_F(ImportScreenTest, OpensWithItsPathsCaptionsAndTheOpeningButtons)
{
    ImportScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), QStringLiteral("Form10"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("　インポート TEV在庫管理"));
    EXPECT_EQ(screen->mode(), ImportScreen::Mode::Interactive);
    EXPECT_EQ(text(QStringLiteral("dataFolderLabel")), client.dataFolder());
    EXPECT_EQ(text(QStringLiteral("importFolderLabel")), importFolder);
    EXPECT_TRUE(text(QStringLiteral("countLabel")).isEmpty());
    EXPECT_TRUE(text(QStringLiteral("kindLabel")).isEmpty());
    EXPECT_FALSE(shown(ImportControl::FolderPanel));
    // On opening, only the mode buttons, the end button and the help button are shown.
    EXPECT_EQ(shownButtons(), names({"Command5", "Command7", "Command10", "Command44"}));
    EXPECT_TRUE(shown(ImportControl::TimedOffer));

    // Every caption is checked, including those of hidden buttons, since control finds hidden
    // children too.
    const std::map<QString, QString> captions = {
        {QStringLiteral("Command2"), QStringLiteral("閉じる")},
        {QStringLiteral("Command4"), QStringLiteral("自動取り込開始")},
        {QStringLiteral("Command5"), QStringLiteral("在庫品データインポート")},
        {QStringLiteral("Command6"), QStringLiteral("在庫品インポート開始")},
        {QStringLiteral("Command7"), QStringLiteral("終　了")},
        {QStringLiteral("Command8"), QStringLiteral("中　　止")},
        {QStringLiteral("Command9"), QStringLiteral("登　録")},
        {QStringLiteral("Command10"), QStringLiteral("在庫品項目インポート")},
        {QStringLiteral("Command11"), QStringLiteral("在庫品項目INP開始")},
        {QStringLiteral("Command33"), QStringLiteral("取り込時刻設定")},
        {QStringLiteral("Command44"), QStringLiteral("説明")},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(control<QPushButton>(name)->text(), caption) << name.toStdString();

    // The help button shows ImportHelpText under the title "登録確認". Its last line is checked
    // separately, together with the "\r" before it.
    click(ImportControl::Help);
    EXPECT_EQ(lastTitle(), QStringLiteral("登録確認"));
    EXPECT_EQ(lastText(), ImportHelpText());
    EXPECT_TRUE(lastText().endsWith(QStringLiteral("\r　C:\\VORN在庫管理\\原本INP\\内にあります。")));
}

TEST_F(ImportScreenTest, ExplanationButtonHiddenWhenSwitchedOff)
{
    // The client line HideExplanations set to "1" hides the help button.
    writeSettings({{ClientLine::HideExplanations, QStringLiteral("1")}}, {{SharedLine::ImportFolder, importFolder}});
    openScreen();
    EXPECT_FALSE(shown(ImportControl::Help));
}

TEST_F(ImportScreenTest, ModesShowTheirButtonsAndCancelReturns)
{
    openScreen();
    click(ImportControl::ItemMode);
    EXPECT_EQ(shownButtons(), names({"Command6", "Command8", "Command44"}));
    EXPECT_TRUE(shown(ImportControl::FolderPanel));
    // In item mode the count label shows the ledger's 10 records before anything is imported.
    EXPECT_EQ(text(QStringLiteral("countLabel")), QStringLiteral("10"));
    EXPECT_EQ(text(QStringLiteral("kindLabel")), QStringLiteral("在庫リスト"));

    // Cancel restores the opening buttons, hides the folder panel and clears both labels.
    click(ImportControl::Cancel);
    EXPECT_EQ(shownButtons(), names({"Command5", "Command7", "Command10", "Command44"}));
    EXPECT_FALSE(shown(ImportControl::FolderPanel));
    EXPECT_TRUE(text(QStringLiteral("countLabel")).isEmpty());
    EXPECT_TRUE(text(QStringLiteral("kindLabel")).isEmpty());

    click(ImportControl::VocabularyMode);
    EXPECT_EQ(shownButtons(), names({"Command8", "Command11", "Command44"}));
    EXPECT_TRUE(shown(ImportControl::FolderPanel));
    EXPECT_TRUE(text(QStringLiteral("countLabel")).isEmpty());
    EXPECT_EQ(text(QStringLiteral("kindLabel")), QStringLiteral("在庫品項目"));

    click(ImportControl::Cancel);
    EXPECT_EQ(shownButtons(), names({"Command5", "Command7", "Command10", "Command44"}));
    EXPECT_TRUE(text(QStringLiteral("kindLabel")).isEmpty());
    // Switching modes and cancelling shows no dialog.
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}

TEST_F(ImportScreenTest, ItemImportReplacesTheFirstRecordsAndKeepsTheRest)
{
    copyFixture(QStringLiteral("Mb在庫品INP.xlsx"), ItemWorkbook);
    WorkbookStatus status;
    // The fixture is loaded separately so that the ledger can be compared cell by cell with the
    // workbook.
    const auto fixture = Workbook::load(importFolder + ItemWorkbook, status);
    ASSERT_TRUE(fixture);
    openScreen();
    click(ImportControl::ItemMode);
    click(ImportControl::ItemStart);

    EXPECT_FALSE(shown(ImportControl::FolderPanel));
    EXPECT_EQ(lastTitle(), QStringLiteral("登録確認"));
    EXPECT_EQ(lastText(), ItemImportDoneMessage());
    EXPECT_EQ(text(QStringLiteral("importPathLabel")), importFolder + ItemWorkbook);
    EXPECT_EQ(text(QStringLiteral("kindLabel")), QStringLiteral("在庫品リスト"));
    // The count label shows the 6 imported items. Records 7 to 10 are kept, so the ledger still
    // holds 10.
    EXPECT_EQ(text(QStringLiteral("countLabel")), QStringLiteral("6"));
    EXPECT_EQ(colour(ImportControl::StatusLamp), ImportScreen::LampDone);

    EXPECT_EQ(ledgerCount(), 10);
    for (int item = 1; item <= 6; ++item) {
        // Item n is read from row 3 + 2n: item 1 from row 5 and item 6 from row 15.
        const int row = 3 + 2 * item;
        // The cell text goes through FieldText, so it is compared in the same form the record
        // stores.
        EXPECT_EQ(record(item).text(ItemField::Number), FieldText(fixture->sheet().text(row, 3))) << item;
        EXPECT_EQ(record(item).text(ItemField::Name), FieldText(fixture->sheet().text(row, 4))) << item;
    }
    EXPECT_EQ(record(7).text(ItemField::Number), QStringLiteral("A7"));
    EXPECT_EQ(record(10).text(ItemField::Number), QStringLiteral("A10"));
    // A successful import rewrites StartMonth in the shared file, from the 2026/04 set in SetUp to
    // 2020/05.
    EXPECT_EQ(sharedFile()[SharedLine::StartMonth], QStringLiteral("2020/05"));
}

TEST_F(ImportScreenTest, ProblemQuestionDecidesWhetherTheItemsAreWritten)
{
    writeDuplicateNumberWorkbook();
    openScreen();
    const QByteArray before = ledgerBytes();
    click(ImportControl::ItemMode);

    // A queued answer is used once, here by the question about the problems the check found.
    client.dialogs.queueAnswer(Dialogs::Answer::No);
    click(ImportControl::ItemStart);
    // Answering No leaves exactly one dialog, the question, with no done message after it.
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(client.dialogs.shown()[0].question);
    EXPECT_TRUE(client.dialogs.shown()[0].defaultNo); // Enter does not import despite the problems
    EXPECT_EQ(lastTitle(), ImportProblemTitle());
    EXPECT_TRUE(lastText().contains(QStringLiteral("X-1")));
    EXPECT_EQ(ledgerBytes(), before);
    EXPECT_NE(colour(ImportControl::StatusLamp), ImportScreen::LampDone);

    // The second run answers Yes. Only two items are written, so record 3 keeps its number "A3".
    client.dialogs.clear();
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    click(ImportControl::ItemStart);
    EXPECT_EQ(lastText(), ItemImportDoneMessage());
    EXPECT_EQ(record(1).text(ItemField::Name), QStringLiteral("品A"));
    EXPECT_EQ(record(2).text(ItemField::Name), QStringLiteral("品B"));
    EXPECT_EQ(record(3).text(ItemField::Number), QStringLiteral("A3"));
}

TEST_F(ImportScreenTest, UnreadableWorkbookShowsAMessageAndWritesNothing)
{
    const struct {
        const char* name;
        const char16_t* damaged; // copied as the item workbook; none: the workbook is missing
        bool folderSet;
    } cases[] = {
        {"missing workbook", nullptr, true},
        {"not a workbook", u"damaged/not_a_workbook.xlsx", true},
        {"truncated", u"damaged/truncated.xlsx", true},
        {"no import folder", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(importFolder + ItemWorkbook);
        if (c.damaged)
            copyFixture(QString::fromUtf16(c.damaged), ItemWorkbook);
        // With folderSet false, the ImportFolder line is written empty.
        writeSettings({}, {{SharedLine::ImportFolder, c.folderSet ? importFolder : QString()}});
        const QByteArray before = ledgerBytes();
        client.dialogs.clear();
        openScreen();
        click(ImportControl::ItemMode);
        click(ImportControl::ItemStart);

        // Each failure gives exactly one message, and it is not a question.
        ASSERT_EQ(client.dialogs.shown().size(), 1);
        EXPECT_FALSE(client.dialogs.shown()[0].question);
        if (c.folderSet) {
            EXPECT_EQ(lastTitle(), ImportProblemTitle());
            // The check looks for a substring, so ".xls" also matches the ".xlsx" path in the
            // message.
            EXPECT_TRUE(lastText().contains(importFolder + QStringLiteral("Mb在庫品INP.xls")));
        } else {
            EXPECT_EQ(lastText(), QStringLiteral("インポート元のフォルダーが設定されてません。　"));
        }
        EXPECT_EQ(ledgerBytes(), before);
        // A failed import leaves StartMonth at the value from writeSettings.
        EXPECT_EQ(sharedFile()[SharedLine::StartMonth], QStringLiteral("2026/04"));
        EXPECT_NE(colour(ImportControl::StatusLamp), ImportScreen::LampDone);
    }
}

TEST_F(ImportScreenTest, VocabularyImportWritesTheListsAndTheirCounts)
{
    copyFixture(QStringLiteral("Mb在庫品項目INP.xlsx"), VocabularyWorkbook);
    WorkbookStatus status;
    const auto fixture = Workbook::load(importFolder + VocabularyWorkbook, status);
    ASSERT_TRUE(fixture);
    openScreen();
    click(ImportControl::VocabularyMode);
    click(ImportControl::VocabularyStart);

    EXPECT_EQ(lastTitle(), QStringLiteral("登録確認"));
    EXPECT_EQ(lastText(), VocabularyImportDoneMessage());
    EXPECT_EQ(text(QStringLiteral("importPathLabel")), importFolder + VocabularyWorkbook);
    EXPECT_EQ(text(QStringLiteral("kindLabel")), QStringLiteral("在庫品項目"));
    EXPECT_FALSE(shown(ImportControl::FolderPanel));

    // A fresh AppState reads the shared file from disk, so the counts checked are the ones stored,
    // not the ones in the screen's memory.
    ScriptedDialogs dialogs;
    AppState reread;
    reread.setup.ClientFolder = client.clientFolder();
    reread.setup.DataFolder = client.dataFolder();
    ASSERT_TRUE(ReadSharedSettings(reread.setup));
    // An empty column D leaves list 4 with a count of "1", meaning no entries.
    EXPECT_EQ(reread.setup.SharedSettings[ListCountLine(4)], QStringLiteral("1")); // column D is empty
    int entries = 0;
    // Lists 2 to 6 hold their count minus one entries each. The count label shows the sum of those
    // entries.
    for (int list = 2; list <= 6; ++list)
        entries += int(ReadNumber(reread.setup.SharedSettings[ListCountLine(list)])) - 1;
    EXPECT_GT(entries, 0);
    EXPECT_EQ(text(QStringLiteral("countLabel")), QString::number(entries));
    ASSERT_TRUE(ReadVocabularyLists(reread));
    // The stored first word of list 2 is the trimmed text of sheet row 5, column 2.
    EXPECT_EQ(reread.tables.Vocabulary.entry(2, 1).word, fixture->sheet().text(5, 2).trimmed());
}

TEST_F(ImportScreenTest, FolderPanelChoosesListsAndRegistersTheImportFolder)
{
    const QString chosen = client.root() + QStringLiteral("/chosen");
    QDir().mkpath(chosen);
    // Two workbooks and a text file are written, so the list can be seen to drop memo.txt.
    for (const QString& name : {QStringLiteral("Mb在庫品INP.xls"), QStringLiteral("other.xlsx"), QStringLiteral("memo.txt")})
        TempClient::writeBytes(chosen + u'/' + name, "x");
    openScreen();
    // Clicking the import folder label opens the folder panel.
    click(QStringLiteral("importFolderLabel"));
    ImportFolderPanel* panel = control<ImportFolderPanel>(ImportControl::FolderPanel);
    ASSERT_TRUE(shown(ImportControl::FolderPanel));
    EXPECT_GT(panel->driveList()->count(), 0);

    // A pick in the folder list, as the user makes it.
    auto* model = qobject_cast<QFileSystemModel*>(panel->folderList()->model());
    ASSERT_NE(model, nullptr);
    // Setting the current index is how a user's pick reaches the panel.
    panel->folderList()->setCurrentIndex(model->index(chosen));
    const QString folder = QDir::toNativeSeparators(chosen + u'/');
    EXPECT_EQ(text(QStringLiteral("importFolderLabel")), folder);
    EXPECT_EQ(text(QStringLiteral("chosenFolderLabel")), folder);
    EXPECT_EQ(colour(QStringLiteral("importFolderLabel")), ImportScreen::ChosenFolderColour);
    // A pick changes the shared setting in state at once, while the file keeps the old folder.
    EXPECT_EQ(state().setup.SharedSettings[SharedLine::ImportFolder], folder);
    EXPECT_EQ(sharedFile()[SharedLine::ImportFolder], importFolder); // kept only by "登　録"
    QStringList listed;
    for (int row = 0; row < panel->workbookList()->count(); ++row)
        listed << panel->workbookList()->item(row)->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Mb在庫品INP.xls"), QStringLiteral("other.xlsx")}));

    // A path ending in several separators still gives exactly one.
    panel->chooseFolder(chosen + QStringLiteral("///"));
    EXPECT_EQ(text(QStringLiteral("importFolderLabel")), folder);

    const QListWidget* list = panel->workbookList();
    // Clicking a listed workbook shows WorkbookListExplanation and does not start an import.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(lastTitle(), QStringLiteral("登録確認"));
    EXPECT_EQ(lastText(), WorkbookListExplanation());

    // The register button writes the picked folder to the shared file, and the close button hides
    // the panel.
    click(ImportControl::FolderRegister);
    EXPECT_EQ(sharedFile()[SharedLine::ImportFolder], folder);
    click(ImportControl::FolderClose);
    EXPECT_FALSE(shown(ImportControl::FolderPanel));
}

TEST_F(ImportScreenTest, RegisterWithoutAFolderSaysSo)
{
    // No shared lines are given, so ImportFolder is absent and register has no folder to store.
    writeSettings({}, {});
    openScreen();
    click(QStringLiteral("importFolderLabel"));
    click(ImportControl::FolderRegister);
    EXPECT_EQ(lastTitle(), QStringLiteral("登録確認"));
    EXPECT_EQ(lastText(), QStringLiteral("インポート元のフォルダーが設定されてません。　"));
    // Registering without a folder shows a message and leaves the file's ImportFolder empty.
    EXPECT_TRUE(sharedFile()[SharedLine::ImportFolder].isEmpty());
}

TEST_F(ImportScreenTest, TimedImportRunsOnceInItsMinuteAndStoresTheItems)
{
    writeDuplicateNumberWorkbook(); // its problem does not stop a timed run
    // Two pictures are copied from the resources into the client folder before the screen opens.
    QDir().mkpath(client.clientFolder() + QStringLiteral("設備画像"));
    for (const QString& picture : {QStringLiteral("torikomi00.jpg"), QStringLiteral("torikomi01.jpg")})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/設備画像/") + picture,
                                client.clientFolder() + QStringLiteral("設備画像/") + picture));
    ImportScreen* screen = openScreen();
    QTime now(9, 4, 58);
    // The lambda captures now by reference, so each later assignment moves the screen's clock.
    screen->setClock([&now] { return now; });

    click(ImportControl::TimedOffer);
    EXPECT_TRUE(shown(ImportControl::TimedStart));
    EXPECT_TRUE(shown(ImportControl::TimeSetting));
    // Without a stored time, the timed start shows NoImportTimeMessage and the screen stays
    // Interactive.
    click(ImportControl::TimedStart);
    EXPECT_EQ(lastText(), NoImportTimeMessage());
    EXPECT_EQ(screen->mode(), ImportScreen::Mode::Interactive);

    // The queued text answers the time prompt. "9:5" is stored as "09:05", and the other client
    // lines are kept.
    client.dialogs.queueText(QStringLiteral("9:5"));
    click(ImportControl::TimeSetting);
    EXPECT_EQ(clientFile()[ClientLine::ImportTime], QStringLiteral("09:05"));
    EXPECT_EQ(clientFile()[ClientLine::DataFolder], client.dataFolder());

    client.dialogs.clear();
    click(ImportControl::TimedStart);
    EXPECT_EQ(screen->mode(), ImportScreen::Mode::Timed);
    EXPECT_EQ(shownButtons(), names({"Command7", "Command33", "Command44"}));
    EXPECT_EQ(text(QStringLiteral("statusLabel")), QStringLiteral("待機中"));
    EXPECT_TRUE(shown(QStringLiteral("statusPicture")));
    // The status picture is placed at 15360 by 240 twips, converted to pixels.
    EXPECT_EQ(control(QStringLiteral("statusPicture"))->pos(), QPoint(twipsToPixels(15360), twipsToPixels(240)));

    const QByteArray before = ledgerBytes();
    // At 9:04:58 the clock label shows 09:04 and the ledger is not touched.
    screen->checkClock();
    EXPECT_EQ(text(QStringLiteral("clockLabel")), QStringLiteral("09:04"));
    EXPECT_EQ(ledgerBytes(), before);

    // At 9:05:00 the import runs unattended. Both duplicate items are written without a question,
    // and the status returns to waiting.
    now = QTime(9, 5, 0);
    screen->checkClock();
    EXPECT_EQ(record(1).text(ItemField::Name), QStringLiteral("品A"));
    EXPECT_EQ(record(2).text(ItemField::Name), QStringLiteral("品B"));
    EXPECT_EQ(ledgerCount(), 10);
    EXPECT_TRUE(client.dialogs.shown().isEmpty()); // unattended: no question, no message
    EXPECT_EQ(colour(ImportControl::StatusLamp), ImportScreen::LampTimedDone);
    EXPECT_EQ(text(QStringLiteral("statusLabel")), QStringLiteral("待機中"));
    EXPECT_TRUE(text(QStringLiteral("lastRunLabel")).contains(QStringLiteral("2件取込")));
    // The ledger file is not held open while the screen waits.
    EXPECT_FALSE(state().ledger.file); // the data files are closed while waiting

    // Later in the same minute nothing runs; the next day's minute runs again.
    WriteTestLedger(client.ledgerPath(), 10);
    now = QTime(9, 5, 40);
    screen->checkClock();
    EXPECT_EQ(record(1).text(ItemField::Number), QStringLiteral("A1"));
    // Leaving the minute at 9:06 and coming back at 9:05:01 counts as the next day, so the import
    // runs again.
    now = QTime(9, 6, 0);
    screen->checkClock();
    now = QTime(9, 5, 1);
    screen->checkClock();
    EXPECT_EQ(record(1).text(ItemField::Name), QStringLiteral("品A"));

    // "終　了" ends the program instead of returning to the menu.
    click(ImportControl::Exit);
    EXPECT_EQ(client.endRequests, 1);
    EXPECT_EQ(host.current(), screen);
}

TEST_F(ImportScreenTest, TimedImportNeverWaitsOnAMessageFromTheLayersBelow)
{
    writeDuplicateNumberWorkbook();
    // The change log cannot be written: the store reports that in a message box, which an
    // unattended run must not show (nobody would click it, and the screen would hang).
    QDir().mkpath(client.dataFolder() + QStringLiteral("Ma在庫品履歴.log"));
    ImportScreen* screen = openScreen();
    QTime now(9, 4, 0);
    screen->setClock([&now] { return now; });
    // The time text is queued before the time setting button is clicked. The buttons then go in
    // the order offer, setting, start.
    client.dialogs.queueText(QStringLiteral("9:05"));
    click(ImportControl::TimedOffer);
    click(ImportControl::TimeSetting);
    click(ImportControl::TimedStart);
    client.dialogs.clear();

    now = QTime(9, 5, 0);
    // The run finishes without a dialog. The log problem appears under the clock next to the count
    // of items taken in.
    screen->checkClock();
    EXPECT_TRUE(client.dialogs.shown().isEmpty()) << lastText().toStdString();
    EXPECT_EQ(record(1).text(ItemField::Name), QStringLiteral("品A"));
    const QString lastRun = text(QStringLiteral("lastRunLabel"));
    EXPECT_TRUE(lastRun.contains(QStringLiteral("2件取込"))) << lastRun.toStdString();
    EXPECT_TRUE(lastRun.contains(QStringLiteral("変更履歴"))) << lastRun.toStdString();
    EXPECT_EQ(text(QStringLiteral("statusLabel")), QStringLiteral("待機中"));
    // The screen waits for the next day as before.
    WriteTestLedger(client.ledgerPath(), 10);
    now = QTime(9, 6, 0);
    screen->checkClock();
    now = QTime(9, 5, 0);
    screen->checkClock();
    EXPECT_EQ(record(1).text(ItemField::Name), QStringLiteral("品A"));
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}

TEST_F(ImportScreenTest, ACellWithoutItsValueRefusesTheImportAndSaysWhich)
{
    writeNoResultWorkbook();
    const QByteArray before = ledgerBytes();
    openScreen();
    click(ImportControl::ItemMode);
    click(ImportControl::ItemStart);
    // Asked, the user could not say Yes to it: it is told, not asked.
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_FALSE(client.dialogs.shown()[0].question);
    EXPECT_EQ(lastTitle(), ImportProblemTitle());
    EXPECT_TRUE(lastText().contains(NoResultLine)) << lastText().toStdString();
    EXPECT_EQ(ledgerBytes(), before);
}

TEST_F(ImportScreenTest, TimedImportRefusesACellWithoutItsValueAndShowsWhyUnderTheClock)
{
    writeNoResultWorkbook();
    const QByteArray before = ledgerBytes();
    ImportScreen* screen = openScreen();
    QTime now(9, 4, 0);
    screen->setClock([&now] { return now; });
    client.dialogs.queueText(QStringLiteral("9:05"));
    click(ImportControl::TimedOffer);
    click(ImportControl::TimeSetting);
    click(ImportControl::TimedStart);
    // Dialogs are cleared after the time setting, so any dialog seen after the run comes from the
    // run itself.
    client.dialogs.clear();
    now = QTime(9, 5, 0);
    screen->checkClock();
    EXPECT_TRUE(client.dialogs.shown().isEmpty()) << lastText().toStdString();
    const QString lastRun = text(QStringLiteral("lastRunLabel"));
    // The refusal and the cell's line appear under the clock, and the ledger is unchanged.
    EXPECT_TRUE(lastRun.contains(QStringLiteral("取込できません"))) << lastRun.toStdString();
    EXPECT_TRUE(lastRun.contains(NoResultLine)) << lastRun.toStdString();
    EXPECT_EQ(ledgerBytes(), before);
}

TEST_F(ImportScreenTest, ExitReturnsToTheMenu)
{
    // Opened in interactive mode, the exit button returns to the menu. It leaves no current key
    // and makes no end request.
    openScreen();
    click(ImportControl::Exit);
    ASSERT_NE(host.current(), nullptr);
    EXPECT_EQ(host.current()->objectName(), QStringLiteral("menuStandIn"));
    EXPECT_TRUE(host.currentKey().isEmpty());
    EXPECT_EQ(client.endRequests, 0);
}
