/*
 * Drives a settings panel that edits one word list of the vocabulary table in AppState through a
 * grid and a single-line editing box. build lays out the widgets and wires their signals, showList
 * picks a list, and drawList redraws every row from memory. Enter stores the box into the current
 * row and moves on, Up and Down step through rows with wrap-round, and a click either moves to a
 * row or, after startSwap was confirmed, completes a swap with the first row. Insert, delete and
 * clear-below go through previewAndApply, which paints the changed list before asking and writes
 * it to memory only on Yes. Each stored change sets AppState's EditPending and the panel's
 * unregistered flag; registerChanges clears both after writing the files, and discardChanges
 * clears only the panel's flag after rereading them.
 */
#include "ui/settings/vocabulary_editor_panel.h"

#include "core/settings/settings_texts.h"
#include "core/settings/vocabulary_editing.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_checks.h"
#include "core/storage/vocabulary.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/colours.h"
#include "ui/common/flex_grid.h"
#include "ui/common/widget_geometry.h"
#include "ui/ledger/colour_label_widget.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Grid columns: 0 holds the row number, IdColumn the entry id, and WordColumn the word that the
// editing box edits.
constexpr int WordColumn = 2;
constexpr int IdColumn = 1;
// Used both in build and in drawList, so the grid keeps the same height each time it is redrawn.
constexpr int GridHeight = 6615;

} // namespace

VocabularyEditorPanel::VocabularyEditorPanel(Dialogs& dialogs, AppState& state, QWidget* parent)
    : QFrame(parent), m_dialogs(dialogs), m_state(state)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // build must run first, because setUpGrid works on the m_grid that build creates.
    build();
    setUpGrid();
}

void VocabularyEditorPanel::build()
{
    m_listName = placed(new QLabel(this), QStringLiteral("listNameLabel"), 120, 120, 2280, 360);
    m_count = placed(new QLabel(this), QStringLiteral("listCountLabel"), 2520, 120, 1320, 360);
    for (QLabel* label : {m_listName, m_count}) {
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        QPalette white = label->palette();
        white.setColor(QPalette::Window, colourFromWindows(WindowsColour::SwitchOff));
        label->setPalette(white);
    }
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lamp = placed(new ColourLabel(QString(), this), QStringLiteral("vocabularyLamp"), 3960, 120, 600, 360);
    m_lamp->setColourValue(LampIdle);
    m_grid = placed(new FlexGrid(20, 3, this), QStringLiteral("vocabularyGrid"), 120, 600, 4560, GridHeight);
    m_wordBox = placed(new QLineEdit(this), QStringLiteral("wordEditBox"), 120, 7320, 4560, 360);
    // The filter sends Up and Down from the box to eventFilter, so the arrows step through rows
    // while the box keeps the focus.
    m_wordBox->installEventFilter(this);

    m_swap = placed(new QPushButton(QStringLiteral("入れ替え"), this), QStringLiteral("swapButton"), 120, 7800, 1080, 420);
    m_insert = placed(new QPushButton(QStringLiteral("挿  入"), this), QStringLiteral("insertButton"), 1260, 7800, 1080, 420);
    m_delete = placed(new QPushButton(QStringLiteral("削  除"), this), QStringLiteral("deleteButton"), 2400, 7800, 1080, 420);
    m_clearBelow = placed(new QPushButton(QStringLiteral("以下消去 "), this), QStringLiteral("clearBelowButton"), 3540,
                          7800, 1140, 420);
    m_close = placed(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("closeEditorButton"), 120, 8340, 2160, 420);
    m_register = placed(new QPushButton(QStringLiteral("登　録"), this), QStringLiteral("registerListsButton"), 2520, 8340,
                        2160, 420);
    // The editing buttons stay hidden until drawList shows a list, so there is nothing to act on
    // before a list is chosen.
    for (QWidget* editing : {m_swap, m_insert, m_delete, m_clearBelow})
        editing->hide();

    connect(m_grid, &FlexGrid::clicked, this, [this](int row, int) { rowClicked(row); });
    connect(m_wordBox, &QLineEdit::returnPressed, this, &VocabularyEditorPanel::enterPressed);
    connect(m_swap, &QPushButton::clicked, this, &VocabularyEditorPanel::startSwap);
    connect(m_insert, &QPushButton::clicked, this, &VocabularyEditorPanel::insertRow);
    connect(m_delete, &QPushButton::clicked, this, &VocabularyEditorPanel::deleteRow);
    connect(m_clearBelow, &QPushButton::clicked, this, &VocabularyEditorPanel::clearBelow);
    // Closing drops a half-made swap, so that a later click does not complete it.
    connect(m_close, &QPushButton::clicked, this, [this] {
        m_swapPending = false;
        hide();
    });
    connect(m_register, &QPushButton::clicked, this, &VocabularyEditorPanel::registerChanges);
}

// The grid as the screen opens: 20 rows of 350, columns of 600, 1200 and 3000, the header row.
void VocabularyEditorPanel::setUpGrid()
{
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    const int widths[] = {600, 1200, 3000};
    const QString headers[] = {QStringLiteral("NO"), QStringLiteral("   ID　"), QStringLiteral("    項   目 ")};
    for (int col = 0; col < 3; ++col) {
        m_grid->setColWidthTwips(col, widths[col]);
        m_grid->setTextMatrix(0, col, headers[col]);
        m_grid->setCellBackground(0, col, colourFromWindows(HeaderColour));
    }
    // Each row the grid has at this point gets the same height; drawList later sets list rows to
    // 320.
    for (int row = 0; row < m_grid->rows(); ++row)
        m_grid->setRowHeightTwips(row, 350);
}

void VocabularyEditorPanel::resetLight()
{
    m_lamp->setColourValue(LampIdle);
}

void VocabularyEditorPanel::lighterReset()
{
    // The screen's reset is used when one has been set; otherwise only this panel's lamp goes back
    // to idle.
    if (m_lighterReset)
        m_lighterReset();
    else
        resetLight();
}

int VocabularyEditorPanel::rowCount() const
{
    // m_list starts at 1, below VocabularyTable::FirstUsedList, so the count is 0 until showList
    // picks a list.
    return m_list >= VocabularyTable::FirstUsedList ? EditorRowCount(m_state.setup, m_list) : 0;
}

int VocabularyEditorPanel::currentRow() const
{
    const int row = m_grid->currentRow();
    // Row 0 is the header. Any row outside 1..rowCount() gives 0, which every editing action takes
    // as "no row" and returns early.
    return row >= 1 && row <= rowCount() ? row : 0;
}

void VocabularyEditorPanel::showCount()
{
    m_count->setText(QString::number(rowCount()));
}

void VocabularyEditorPanel::showList(int list, const QString& caption)
{
    m_swapPending = false;
    show();
    raise();
    // m_list is set before drawList because drawList and rowCount read it.
    m_list = list;
    m_listName->setText(caption);
    drawList(1);
}

// Draws the current list from memory and makes `selectRow` the current row.
void VocabularyEditorPanel::drawList(int selectRow)
{
    BusyCursor busy;
    show();
    // Painting is held off during the row-by-row rebuild and turned back on at the end.
    m_grid->setRedraw(false);
    resetLight();
    const int count = rowCount();
    showCount();
    // One more row than there are entries, because row 0 is the header.
    m_grid->setRows(count + 1);
    setGeometryTwips(m_grid, 120, 600, 4560, GridHeight);
    for (QWidget* editing : {m_swap, m_insert, m_delete, m_clearBelow})
        editing->show();
    QPalette background = palette();
    background.setColor(QPalette::Window, colourFromWindows(EditorColour));
    setPalette(background);

    for (int row = 1; row <= count; ++row) {
        m_grid->setTextMatrix(row, 0, QString::number(row));
        m_grid->setRowHeightTwips(row, 320);
    }
    // The id column gets zero width, but showEntries still fills it.
    m_grid->setColWidthTwips(IdColumn, 0);
    showEntries(1, count);

    if (count >= 1) {
        // The clamp keeps the choice inside the list. With 5 rows, a selectRow of 0 (as
        // discardChanges passes when nothing is current) becomes 1, and 9 becomes 5.
        const int row = std::clamp(selectRow, 1, count);
        m_grid->setCurrentCell(row, WordColumn);
        // The box is loaded from memory rather than from the grid cell.
        loadBox(m_state.tables.Vocabulary.entry(m_list, row).word);
    } else {
        m_wordBox->clear();
    }
    m_grid->setRedraw(true);
}

// The id and word cells of rows firstRow..lastRow from the list in memory.
void VocabularyEditorPanel::showEntries(int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        const VocabularyEntry& entry = m_state.tables.Vocabulary.entry(m_list, row);
        m_grid->setTextMatrix(row, IdColumn, FieldText(entry.id));
        m_grid->setTextMatrix(row, WordColumn, FieldText(entry.word));
    }
}

// The editing box gets `text` with the caret after its last non-space character.
void VocabularyEditorPanel::loadBox(const QString& text)
{
    m_wordBox->setText(text);
    m_wordBox->setCursorPosition(int(FieldText(text).size()));
}

// Makes `row` current without highlighting it and loads its cell into the editing box.
void VocabularyEditorPanel::moveTo(int row)
{
    // NoUpdate moves the current index without selecting, so the row is current but not
    // highlighted.
    m_grid->selectionModel()->setCurrentIndex(m_grid->model()->index(row, WordColumn), QItemSelectionModel::NoUpdate);
    m_grid->clearSelection();
    // The box is read from the grid cell, so the grid must already show what is in memory.
    loadBox(m_grid->textMatrix(row, WordColumn));
}

void VocabularyEditorPanel::rowClicked(int row)
{
    if (m_list < VocabularyTable::FirstUsedList || row < 1 || row > rowCount())
        return;
    lighterReset();
    if (m_swapPending) {
        // This is the second click of a swap. The first row came from startSwap, this row is the
        // other, and the whole list is read, swapped and stored back.
        VocabularyEntries entries = ListEntries(m_state.tables.Vocabulary, m_list, rowCount());
        SwapEntries(entries, m_swapFirstRow, row);
        StoreListEntries(m_state.tables.Vocabulary, m_list, entries);
        showEntries(1, rowCount());
        // Puts the count back in place of the swap-pending text that startSwap set.
        showCount();
        m_swapPending = false;
        listsChanged();
        m_grid->setCurrentCell(row, WordColumn);
        // The box keeps its text; only the caret is moved.
        m_wordBox->setCursorPosition(int(FieldText(m_wordBox->text()).size()));
        return;
    }
    moveTo(row);
}

void VocabularyEditorPanel::enterPressed()
{
    const int row = currentRow();
    if (row < 1)
        return;
    m_grid->clearSelection();
    const WordEntryCheck check = CheckWordEntry(m_wordBox->text());
    // A word that does not fit is refused: the box gets the cut text to edit, and nothing is
    // stored.
    if (!check.accepted) {
        m_dialogs.inform(SettingsText::ConfirmTitle, SettingsText::WordTooLong);
        m_wordBox->setText(check.cutText);
        return;
    }
    const int count = rowCount();
    VocabularyEntries entries = ListEntries(m_state.tables.Vocabulary, m_list, count);
    StoreWord(entries, row, check.word);
    StoreListEntries(m_state.tables.Vocabulary, m_list, entries);
    showEntries(1, count);
    // Moves to the next row, or back to row 1 from the last. With 5 rows, Enter on row 2 goes to
    // 3, and on row 5 goes to 1.
    moveTo(row == count ? 1 : row + 1);
    listsChanged();
}

// Up and Down: the previous or next row, round from either end. Typed text is dropped.
void VocabularyEditorPanel::stepRow(int step)
{
    const int count = rowCount();
    const int row = currentRow();
    if (count < 1 || row < 1)
        return;
    int next = row + step;
    // Wraps round at both ends. With 5 rows, Up on row 1 gives 0, which becomes 5; Down on row 5
    // gives 6, which becomes 1.
    if (next < 1)
        next = count;
    else if (next > count)
        next = 1;
    moveTo(next);
}

bool VocabularyEditorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_wordBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepRow(key == Qt::Key_Up ? -1 : 1);
            // Returning true consumes the arrow key, so the line edit never sees it.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

template <class Preview>
void VocabularyEditorPanel::previewAndApply(Preview preview)
{
    const int row = currentRow();
    if (row < 1)
        return;
    // A pending swap counts rows of the list as it was; a change of the rows ends it.
    m_swapPending = false;
    showCount();
    lighterReset();
    m_grid->setCurrentCell(row, WordColumn);
    const int count = rowCount();
    // The preview gets a copy of the entries and the current row, and returns the changed list; it
    // must hold at least count entries, because the loop below indexes 0..count-1.
    const VocabularyEntries working = preview(ListEntries(m_state.tables.Vocabulary, m_list, count), row);
    for (int r = 1; r <= count; ++r) {
        m_grid->setTextMatrix(r, IdColumn, FieldText(working[size_t(r - 1)].id));
        m_grid->setTextMatrix(r, WordColumn, FieldText(working[size_t(r - 1)].word));
    }
    // Yes is not the default, so Enter on the dialog leaves memory unchanged.
    if (m_dialogs.askDefaultNo(SettingsText::ConfirmTitle, SettingsText::ConfirmChange) == Dialogs::Answer::Yes) {
        StoreListEntries(m_state.tables.Vocabulary, m_list, working);
        listsChanged();
    }
    // drawList redraws from memory in both cases, so after a No the grid shows the unchanged list
    // again and the preview is gone.
    drawList(row);
}

void VocabularyEditorPanel::insertRow()
{
    // The list keeps its count, so an insert pushes the last entry out: never a word.
    if (currentRow() >= 1 && InsertDropsAWord(ListEntries(m_state.tables.Vocabulary, m_list, rowCount()))) {
        lighterReset();
        m_dialogs.inform(SettingsText::ConfirmTitle, InsertWouldDropWordMessage());
        return;
    }
    previewAndApply(&InsertPreview);
}

void VocabularyEditorPanel::deleteRow()
{
    previewAndApply(&DeletePreview);
}

void VocabularyEditorPanel::clearBelow()
{
    previewAndApply(&ClearBelowPreview);
}

void VocabularyEditorPanel::startSwap()
{
    const int row = currentRow();
    if (row < 1)
        return;
    lighterReset();
    m_grid->setCurrentCell(row, WordColumn);
    // The question names the word shown in the grid cell.
    const QString word = m_grid->textMatrix(row, WordColumn);
    if (m_dialogs.ask(SettingsText::ConfirmTitle, SwapQuestion(word)) == Dialogs::Answer::Yes) {
        m_swapPending = true;
        m_swapFirstRow = row;
        // Until the second click, or a cancel, the count label shows the swap-pending text instead
        // of the number.
        m_count->setText(SettingsText::SwapPendingCount);
    } else {
        m_swapPending = false;
        showCount();
    }
}

// A change of the lists in memory, confirmed on this panel.
void VocabularyEditorPanel::listsChanged()
{
    // EditPending is shared through AppState, while m_unregistered belongs to this panel and is
    // read by hasUnregisteredChanges.
    m_state.EditPending = true;
    m_unregistered = true;
}

// "登　録": the lists and their counts become the files every client reads.
bool VocabularyEditorPanel::registerChanges()
{
    // A client set to view only is refused here, before any file is written.
    if (RefuseWhenViewOnly(m_dialogs, m_state.setup.ClientSettings))
        return false;
    IoResult stored;
    {
        BusyCursor busy;
        stored = StoreVocabularyLists(m_dialogs, m_state);
    }
    if (!stored) {
        m_dialogs.inform(SettingsText::ErrorTitle, ListsNotRegisteredMessage(stored));
        // Both flags stay set on failure, so the changes still count as unregistered.
        return false;
    }
    m_state.EditPending = false;
    m_unregistered = false;
    m_dialogs.inform(SettingsText::ConfirmTitle, ListsRegisteredMessage());
    return true;
}

void VocabularyEditorPanel::discardChanges()
{
    m_swapPending = false;
    {
        BusyCursor busy;
        ReadVocabularyLists(m_state);
    }
    m_unregistered = false;
    // currentRow is computed against the reread count; if the list shrank below it, the result is
    // 0 and drawList clamps it to row 1.
    if (isVisible() && m_list >= VocabularyTable::FirstUsedList)
        drawList(currentRow());
}
