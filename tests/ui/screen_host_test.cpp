/*
 * Tests how ScreenHost switches between a menu from a factory and registered screens. Opening a
 * screen hides the menu and deletes it once deferred deletes run, and closing the screen builds a
 * fresh menu. A factory that returns null, or a key never registered, leaves the menu in place.
 * Closing the menu window asks the program to end and drops the ledger file, while closing a
 * screen window only returns to the menu.
 */
#include "ui/common/screen_host.h"

#include "core/storage/desktop_handover.h"
#include "support/temp_client_support.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class ScreenHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.setMenuFactory([this](ScreenHost&) {
            // Counting builds shows that returning from a screen builds a new menu instead of
            // reusing the old one.
            ++menusBuilt;
            auto* menu = new QWidget;
            menu->setObjectName(QStringLiteral("menu"));
            return menu;
        });
        host.registerScreen(ScreenKey::Ledger, [](ScreenHost&) {
            auto* screen = new QWidget;
            screen->setObjectName(QStringLiteral("ledger"));
            return screen;
        });
        // A factory returning nullptr stands for a screen that cannot open.
        host.registerScreen(ScreenKey::Import, [](ScreenHost&) { return nullptr; });
    }

    // Posted DeferredDelete events are sent at once, so widgets scheduled with deleteLater are
    // destroyed and the QPointers watching them read null.
    static void deleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempClient client;
    RecordingDesktopHandover desktop;
    // Declared after client and desktop so both exist when the host is built from them, since
    // members initialise in declaration order.
    ScreenHost host{client.dialogs, client.state, desktop};
    int menusBuilt = 0;
};

} // namespace

TEST_F(ScreenHostTest, OpeningDestroysTheMenuAndClosingBuildsItAgain)
{
    host.showMenu();
    QPointer<QWidget> menu = host.current();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());

    ASSERT_TRUE(host.openScreen(ScreenKey::Ledger));
    QPointer<QWidget> screen = host.current();
    EXPECT_EQ(host.currentKey(), ScreenKey::Ledger);
    EXPECT_EQ(screen->objectName(), QStringLiteral("ledger"));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(menu && menu->isHidden()); // still alive while the click that opened the screen runs
    deleteLater();
    EXPECT_FALSE(menu);

    host.closeScreen();
    deleteLater();
    EXPECT_FALSE(screen);
    // One menu from showMenu and a second from closeScreen.
    EXPECT_EQ(menusBuilt, 2);
    EXPECT_EQ(host.current()->objectName(), QStringLiteral("menu"));
    EXPECT_TRUE(host.currentKey().isEmpty());
}

TEST_F(ScreenHostTest, AScreenThatCannotOpenLeavesTheMenu)
{
    host.showMenu();
    QWidget* menu = host.current();
    EXPECT_FALSE(host.openScreen(ScreenKey::Import));
    // Settings was never registered, so it neither opens nor counts as present.
    EXPECT_FALSE(host.openScreen(ScreenKey::Settings));
    EXPECT_FALSE(host.hasScreen(ScreenKey::Settings));
    EXPECT_EQ(host.current(), menu);
    EXPECT_FALSE(menu->isHidden());
    // With the menu already showing, closing builds no second menu.
    host.closeScreen(); // nothing to close
    EXPECT_EQ(menusBuilt, 1);
}

TEST_F(ScreenHostTest, ClosingTheScreenWindowReturnsToTheMenu)
{
    host.showMenu();
    host.openScreen(ScreenKey::Ledger);
    host.current()->close();
    EXPECT_EQ(menusBuilt, 2);
    EXPECT_TRUE(host.currentKey().isEmpty());
    // Closing a screen window returns to the menu without asking the program to end.
    EXPECT_EQ(client.endRequests, 0);
}

TEST_F(ScreenHostTest, ClosingTheMenuWindowEndsTheProgram)
{
    client.state.ledger.file = std::make_unique<QFile>(client.dataFolder() + QStringLiteral("Ma在庫品.dat"));
    host.showMenu();
    host.current()->close();
    EXPECT_EQ(client.endRequests, 1);
    // Closing the menu asks once to end, drops the ledger file and builds no new menu.
    EXPECT_EQ(client.state.ledger.file, nullptr);
    EXPECT_EQ(menusBuilt, 1);
}
