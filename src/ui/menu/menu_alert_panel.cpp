/*
 * Shows two alert lamps on the menu, below-proper and zero-stock, and a help button. A lamp is a
 * boxed QFrame whose border takes the palette's WindowText colour; the colour number is also kept
 * as a dynamic property so lampColour can read it back. showAlerts lights each lamp from
 * StockAlerts. attach connects the help button to a dialog and makes the below-proper caption
 * toggle the template placement switch, whose state is shown as that caption's background.
 */
#include "ui/menu/menu_alert_panel.h"

#include "core/menu/menu_texts.h"
#include "core/menu/option_switches.h"
#include "core/menu/stock_alerts.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "ui/common/clickable_label.h"
#include "ui/common/colours.h"
#include "ui/common/widget_geometry.h"

#include <QFrame>
#include <QPushButton>

namespace {

// setLampLit writes this property and lampColour reads it, so both must use the same name.
const char* const ColourProperty = "lampColour";

QFrame* lamp(QWidget* parent, const QString& name, int left, int width)
{
    // Both lamps share the top 150 and height 600; only their left edge and width differ.
    auto* frame = placed(new QFrame(parent), name, left, 150, width, 600);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(3);
    return frame;
}

// The caption keeps the normal text colour when its lamp's frame turns red.
ClickableLabel* lampLabel(QFrame* lamp, const QString& name, const QString& caption)
{
    auto* label = new ClickableLabel(caption, lamp);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    // The 4 pixel inset keeps the 3 pixel border visible around the label.
    label->setGeometry(lamp->rect().adjusted(4, 4, -4, -4));
    QPalette colours = label->palette();
    // The label gets its own WindowText so it does not take the lamp's red when the lamp is lit.
    colours.setColor(QPalette::WindowText, colourFromWindows(WindowsColour::WindowText));
    label->setPalette(colours);
    return label;
}

} // namespace

MenuAlertPanel::MenuAlertPanel(QWidget* parent) : QWidget(parent)
{
    m_belowProperLamp = lamp(this, QStringLiteral("belowProperLamp"), 120, 2700);
    m_belowProperLabel = lampLabel(m_belowProperLamp, QStringLiteral("belowProperLabel"), QStringLiteral("適正数量未満"));
    m_zeroStockLamp = lamp(this, QStringLiteral("zeroStockLamp"), 3000, 2300);
    m_zeroStockLabel = lampLabel(m_zeroStockLamp, QStringLiteral("zeroStockLabel"), QStringLiteral("在庫数ゼロ"));
    m_help = placed(new QPushButton(QStringLiteral("説明"), this), QStringLiteral("alertHelpButton"), 5500, 150, 980,
                    600);
    // Both lamps start unlit, which also sets the colour property before lampColour can be asked
    // for it.
    setLampLit(m_belowProperLamp, false);
    setLampLit(m_zeroStockLamp, false);
}

void MenuAlertPanel::attach(Dialogs& dialogs, AppState& state, MenuSession& menu)
{
    connect(m_help, &QPushButton::clicked, this,
            [&dialogs] { dialogs.inform(QStringLiteral("登録確認"), AlertHelpText()); });
    connect(m_belowProperLabel, &ClickableLabel::clicked, this,
            [this, &dialogs, &state, &menu] { togglePlacement(dialogs, state, menu); });
}

void MenuAlertPanel::showAlerts(const StockAlerts& alerts)
{
    setLampLit(m_zeroStockLamp, alerts.zeroStock);
    setLampLit(m_belowProperLamp, alerts.belowProper);
}

quint32 MenuAlertPanel::lampColour(const QFrame* lamp)
{
    return lamp->property(ColourProperty).value<quint32>();
}

void MenuAlertPanel::setLampLit(QFrame* lamp, bool lit)
{
    // An unlit lamp uses the normal text colour, so its border looks like plain framing.
    const quint32 value = lit ? LampLit : WindowsColour::WindowText;
    lamp->setProperty(ColourProperty, value);
    QPalette colours = lamp->palette();
    colours.setColor(QPalette::WindowText, colourFromWindows(value));
    lamp->setPalette(colours);
}

void MenuAlertPanel::togglePlacement(Dialogs& dialogs, AppState& state, MenuSession& menu)
{
    const std::optional<bool> on = ToggleOptionSwitch(dialogs, state, menu, OptionSwitch::TemplatePlacement);
    // An empty result means the switch did not change, so the caption keeps its colour.
    if (!on)
        return;
    m_placementColour = *on ? WindowsColour::SwitchOn : WindowsColour::SwitchOff;
    QPalette colours = m_belowProperLabel->palette();
    colours.setColor(QPalette::Window, colourFromWindows(m_placementColour));
    m_belowProperLabel->setPalette(colours);
    // Without auto-fill the label would not paint its Window colour, and the placement state would
    // not show.
    m_belowProperLabel->setAutoFillBackground(true);
}
