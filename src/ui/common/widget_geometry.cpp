/*
 * Converts twips to pixels and places, clamps or centres widgets with the result. Each twips value
 * is rounded to the nearest pixel on its own, by twipsToPixels. Clamping uses ClampIntoContainer
 * against the parent's rectangle or the screen's free area.
 */
#include "ui/common/widget_geometry.h"

#include "ui/common/rect_clamp.h"
#include "ui/common/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect twipsRect(int left, int top, int width, int height)
{
    // Rounded one by one: 4800 twips give 320 px, 360 give 24, 7 give 0 and 8 give 1.
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void setGeometryTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

void placeWidget(QWidget* widget, const QString& objectName, int left, int top, int width, int height)
{
    widget->setObjectName(objectName);
    setGeometryTwips(widget, left, top, width, height);
}

void moveTwips(QWidget* widget, int left, int top)
{
    widget->move(twipsToPixels(left), twipsToPixels(top));
}

void moveTwipsInsideParent(QWidget* widget, int left, int top)
{
    // Only the position comes from twips; the current pixel size is kept.
    QRect wanted(twipsToPixels(left), twipsToPixels(top), widget->width(), widget->height());
    if (const QWidget* parent = widget->parentWidget(); parent && !widget->isWindow())
        wanted = ClampIntoContainer(wanted, parent->rect());
    widget->move(wanted.topLeft());
}

void keepWindowInFreeArea(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen || !window->isWindow())
        return;
    const QRect free = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    // A frame too big for the free area cannot fit, so it is left where it is.
    if (frame.width() > free.width() || frame.height() > free.height())
        return;
    const QRect inside = ClampIntoContainer(frame, free);
    if (inside != frame)
        window->move(inside.topLeft());
}

void centreWindow(QWidget* window, int raiseTwips)
{
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Centring is done in twips: a 1920 px screen is 28800 twips, an 800 px window 12000, so the
    // left is 14400 − 6000 = 8400 twips, or 560 px, added to the screen's own x for screens not at
    // the origin.
    const TwipsPosition position = centredPosition(pixelsToTwips(area.width()), pixelsToTwips(area.height()),
                                                   pixelsToTwips(window->width()), pixelsToTwips(window->height()));
    window->move(area.x() + twipsToPixels(position.left), area.y() + twipsToPixels(position.top - raiseTwips));
}
