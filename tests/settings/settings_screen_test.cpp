// The settings screen on a temporary client, opened through the screen host: the opening state,
// the vocabulary editor driven through its grid, box and buttons, "登　録", the backup boxes, the
// start-month chooser with its questions, the vocabulary workbook, "終      了" with the question
// about changes not registered, and the way the other pop-up panels join the screen.
#include "core/excel_output/excel_error_report.h"
#include "core/excel_output/output_paths.h"
#include "core/excel_output/workbook_output_notice.h"
#include "core/settings/column_name_settings.h"
#include "core/settings/mail_address_file.h"
#include "core/settings/settings_texts.h"
#include "core/settings/vocabulary_editing.h"
#include "core/settings/year_rollover.h"
#include "core/storage/desktop_handover.h"
#include "core/storage/field_text.h"
#include "core/storage/item_record.h"
#include "core/storage/settings_files.h"
#include "core/storage/synthetic_items.h"
#include "core/storage/vocabulary.h"
#include "support/temp_client_support.h"
#include "ui/common/flex_grid.h"
#include "ui/common/screen_host.h"
#include "ui/common/switch_label.h"
#include "ui/common/twips.h"
#include "ui/settings/settings_control_names.h"
#include "ui/settings/settings_screen.h"
#include "ui/settings/vocabulary_editor_panel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

using Lines = std::map<int, QString>;
// This is the word the editor puts into the slots it blanks by insert or clear-below. The
// expectations keep it apart from QString(), which is the word of an unused slot.
const QString Blank = VocabularyEditing::BlankWord;
const QString ConfirmTitle = QStringLiteral("登録確認");
const QString ErrorTitle = QStringLiteral("異常確認");

// Stands in for the panels of the names, mail and data folder settings.
class StubPanel : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
    // Counts each opening and shows the frame, so a test can tell whether the screen opened this
    // panel.
    void open()
    {
        ++opened;
        show();
    }
    // Counts the resets the screen sends. The test emits settingsChanged itself.
    void resetLight() { ++resets; }
    int opened = 0;
    int resets = 0;
signals:
    void settingsChanged();
};

class StubPlacementBoxes : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Counts how often the screen asks the boxes to refresh. The test emits both signals itself to
    // see how the screen answers them.
    void refresh() { ++refreshed; }
    int refreshed = 0;
signals:
    void closeAllPanelsRequested();
    void settingsChanged();
};

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.setMenuFactory([](ScreenHost&) {
            auto* menu = new QWidget;
            menu->setObjectName(QStringLiteral("menuStandIn"));
            return menu;
        });
        host.registerScreen(ScreenKey::Settings, [](ScreenHost& h) { return new SettingsScreen(h); });
        writeSettings({}, {});
        writeLists({
            {2, {QStringLiteral("ボルト"), QStringLiteral("ナット"), QStringLiteral("ワッシャ"), QString()}},
            {3, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"), QString()}},
            {4, {QString()}},
            {5, {QString()}},
            {6, {QStringLiteral("個"), QString()}},
        });
    }

    // Both settings files, then read as the menu's start-up reads them.
    void writeSettings(const Lines& clientLines, const Lines& sharedLines)
    {
        // Both data folder lines point at the temporary data folder, so the screen reads and
        // writes only there.
        SettingsLines clientFile;
        clientFile[ClientLine::DataFolder] = client.dataFolder();
        clientFile[ClientLine::PreviousDataFolder] = client.dataFolder();
        for (const auto& [line, value] : clientLines)
            clientFile[line] = value;
        SettingsLines sharedFile;
        sharedFile[SharedLine::StartMonth] = QStringLiteral("2025/04");
        const QString captions[] = {QStringLiteral("在庫品No"), QStringLiteral("品　名"), QStringLiteral("仕　様"),
                                    QStringLiteral("メーカー名"), QStringLiteral("保管場所"), QStringLiteral("単位")};
        for (int k = 0; k < 6; ++k)
            sharedFile[SharedLine::FirstCaption + k] = captions[k];
        // Overrides are applied after the defaults, so a test can replace any of the lines above.
        for (const auto& [line, value] : sharedLines)
            sharedFile[line] = value;
        EXPECT_TRUE(WriteSettingsFile(client.clientFolder() + SettingsFileName::Client, clientFile));
        EXPECT_TRUE(WriteSettingsFile(client.dataFolder() + SettingsFileName::Shared, sharedFile));
        // The in-memory lines are emptied before reading, so no line from an earlier call survives
        // unless the new files hold it.
        state().setup.ClientSettings = SettingsLines{};
        state().setup.SharedSettings = SettingsLines{};
        ReadClientSettings(state().setup);
        ReadSharedSettings(state().setup);
    }

    // The list files and their counts; a word's id is "ID" + the word.
    void writeLists(const std::map<int, QStringList>& lists)
    {
        state().tables.Vocabulary.clear();
        for (const auto& [list, words] : lists) {
            // The count line counts every slot, empty ones included, so list 2 gets 4.
            state().setup.SharedSettings[ListCountLine(list)] = QString::number(words.size());
            // An empty word gets an empty id, and any other word w gets the id IDw.
            for (int i = 0; i < words.size(); ++i)
                state().tables.Vocabulary.setEntry(list, i + 1, {words[i].isEmpty() ? QString() : QStringLiteral("ID") + words[i], words[i]});
        }
        EXPECT_TRUE(WriteSharedSettings(state().setup));
        EXPECT_TRUE(WriteVocabularyLists(state()));
        // Clearing the lists in memory makes the screen take them from the files when it opens.
        state().tables.Vocabulary.clear();
    }

    SettingsScreen* openSettings()
    {
        EXPECT_TRUE(host.openScreen(ScreenKey::Settings));
        // The screen that openScreen replaces is deleted later. Sending the pending DeferredDelete
        // events now removes it, so lookups see only the new screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<SettingsScreen*>(host.current());
    }

    template <class T = QWidget>
    T* control(const char* name)
    {
        // Looks only inside the current screen. A missing name fails the test and returns null.
        T* found = host.current()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* name) { control<QPushButton>(name)->click(); }
    FlexGrid* grid() { return control<FlexGrid>("vocabularyGrid"); }
    QLineEdit* box() { return control<QLineEdit>("wordEditBox"); }
    QWidget* editor() { return control(SettingsControl::VocabularyEditor); }
    QString countLabel() { return control<QLabel>("listCountLabel")->text(); }
    // Column 2 holds the word, column 1 the id that the grid hides once a list is drawn, and
    // column 0 the row number.
    void clickRow(int row) { emit grid()->clicked(row, 2); }
    void enter(const QString& text)
    {
        box()->setText(text);
        QTest::keyClick(box(), Qt::Key_Return);
    }

    QStringList words(int list)
    {
        QStringList result;
        // Reads the count line on each call, so a change of the count shows in the length of the
        // result.
        for (int i = 1; i <= int(ReadNumber(state().setup.SharedSettings[ListCountLine(list)])); ++i)
            result.append(state().tables.Vocabulary.entry(list, i).word);
        return result;
    }
    QStringList gridWords()
    {
        QStringList result;
        // Row 0 is the heading, so the words start at row 1.
        for (int row = 1; row < grid()->rows(); ++row)
            result.append(grid()->textMatrix(row, 2));
        return result;
    }
    // Reads from the files rather than the settings in memory, to see what was actually stored.
    SettingsLines sharedFile() const { return readFile(client.dataFolder() + SettingsFileName::Shared); }
    SettingsLines clientFile() const { return readFile(client.clientFolder() + SettingsFileName::Client); }
    static SettingsLines readFile(const QString& path)
    {
        SettingsLines lines;
        ReadSettingsFile(path, lines);
        return lines;
    }
    // Assumes at least one dialog has been shown.
    const ScriptedDialogs::Shown& lastShown() { return client.dialogs.shown().last(); }

    AppState& state() { return client.state; }

    TempClient client;
    RecordingDesktopHandover desktop;
    ScreenHost host{client.dialogs, client.state, desktop};
};

TEST_F(SettingsScreenTest, OpensWithTheUsersCaptionsAndEveryPopUpPanelHidden)
{
    // Set beforehand to show that opening the screen clears the pending-edit flag.
    state().EditPending = true;
    SettingsScreen* screen = openSettings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), QStringLiteral("form2"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("TEV在庫管理　初期設定"));
    EXPECT_FALSE(state().EditPending);

    const std::pair<const char*, QString> buttons[] = {
        {"listButton2", QStringLiteral("品　名")},   {"listButton3", QStringLiteral("仕　様")},
        {"listButton4", QStringLiteral("メーカー名")}, {"listButton5", QStringLiteral("保管場所")},
        {"listButton6", QStringLiteral("単位")},
    };
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(control<QPushButton>(name)->text(), caption) << name;
    EXPECT_EQ(control<QLabel>("listHeading")->text(), QStringLiteral("リスト項目情報"));
    EXPECT_FALSE(editor()->isVisibleTo(screen));
    EXPECT_TRUE(control("mailButton")->isVisibleTo(screen)) << "the mail panel is offered";
    EXPECT_TRUE(control("explainButton")->isVisibleTo(screen));
    EXPECT_EQ(control<QPushButton>("exitButton")->text(), QStringLiteral("終      了"));
    EXPECT_EQ(control<QLabel>("startMonthLabel")->text(), QStringLiteral("2025/04"));
    // The chooser offers 36 months and starts on the month that the shared file holds.
    EXPECT_EQ(control<QComboBox>("startMonthChooser")->count(), 36);
    EXPECT_EQ(control<QComboBox>("startMonthChooser")->currentText(), QStringLiteral("2025/04"));
    EXPECT_FALSE(control<SwitchLabel>("backupOnBox")->isOn());
    EXPECT_TRUE(control<SwitchLabel>("backupOffBox")->isOn());
    // Before any list is drawn, the grid has 20 rows and an id column 1200 twips wide; drawing a
    // list changes both.
    EXPECT_EQ(grid()->rows(), 20);
    EXPECT_EQ(grid()->colWidthTwips(1), 1200);

    click("explainButton");
    // The explanation is one message whose lines are separated by CR, and only its first line is
    // checked.
    EXPECT_EQ(lastShown().text.split(u'\r').first(), QStringLiteral("TEV在庫台帳　"));
}

TEST_F(SettingsScreenTest, BackupOnWithATrailingSpaceAndHiddenExplanations)
{
    // The backup line holds 1 followed by a space and still reads as on.
    writeSettings({{ClientLine::Backup, QStringLiteral("1 ")}, {ClientLine::HideExplanations, QStringLiteral("1")}}, {});
    SettingsScreen* screen = openSettings();
    EXPECT_TRUE(control<SwitchLabel>("backupOnBox")->isOn());
    EXPECT_FALSE(control<SwitchLabel>("backupOffBox")->isOn());
    EXPECT_FALSE(control("explainButton")->isVisibleTo(screen));
}

TEST_F(SettingsScreenTest, AListButtonDrawsItsListInTheEditor)
{
    SettingsScreen* screen = openSettings();
    click("listButton2");
    EXPECT_TRUE(editor()->isVisibleTo(screen));
    EXPECT_EQ(control<QLabel>("listNameLabel")->text(), QStringLiteral("品　名"));
    // The count label shows list 2's count line, 4, and the grid has that many rows plus the
    // heading.
    EXPECT_EQ(countLabel(), QStringLiteral("4"));
    EXPECT_EQ(grid()->rows(), 5);
    EXPECT_EQ(gridWords(), (QStringList{QStringLiteral("ボルト"), QStringLiteral("ナット"), QStringLiteral("ワッシャ"), QString()}));
    EXPECT_EQ(grid()->textMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(grid()->colWidthTwips(1), 0) << "the id is never visible";
    EXPECT_EQ(grid()->rowHeightTwips(2), 320);
    // Drawing a list selects row 1 and loads its word into the box.
    EXPECT_EQ(grid()->currentRow(), 1);
    EXPECT_EQ(box()->text(), QStringLiteral("ボルト"));

    click("listButton6");
    EXPECT_EQ(control<QLabel>("listNameLabel")->text(), QStringLiteral("単位"));
    EXPECT_EQ(gridWords(), (QStringList{QStringLiteral("個"), QString()}));
}

TEST_F(SettingsScreenTest, InsertDeleteAndClearBelowApplyOnlyAfterYes)
{
    struct Case {
        const char* button;
        int row;
        Dialogs::Answer answer;
        QStringList expected;
    };
    const QStringList unchanged{QStringLiteral("ボルト"), QStringLiteral("ナット"), QStringLiteral("ワッシャ"), QString()};
    // Insert at row 2 shifts ナット and ワッシャ down and drops the empty last slot, keeping four slots.
    // Delete at row 1 shifts the rest up and leaves empty slots at the end. Clear-below from row 2
    // blanks rows 2 to 4, including the empty row 4. Every No leaves the list as it was written.
    const Case cases[] = {
        {"insertButton", 2, Dialogs::Answer::Yes, {QStringLiteral("ボルト"), Blank, QStringLiteral("ナット"), QStringLiteral("ワッシャ")}},
        {"deleteButton", 1, Dialogs::Answer::Yes, {QStringLiteral("ナット"), QStringLiteral("ワッシャ"), QString(), QString()}},
        {"clearBelowButton", 2, Dialogs::Answer::Yes, {QStringLiteral("ボルト"), Blank, Blank, Blank}},
        {"insertButton", 2, Dialogs::Answer::No, unchanged},
        {"deleteButton", 1, Dialogs::Answer::No, unchanged},
        {"clearBelowButton", 1, Dialogs::Answer::No, unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.answer == Dialogs::Answer::Yes ? " Yes" : " No"));
        // Every case expects its result to start from the list as written. Opening the screen must
        // therefore read the list again, dropping the change made in the case before.
        openSettings();
        state().EditPending = false;
        click("listButton2");
        clickRow(c.row);
        // The answer is queued before the click, for the question that the button asks.
        client.dialogs.queueAnswer(c.answer);
        click(c.button);
        EXPECT_EQ(lastShown().title, ConfirmTitle);
        EXPECT_EQ(lastShown().text, QStringLiteral(" このまま実行しますか？　　　"));
        EXPECT_TRUE(lastShown().defaultNo);
        EXPECT_EQ(words(2), c.expected);
        EXPECT_EQ(gridWords(), c.expected) << "the grid is drawn again from the list";
        EXPECT_EQ(grid()->currentRow(), c.row);
        // Only a Yes marks the edit as pending, since the flag was cleared just before.
        EXPECT_EQ(state().EditPending, c.answer == Dialogs::Answer::Yes);
    }
}

TEST_F(SettingsScreenTest, EnterStoresWordsOfAtMost28BytesAndMovesOn)
{
    openSettings();
    click("listButton2");
    clickRow(1);
    // 14 hiragana take 28 bytes in CP932, the most a word may have.
    enter(QString(14, u'あ'));
    EXPECT_EQ(state().tables.Vocabulary.entry(2, 1).word, QString(14, u'あ'));
    EXPECT_EQ(grid()->textMatrix(1, 2), QString(14, u'あ'));
    EXPECT_EQ(grid()->currentRow(), 2);
    EXPECT_EQ(box()->text(), QStringLiteral("ナット"));
    EXPECT_TRUE(state().EditPending);

    client.dialogs.clear();
    // 15 hiragana take 30 bytes, so the word is refused with a notice and stays in the box.
    enter(QString(15, u'い'));
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(lastShown().title, ConfirmTitle);
    EXPECT_EQ(lastShown().text, QStringLiteral("項目名が文字数を超えてます。"));
    EXPECT_EQ(box()->text(), QString(15, u'い')) << "the first 20 characters: all 15";
    // Pressing Enter again with the same text is refused again, and the stored word stays ナット.
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(client.dialogs.shown().size(), 2) << "refused again";
    EXPECT_EQ(state().tables.Vocabulary.entry(2, 2).word, QStringLiteral("ナット"));

    // The box keeps at most 20 characters, so 30 x become 20 x. At 20 bytes this is accepted, and
    // the selection moves on to row 3.
    enter(QString(30, u'x'));
    EXPECT_EQ(box()->text(), QString(20, u'x'));
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(state().tables.Vocabulary.entry(2, 2).word, QString(20, u'x'));
    EXPECT_EQ(grid()->currentRow(), 3);
}

TEST_F(SettingsScreenTest, EnterOnTheLastRowGoesToRowOneAndTheArrowsWrapRound)
{
    openSettings();
    click("listButton2");
    // Row 4 is the empty slot, so the box starts empty.
    clickRow(4);
    EXPECT_EQ(box()->text(), QString());
    enter(QStringLiteral("スパナ"));
    EXPECT_EQ(state().tables.Vocabulary.entry(2, 4).word, QStringLiteral("スパナ"));
    // Enter on the last row wraps to row 1 and puts the cursor after the three characters of ボルト.
    EXPECT_EQ(grid()->currentRow(), 1);
    EXPECT_EQ(box()->text(), QStringLiteral("ボルト"));
    EXPECT_EQ(box()->cursorPosition(), 3);

    // Text typed but not confirmed with Enter is dropped when an arrow key moves the row.
    box()->setText(QStringLiteral("typed, not confirmed"));
    // Up from row 1 wraps to row 4, the last row, and Down from row 4 wraps to row 1.
    QTest::keyClick(box(), Qt::Key_Up);
    EXPECT_EQ(grid()->currentRow(), 4);
    EXPECT_EQ(box()->text(), QStringLiteral("スパナ"));
    QTest::keyClick(box(), Qt::Key_Down);
    EXPECT_EQ(grid()->currentRow(), 1);
    QTest::keyClick(box(), Qt::Key_Down);
    EXPECT_EQ(grid()->currentRow(), 2);
    EXPECT_EQ(state().tables.Vocabulary.entry(2, 1).word, QStringLiteral("ボルト")) << "the typed text was dropped";
}

TEST_F(SettingsScreenTest, InsertIsRefusedWhenItWouldPushTheLastWordOut)
{
    openSettings();
    click("listButton2");
    // Filling row 4 leaves list 2 without an empty slot, so an insert at row 2 would push スパナ out.
    clickRow(4);
    enter(QStringLiteral("スパナ"));
    clickRow(2);
    client.dialogs.clear();
    click("insertButton");
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    // The refusal is a notice, not a question, and the list stays as it was.
    EXPECT_FALSE(client.dialogs.shown().first().question);
    EXPECT_EQ(lastShown().text, InsertWouldDropWordMessage());
    EXPECT_EQ(words(2), (QStringList{QStringLiteral("ボルト"), QStringLiteral("ナット"), QStringLiteral("ワッシャ"), QStringLiteral("スパナ")}));
}

TEST_F(SettingsScreenTest, SwapExchangesRowThreeAndFiveAfterYesAndTheNextClick)
{
    openSettings();
    click("listButton3");
    // Row 3 holds c. Yes starts a swap whose other row is the next one clicked, and the count
    // label shows 項目入替 until then.
    clickRow(3);
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    click("swapButton");
    EXPECT_EQ(lastShown().text, QStringLiteral("cと\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？"));
    EXPECT_EQ(countLabel(), QStringLiteral("項目入替"));
    clickRow(5);
    // Both the words and their ids change places, and the count label shows the count again.
    EXPECT_EQ(words(3), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("e"), QStringLiteral("d"),
                                     QStringLiteral("c"), QString()}));
    EXPECT_EQ(state().tables.Vocabulary.entry(3, 3).id, QStringLiteral("IDe"));
    EXPECT_EQ(state().tables.Vocabulary.entry(3, 5).id, QStringLiteral("IDc"));
    EXPECT_EQ(grid()->textMatrix(3, 2), QStringLiteral("e"));
    EXPECT_EQ(grid()->textMatrix(5, 2), QStringLiteral("c"));
    EXPECT_EQ(countLabel(), QStringLiteral("6"));
    EXPECT_TRUE(state().EditPending);

    // No: nothing pending; the next click only loads the row.
    clickRow(1);
    // The question is answered No here, so no swap is pending and the click on row 2 only loads b.
    click("swapButton");
    clickRow(2);
    EXPECT_EQ(words(3).first(), QStringLiteral("a"));
    EXPECT_EQ(box()->text(), QStringLiteral("b"));

    // A pending swap ends when another list is drawn: its rows belong to the list it was begun in.
    clickRow(1);
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    click("swapButton");
    // Drawing list 2 ends the swap begun in list 3. The click on row 2 of list 2 therefore swaps
    // nothing in either list.
    click("listButton2");
    clickRow(2);
    EXPECT_EQ(words(2), (QStringList{QStringLiteral("ボルト"), QStringLiteral("ナット"), QStringLiteral("ワッシャ"), QString()}));
    EXPECT_EQ(words(3).first(), QStringLiteral("a"));
}

TEST_F(SettingsScreenTest, RegisterWritesTheListsAndTheCountsAndSaysWhichFileFailed)
{
    openSettings();
    click("listButton2");
    clickRow(2);
    // Enter stores 六角ナット in row 2 and moves to row 3. The queued Yes answers the insert at row 3
    // that follows.
    enter(QStringLiteral("六角ナット"));
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    clickRow(3);
    click("insertButton");
    // Registering writes the list files and the count lines and clears the pending flag.
    click("registerListsButton");
    EXPECT_EQ(lastShown().title, ConfirmTitle);
    EXPECT_EQ(lastShown().text, ListsRegisteredMessage());
    EXPECT_FALSE(state().EditPending);

    state().tables.Vocabulary.clear();
    ReadVocabularyLists(state());
    // Read back from the files, the insert has pushed ワッシャ to row 4 and dropped the empty slot.
    EXPECT_EQ(words(2), (QStringList{QStringLiteral("ボルト"), QStringLiteral("六角ナット"), Blank, QStringLiteral("ワッシャ")}));
    EXPECT_EQ(sharedFile()[ListCountLine(2)], QStringLiteral("4"));

    // A list file that cannot be replaced.
    const QString listFile = VocabularyPath(state().setup, 3);
    QFile::remove(listFile);
    // A folder in place of list 3's file makes its replacement fail, and the error message names
    // that file.
    QDir().mkdir(listFile);
    click("registerListsButton");
    EXPECT_EQ(lastShown().title, QStringLiteral("異常確認"));
    EXPECT_TRUE(lastShown().text.contains(listFile)) << lastShown().text.toStdString();
}

TEST_F(SettingsScreenTest, AViewOnlyClientMayLookButNotRegisterTheLists)
{
    // A view-only client can still edit the list on screen, but registration is refused. Both the
    // list file and the shared settings keep their bytes.
    writeSettings({{ClientLine::ViewOnly, QStringLiteral("1")}}, {});
    writeLists({{2, {QStringLiteral("ボルト"), QString()}}});
    const QByteArray lists = TempClient::readBytes(VocabularyPath(state().setup, 2));
    const QByteArray shared = TempClient::readBytes(client.dataFolder() + SettingsFileName::Shared);
    openSettings();
    click("listButton2");
    clickRow(1);
    enter(QStringLiteral("六角ボルト"));
    click("registerListsButton");
    EXPECT_EQ(lastShown().text, QStringLiteral("当クライアントは確認のみの設定です。\r登録・訂正は出来ません。"));
    EXPECT_EQ(TempClient::readBytes(VocabularyPath(state().setup, 2)), lists);
    EXPECT_EQ(TempClient::readBytes(client.dataFolder() + SettingsFileName::Shared), shared);
}

TEST_F(SettingsScreenTest, BackupBoxesAskThenStoreLine18)
{
    struct Case {
        const char* box;
        QString before;
        Dialogs::Answer answer;
        QString after;
        QString firstLine2;
    };
    // On with Yes stores 1 and off with Yes stores 0, while No keeps the line as it was. The
    // second line of the question names the setting that the box stands for.
    const Case cases[] = {
        {"backupOnBox", QStringLiteral("0"), Dialogs::Answer::Yes, QStringLiteral("1"), QStringLiteral(" DATA buckup の有り設定です。")},
        {"backupOnBox", QStringLiteral("0"), Dialogs::Answer::No, QStringLiteral("0"), QStringLiteral(" DATA buckup の有り設定です。")},
        {"backupOffBox", QStringLiteral("1"), Dialogs::Answer::Yes, QStringLiteral("0"), QStringLiteral(" DATA buckup の無設定です。")},
        {"backupOffBox", QStringLiteral("1"), Dialogs::Answer::No, QStringLiteral("1"), QStringLiteral(" DATA buckup の無設定です。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.answer == Dialogs::Answer::Yes ? " Yes" : " No"));
        writeSettings({{ClientLine::Backup, c.before}}, {});
        SettingsScreen* screen = openSettings();
        click("listButton2");
        // Set just before the click: a Yes clears the flag and a No leaves it set.
        state().EditPending = true;
        client.dialogs.queueAnswer(c.answer);
        QTest::mouseClick(control(c.box), Qt::LeftButton);
        EXPECT_FALSE(editor()->isVisibleTo(screen)) << "all panels closed first";
        EXPECT_EQ(lastShown().title, ConfirmTitle);
        EXPECT_EQ(lastShown().text.split(u'\r').value(1), c.firstLine2);
        EXPECT_EQ(clientFile()[ClientLine::Backup], c.after);
        const bool on = c.after == QStringLiteral("1");
        EXPECT_EQ(control<SwitchLabel>("backupOnBox")->isOn(), on);
        EXPECT_EQ(control<SwitchLabel>("backupOffBox")->isOn(), !on);
        EXPECT_EQ(state().EditPending, c.answer == Dialogs::Answer::No);
    }
}

class StartMonthScreenTest : public SettingsScreenTest {
protected:
    // The ledger year began in April of last year, so that April of this year is the next one.
    void SetUp() override
    {
        // Both months are built from today's date, so the tests hold in any year. The ledger gets
        // 20 synthetic items for a rollover to carry.
        SettingsScreenTest::SetUp();
        const int year = QDate::currentDate().year();
        lastYear = QStringLiteral("%1/04").arg(year - 1);
        thisYear = QStringLiteral("%1/04").arg(year);
        writeSettings({}, {{SharedLine::StartMonth, lastYear}});
        ASSERT_TRUE(AppendSyntheticItems(client.dialogs, state(), 20, 3).io.ok);
    }

    void choose(const QString& month)
    {
        // setCurrentIndex alone does not emit activated, which Qt emits only on a user's choice.
        // Emitting it here runs the screen's handling as a user's choice would.
        auto* chooser = control<QComboBox>("startMonthChooser");
        const int index = chooser->findText(month);
        ASSERT_GE(index, 0) << month.toStdString();
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
    }

    ItemRecord firstItem()
    {
        ItemRecord item;
        // The first record is read from the start of the ledger file's bytes.
        item.assignBytes(TempClient::readBytes(client.ledgerPath()).constData());
        return item;
    }

    QString lastYear;
    QString thisYear;
};

// Another month than the next ledger year shows every entered month under another month on all
// clients: asked first (No as the default button), and only Yes writes line 9.
TEST_F(StartMonthScreenTest, AnotherMonthIsAskedForAndOnlyYesWritesLine9)
{
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());
    openSettings();
    // October of last year is not the next ledger year, so the screen asks the relabelling
    // question instead of the rollover question.
    const QString month = QStringLiteral("%1/10").arg(QDate::currentDate().year() - 1);
    client.dialogs.queueAnswer(Dialogs::Answer::No);
    choose(month);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(lastShown().question);
    EXPECT_TRUE(lastShown().defaultNo);
    EXPECT_EQ(lastShown().title, ConfirmTitle);
    EXPECT_EQ(lastShown().text, StartMonthRelabelQuestion(lastYear, month));
    // No keeps the file's month, and both the label and the chooser return to it.
    EXPECT_EQ(sharedFile()[SharedLine::StartMonth], lastYear);
    EXPECT_EQ(control<QLabel>("startMonthLabel")->text(), lastYear);
    EXPECT_EQ(control<QComboBox>("startMonthChooser")->currentText(), lastYear);

    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    choose(month);
    EXPECT_EQ(sharedFile()[SharedLine::StartMonth], month);
    EXPECT_EQ(control<QLabel>("startMonthLabel")->text(), month);
    // Even with Yes the ledger bytes stay the same; only the start month in the shared file
    // changes.
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledger);
}

TEST_F(StartMonthScreenTest, TheNextLedgerYearAsksAndNoOnlyChangesTheMonth)
{
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());
    openSettings();
    // The question is answered No here. The month is still written, but the ledger keeps its bytes
    // and no M在庫台帳 folder is made.
    choose(thisYear);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(client.dialogs.shown().first().question);
    EXPECT_TRUE(client.dialogs.shown().first().defaultNo); // Enter does not roll the year over
    EXPECT_EQ(client.dialogs.shown().first().title, ConfirmTitle);
    EXPECT_EQ(sharedFile()[SharedLine::StartMonth], thisYear);
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledger);
    EXPECT_FALSE(QDir(client.dataFolder() + QStringLiteral("M在庫台帳")).exists());
}

TEST_F(StartMonthScreenTest, AViewOnlyClientCannotChangeTheMonthOrRollTheYearOver)
{
    writeSettings({{ClientLine::ViewOnly, QStringLiteral("1")}}, {{SharedLine::StartMonth, lastYear}});
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());
    openSettings();
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    choose(thisYear);
    // The view-only refusal leaves the file, the label and the ledger as they were.
    EXPECT_EQ(lastShown().text, QStringLiteral("当クライアントは確認のみの設定です。\r登録・訂正は出来ません。"));
    EXPECT_EQ(sharedFile()[SharedLine::StartMonth], lastYear);
    EXPECT_EQ(control<QLabel>("startMonthLabel")->text(), lastYear);
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledger);
}

TEST_F(StartMonthScreenTest, TheNextLedgerYearWithYesCarriesTheStocks)
{
    // The first item must have a received total, or the rollover's emptying of it would not show.
    const ItemRecord before = firstItem();
    ASSERT_FALSE(before.qty(QtyRow::Received, QtyColumn::Total).isEmpty());
    openSettings();
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    choose(thisYear);

    const ItemRecord after = firstItem();
    // The first item's stock becomes its previous stock, its received total is emptied and its
    // planned quantity is kept.
    EXPECT_EQ(after.text(ItemField::PreviousStock), before.text(ItemField::Stock));
    EXPECT_EQ(after.qty(QtyRow::Received, QtyColumn::Total), QString());
    EXPECT_EQ(after.qty(QtyRow::Received, QtyColumn::Planned), before.qty(QtyRow::Received, QtyColumn::Planned));
    EXPECT_EQ(sharedFile()[SharedLine::StartMonth], thisYear);
    EXPECT_EQ(control<QLabel>("startMonthLabel")->text(), thisYear);
    // One file appears in the M在庫台帳 folder, and the closing notice counts the 20 items.
    EXPECT_EQ(QDir(client.dataFolder() + QStringLiteral("M在庫台帳")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(lastShown().title, ConfirmTitle);
    EXPECT_TRUE(lastShown().text.contains(QStringLiteral("20 件"))) << lastShown().text.toStdString();
}

// Another PC rolled the year over while this screen was open: choosing the same new month does not
// roll it over a second time, and the screen shows the month the file holds.
TEST_F(StartMonthScreenTest, ARolloverMadeElsewhereWhileTheScreenWasOpenIsNotMadeAgain)
{
    openSettings();
    OtherPc other(state());
    // The other PC rolls the year over on the same data folder after this screen has read the
    // settings.
    ASSERT_TRUE(RollOverLedgerYear(other.dialogs, other.state, lastYear, thisYear, QDateTime::currentDateTime()).ok());
    const QByteArray rolled = TempClient::readBytes(client.ledgerPath());
    // Any question would be answered Yes, yet the only dialog is a notice, so no second rollover
    // is offered.
    client.dialogs.setDefaultAnswer(Dialogs::Answer::Yes);
    choose(thisYear);

    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_FALSE(client.dialogs.shown().first().question);
    EXPECT_TRUE(lastShown().text.contains(QStringLiteral("他の端末で"))) << lastShown().text.toStdString();
    // The ledger keeps the rolled bytes and the M在庫台帳 folder still holds one file, so nothing was
    // rolled twice.
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), rolled);
    EXPECT_EQ(QDir(client.dataFolder() + QStringLiteral("M在庫台帳")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(control<QLabel>("startMonthLabel")->text(), thisYear);
}

// All clients were stopped on another PC while this screen was open: the rollover is refused and
// the stop stays set.
TEST_F(StartMonthScreenTest, AStopOfAllClientsSetElsewhereRefusesTheRolloverAndStays)
{
    openSettings();
    // The stop is written straight into the shared file while the screen stays open on the
    // settings it read earlier.
    SettingsLines shared = sharedFile();
    shared[SharedLine::StopAll] = QStringLiteral("1");
    shared[SharedLine::StopSetBy] = QStringLiteral("PC-ADMIN");
    shared[SharedLine::LoginPassword] = QStringLiteral("1");
    ASSERT_TRUE(WriteSettingsFile(client.dataFolder() + SettingsFileName::Shared, shared));
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    choose(thisYear);

    EXPECT_EQ(lastShown().title, ErrorTitle);
    EXPECT_TRUE(lastShown().text.contains(QStringLiteral("全クライアントサーバ使用禁止中"))) << lastShown().text.toStdString();
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledger);
    // The shared file is compared whole, so the stop and every other line stay exactly as written.
    EXPECT_EQ(sharedFile(), shared);
    EXPECT_EQ(control<QLabel>("startMonthLabel")->text(), lastYear);
}

TEST_F(SettingsScreenTest, VocabularyWorkbookGoesToTheDesktopOrReportsTheError)
{
    SettingsScreen* screen = openSettings();
    click("listButton2");
    click("vocabularyExcelButton");
    EXPECT_FALSE(editor()->isVisibleTo(screen));
    // Without the template folder no workbook is opened, and the Excel error text is shown
    // instead.
    EXPECT_TRUE(desktop.opened.isEmpty()) << "no template folder in the program folder";
    EXPECT_EQ(lastShown().text, ExcelErrorText(76).text);

    QDir().mkpath(client.clientFolder() + QStringLiteral("原本Excel"));
    // Copying the template and making the output folder let the next click write a workbook and
    // open it.
    QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"), TemplateWorkbookPath(state().setup));
    QDir().mkpath(OutputFolderPath(state().setup));
    client.dialogs.clear();
    click("vocabularyExcelButton");
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened.first().endsWith(QStringLiteral(".xlsx")));
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(lastShown().text, WorkbookWrittenNotice(desktop.opened.first()).text);
    // The busy indicator is hidden again once the workbook is done.
    EXPECT_FALSE(control(SettingsControl::ExcelBusy)->isVisibleTo(screen));

    // No program for workbooks: the file is there all the same, and the message says where.
    desktop.result = false;
    click("vocabularyExcelButton");
    // The notice names the path of the workbook that could not be opened.
    EXPECT_EQ(lastShown().text, WorkbookNotOpenedNotice(desktop.opened.last(), true).text);
    EXPECT_TRUE(QFile::exists(desktop.opened.last()));
}

TEST_F(SettingsScreenTest, ExitGoesBackToTheMenu)
{
    openSettings();
    click("exitButton");
    // Leaving deletes the settings screen later, so the pending deletions run before the current
    // screen is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(host.current(), nullptr);
    EXPECT_EQ(host.current()->objectName(), QStringLiteral("menuStandIn"));
}

// A change in each of the panels that keep their edits until "登録": a word of list 2, the name
// of the 仕様 column and the first information address.
class LeavingSettingsTest : public SettingsScreenTest {
protected:
    // Each change is confirmed with Enter in its own panel, so each panel holds an edit that is
    // not yet registered.
    void editEveryPanel()
    {
        click("listButton2");
        clickRow(2);
        enter(QStringLiteral("六角ナット"));
        click("namesButton");
        // Row 2 of the names grid is the name that storedName reads from ColumnNameLine(2).
        emit control<FlexGrid>("namesGrid")->clicked(2, 0);
        control<QLineEdit>("nameEditor")->setText(QStringLiteral("型式"));
        QTest::keyClick(control<QLineEdit>("nameEditor"), Qt::Key_Return);
        click("mailButton");
        emit control<FlexGrid>("informationGrid")->clicked(1, 1);
        control<QLineEdit>("mailAddressEditor")->setText(QStringLiteral("hozen@example.jp"));
        QTest::keyClick(control<QLineEdit>("mailAddressEditor"), Qt::Key_Return);
    }
    // Listed in the order in which the screen reports its unregistered panels.
    QList<QWidget*> everyPanel() { return {editor(), control(SettingsControl::ColumnNames), control(SettingsControl::Mail)}; }
    QString storedWord()
    {
        // A separate OtherPc state reads the list files, so the lists in this state's memory are
        // left as they are.
        OtherPc other(state());
        ReadVocabularyLists(other.state);
        return other.state.tables.Vocabulary.entry(2, 2).word;
    }
    QString storedName() { return sharedFile()[ColumnNameLine(2)]; }
    // Entry 1 of the file on disk, which holds no address before any registration.
    QString storedAddress() { return ReadMailAddressFile(MailAddressPath(state().setup))[1]; }
    bool onSettings()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return host.currentKey() == ScreenKey::Settings;
    }
};

TEST_F(LeavingSettingsTest, ExitWithChangesNotRegisteredAsksYesNoOrCancel)
{
    // Cancel keeps the screen and stores nothing, No leaves without storing, and Yes stores every
    // panel and leaves.
    const struct {
        Dialogs::Choice choice;
        bool leaves;
        bool stored;
    } cases[] = {
        {Dialogs::Choice::Cancel, false, false},
        {Dialogs::Choice::No, true, false},
        {Dialogs::Choice::Yes, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.choice));
        // Each case opens the screen anew, and the first check shows that a fresh screen holds
        // nothing unregistered.
        SettingsScreen* screen = openSettings();
        EXPECT_TRUE(screen->unregisteredPanels().isEmpty());
        editEveryPanel();
        EXPECT_EQ(screen->unregisteredPanels(), everyPanel());
        client.dialogs.clear();
        client.dialogs.queueChoice(c.choice);
        // Exit first asks a single question that offers a cancel choice.
        click("exitButton");

        ASSERT_FALSE(client.dialogs.shown().isEmpty());
        const ScriptedDialogs::Shown& question = client.dialogs.shown().first();
        EXPECT_TRUE(question.withCancel);
        EXPECT_EQ(question.title, ConfirmTitle);
        EXPECT_EQ(question.text, QStringLiteral("登録されていない変更があります。登録しますか？"));
        EXPECT_EQ(onSettings(), !c.leaves);
        EXPECT_EQ(storedWord(), c.stored ? QStringLiteral("六角ナット") : QStringLiteral("ナット"));
        EXPECT_EQ(storedName(), c.stored ? QStringLiteral("型式") : QStringLiteral("仕　様"));
        EXPECT_EQ(storedAddress(), c.stored ? QStringLiteral("hozen@example.jp") : QString());
        // Staying keeps the edits on screen. Leaving with No reads the lists and the column names
        // back from the files, so memory matches them again.
        if (!c.leaves) {
            EXPECT_EQ(screen->unregisteredPanels(), everyPanel());
            EXPECT_EQ(words(2).value(1), QStringLiteral("六角ナット")) << "the changes stay on the screen";
        } else if (!c.stored) {
            EXPECT_EQ(words(2).value(1), QStringLiteral("ナット")) << "the lists in memory are the files again";
            EXPECT_EQ(state().setup.SharedSettings[ColumnNameLine(2)], QStringLiteral("仕　様"));
        }
    }
}

// Yes stores panel by panel as their "登録" buttons do; the first that fails is told and the screen
// stays with what is still to be registered.
TEST_F(LeavingSettingsTest, AFailedRegistrationOnLeavingKeepsTheScreen)
{
    SettingsScreen* screen = openSettings();
    editEveryPanel();
    const QString listFile = VocabularyPath(state().setup, 3);
    QFile::remove(listFile);
    // A folder in place of list 3's file makes the lists fail first. The names are then not stored
    // either, and all three panels stay unregistered.
    QDir().mkdir(listFile);
    client.dialogs.clear();
    client.dialogs.queueChoice(Dialogs::Choice::Yes);
    click("exitButton");
    EXPECT_TRUE(onSettings());
    EXPECT_EQ(lastShown().title, ErrorTitle);
    EXPECT_TRUE(lastShown().text.contains(listFile)) << lastShown().text.toStdString();
    EXPECT_EQ(screen->unregisteredPanels(), everyPanel());
    EXPECT_EQ(storedName(), QStringLiteral("仕　様"));

    // With the folder removed, the same Yes stores the remaining panels and leaves.
    QDir().rmdir(listFile);
    client.dialogs.queueChoice(Dialogs::Choice::Yes);
    click("exitButton");
    EXPECT_FALSE(onSettings());
    EXPECT_EQ(storedWord(), QStringLiteral("六角ナット"));
    EXPECT_EQ(storedAddress(), QStringLiteral("hozen@example.jp"));
}

TEST_F(LeavingSettingsTest, ClosingTheWindowAsksToo)
{
    SettingsScreen* screen = openSettings();
    click("listButton2");
    clickRow(1);
    enter(QStringLiteral("六角ボルト"));
    client.dialogs.queueChoice(Dialogs::Choice::Cancel);
    // Closing the window asks the same question. Cancel makes close() return false and keeps the
    // screen.
    EXPECT_FALSE(screen->close());
    EXPECT_TRUE(onSettings());
    EXPECT_TRUE(screen->isVisible());

    client.dialogs.queueChoice(Dialogs::Choice::No);
    // No closes the window and the host leaves the settings screen, after two questions in all.
    EXPECT_TRUE(screen->close());
    EXPECT_FALSE(onSettings());
    EXPECT_EQ(client.dialogs.shown().size(), 2);

    // A program that is ending (all clients stopped) closes its window without asking.
    screen = openSettings();
    click("listButton2");
    clickRow(1);
    enter(QStringLiteral("六角ボルト"));
    // Once the end is requested, close() succeeds without a third question.
    state().requestEnd();
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(client.dialogs.shown().size(), 2);
}

TEST_F(SettingsScreenTest, PopUpPanelsTakePartInClosingResettingAndRefreshing)
{
    SettingsScreen* screen = openSettings();
    auto* names = new StubPanel(screen);
    // Registers the stub with the names button, so clicking that button opens the stub.
    screen->addPopupPanel(names, screen->namesButton());
    auto* boxes = new StubPlacementBoxes;
    // Setting the boxes reparents them into the placement area and refreshes them once.
    screen->setPlacementBoxes(boxes);
    EXPECT_EQ(boxes->parentWidget(), screen->placementArea());
    EXPECT_EQ(boxes->refreshed, 1);
    EXPECT_FALSE(names->isVisibleTo(screen));

    click("listButton2");
    click("namesButton");
    EXPECT_EQ(names->opened, 1);
    EXPECT_TRUE(names->isVisibleTo(screen));
    EXPECT_FALSE(editor()->isVisibleTo(screen)) << "all panels closed before the panel opens";
    EXPECT_EQ(names->resets, 1);

    // Drawing a list hides the stub again, and a row click then sends it the lighter reset.
    click("listButton2");
    EXPECT_FALSE(names->isVisibleTo(screen));
    clickRow(2);
    EXPECT_EQ(names->resets, 2) << "the lighter reset of a row click";

    // The boxes' request closes every panel, the vocabulary editor among them.
    emit boxes->closeAllPanelsRequested();
    EXPECT_FALSE(editor()->isVisibleTo(screen));

    // The caption of list 2 is changed in memory only, so the button can take it only from there.
    state().setup.SharedSettings[SharedLine::FirstCaption + 1] = QStringLiteral("部品名");
    // The stub's settingsChanged makes the screen redraw the list buttons from the captions in
    // memory and refresh the boxes.
    emit names->settingsChanged();
    EXPECT_EQ(control<QPushButton>("listButton2")->text(), QStringLiteral("部品名"));
    EXPECT_EQ(boxes->refreshed, 2);
}

TEST_F(SettingsScreenTest, CommandBarOpensOneRealPanelAtATime)
{
    SettingsScreen* screen = openSettings();
    const std::vector<std::pair<const char*, const char*>> buttons{
        {"namesButton", "columnNamesPanel"}, {"mailButton", "mailPanel"}, {"dataFolderButton", "dataFolderPanel"}};
    // Each command button shows its own panel and hides the other two.
    for (const auto& [button, panel] : buttons) {
        ASSERT_TRUE(control<QPushButton>(button)->isVisibleTo(screen)) << button;
        click(button);
        for (const auto& entry : buttons)
            EXPECT_EQ(control<QWidget>(entry.second)->isVisibleTo(screen), std::string(entry.second) == panel)
                << button << " shows " << entry.second;
    }
    // The placement boxes stay shown whichever panel is open.
    EXPECT_TRUE(control<QWidget>("placementBoxes")->isVisibleTo(screen));

    // Every pop-up panel fits the window and leaves the command bar free.
    for (const auto& entry : buttons) {
        const QRect panel = control<QWidget>(entry.second)->geometry();
        EXPECT_TRUE(screen->rect().contains(panel)) << entry.second;
        for (const auto& command : buttons)
            EXPECT_FALSE(panel.intersects(control<QPushButton>(command.first)->geometry()))
                << entry.second << " covers " << command.first;
    }
}

} // namespace

#include "settings_screen_test.moc"
