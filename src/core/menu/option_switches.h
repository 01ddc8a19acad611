#pragma once
// The option switches of the menu: each asks its question, stores the answer in its settings
// line and writes that settings file at once. What a switch changes on the menu itself (the
// logo, the password panel) is left to the screen, which repaints from the state.
#include "core/menu/menu_rules.h"

#include <QString>
#include <optional>

class Dialogs;
struct AppState;
struct ClientSetup;
struct MenuSession;

// The question a switch asks, its lines joined by CR.
QString OptionSwitchQuestion(const ClientSetup& setup, OptionSwitch id);

// Asks the switch's question; Yes stores "1", No stores "0", and the settings file is written.
// The settings are read again first, so that a switch does not write back lines another client
// (or another screen) changed meanwhile. Returns the new state, or nothing when the switch was
// left as it was (the login password was not set, an administrator-only switch was clicked
// before the login password was typed on this client, or the settings file could not be written:
// that is told, and memory keeps the line as the file holds it).
//
// The login password switch also asks an administrator for the new password before it goes on;
// on, it requires the password at once on this client; on or off, it drops EditPending.
std::optional<bool> ToggleOptionSwitch(Dialogs& dialogs, AppState& state, MenuSession& menu, OptionSwitch id);

// The logo position chooser: stores the chosen offset and writes the client settings. False, after
// telling why, when the file could not be written (the offset stays as it was).
bool SetLogoOffset(Dialogs& dialogs, ClientSetup& setup, const QString& offset);
