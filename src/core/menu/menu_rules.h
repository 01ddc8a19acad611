#pragma once
// What the main menu shows, decided from the shared state: the option switches and the
// settings lines they are stored in, the logo, the password panel.
#include <QList>
#include <QString>
#include <QStringList>

struct ClientSetup;
struct MenuSession;

enum class OptionSwitch {
    Logo,
    TemplatePlacement,
    HideExplanations,
    ViewOnly,
    MonthlyImport,
    Decimals,
    StartOfUse,
    CommonDocuments,
    LoginPassword,
};

struct OptionSwitchLine {
    OptionSwitch id;
    bool shared;   // stored in SharedSettings, else ClientSettings
    int line;
};

// Every option switch with its settings line.
const QList<OptionSwitchLine>& OptionSwitchLines();
OptionSwitchLine LineOf(OptionSwitch id);

// A switch is on when its line reads as the number 1; the login-password switch only when its
// line is exactly "1".
bool IsSwitchOn(const ClientSetup& setup, OptionSwitch id);

bool HasAdministratorRights(const ClientSetup& setup);
bool IsStopAllSet(const ClientSetup& setup);

// The password panel is shown on the first load of a run when the login password is on.
bool PasswordPanelShownAtLoad(const ClientSetup& setup, const MenuSession& menu);

// The logo picture: ClientFolder + "設備画像" + separator + "yuuza.jpg".
QString LogoPicturePath(const ClientSetup& setup);
QString LogoMissingMessage(const QString& path);

// The chooser's values 20, 40, … 1600 and the logo's left edge for a stored offset.
QStringList LogoOffsetChoices();
int LogoLeftTwips(const QString& offsetSetting);
inline constexpr int LogoBaseLeftTwips = 16000;

// Today's date as the menu shows it, "yyyy/mm/dd".
QString MenuDateText();
