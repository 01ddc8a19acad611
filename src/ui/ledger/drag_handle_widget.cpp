/*
 * Turns left-button presses, moves and releases on a handle into dragged signals that give the
 * panel's would-be top-left corner in twips of the panel's parent. The press records the grab
 * offset inside the panel, and every later position subtracts it so that point stays under the
 * pointer.
 */
#include "ui/ledger/drag_handle_widget.h"

#include "ui/common/twips.h"

#include <QMouseEvent>

DragHandle::DragHandle(QWidget* panel, QWidget* parent) : QLabel(parent), m_panel(panel)
{
    setCursor(Qt::SizeAllCursor);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setText(QStringLiteral("✥"));
}

PanelPosition DragHandle::positionFor(QMouseEvent* event) const
{
    const QWidget* area = m_panel->parentWidget();
    // Example: grabbed at (10,5) inside the panel, with the pointer at (210,105) in the parent,
    // gives (200,100) before conversion to twips.
    const QPoint pointer = area->mapFromGlobal(event->globalPosition().toPoint()) - m_grab;
    return PanelPosition{pixelsToTwips(pointer.x()), pixelsToTwips(pointer.y())};
}

void DragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    m_dragging = true;
    m_grab = m_panel->mapFromGlobal(event->globalPosition().toPoint());
    emit dragged(positionFor(event), DragStep::PressOrRelease);
}

void DragHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        emit dragged(positionFor(event), DragStep::Drop);
}

// Letting go is the drop; the drop's bound also covers that of a release.
void DragHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    m_dragging = false;
    emit dragged(positionFor(event), DragStep::Drop);
}
