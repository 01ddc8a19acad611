/*
 * Clamps a dragged panel's pointer position, in twips. Both panels follow one rule and differ only
 * in the top used when the pointer is at or above 0.
 */
#include "core/ledger/panel_positions.h"

namespace {

constexpr int RightmostLeft = 14160;
constexpr int LeftWhenOff = 500;
constexpr int LowestTop = 8040;
constexpr int PressBottom = 8640;

PanelPosition clamp(PanelPosition p, DragStep step, int topWhenOff)
{
    if (p.top <= 0)
        p.top = topWhenOff;
    // A press or release is pulled up only from 8640 on, a drop from 8040 on; either way the top
    // becomes 8040.
    if (p.top >= (step == DragStep::Drop ? LowestTop : PressBottom))
        p.top = LowestTop;
    if (p.left <= 0)
        p.left = LeftWhenOff;
    if (p.left >= RightmostLeft)
        p.left = RightmostLeft;
    return p;
}

} // namespace

PanelPosition ClampEditFrame(PanelPosition pointer, DragStep step)
{
    return clamp(pointer, step, 900);
}

PanelPosition ClampFilterPanel(PanelPosition pointer, DragStep step)
{
    return clamp(pointer, step, 0);
}
