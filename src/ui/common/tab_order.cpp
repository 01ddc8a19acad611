/*
 * Builds Tab chains: TabStopsInReadingOrder gathers one region's stops, SetTabOrderOfRegions links
 * the stops of several regions end to end, and SetTabOrderOfScreen uses a screen's direct children
 * as the regions. Compound controls count as one stop, and their inner widgets are left out.
 */
#include "ui/common/tab_order.h"

#include <QWidget>
#include <algorithm>

namespace {

// Controls whose tops differ by less than this many pixels read as one line.
constexpr int LineBand = 12;

bool takesTab(const QWidget* widget)
{
    // A widget with a focus proxy passes its focus on, so it is not counted as a stop itself.
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
}

// A control made of widgets of its own (a grid's viewport and scroll bars, a combo box's line
// edit): reached as one stop.
bool isCompoundControl(const QWidget* widget)
{
    return widget->inherits("QAbstractScrollArea") || widget->inherits("QComboBox") || widget->inherits("QAbstractSpinBox");
}

void sortInReadingOrder(QList<QWidget*>& widgets)
{
    if (widgets.isEmpty())
        return;
    // All positions are measured in the first widget's window, so comparisons share one origin.
    QWidget* window = widgets.front()->window();
    const auto place = [window](const QWidget* widget) { return widget->mapTo(window, QPoint(0, 0)); };
    std::stable_sort(widgets.begin(), widgets.end(), [&place](const QWidget* a, const QWidget* b) {
        const QPoint pa = place(a);
        const QPoint pb = place(b);
        // Tops of 100 and 108 differ by 8, under the band, so the two compare by left edge; tops
        // of 100 and 115 compare by top. Stable sort keeps the given order for equal places.
        if (std::abs(pa.y() - pb.y()) >= LineBand)
            return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
}

} // namespace

QList<QWidget*> TabStopsInReadingOrder(QWidget* region)
{
    QList<QWidget*> stops;
    if (takesTab(region))
        stops.append(region);
    // Its inner viewport, scroll bars or editor must not become separate stops.
    if (isCompoundControl(region))
        return stops;
    QList<QWidget*> inside;
    // Searches all descendants, not only direct children.
    for (QWidget* child : region->findChildren<QWidget*>()) {
        if (!takesTab(child) || child->isWindow())
            continue;
        bool partOfControl = false;
        // Walks up to the region; a compound ancestor anywhere on the way excludes the child.
        for (QWidget* up = child->parentWidget(); up && up != region; up = up->parentWidget())
            partOfControl = partOfControl || isCompoundControl(up);
        if (!partOfControl)
            inside.append(child);
    }
    sortInReadingOrder(inside);
    stops.append(inside);
    return stops;
}

void SetTabOrderOfRegions(const QList<QWidget*>& regions)
{
    QWidget* previous = nullptr;
    for (QWidget* region : regions) {
        for (QWidget* stop : TabStopsInReadingOrder(region)) {
            // The first stop overall has nothing before it; after that, each region's first stop
            // follows the previous region's last.
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

void SetTabOrderOfScreen(QWidget* screen)
{
    QList<QWidget*> regions;
    // Only direct children become regions; each region's deeper controls are collected by
    // TabStopsInReadingOrder.
    for (QWidget* child : screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            regions.append(child);
    sortInReadingOrder(regions);
    SetTabOrderOfRegions(regions);
}
