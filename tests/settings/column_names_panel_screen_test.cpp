// The names panel on its own: the names grid, the name editor, the size and upper-limit
// choosers and the registration, and the captions that the ledger screen then shows.
#include "../ledger/ledger_screen_fixture.h"

#include "core/ledger/column_captions.h"
#include "ui/settings/column_names_panel.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class ColumnNamesPanelTest : public LedgerScreenTest {
protected:
    void SetUp() override
    {
        LedgerScreenTest::SetUp();
        writeSettings({}, {{3, QStringLiteral("101")},
                           {4, QStringLiteral("51")},
                           {5, QStringLiteral("31")},
                           {6, QStringLiteral("21")},
                           {7, QStringLiteral("11")},
                           {16, QStringLiteral("仕様")},
                           {17, QStringLiteral("メーカー")},
                           {18, QStringLiteral("保管場所")},
                           {22, QStringLiteral("200")}});
        // The panel is a Qt child of parent, so it is destroyed with the fixture; open() loads the
        // settings into the grid and the choosers.
        panel = new ColumnNamesPanel(client.dialogs, state(), &parent);
        panel->open();
    }

    template <class T = QWidget>
    T* find(const char* name)
    {
        // Searches all descendants by object name and records a non-fatal failure when none is
        // found, in which case the caller gets a null pointer.
        T* found = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    FlexGrid* grid() { return find<FlexGrid>("namesGrid"); }
    QLineEdit* editor() { return find<QLineEdit>("nameEditor"); }
    QComboBox* sizes() { return find<QComboBox>("sizeChooser"); }

    // Renames a row the way a user does: clicking the name cell opens the editor, and Return
    // commits the typed text.
    void rename(int row, const QString& text)
    {
        grid()->clicked(row, 0);
        editor()->setText(text);
        QTest::keyClick(editor(), Qt::Key_Return);
    }
    static void choose(QComboBox* chooser, const QString& entry)
    {
        const int index = chooser->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        chooser->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run
        // the panel's handler as a user's choice would.
        emit chooser->activated(index);
    }
    SettingsLines sharedFile()
    {
        SettingsLines lines;
        ReadSettingsFile(client.dataFolder() + SettingsFileName::Shared, lines);
        return lines;
    }
    // Lamps expose their colour as a Windows colour number in the windowsColour property.
    quint32 lampColour(const char* name) { return find(name)->property("windowsColour").toUInt(); }

    QWidget parent;
    ColumnNamesPanel* panel = nullptr;
};

TEST_F(ColumnNamesPanelTest, GridShowsNamesAndSizesWithItsColours)
{
    FlexGrid* names = grid();
    // There are six rows, one for each name line from 14 to 19, and two columns: the name and its
    // list size.
    ASSERT_EQ(names->rows(), 6);
    ASSERT_EQ(names->cols(), 2);
    EXPECT_EQ(names->colWidthTwips(0), 2500);
    EXPECT_EQ(names->colWidthTwips(1), 1200);
    const char* expectedNames[] = {"在庫品No", "品　名", "仕様", "メーカー", "保管場所", "単位"};
    const char* expectedSizes[] = {"", "101", "51", "31", "21", "11"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(names->rowHeightTwips(row), 400);
        EXPECT_EQ(names->textMatrix(row, 0), QString::fromUtf8(expectedNames[row])) << row;
        EXPECT_EQ(names->textMatrix(row, 1), QString::fromLatin1(expectedSizes[row])) << row;
        EXPECT_EQ(windowsColourValue(names->cellBackground(row, 0)), 14804223u) << row;
    }
    EXPECT_EQ(windowsColourValue(names->cellBackground(0, 1)), 15128749u);
    EXPECT_EQ(names->colAlignment(1), Qt::AlignCenter);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(editor()->isHidden());
    EXPECT_TRUE(sizes()->isHidden());
    EXPECT_EQ(find<QComboBox>("limitChooser")->currentText(), QStringLiteral("200"));
    EXPECT_EQ(sizes()->count(), 200);
    EXPECT_EQ(lampColour("namesLamp"), 12632319u);
}

TEST_F(ColumnNamesPanelTest, RenamingRowTwoThenChoosingAnUpperLimitWritesLine16)
{
    // Clicking row 2's name opens the editor over that cell, holding the current name with the
    // cursor after its two characters.
    grid()->clicked(2, 0);
    ASSERT_FALSE(editor()->isHidden());
    EXPECT_EQ(editor()->text(), QStringLiteral("仕様"));
    EXPECT_EQ(editor()->cursorPosition(), 2);
    EXPECT_EQ(editor()->x(), twipsToPixels(300));
    const QRect cell = grid()->visualRect(grid()->model()->index(2, 0));
    EXPECT_EQ(editor()->y(), grid()->viewport()->mapTo(panel, cell.topLeft()).y());

    editor()->setText(QStringLiteral("  型式・寸法  "));
    // Return hides the editor and puts the trimmed text into the grid and the state without
    // writing it; EditPending marks that a write is still owed.
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(editor()->isHidden());
    EXPECT_EQ(grid()->textMatrix(2, 0), QStringLiteral("型式・寸法"));
    EXPECT_TRUE(state().EditPending);
    EXPECT_EQ(sharedFile()[16], QStringLiteral("仕様")); // nothing written yet

    // Choosing a limit is what writes the file, the pending name included, and a successful write
    // shows no message.
    choose(find<QComboBox>("limitChooser"), QStringLiteral("100"));
    const SettingsLines file = sharedFile();
    EXPECT_EQ(file[16], QStringLiteral("型式・寸法"));
    EXPECT_EQ(file[22], QStringLiteral("100"));
    EXPECT_EQ(lampColour("limitLamp"), 255u);
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}

TEST_F(ColumnNamesPanelTest, RegistrationRebuildsCaptionsThatTheLedgerScreenShows)
{
    QSignalSpy changed(panel, &ColumnNamesPanel::settingsChanged);
    rename(2, QStringLiteral("型式"));
    rename(5, QStringLiteral("単位名"));
    // Registration writes both renamed rows, emits settingsChanged once, confirms with a single
    // message and rebuilds the captions; Name + 1 is row 2's caption.
    QTest::mouseClick(find<QPushButton>("namesRegisterButton"), Qt::LeftButton);

    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("登録確認"));
    EXPECT_EQ(state().setup.ColumnCaptions[CaptionIndex::Name + 1], QStringLiteral("型式"));
    EXPECT_EQ(sharedFile()[19], QStringLiteral("単位名"));
    EXPECT_EQ(lampColour("namesLamp"), 255u);

    // A ledger screen opened afterwards, from the file as the menu reads it, shows the new captions.
    state().setup.SharedSettings = SettingsLines{};
    ReadSharedSettings(state().setup);
    openLedger();
    // In the ledger list header, column 3 carries row 2's name and column 8 carries row 5's name.
    EXPECT_EQ(list()->textMatrix(0, 3), QStringLiteral("型式"));
    EXPECT_EQ(list()->textMatrix(0, 8), QStringLiteral("単位名"));
}

TEST_F(ColumnNamesPanelTest, UpperLimitDecidesTheSizesOffered)
{
    QComboBox* limit = find<QComboBox>("limitChooser");
    // There are 1001 limit entries, and the last one, at index 1000, is 10000.
    ASSERT_EQ(limit->count(), 1001);
    EXPECT_EQ(limit->itemText(1000), QStringLiteral("10000"));

    const struct {
        const char* limit;
        int offered;
    } steps[] = {{"100", 100}, {"50", 50}, {"0", 0}, {"10", 10}};
    for (const auto& step : steps) {
        choose(limit, QString::fromLatin1(step.limit));
        ASSERT_EQ(sizes()->count(), step.offered) << step.limit;
        if (step.offered > 0) {
            EXPECT_EQ(sizes()->itemText(0), QStringLiteral("1"));
            EXPECT_EQ(sizes()->itemText(step.offered - 1), QString::number(step.offered));
        }
        EXPECT_EQ(sharedFile()[22], QString::fromLatin1(step.limit));
    }
}

TEST_F(ColumnNamesPanelTest, SizeCellsSetTheListCountInMemory)
{
    // Row 0 has no list count, so clicking its size cell only shows a message and keeps the
    // chooser hidden.
    grid()->clicked(0, 1);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("登録確認"));
    EXPECT_EQ(client.dialogs.shown()[0].text, QStringLiteral("設定枠ではありません。"));
    EXPECT_TRUE(sizes()->isHidden());

    grid()->clicked(3, 1);
    ASSERT_FALSE(sizes()->isHidden());
    EXPECT_EQ(sizes()->currentText(), QStringLiteral("31"));
    choose(sizes(), QStringLiteral("45"));
    EXPECT_EQ(grid()->textMatrix(3, 1), QStringLiteral("45"));
    EXPECT_EQ(state().setup.SharedSettings[5], QStringLiteral("45"));
    EXPECT_EQ(grid()->currentColumn(), 1);
    EXPECT_EQ(sharedFile()[5], QStringLiteral("31"));
}

TEST_F(ColumnNamesPanelTest, NameWithADoubleQuoteIsRefused)
{
    rename(1, QStringLiteral("3\"ネジ"));
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("登録確認"));
    EXPECT_FALSE(editor()->isHidden());
    EXPECT_EQ(grid()->textMatrix(1, 0), QStringLiteral("品　名"));
    EXPECT_EQ(state().setup.SharedSettings[15], QStringLiteral("品　名"));
}

TEST_F(ColumnNamesPanelTest, ReopeningKeepsNamesTypedButNotWritten)
{
    rename(3, QStringLiteral("製造元"));
    QTest::mouseClick(find<QPushButton>("namesCloseButton"), Qt::LeftButton);
    EXPECT_TRUE(panel->isHidden());

    panel->open(); // reads the shared settings again
    EXPECT_EQ(grid()->textMatrix(3, 0), QStringLiteral("製造元"));
    EXPECT_EQ(state().setup.SharedSettings[17], QStringLiteral("製造元"));
    QTest::mouseClick(find<QPushButton>("namesRegisterButton"), Qt::LeftButton);
    EXPECT_EQ(sharedFile()[17], QStringLiteral("製造元"));
}

TEST_F(ColumnNamesPanelTest, ExplanationAndItsHidingOption)
{
    QTest::mouseClick(find<QPushButton>("namesExplainButton"), Qt::LeftButton);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("登録確認"));
    EXPECT_EQ(client.dialogs.shown()[0].text,
              QStringLiteral("TEV在庫管理　\r①在庫台帳の名称変更及びリスト項目Max数量設定を行います。\r"
                             "②数量Max値数量は、下部それぞれの名称・メーカー名・保管場所、単位\r"
                             "　の設定Max値を設定します。\r"
                             "③ユーザーに合った名称変更、各枠をクリックで名称の変更を行います。\r"
                             "　ソフト内の全ての名称が変更されます。 "));

    // With the hide-explanations option on, a panel built afterwards starts with its explanation
    // button hidden.
    state().setup.ClientSettings[ClientLine::HideExplanations] = On;
    ColumnNamesPanel hidden(client.dialogs, state(), &parent);
    EXPECT_TRUE(hidden.findChild<QPushButton*>(QStringLiteral("namesExplainButton"))->isHidden());
}

TEST_F(ColumnNamesPanelTest, FailedWriteIsReported)
{
    // A folder standing where the shared file belongs makes the write fail, which is reported
    // under its own title while the old caption stays.
    QFile::remove(client.dataFolder() + SettingsFileName::Shared);
    ASSERT_TRUE(QDir().mkpath(client.dataFolder() + SettingsFileName::Shared));
    rename(1, QStringLiteral("部品名"));
    QTest::mouseClick(find<QPushButton>("namesRegisterButton"), Qt::LeftButton);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("異常確認"));
    EXPECT_NE(state().setup.ColumnCaptions[CaptionIndex::Name], QStringLiteral("部品名"));
}

} // namespace
