/*
 * Builds the vocabulary panel, fills it with numbered word entries and places it beside the edit
 * frame. A click on an entry emits wordPicked with the number parsed back from the entry text, so
 * entryText and wordNumberOf must keep one format. placeBeside collects, in the parent's
 * coordinates, the rectangles to keep clear: the text entry box, the buttons level with the
 * frame's close button, and any visible command bar. It tries candidate positions through
 * PlaceClearOf and shortens the list when no candidate is clear. setListHeight moves the buttons
 * and resizes the panel to follow the list.
 */
#include "ui/ledger/vocabulary_panel.h"

#include "core/storage/vocabulary.h"
#include "ui/common/clickable_label.h"
#include "ui/common/rect_clamp.h"
#include "ui/common/twips.h"
#include "ui/common/widget_geometry.h"
#include "ui/ledger/edit_frame_panel.h"
#include "ui/ledger/ledger_control_names.h"
#include "ui/ledger/raised_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

VocabularyPanel::VocabularyPanel(QWidget* parent) : QFrame(parent)
{
    raisedPanel(this);
    m_top = placed(new ClickableLabel(this), QStringLiteral("vocabularyTopPicture"), 0, 0, WidthTwips, 300);
    m_top->setFrameShape(QFrame::Panel);
    m_caption = placed(new QLabel(this), QStringLiteral("vocabularyCaption"), 120, 360, 2400, 320);
    m_count = placed(new QLabel(this), QStringLiteral("vocabularyCountLabel"), 2640, 360, 1400, 320);
    m_list = placed(new QListWidget(this), QStringLiteral("List1"), 120, 720, 3960, 4240);
    // The buttons are kept as members because setListHeight moves them under a list of changed
    // height.
    auto* add = m_add = placed(new QPushButton(QStringLiteral("追記"), this), QStringLiteral("addWordButton"), 120, 5080, 1600, 400);
    auto* close = m_close = placed(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("vocabularyCloseButton"),
                                   2480, 5080, 1600, 400);
    // The number comes from the item's text, not its row, so the signal carries whatever leading
    // digits the entry shows.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit wordPicked(wordNumberOf(item->text())); });
    connect(add, &QPushButton::clicked, this, &VocabularyPanel::addWordClicked);
    // "閉じる" only hides the panel, so the panel and its filled list are reused.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

namespace {

// The full list, and the shortest one that still shows a few words.
constexpr int FullListTwips = 4240;
constexpr int ShortestListTwips = 1600;

bool coversAny(const QRect& place, const QList<QRect>& controls)
{
    return std::any_of(controls.begin(), controls.end(), [&](const QRect& r) { return place.intersects(r); });
}

} // namespace

void VocabularyPanel::setListHeight(int pixels)
{
    // The 120 twip gap matches the constructor's layout: the list runs from 720 for 4240, and the
    // buttons sit at 5080.
    const int gap = twipsToPixels(120);
    m_list->resize(m_list->width(), pixels);
    const int buttonTop = m_list->y() + pixels + gap;
    m_add->move(m_add->x(), buttonTop);
    m_close->move(m_close->x(), buttonTop);
    // The panel ends one gap below the buttons.
    resize(width(), buttonTop + m_close->height() + gap);
}

void VocabularyPanel::placeBeside(const EditFramePanel& frame)
{
    QWidget* area = parentWidget();
    if (!area)
        return;
    const QPushButton* close = frame.frameButton("editFrameCloseButton");
    // Rectangles are mapped into the parent's coordinates so they can be compared with the panel's
    // own geometry there.
    QList<QRect> keepClear{QRect(frame.mapTo(area, frame.textEntryBox()->pos()), frame.textEntryBox()->size())};
    QRect buttonRow;
    // Only the frame's direct child buttons level with its close button form the row. Without a
    // close button the row stays null and the shortening step is skipped.
    for (const QPushButton* button : frame.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (close && button->y() == close->y()) {
            const QRect inArea(frame.mapTo(area, button->pos()), button->size());
            keepClear.append(inArea);
            buttonRow = buttonRow.united(inArea);
        }
    QRect commandBar;
    for (const char* name : {LedgerControl::MainButtons, LedgerControl::PageButtons})
        if (const auto* bar = area->findChild<QWidget*>(QString::fromLatin1(name)); bar && !bar->isHidden())
            commandBar = commandBar.united(bar->geometry());
    if (!commandBar.isNull())
        keepClear.append(commandBar);

    // The list is reset to full height first, so a list shortened by an earlier call grows back
    // when there is room.
    setListHeight(twipsToPixels(FullListTwips));
    const QRect frameRect = frame.geometry();
    const int left = twipsToPixels(14160);
    const int gap = twipsToPixels(40);
    // The candidates are tried in order: the usual place, just above the button row, below the
    // frame, then above the frame.
    QRect place = PlaceClearOf(size(),
                               {QPoint(left, twipsToPixels(2280)), QPoint(left, buttonRow.top() - gap - height()),
                                QPoint(left, frameRect.bottom() + 1 + gap), QPoint(left, frameRect.top() - gap - height())},
                               keepClear, area->rect());
    // The list is shortened only when the chosen place still overlaps something and both the
    // button row and the command bar are known.
    if (coversAny(place, keepClear) && !buttonRow.isNull() && !commandBar.isNull()) {
        const int top = commandBar.bottom() + 1 + gap;
        // The list loses however much the panel is taller than the room between the command bar
        // and the button row. Example: list 400, panel 460, room 300 gives a list of 400 − 160 =
        // 240.
        const int shorter = m_list->height() - (height() - (buttonRow.top() - gap - top));
        // Below the shortest allowed height, PlaceClearOf's place is kept even though it overlaps.
        if (shorter >= twipsToPixels(ShortestListTwips)) {
            setListHeight(shorter);
            // The clamp only keeps the shortened panel inside the area; it does not check the
            // keep-clear rectangles again.
            place = ClampIntoContainer(QRect(QPoint(left, top), size()), area->rect());
        }
    }
    move(place.topLeft());
}

QString VocabularyPanel::entryText(int number, const QString& word)
{
    // Example: 7 gets four spaces ("7    語"), 12 gets three and 1000 or more get two.
    const int spaces = number <= 9 ? 4 : number <= 999 ? 3 : 2;
    return QString::number(number) + QString(spaces, u' ') + word;
}

int VocabularyPanel::wordNumberOf(const QString& entry)
{
    // The number is every digit before the spaces: entries run up to 10 010.
    qsizetype digits = 0;
    // Only leading digits count. An entry that starts with anything else gives toInt of an empty
    // string, which is 0.
    while (digits < entry.size() && entry[digits].isDigit())
        ++digits;
    return entry.left(digits).toInt();
}

void VocabularyPanel::fill(const QString& caption, const VocabularyTable& table, int list, int count)
{
    m_caption->setText(caption);
    // The label shows the count as given, even when fewer entries are listed below.
    m_count->setText(QString::number(count));
    m_list->clear();
    // The count is capped at the table's capacity. Zero or a negative count leaves the list empty.
    count = std::min(count, VocabularyTable::EntryCapacity);
    QStringList entries;
    entries.reserve(count);
    // Entries are numbered from 1, the same numbers table.entry is read with.
    for (int i = 1; i <= count; ++i)
        entries.append(entryText(i, table.entry(list, i).word));
    m_list->addItems(entries);
}
