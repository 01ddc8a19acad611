// "ラベル" of the ledger screen and of the edit frame: the items chosen in the list (several with
// Ctrl), a filter's hits, the item of the frame; the PDF in "M在庫資料", handed to the desktop and
// its path told; the sheet and codes kept for this PC.
#include "core/excel_output/output_paths.h"
#include "labels/label_settings.h"
#include "ledger/ledger_screen_fixture.h"
#include "ui/ledger/edit_frame_panel.h"
#include "ui/ledger/label_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class LabelScreenTest : public LedgerScreenTest {
protected:
    void SetUp() override
    {
        LedgerScreenTest::SetUp();
        QList<ItemRecord> items;
        for (const auto& [number, name] : {std::pair{u"P-1"_s, u"ボルト"_s}, {u"P-2"_s, u"ナット"_s}, {u"P-3"_s, u"座金"_s}}) {
            ItemRecord item;
            item.setText(ItemField::Number, number);
            item.setText(ItemField::Name, name);
            items.append(item);
        }
        writeItems(items);
        screen = openLedger();
    }
    void click(QWidget* parent, const char* name)
    {
        auto* button = parent->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A window closed (or replaced) is deleted first: only the one shown is found.
    LabelPanel* panel()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return screen->findChild<LabelPanel*>(u"labelPanel"_s);
    }
    template <class T>
    T* panelControl(const char* name)
    {
        T* found = panel()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList pdfsWritten() const
    {
        return QDir(DocumentsFolderPath(client.state.setup)).entryList({u"在庫品ラベル_*.pdf"_s}, QDir::Files);
    }
    void selectItemRows(std::initializer_list<int> rows)
    {
        list()->clearSelection();
        for (int row : rows)
            list()->selectionModel()->select(list()->model()->index(row, 2), QItemSelectionModel::Select);
    }

    LedgerScreen* screen = nullptr;
};

} // namespace

TEST_F(LabelScreenTest, TheItemsSelectedInTheListGoIntoOnePdfOnTheSheetThisPcKeeps)
{
    // Rows 1 and 6 are P-1 and the issued row of P-3: two items.
    selectItemRows({1, 6});
    // The label button reads the list's selection as it is at the click, so the rows chosen above
    // become the "selected items" choice, counted as two items.
    click(screen, "labelButton");
    ASSERT_NE(panel(), nullptr);
    auto* selected = panelControl<QRadioButton>("selectedItemsChoice");
    EXPECT_EQ(selected->text(), u"一覧で選択した品目（2件）"_s);
    EXPECT_TRUE(selected->isChecked());
    // The filter-hits choice is not created at all, not just disabled, when the view is not in
    // filter mode.
    EXPECT_EQ(panel()->findChild<QRadioButton*>(u"filterHitsChoice"_s), nullptr);

    auto* layout = panelControl<QComboBox>("labelLayoutBox");
    // With no kept settings the layout box opens at data 24; switching to data 12 loads that
    // layout's own sheet, whose left margin is 18.6.
    EXPECT_EQ(layout->currentData().toInt(), 24);
    layout->setCurrentIndex(layout->findData(12));
    EXPECT_DOUBLE_EQ(panelControl<QDoubleSpinBox>("leftMarginBox")->value(), 18.6);
    panelControl<QDoubleSpinBox>("leftMarginBox")->setValue(17.0);
    // Index 2 of the code box is the entry that reads back as LabelCodes::Qr from the kept
    // settings below.
    panelControl<QComboBox>("labelCodeBox")->setCurrentIndex(2);
    panelControl<QCheckBox>("labelPlaceBox")->setChecked(true);
    // Cleared so that the only dialog counted after the click is the notice of the written PDF.
    client.dialogs.clear();
    click(panel(), "labelCreateButton");

    // One file matching the label name pattern means one PDF holds both items.
    ASSERT_EQ(pdfsWritten().size(), 1);
    // The folder path is joined straight to the file name, so it is expected to end with a
    // separator.
    const QString path = DocumentsFolderPath(client.state.setup) + pdfsWritten().first();
    EXPECT_EQ(desktop.opened, QStringList{path});
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    const QString told = client.dialogs.shown()[0].text;
    // Two labels on a 12-label sheet fill one page, hence two sheets' worth of labels is not
    // needed: "2枚、1ページ".
    EXPECT_TRUE(told.contains(u"（2枚、1ページ）"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path))) << told.toStdString();
    // Checks the file starts with the PDF signature rather than only that it exists.
    EXPECT_TRUE(TempClient::readBytes(path).startsWith("%PDF"));

    // Kept for this PC: the next label window opens as this one was left.
    const LabelSettings kept = ReadLabelSettings(client.clientFolder());
    EXPECT_EQ(kept.layout, 12);
    EXPECT_EQ(kept.codes, LabelCodes::Qr);
    EXPECT_TRUE(kept.withPlace);
    EXPECT_DOUBLE_EQ(kept.sheetOf(12).leftMargin, 17.0);
    // Closing and opening again builds a new panel, which can only show layout 12, margin 17.0 and
    // index 2 if it reads the kept settings.
    click(panel(), "labelCloseButton");
    click(screen, "labelButton");
    EXPECT_EQ(panelControl<QComboBox>("labelLayoutBox")->currentData().toInt(), 12);
    EXPECT_DOUBLE_EQ(panelControl<QDoubleSpinBox>("leftMarginBox")->value(), 17.0);
    EXPECT_EQ(panelControl<QComboBox>("labelCodeBox")->currentIndex(), 2);
}

TEST_F(LabelScreenTest, AFilterResultOffersItsHitsAndTheFrameItsOneItem)
{
    // Filter mode and the hit list are set on the view directly, without the filter bar; hits 2
    // and 3 give the count of two in the choice's text.
    screen->view().filterMode = true;
    screen->view().HitList = {2, 3};
    list()->clearSelection();
    list()->setCurrentCell(1, 2);
    click(screen, "labelButton");
    ASSERT_NE(panel(), nullptr);
    auto* hits = panelControl<QRadioButton>("filterHitsChoice");
    EXPECT_EQ(hits->text(), u"絞込結果の全品目（2件）"_s);
    // The hits choice is not the default, so it is checked before create; the notice then counts
    // two labels.
    hits->setChecked(true);
    client.dialogs.clear();
    click(panel(), "labelCreateButton");
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(client.dialogs.shown()[0].text.contains(u"（2枚、1ページ）"_s)) << client.dialogs.shown()[0].text.toStdString();
    // The filter is turned off so that the edit-frame part below runs on the unfiltered list.
    screen->view().filterMode = false;
    screen->view().HitList.clear();

    // Row 1 is the current cell, so the frame opens on P-1, as the frame choice's text shows.
    click(screen, "correctButton");
    client.dialogs.clear();
    click(screen->editFrame(), "frameLabelButton");
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panelControl<QRadioButton>("frameItemChoice")->text(), u"この品目（P-1　ボルト）"_s);
    click(panel(), "labelCreateButton");
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    // The frame offers only its own item, so the PDF has one label.
    EXPECT_TRUE(client.dialogs.shown()[0].text.contains(u"（1枚、1ページ）"_s)) << client.dialogs.shown()[0].text.toStdString();
}

TEST_F(LabelScreenTest, ASheetThatDoesNotFitAndAnEmptyChoiceWriteNothing)
{
    selectItemRows({3});
    click(screen, "labelButton");
    ASSERT_NE(panel(), nullptr);
    panelControl<QDoubleSpinBox>("leftMarginBox")->setValue(40.0); // the third column leaves the page
    client.dialogs.clear();
    // A sheet that leaves the page stops the output before anything is written.
    click(panel(), "labelCreateButton");
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(client.dialogs.shown()[0].text.contains(u"用紙に収まらない"_s));
    EXPECT_TRUE(pdfsWritten().isEmpty());
    // No settings file is written either: settings are kept only when a PDF is made.
    EXPECT_FALSE(QFile::exists(client.clientFolder() + LabelSettingsFile::Name));
    EXPECT_TRUE(desktop.opened.isEmpty());

    // "標準に戻す" brings the layout's own sheet back.
    click(panel(), "labelStandardButton");
    // The standard sheet of the default layout has a left margin of 0.0, replacing the 40.0 typed
    // above.
    EXPECT_DOUBLE_EQ(panelControl<QDoubleSpinBox>("leftMarginBox")->value(), 0.0);

    // A row without an item (past the last one) chooses nothing.
    click(panel(), "labelCloseButton");
    list()->clearSelection();
    // Row 9 is past the last item's rows, and with the selection cleared it is the only row the
    // button can read.
    list()->setCurrentCell(9, 2);
    client.dialogs.clear();
    click(screen, "labelButton");
    // No label window opens; a dialog tells the user to select in the list instead.
    EXPECT_EQ(panel(), nullptr);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(client.dialogs.shown()[0].text.contains(u"一覧で選択"_s));
}
