/*
 * Builds the raised "運用事例" frame: a top-left, word-wrapped label holding UsageExamplesText, inset
 * from the edges, and a "閉じる" button in the lower-right corner wired to hide the frame itself.
 */
#include "ui/menu/menu_examples_panel.h"

#include "core/menu/menu_texts.h"
#include "ui/common/widget_geometry.h"

#include <QLabel>
#include <QPushButton>

MenuExamplesPanel::MenuExamplesPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    // The text ends at 240 + 6120 = 6360 twips, clear of the close button, whose top is at 7200 −
    // 660 = 6540.
    m_text = placed(new QLabel(UsageExamplesText(), this), QStringLiteral("examplesText"), 360, 240,
                    WidthTwips - 720, HeightTwips - 1080);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_close = placed(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("examplesCloseButton"),
                     WidthTwips - 1800, HeightTwips - 660, 1600, 450);
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
}
