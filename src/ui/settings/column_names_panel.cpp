/*
 * Edits the ledger's column names and their list-size maximums in a two-column FlexGrid. A click
 * on a cell moves one shared line edit or size chooser over it. Enter or a choice passes through
 * m_edits, which returns the text the grid then shows, so the grid mirrors the pending edits.
 * Register writes the names and lights the names lamp. A choice in the limit chooser writes at
 * once, refills the size choices and lights the limit lamp. m_row holds the last clicked row and
 * is the target of both editors.
 */
#include "ui/settings/column_names_panel.h"

#include "core/settings/settings_value_messages.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_checks.h"
#include "ui/common/colours.h"
#include "ui/common/flex_grid.h"
#include "ui/common/twips.h"
#include "ui/common/widget_geometry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

constexpr quint32 HeaderColour = 15128749;   // light blue
constexpr quint32 NameCellColour = 14804223; // misty rose
constexpr quint32 LampIdle = 12632319;
constexpr quint32 LampChanged = 255;

constexpr int GridLeft = 270;
constexpr int GridTop = 900;
constexpr int NameWidth = 2500;
constexpr int SizeWidth = 1200;
constexpr int RowHeight = 400;
constexpr int EditorLeft = 300;
constexpr int EditorWidth = 2470;
constexpr int EditorHeight = 370;

void paintLamp(QLabel* lamp, quint32 colour)
{
    // The Windows colour value is also stored as a property, so a lamp's state can be read back
    // without parsing the style sheet.
    lamp->setStyleSheet(QStringLiteral("background-color: %1;").arg(colourFromWindows(colour).name()));
    lamp->setProperty("windowsColour", colour);
}

QString explanationText()
{
    return joinLines({QStringLiteral("TEV在庫管理　"),
                      QStringLiteral("①在庫台帳の名称変更及びリスト項目Max数量設定を行います。"),
                      QStringLiteral("②数量Max値数量は、下部それぞれの名称・メーカー名・保管場所、単位"),
                      QStringLiteral("　の設定Max値を設定します。"),
                      QStringLiteral("③ユーザーに合った名称変更、各枠をクリックで名称の変更を行います。"),
                      QStringLiteral("　ソフト内の全ての名称が変更されます。 ")});
}

// Where a grid cell starts, in the panel's pixels.
QPoint cellTopLeft(FlexGrid* grid, QWidget* panel, int row, int col)
{
    // visualRect is in viewport coordinates; mapping to the panel lets the editors, which are
    // panel children, land on the cell.
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    return grid->viewport()->mapTo(panel, cell.topLeft());
}

// The caret goes after the last character that is not a space.
int caretAfterText(const QString& text)
{
    // Trailing spaces are skipped backwards: "棚  " (three characters) gives 1, and an all-space or
    // empty text gives 0.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return int(end);
}

} // namespace

ColumnNamesPanel::ColumnNamesPanel(Dialogs& dialogs, AppState& state, QWidget* parent)
    : QFrame(parent), m_dialogs(dialogs), m_state(state)
{
    setObjectName(QStringLiteral("columnNamesPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // Sized from the twip constants, and not from a layout, because every child is placed by
    // absolute twips.
    resize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));

    placed(new QLabel(QStringLiteral("項目数及び名称設定"), this), QStringLiteral("namesPanelTitle"), 270, 120, 3600, 330);
    m_namesLamp = placed(new QLabel(this), QStringLiteral("namesLamp"), 4200, 150, 270, 270);
    m_limitLamp = placed(new QLabel(this), QStringLiteral("limitLamp"), 5280, 1380, 270, 270);
    placed(new QLabel(QStringLiteral("在庫品項目名称"), this), QStringLiteral("namesHeading"), GridLeft, 540, NameWidth, 330)
        ->setAlignment(Qt::AlignCenter);
    placed(new QLabel(QStringLiteral("数量Max値設定"), this), QStringLiteral("sizesHeading"), GridLeft + NameWidth, 540,
           SizeWidth, 330)
        ->setAlignment(Qt::AlignCenter);

    // The extra 60 twips each way leave room for the frame, so all rows fit with both scroll bars
    // off.
    m_grid = placed(new FlexGrid(ColumnNames::Rows, 2, this), QStringLiteral("namesGrid"), GridLeft, GridTop,
                    NameWidth + SizeWidth + 60, ColumnNames::Rows * RowHeight + 60);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setColWidthTwips(0, NameWidth);
    m_grid->setColWidthTwips(1, SizeWidth);
    for (int row = 0; row < ColumnNames::Rows; ++row)
        m_grid->setRowHeightTwips(row, RowHeight);
    for (int col = 0; col < 2; ++col)
        m_grid->setColAlignment(col, Qt::AlignCenter);
    for (int row = 0; row < ColumnNames::Rows; ++row)
        m_grid->setCellBackground(row, 0, colourFromWindows(NameCellColour));
    // Only the first cell of the size column gets the header colour; the other size cells keep the
    // default.
    m_grid->setCellBackground(0, 1, colourFromWindows(HeaderColour));

    // Starts over the first row; openNameEditor moves it to the clicked row's height.
    m_nameEditor = placed(new QLineEdit(this), QStringLiteral("nameEditor"), EditorLeft, GridTop, EditorWidth, EditorHeight);
    m_sizeChooser = placed(new QComboBox(this), QStringLiteral("sizeChooser"), GridLeft + NameWidth, GridTop, SizeWidth,
                           EditorHeight);
    placed(new QLabel(QStringLiteral("Max値上限"), this), QStringLiteral("limitCaption"), 4200, 960, 1400, 330);
    m_limitChooser = placed(new QComboBox(this), QStringLiteral("limitChooser"), 4200, 1320, 1020, 360);

    m_register = placed(new QPushButton(QStringLiteral("登　録"), this), QStringLiteral("namesRegisterButton"), 270, 3480,
                        1500, 600);
    m_explain = placed(new QPushButton(QStringLiteral("説明"), this), QStringLiteral("namesExplainButton"), 1950, 3480,
                       1500, 600);
    m_close = placed(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("namesCloseButton"), 3630, 3480,
                     1500, 600);
    // Hidden when the HideExplanations client setting is on.
    m_explain->setVisible(!ReadFlag(m_state.setup.ClientSettings[ClientLine::HideExplanations]));

    connect(m_grid, &FlexGrid::clicked, this, &ColumnNamesPanel::cellClicked);
    connect(m_nameEditor, &QLineEdit::returnPressed, this, &ColumnNamesPanel::nameEntered);
    connect(m_sizeChooser, &QComboBox::activated, this, &ColumnNamesPanel::sizeChosen);
    connect(m_limitChooser, &QComboBox::activated, this, &ColumnNamesPanel::limitChosen);
    connect(m_register, &QPushButton::clicked, this, &ColumnNamesPanel::registerChanges);
    connect(m_explain, &QPushButton::clicked, this, &ColumnNamesPanel::explain);
    // Closing only hides: pending edits stay in m_edits, and open() applies them again.
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);

    fillGrid();
    fillLimitChooser();
    fillSizeChooser();
    resetLight();
}

void ColumnNamesPanel::fillGrid()
{
    for (int row = 0; row < ColumnNames::Rows; ++row) {
        m_grid->setTextMatrix(row, 0, ColumnName(m_state.setup, row));
        // Rows above FirstSizeRow get no size; their second cell is not settable.
        if (row >= ColumnNames::FirstSizeRow)
            m_grid->setTextMatrix(row, 1, ListSize(m_state.setup, row));
    }
}

void ColumnNamesPanel::open()
{
    resetLight();
    show();
    raise();
    // Shared settings are read again on each open, then the pending edits are laid on top of the
    // fresh values.
    ReadSharedSettingsOrRecover(m_dialogs, m_state);
    // What was typed here and not yet written stays, as the grid still shows it.
    m_edits.reapply(m_state.setup);
}

void ColumnNamesPanel::resetLight()
{
    m_nameEditor->hide();
    m_sizeChooser->hide();
    paintLamp(m_namesLamp, LampIdle);
    paintLamp(m_limitLamp, LampIdle);
}

void ColumnNamesPanel::cellClicked(int row, int col)
{
    // Every click first hides both editors and idles the lamps, so an editor still open is dropped
    // without its text being applied.
    resetLight();
    m_grid->clearSelection();
    // A click outside the rows (for example −1) only clears, and m_row keeps its last value.
    if (row < 0 || row >= ColumnNames::Rows)
        return;
    // Set before the column is checked, so even a refused size cell becomes the target row;
    // sizeChosen then ignores it by the row check.
    m_row = row;
    if (col == 1) {
        if (row < ColumnNames::FirstSizeRow) {
            m_dialogs.inform(SettingsConfirmTitle(), QStringLiteral("設定枠ではありません。"));
            return;
        }
        openSizeChooser(row);
    } else if (col == 0) {
        openNameEditor(row);
    }
}

void ColumnNamesPanel::openNameEditor(int row)
{
    // The left edge stays at EditorLeft, 30 twips inside the grid; only the height follows the
    // cell.
    m_nameEditor->move(twipsToPixels(EditorLeft), cellTopLeft(m_grid, this, row, 0).y());
    const QString text = m_grid->textMatrix(row, 0);
    m_nameEditor->setText(text);
    m_nameEditor->setCursorPosition(caretAfterText(text));
    m_nameEditor->show();
    m_nameEditor->raise();
    m_nameEditor->setFocus();
}

void ColumnNamesPanel::openSizeChooser(int row)
{
    m_sizeChooser->move(cellTopLeft(m_grid, this, row, 1));
    {
        // Silences the chooser while it shows the stored size; a size that is not listed gives −1
        // and a blank chooser.
        const QSignalBlocker quiet(m_sizeChooser);
        m_sizeChooser->setCurrentIndex(m_sizeChooser->findText(ListSize(m_state.setup, row)));
    }
    m_sizeChooser->show();
    m_sizeChooser->raise();
}

void ColumnNamesPanel::nameEntered()
{
    const QString text = m_nameEditor->text();
    // A name that fails the check is reported and the editor stays open with the text as typed.
    if (const auto problem = ColumnNameProblem(text)) {
        m_dialogs.inform(SettingsConfirmTitle(), *problem);
        return;
    }
    selectCell(m_row, 0);
    // The grid shows the text m_edits returns, which may differ from what was typed.
    m_grid->setTextMatrix(m_row, 0, m_edits.setName(m_state, m_row, text));
    m_nameEditor->hide();
}

void ColumnNamesPanel::sizeChosen(int index)
{
    // Ignores "no choice" and rows without a size.
    if (index < 0 || m_row < ColumnNames::FirstSizeRow)
        return;
    m_grid->setTextMatrix(m_row, 1, m_edits.setSize(m_state, m_row, m_sizeChooser->itemText(index)));
    // The selection is cleared first, so only the edited cell becomes current and nothing stays
    // highlighted.
    m_grid->clearSelection();
    selectCell(m_row, 1);
}

void ColumnNamesPanel::limitChosen(int index)
{
    // View-only refuses before anything is written.
    if (index < 0 || RefuseWhenViewOnly(m_dialogs, m_state.setup.ClientSettings))
        return;
    // Written at once, not held for register; the size choices and the lamp are updated even when
    // the write fails, and the failure is then reported.
    const IoResult written = m_edits.setLimit(m_dialogs, m_state.setup, m_limitChooser->itemText(index));
    fillSizeChooser();
    paintLamp(m_limitLamp, LampChanged);
    if (!written)
        reportWriteFailure(written);
}

// Returns true only when the names were written; a view-only refusal or a failed write returns
// false.
bool ColumnNamesPanel::registerChanges()
{
    if (RefuseWhenViewOnly(m_dialogs, m_state.setup.ClientSettings))
        return false;
    // Hides the editors before writing, so text still in an open editor is not registered.
    resetLight();
    const IoResult written = m_edits.registerNames(m_dialogs, m_state.setup);
    if (!written) {
        reportWriteFailure(written);
        return false;
    }
    paintLamp(m_namesLamp, LampChanged);
    // Listeners are told before the confirmation dialog appears.
    emit settingsChanged();
    m_dialogs.inform(SettingsConfirmTitle(), ColumnNamesRegisteredMessage());
    return true;
}

void ColumnNamesPanel::discardChanges()
{
    // Pending edits are dropped and the settings re-read before the grid is refilled, so the grid
    // shows only the stored values.
    m_edits.forget();
    ReadSharedSettingsOrRecover(m_dialogs, m_state);
    resetLight();
    fillGrid();
    emit settingsChanged();
}

void ColumnNamesPanel::explain()
{
    m_dialogs.inform(SettingsConfirmTitle(), explanationText());
}

void ColumnNamesPanel::fillSizeChooser()
{
    const QSignalBlocker quiet(m_sizeChooser);
    m_sizeChooser->clear();
    // The choices run up to the current limit read from the setup, so the refill after a limit
    // change offers the new range.
    m_sizeChooser->addItems(ListSizeChoices(ListSizeLimit(m_state.setup)));
}

void ColumnNamesPanel::fillLimitChooser()
{
    const QSignalBlocker quiet(m_limitChooser);
    m_limitChooser->clear();
    m_limitChooser->addItems(ListSizeLimitChoices());
    // The stored limit is trimmed before matching; a value not among the choices gives −1 and an
    // empty chooser.
    m_limitChooser->setCurrentIndex(m_limitChooser->findText(m_state.setup.SharedSettings[SharedLine::ListSizeLimit].trimmed()));
}

void ColumnNamesPanel::selectCell(int row, int col)
{
    // NoUpdate moves the current cell without changing the selection.
    m_grid->setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
}

void ColumnNamesPanel::reportWriteFailure(const IoResult& result)
{
    m_dialogs.inform(SettingsErrorTitle(), SettingsWriteFailedMessage(result));
}
