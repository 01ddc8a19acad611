// The Tab order of a screen: regions in reading order, their controls in reading order, and a
// grid or combo box as one stop.
#include "ui/common/tab_order.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Collects `steps` names, starting with `from` itself. After each name it follows the focus chain
// and skips every widget that takes no Tab focus or has no object name, so only the named controls
// made below count as stops and an inner child of the grid or combo box is never listed.
QStringList tabWalk(QWidget* from, int steps)
{
    QStringList names;
    QWidget* at = from;
    for (int k = 0; k < steps; ++k) {
        names.append(at->objectName());
        do
            at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || at->objectName().isEmpty());
    }
    return names;
}

// Gives every control the same 60×20 size, so only the x and y passed in decide where it falls in
// the reading order.
template <class W>
W* make(QWidget* parent, const char* name, int x, int y)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, 60, 20);
    return widget;
}

// The widgets are created out of order, panel controls before bar controls and right before left,
// so an order that only followed creation or the child list could not pass.
TEST(TabOrder, RegionsAndTheirControlsFollowTheReadingOrder)
{
    QWidget screen;
    screen.resize(400, 300);
    auto* panel = make<QFrame>(&screen, "panel", 10, 100);
    panel->resize(300, 150);
    make<QPushButton>(panel, "panelRight", 200, 12);
    // Its y of 10 differs from panelRight's 12 by two pixels. Controls that close count as one
    // line, so left comes before right.
    make<QPushButton>(panel, "panelLeft", 10, 10);  // same line as panelRight
    auto* table = make<QTableWidget>(panel, "grid", 10, 60);
    table->setRowCount(2);
    table->setColumnCount(2);
    make<QComboBox>(panel, "chooser", 10, 100);
    // barSecond is created before barFirst and sits on the same line at x 150, so it must still
    // come second.
    make<QPushButton>(&screen, "barSecond", 150, 10);
    make<QLineEdit>(&screen, "barFirst", 10, 10);
    make<QPushButton>(&screen, "bottom", 10, 270);

    // Seven steps from barFirst cover each named control once. The panel at y 100 falls between
    // the bar at y 10 and bottom at y 270, and its four controls stay together.
    SetTabOrderOfScreen(&screen);
    EXPECT_EQ(tabWalk(screen.findChild<QWidget*>(QStringLiteral("barFirst")), 7),
              QStringLiteral("barFirst barSecond panelLeft panelRight grid chooser bottom").split(u' '));
}

} // namespace
