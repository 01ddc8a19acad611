/*
 * Turns a label into a command. A left-button release inside it emits clicked(). Once
 * takeKeyboard() has made it a focus stop, Return, Enter or Space emit clicked(), and one
 * printable character emits typed().
 */
#include "ui/common/clickable_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the label and released outside is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::takeKeyboard()
{
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event)
{
    // QLabel's default policy is NoFocus, so until takeKeyboard() runs every key goes to QLabel.
    if (focusPolicy() == Qt::NoFocus) {
        QLabel::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit clicked();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Ctrl, Alt or Meta combinations fall through to QLabel so they stay shortcuts.
    if (text.size() == 1 && text[0].isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        emit typed(text);
        return;
    }
    QLabel::keyPressEvent(event);
}
