/*
 * Builds the main menu at a fixed size and places its panels and labels by twip coordinates. It
 * wires their signals to the shared Dialogs, AppState and MenuSession, then loads: it runs the
 * start-up sequence and paints each panel from the settings. A main button passes through
 * openFromMenu's checks before openScreen marks the menu as shown and asks the host for the
 * screen. Exit closes all files and then asks the state to end.
 */
#include "ui/menu/menu_screen.h"

#include "core/menu/menu_rules.h"
#include "core/menu/menu_session.h"
#include "core/menu/startup.h"
#include "core/menu/stock_alerts.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/clickable_label.h"
#include "ui/common/screen_host.h"
#include "ui/common/tab_order.h"
#include "ui/common/widget_geometry.h"
#include "ui/menu/menu_admin_panel.h"
#include "ui/menu/menu_alert_panel.h"
#include "ui/menu/menu_buttons_panel.h"
#include "ui/menu/menu_control_names.h"
#include "ui/menu/menu_examples_panel.h"
#include "ui/menu/menu_password_panel.h"
#include "ui/menu/menu_switches_panel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int LogoTop = 360;
constexpr int LogoWidth = 1200;
constexpr int LogoHeight = 840;

} // namespace

MenuScreen::MenuScreen(ScreenHost& host, MenuSession& menu, QWidget* parent)
    : QWidget(parent), m_host(host), m_dialogs(host.dialogs()), m_state(host.state()), m_menu(menu)
{
    // The name comes from MenuControl so tests can find the window by it.
    setObjectName(QString::fromLatin1(MenuControl::Screen));
    setFixedSize(twipsRect(0, 0, WidthTwips, HeightTwips).size());
    // Controls must exist before they are connected, and the tab order is set last so it covers
    // every control built here.
    buildControls();
    connectControls();
    load();
    SetTabOrderOfScreen(this);
}

void MenuScreen::buildControls()
{
    // Made first, so it stacks below every later sibling; its clicks arrive only where no other
    // control covers it.
    m_background = placed(new ClickableLabel(this), QString::fromLatin1(MenuControl::Background), 0, 0, WidthTwips, HeightTwips);

    auto* title = placed(new QLabel(AppState::ProductName, this), QStringLiteral("productLabel"), 600, 300, 7200, 900);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    m_version = placed(new QLabel(this), QStringLiteral("versionLabel"), 600, 1300, 3600, 330);
    m_date = placed(new QLabel(this), QStringLiteral("dateLabel"), 11400, 360, 4200, 330);
    m_user = placed(new QLabel(this), QStringLiteral("userLabel"), 11400, 760, 4200, 330);
    // Starts at the base position; load moves it by the stored offset through showLogo and
    // placeLogo.
    m_logo = placed(new QLabel(this), QString::fromLatin1(MenuControl::Logo), LogoBaseLeftTwips, LogoTop, LogoWidth, LogoHeight);
    m_logo->setScaledContents(true);

    m_buttons = placed(new MenuButtonsPanel(this), QString::fromLatin1(MenuControl::Buttons), 600, 2100,
                       MenuButtonsPanel::WidthTwips, MenuButtonsPanel::HeightTwips);
    m_switches = placed(new MenuSwitchesPanel(this), QString::fromLatin1(MenuControl::Switches), 6000, 2100,
                        MenuSwitchesPanel::WidthTwips, MenuSwitchesPanel::HeightTwips);
    m_alerts = placed(new MenuAlertPanel(this), QString::fromLatin1(MenuControl::Alerts), 6000, 6600, MenuAlertPanel::WidthTwips,
                      MenuAlertPanel::HeightTwips);
    m_admin = placed(new MenuAdminPanel(this), QString::fromLatin1(MenuControl::Administration), 13200, 2100, MenuAdminPanel::WidthTwips,
                     MenuAdminPanel::HeightTwips);
    m_password = placed(new MenuPasswordPanel(this), QString::fromLatin1(MenuControl::Password), 13200, 5000,
                        MenuPasswordPanel::WidthTwips, MenuPasswordPanel::HeightTwips);

    m_dataFolderCaption = placed(new QLabel(QStringLiteral("データフォルダー位置"), this),
                                 QStringLiteral("dataFolderCaption"), 600, 8500, 2600, 330);
    m_dataFolder = placed(new QLabel(this), QString::fromLatin1(MenuControl::DataFolder), 3300, 8500, 12000, 330);
    // A small, empty click target near the lower-right corner of the 19200 × 9600 window, ending
    // at 18960, 9330.
    m_dataFolderSpot = placed(new ClickableLabel(this), QString::fromLatin1(MenuControl::DataFolderSpot), 18600, 9000, 360, 330);

    // Made last, so it stacks above the panels it overlaps; load hides it until it is asked for.
    m_examples = placed(new MenuExamplesPanel(this), QString::fromLatin1(MenuControl::Examples), 1800, 1200,
                        MenuExamplesPanel::WidthTwips, MenuExamplesPanel::HeightTwips);
}

void MenuScreen::connectControls()
{
    connect(m_buttons->ledgerButton(), &QPushButton::clicked, this,
            [this] { openFromMenu(MenuTarget::Ledger, ScreenKey::Ledger); });
    connect(m_buttons->importButton(), &QPushButton::clicked, this,
            [this] { openFromMenu(MenuTarget::Import, ScreenKey::Import); });
    connect(m_buttons->settingsButton(), &QPushButton::clicked, this,
            [this] { openFromMenu(MenuTarget::Settings, ScreenKey::Settings); });
    // The hook key passes through the same checks and the same host call as a real screen.
    connect(m_buttons->commonDocumentsButton(), &QPushButton::clicked, this,
            [this] { openFromMenu(MenuTarget::CommonDocuments, MenuHook::CommonDocumentsOutput); });
    connect(m_buttons->exitButton(), &QPushButton::clicked, this, &MenuScreen::exitProgram);

    m_switches->attach(m_dialogs, m_state, m_menu);
    connect(m_switches, &MenuSwitchesPanel::logoSwitched, this, &MenuScreen::showLogo);
    connect(m_switches, &MenuSwitchesPanel::logoMoved, this, &MenuScreen::placeLogo);
    connect(m_switches, &MenuSwitchesPanel::examplesRequested, this, [this] {
        m_examples->show();
        // raise keeps the panel above the others each time it is shown again.
        m_examples->raise();
    });
    m_admin->attach(m_dialogs, m_state, m_menu);
    // After the administrator changes the login password, the password box follows the new rule
    // and goes back to "*", so no typed text is left readable.
    connect(m_admin, &MenuAdminPanel::loginPasswordChanged, this, [this] {
        m_password->setVisible(m_menu.PasswordRequired);
        m_password->setMasked(true);
    });
    m_password->attach(m_dialogs, m_state, m_menu);
    m_alerts->attach(m_dialogs, m_state, m_menu);

    connect(m_dataFolderSpot, &ClickableLabel::clicked, this, [this] { setDataFolderShown(true); });
    // A click on the background hides the data folder line that the spot showed.
    connect(m_background, &ClickableLabel::clicked, this, [this] { setDataFolderShown(false); });
}

// The loading steps in their order; RunStartupSequence holds those that do not draw.
void MenuScreen::load()
{
    centreWindow(this, RaiseTwips);
    RunStartupSequence(m_dialogs, m_state);
    // Runs after RunStartupSequence, so the rule sees the setup as the sequence left it.
    ApplyLoginPasswordRule(m_state.setup, m_menu);

    m_version->setText(m_menu.VersionText);
    m_user->setText(m_state.setup.PcName);
    // The data folder line starts hidden on every load; only a click on the spot shows it.
    setDataFolderShown(false);

    // Filling the chooser only selects the stored offset; nothing is written, since only a user
    // choice (activated) stores one.
    m_switches->fillLogoOffsets(m_state.setup.ClientSettings[ClientLine::LogoOffset]);
    m_dataFolder->setText(m_state.setup.DataFolder);
    m_date->setText(MenuDateText());
    setWindowTitle(AppState::ProductName + m_menu.VersionText);

    m_switches->showSwitches(m_state);
    // Placement and visibility are read from the setup, not from the switch labels painted just
    // before.
    showLogo();
    m_buttons->layOut(IsSwitchOn(m_state.setup, OptionSwitch::CommonDocuments));
    m_admin->showAdministration(m_state);
    // The masking is reset as well, so a password shown before is hidden again.
    m_password->setVisible(PasswordPanelShownAtLoad(m_state.setup, m_menu));
    m_password->setMasked(true);
    m_examples->hide();
    // The lamps come last and show the result of a fresh scan of the state.
    m_alerts->showAlerts(ScanStockAlerts(m_state));
}

void MenuScreen::placeLogo()
{
    // Only the left edge follows the stored offset; the top stays at LogoTop.
    moveTwips(m_logo, LogoLeftTwips(m_state.setup.ClientSettings[ClientLine::LogoOffset]), LogoTop);
}

void MenuScreen::showLogo()
{
    placeLogo();
    // Hidden first, so a logo whose switch is off stays hidden even after it was shown before.
    m_logo->hide();
    if (!IsSwitchOn(m_state.setup, OptionSwitch::Logo))
        return;
    m_logo->show();
    const QString path = LogoPicturePath(m_state.setup);
    QPixmap picture;
    // If loading fails, the logo is hidden again, setPixmap is skipped, and the user is told the
    // path that was tried.
    if (!picture.load(path)) {
        m_logo->hide();
        m_dialogs.inform(QStringLiteral("登録確認"), LogoMissingMessage(path));
        return;
    }
    m_logo->setPixmap(picture);
}

bool MenuScreen::openScreen(const QString& key)
{
    // Set before the host is asked, so it stays set even if opening fails.
    m_menu.MenuShownBefore = true;
    BusyCursor busy;
    return m_host.openScreen(key);
}

bool MenuScreen::openFromMenu(MenuTarget target, const QString& key)
{
    // When the checks refuse, nothing changes and the menu stays.
    if (!MayOpenFromMenu(m_dialogs, m_state, m_menu, target))
        return false;
    return openScreen(key);
}

void MenuScreen::setDataFolderShown(bool shown)
{
    m_dataFolderCaption->setVisible(shown);
    m_dataFolder->setVisible(shown);
}

void MenuScreen::exitProgram()
{
    // Files are closed before the end is requested.
    m_state.closeAllFiles();
    m_state.requestEnd();
}
