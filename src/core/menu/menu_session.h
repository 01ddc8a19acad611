#pragma once
// What the menu keeps while the program runs, from one showing of the menu to the next: the
// version in its title, whether it has been shown before (the login password is asked at the
// first showing only) and whether the login password is still to be typed on this client.
// main() creates it and hands it to every menu it shows.
#include <QString>

struct MenuSession {
    static inline const QString VersionText = QStringLiteral("Ver20231023");
    bool MenuShownBefore = false;
    bool PasswordRequired = false;
};
