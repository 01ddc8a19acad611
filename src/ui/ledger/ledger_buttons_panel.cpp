/*
 * Builds the ledger screen's button rows: the main row of eight buttons and a row of two page
 * buttons, laid out side by side on fixed twip slots. The compact layout moves only the exit
 * button and narrows the frame, leaving the other buttons where they are.
 */
#include "ui/ledger/ledger_buttons_panel.h"

#include "ui/common/twips.h"
#include "ui/common/widget_geometry.h"

#include <QPushButton>

namespace {

constexpr int ButtonWidth = 1600;
constexpr int ButtonStep = 1720;
constexpr int ButtonTop = 40;
constexpr int ButtonHeight = 480;

// Slots are 1720 twips apart, starting at 120: slot 0 is at 120 and slot 3 at 5280.
int slotLeft(int slot)
{
    return 120 + slot * ButtonStep;
}

} // namespace

MainButtonsPanel::MainButtonsPanel(QWidget* parent) : QFrame(parent)
{
    const struct {
        QPushButton** button;
        const char16_t* caption;
        const char* name;
    } buttons[] = {
        {&m_monthly, u"月毎入出庫処理", "monthlyInOutButton"}, {&m_sort, u"Sort", "sortButton"},
        {&m_delete, u"削　除", "deleteButton"},                {&m_filter, u"絞　込", "filterButton"},
        {&m_correct, u"訂 正", "correctButton"},               {&m_new, u"新 規", "newButton"},
        {&m_excel, u"在庫品Excel", "ledgerExcelButton"},       {&m_exit, u"終 了", "exitButton"},
    };
    int slot = 0;
    // The array's order gives each button its slot, and each new button is stored through the
    // pointer into its member.
    for (const auto& b : buttons) {
        *b.button = placed(new QPushButton(QString::fromUtf16(b.caption), this), QString::fromLatin1(b.name),
                           slotLeft(slot++), ButtonTop, ButtonWidth, ButtonHeight);
    }
}

void MainButtonsPanel::useCompactLayout()
{
    // 1840 is the left of slot 1, so "終 了" moves from slot 7 to second from the left.
    moveTwips(m_exit, 1840, ButtonTop);
    // Only the left edge and the width change. The vertical position and the height stay as they
    // are.
    setGeometry(twipsToPixels(CompactLeftTwips), y(), twipsToPixels(CompactWidthTwips), height());
}

PageButtonsPanel::PageButtonsPanel(const QString& nextCaption, const QString& previousCaption,
                                   const QString& namePrefix, QWidget* parent)
    : QFrame(parent)
{
    m_next = placed(new QPushButton(nextCaption, this), namePrefix + QStringLiteral("NextButton"), 120, ButtonTop,
                    ButtonWidth, ButtonHeight);
    // The previous button takes slot 1, to the right of the next button.
    m_previous = placed(new QPushButton(previousCaption, this), namePrefix + QStringLiteral("PreviousButton"),
                        120 + ButtonStep, ButtonTop, ButtonWidth, ButtonHeight);
}
