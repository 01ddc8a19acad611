/*
 * Lays out four caption and switch rows on the menu and binds them to the administrator settings.
 * Rows start 200 twips down and are 560 apart, with captions on the left and switches at 4200.
 * attach connects each click to a core toggle and then calls showAdministration, which reads every
 * switch back from the settings, so the panel shows what was saved rather than what was clicked.
 * The lambdas capture dialogs, state and menu by reference, so those must outlive the panel. Only
 * the administrator row is shown to a client without administrator rights.
 */
#include "ui/menu/menu_admin_panel.h"

#include "core/menu/menu_actions.h"
#include "core/menu/menu_rules.h"
#include "core/menu/option_switches.h"
#include "core/storage/app_state.h"
#include "ui/common/clickable_label.h"
#include "ui/common/switch_label.h"
#include "ui/common/widget_geometry.h"

namespace {

constexpr int RowTop = 200;
constexpr int RowStep = 560;
constexpr int CaptionLeft = 120;
constexpr int CaptionWidth = 3900;
constexpr int SwitchLeft = 4200;

// Example: row 3 starts at 200 + 3 × 560 = 1880 twips.
int rowTop(int row) { return RowTop + row * RowStep; }

SwitchLabel* switchAt(QWidget* parent, const QString& name, int row)
{
    // Every switch is 420 by 300 twips, beside a caption 330 high on the same row top.
    return placed(new SwitchLabel(parent), name, SwitchLeft, rowTop(row), 420, 300);
}

} // namespace

MenuAdminPanel::MenuAdminPanel(QWidget* parent) : QWidget(parent)
{
    placed(new QLabel(QStringLiteral("管理者権限"), this), QStringLiteral("administratorCaption"), CaptionLeft,
           rowTop(0), CaptionWidth, 330);
    m_administrator = switchAt(this, QStringLiteral("administratorSwitch"), 0);

    m_stopAllCaption = placed(new ClickableLabel(QStringLiteral("全クライアント停止"), this),
                              QStringLiteral("stopAllCaption"), CaptionLeft, rowTop(1), CaptionWidth, 330);
    m_stopAll = switchAt(this, QStringLiteral("stopAllSwitch"), 1);

    auto* passwordCaption = placed(new QLabel(QStringLiteral("ログインパスワード"), this),
                                   QStringLiteral("loginPasswordCaption"), CaptionLeft, rowTop(2), CaptionWidth, 330);
    m_loginPassword = switchAt(this, QStringLiteral("loginPasswordSwitch"), 2);

    auto* viewOnlyCaption = placed(new QLabel(QStringLiteral("登録・訂正機能無し・確認のみ"), this),
                                   QStringLiteral("viewOnlyCaption"), CaptionLeft, rowTop(3), CaptionWidth, 330);
    m_viewOnly = switchAt(this, QStringLiteral("viewOnlySwitch"), 3);

    // These six widgets, three captions and their three switches, are shown or hidden together by
    // setAdministratorLabelsShown.
    m_administratorOnly = {m_stopAllCaption, m_stopAll, passwordCaption, m_loginPassword, viewOnlyCaption, m_viewOnly};
    // The stop-all switch gets its off colour before any settings are read.
    setStopAllOn(false);
}

void MenuAdminPanel::attach(Dialogs& dialogs, AppState& state, MenuSession& menu)
{
    // Every handler ends by calling showAdministration, which repaints all switches and the
    // administrator-only visibility.
    connect(m_administrator, &SwitchLabel::clicked, this, [this, &dialogs, &state, &menu] {
        ToggleAdministrator(dialogs, state, menu);
        showAdministration(state);
    });
    connect(m_stopAll, &SwitchLabel::clicked, this, [this, &dialogs, &state, &menu] {
        ToggleStopAll(dialogs, state.setup, menu);
        showAdministration(state);
    });
    connect(m_stopAllCaption, &ClickableLabel::clicked, this, [this, &dialogs, &state, &menu] {
        // The caption click repaints only when ReleaseStopAll reports that it released the stop.
        if (ReleaseStopAll(dialogs, state.setup, menu))
            showAdministration(state);
    });
    connect(m_viewOnly, &SwitchLabel::clicked, this, [this, &dialogs, &state, &menu] {
        ToggleOptionSwitch(dialogs, state, menu, OptionSwitch::ViewOnly);
        showAdministration(state);
    });
    connect(m_loginPassword, &SwitchLabel::clicked, this, [this, &dialogs, &state, &menu] {
        // When the toggle result converts to false, the panel is not repainted and
        // loginPasswordChanged is not sent.
        if (!ToggleOptionSwitch(dialogs, state, menu, OptionSwitch::LoginPassword))
            return;
        showAdministration(state);
        emit loginPasswordChanged();
    });
}

void MenuAdminPanel::showAdministration(const AppState& state)
{
    // Every switch is read from state.setup, so a change made elsewhere appears at the next call.
    const bool administrator = HasAdministratorRights(state.setup);
    m_administrator->setOn(administrator);
    setAdministratorLabelsShown(administrator);
    // The stop-all switch goes through setStopAllOn instead of setOn because its off colour
    // differs from the other switches.
    setStopAllOn(IsStopAllSet(state.setup));
    m_viewOnly->setOn(IsSwitchOn(state.setup, OptionSwitch::ViewOnly));
    m_loginPassword->setOn(IsSwitchOn(state.setup, OptionSwitch::LoginPassword));
}

void MenuAdminPanel::setAdministratorLabelsShown(bool shown)
{
    for (QWidget* label : m_administratorOnly)
        label->setVisible(shown);
}

void MenuAdminPanel::setStopAllOn(bool on)
{
    // The colour value is a Windows colour number that the switch label paints with.
    m_stopAll->setColourValue(on ? WindowsColour::SwitchOn : WindowsColour::ButtonFace);
}
