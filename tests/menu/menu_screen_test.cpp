/*
 * Builds a menu through a screen host for a temporary client with a fixed computer name, writes
 * both settings files as complete line lists, and finds controls by object name. The session
 * object outlives each load, so tests can reload the menu or open and close a screen and watch
 * what carries over. The tests cover the labels shown at load, size and position, switch colours,
 * administrator-only controls, the exit and common-documents layout, the password panel, the logo,
 * a first start without settings, the rebuild after a screen closes, and the exit button.
 */
#include "ui/menu/menu_control_names.h"
#include "ui/menu/menu_screen.h"

#include "core/storage/desktop_handover.h"
#include "core/storage/settings_lines.h"
#include "support/temp_client_support.h"
#include "ui/common/screen_host.h"
#include "ui/common/switch_label.h"
#include "ui/common/twips.h"
#include "ui/menu/menu_buttons_panel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

using Lines = std::map<int, QString>;

const QString MenuOn = QStringLiteral("1");

class MenuScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The computer name is set before any load because the user label shows it; TearDown
        // removes it so other tests do not see it.
        qputenv("COMPUTERNAME", "TEV-PC-07");
        host.setMenuFactory([this](ScreenHost& h) { return new MenuScreen(h, session); });
        // Only the ledger key is registered, which is the one screen these tests open from the
        // menu.
        host.registerScreen(ScreenKey::Ledger, [](ScreenHost&) { return new QWidget; });
    }
    void TearDown() override { qunsetenv("COMPUTERNAME"); }

    // Client settings with the client folder as data folder, plus `lines`.
    void writeClientSettings(const Lines& lines)
    {
        QStringList values(SettingsLineCount);
        values[ClientLine::DataFolder - 1] = client.clientFolder();
        values[ClientLine::PreviousDataFolder - 1] = client.clientFolder();
        for (const auto& [line, value] : lines)
            values[line - 1] = value;
        TempClient::writeSettings(client.clientFolder() + SettingsFileName::Client, values);
    }
    void writeSharedSettings(const Lines& lines)
    {
        QStringList values(SettingsLineCount);
        for (const auto& [line, value] : lines)
            values[line - 1] = value;
        TempClient::writeSettings(client.dataFolder() + SettingsFileName::Shared, values);
    }

    MenuScreen* loadMenu()
    {
        host.showMenu();
        // Delivers pending deferred deletions so the menu replaced by this load is destroyed
        // before the test looks at it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // qobject_cast yields null when the host's current widget is not a menu.
        return qobject_cast<MenuScreen*>(host.current());
    }

    template <class T = QWidget>
    T* control(const char* name)
    {
        // findChild searches all descendants by object name; a missing control fails the test and
        // returns null.
        T* found = host.current()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    quint32 colourOf(const char* name) { return control<SwitchLabel>(name)->colourValue(); }

    TempClient client;
    RecordingDesktopHandover desktop;
    ScreenHost host{client.dialogs, client.state, desktop};
    // The session persists across loads and screen changes, which is what the password-panel and
    // return tests observe.
    MenuSession session;
};

} // namespace

TEST_F(MenuScreenTest, ShowsVersionUserDateAndDataFolder)
{
    MenuScreen* menu = loadMenu();
    ASSERT_NE(menu, nullptr);

    EXPECT_EQ(menu->objectName(), QStringLiteral("MenuScreen"));
    // The window title and version label come from the program, not from the settings files.
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("TEV在庫管理Ver20231023"));
    EXPECT_EQ(control<QLabel>("versionLabel")->text(), QStringLiteral("Ver20231023"));
    EXPECT_EQ(control<QLabel>("userLabel")->text(), QStringLiteral("TEV-PC-07"));
    // The expected date is computed at run time in yyyy/MM/dd form, so the test does not depend on
    // the day it runs.
    EXPECT_EQ(control<QLabel>("dateLabel")->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_EQ(control<QLabel>(MenuControl::DataFolder)->text(), client.dataFolder());
    // The data folder label already holds the path at load but stays hidden, together with its
    // caption, until the spot is clicked.
    EXPECT_TRUE(control(MenuControl::DataFolder)->isHidden());
    EXPECT_TRUE(control("dataFolderCaption")->isHidden());
    EXPECT_TRUE(control(MenuControl::Logo)->isHidden());
    EXPECT_TRUE(control(MenuControl::Examples)->isHidden());
    auto* passwordBox = control<QLineEdit>("passwordBox");
    EXPECT_EQ(passwordBox->echoMode(), QLineEdit::Password);
    // The masking character is read from the style hint, which shows '*' for this box.
    EXPECT_EQ(passwordBox->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, passwordBox), int(u'*'));
    EXPECT_EQ(control<QPushButton>("ledgerButton")->text(), QStringLiteral("在庫品管理"));
    EXPECT_EQ(control<QPushButton>("importButton")->text(), QStringLiteral("在庫品インポート"));
    EXPECT_EQ(control<QPushButton>("settingsButton")->text(), QStringLiteral("初期設定"));
    EXPECT_EQ(control<QPushButton>("exitButton")->text(), QStringLiteral("終　　     了"));
    EXPECT_EQ(control<QLabel>("belowProperLabel")->text(), QStringLiteral("適正数量未満"));
    EXPECT_EQ(control<QLabel>("zeroStockLabel")->text(), QStringLiteral("在庫数ゼロ"));
    // A plain load on prepared settings shows no dialog at all.
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}

TEST_F(MenuScreenTest, IsCentredAndRaisedEvenWhenLargerThanTheScreen)
{
    MenuScreen* menu = loadMenu();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The expected position is derived the same way the menu's is, centring in twips and then
    // raising the top by RaiseTwips, so it holds on any screen, including one smaller than
    // 1280×640 where the centre offset turns negative.
    const TwipsPosition centre = centredPosition(pixelsToTwips(screen.width()), pixelsToTwips(screen.height()),
                                                 MenuScreen::WidthTwips, MenuScreen::HeightTwips);
    EXPECT_EQ(menu->size(), QSize(1280, 640));
    EXPECT_EQ(menu->pos(), QPoint(screen.x() + twipsToPixels(centre.left),
                                  screen.y() + twipsToPixels(centre.top - MenuScreen::RaiseTwips)));
}

// Each round turns exactly one switch on and expects every other switch off; &s == &on compares
// table addresses to find the row that was switched on.
TEST_F(MenuScreenTest, EachOptionSwitchIsPaintedFromItsOwnLine)
{
    const struct {
        bool shared;
        int line;
        const char* name;
    } switches[] = {
        {false, ClientLine::ShowLogo, "logoSwitch"},
        {false, ClientLine::HideExplanations, "hideExplanationsSwitch"},
        {false, ClientLine::ViewOnly, "viewOnlySwitch"},
        {true, SharedLine::MonthlyImport, "monthlyImportSwitch"},
        {true, SharedLine::Decimals, "decimalsSwitch"},
        {true, SharedLine::StartOfUse, "startOfUseSwitch"},
        {true, SharedLine::CommonDocuments, "commonDocumentsSwitch"},
        {true, SharedLine::LoginPassword, "loginPasswordSwitch"},
    };
    for (const auto& on : switches) {
        // Both files are rewritten each round, so the line set in the previous round is cleared
        // again.
        writeClientSettings(on.shared ? Lines{} : Lines{{on.line, MenuOn}});
        writeSharedSettings(on.shared ? Lines{{on.line, MenuOn}} : Lines{});
        loadMenu();
        for (const auto& s : switches)
            EXPECT_EQ(colourOf(s.name), &s == &on ? WindowsColour::SwitchOn : WindowsColour::SwitchOff)
                << s.name << " with line " << on.line << " on";
    }
    client.dialogs.clear(); // the logo switch reported its missing picture
}

// With the stop of all clients on in both rounds, the stop switch is painted on even when it is
// hidden; only the six administrator-only controls follow the rights, while the administrator
// caption is always visible.
TEST_F(MenuScreenTest, AdministratorLabelsFollowTheAdministratorRights)
{
    const char* administratorOnly[] = {"stopAllCaption", "stopAllSwitch", "loginPasswordCaption",
                                       "loginPasswordSwitch", "viewOnlyCaption", "viewOnlySwitch"};
    for (const bool administrator : {true, false}) {
        writeClientSettings({{ClientLine::Administrator, administrator ? MenuOn : QStringLiteral("0")}});
        writeSharedSettings({{SharedLine::StopAll, MenuOn}});
        loadMenu();
        EXPECT_EQ(colourOf("administratorSwitch"), administrator ? WindowsColour::SwitchOn : WindowsColour::SwitchOff);
        EXPECT_FALSE(control("administratorCaption")->isHidden());
        for (const char* name : administratorOnly)
            EXPECT_EQ(control(name)->isHidden(), !administrator) << name;
        EXPECT_EQ(colourOf("stopAllSwitch"), WindowsColour::SwitchOn);
    }
    writeSharedSettings({{SharedLine::StopAll, QStringLiteral("0")}});
    loadMenu();
    // An off stop switch is painted in the button-face colour rather than the switch-off colour
    // used by the other switches.
    EXPECT_EQ(colourOf("stopAllSwitch"), WindowsColour::ButtonFace);
}

TEST_F(MenuScreenTest, ExitTakesThePlaceOfAHiddenCommonDocumentsButton)
{
    writeSharedSettings({{SharedLine::CommonDocuments, MenuOn}});
    loadMenu();
    auto* commonDocuments = control<QPushButton>("commonDocumentsButton");
    EXPECT_FALSE(commonDocuments->isHidden());
    EXPECT_EQ(commonDocuments->text(), QStringLiteral("在庫品共通資料"));
    // geometry().bottom() is the button's last pixel row, so a greater y puts exit fully below
    // common documents.
    EXPECT_GT(control("exitButton")->y(), commonDocuments->geometry().bottom());
    const QRect commonDocumentsPlace = commonDocuments->geometry();

    writeSharedSettings({});
    loadMenu();
    EXPECT_TRUE(control("commonDocumentsButton")->isHidden());
    EXPECT_EQ(control("exitButton")->geometry(), commonDocumentsPlace);
}

// The panel is shown only on a load where the menu was not shown before; on return it stays hidden
// although the password is still required, and a load with the shared line cleared recomputes the
// flag as false.
TEST_F(MenuScreenTest, PasswordPanelOnFirstLoadOnlyAndNotOnAReturn)
{
    writeSharedSettings({{SharedLine::LoginPassword, MenuOn}});
    MenuScreen* menu = loadMenu();
    EXPECT_FALSE(control(MenuControl::Password)->isHidden());
    EXPECT_TRUE(session.PasswordRequired);

    ASSERT_TRUE(menu->openScreen(ScreenKey::Ledger));
    EXPECT_TRUE(session.MenuShownBefore);
    host.closeScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(control(MenuControl::Password)->isHidden());
    EXPECT_TRUE(session.PasswordRequired); // still to be typed
    EXPECT_EQ(colourOf("loginPasswordSwitch"), WindowsColour::SwitchOn);

    writeSharedSettings({});
    session.MenuShownBefore = false;
    loadMenu();
    EXPECT_TRUE(control(MenuControl::Password)->isHidden());
    EXPECT_FALSE(session.PasswordRequired);
}

// For offset 20 the logo's x is twipsToPixels(16020) and for 1600 it is twipsToPixels(17600); with
// no picture on disk each load reports the missing path exactly once.
TEST_F(MenuScreenTest, LogoIsPlacedByItsOffsetAndReportedWhenMissing)
{
    const QString logoPath = client.clientFolder() + QStringLiteral("設備画像/yuuza.jpg");
    for (const char* offset : {"20", "1600"}) {
        writeClientSettings({{ClientLine::ShowLogo, MenuOn}, {ClientLine::LogoOffset, QString::fromLatin1(offset)}});
        // Cleared before each load so the single expected dialog belongs to that load.
        client.dialogs.clear();
        loadMenu();
        EXPECT_EQ(control(MenuControl::Logo)->x(), twipsToPixels(16000 + QString::fromLatin1(offset).toInt())) << offset;
        EXPECT_EQ(control<QComboBox>("logoOffsetChooser")->currentText(), QString::fromLatin1(offset));
        EXPECT_EQ(control<QComboBox>("logoOffsetChooser")->count(), 80);
        ASSERT_EQ(client.dialogs.shown().size(), 1);
        EXPECT_EQ(client.dialogs.shown().at(0).title, QStringLiteral("登録確認"));
        EXPECT_EQ(QDir::fromNativeSeparators(client.dialogs.shown().at(0).text),
                  logoPath + QStringLiteral("\r　画像が登録されてません。。"));
    }

    // The picture folder does not exist in a fresh client and has to be created before
    // QImage::save can write into it.
    QDir().mkpath(client.clientFolder() + QStringLiteral("設備画像"));
    QImage logo(80, 56, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(logoPath, "JPG"));
    client.dialogs.clear();
    loadMenu();
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
    EXPECT_FALSE(control(MenuControl::Logo)->isHidden());
    EXPECT_FALSE(control<QLabel>(MenuControl::Logo)->pixmap().isNull());
}

// With the settings and the data folder emptied, every switch shows off, the administrator-only
// controls and the stop caption are hidden, and the only dialogs allowed are those of the data
// folder recovery.
TEST_F(MenuScreenTest, FirstStartWithoutSettingsFilesShowsEverythingOff)
{
    client.state.setup.ClientSettings = {};
    client.state.setup.SharedSettings = {};
    client.state.setup.DataFolder.clear();
    loadMenu();

    for (const char* name : {"logoSwitch", "hideExplanationsSwitch", "monthlyImportSwitch", "decimalsSwitch",
                             "startOfUseSwitch", "commonDocumentsSwitch", "administratorSwitch"})
        EXPECT_EQ(colourOf(name), WindowsColour::SwitchOff) << name;
    for (const char* name : {"stopAllSwitch", "loginPasswordSwitch", "viewOnlySwitch", "stopAllCaption"})
        EXPECT_TRUE(control(name)->isHidden()) << name;
    EXPECT_TRUE(control(MenuControl::Password)->isHidden());
    EXPECT_TRUE(control("commonDocumentsButton")->isHidden());
    // Only the data folder recovery may ask something.
    for (const auto& shown : client.dialogs.shown())
        EXPECT_TRUE(shown.text.contains(QStringLiteral("データフォルダー位置がおかしいです。"))) << qPrintable(shown.text);
}

TEST_F(MenuScreenTest, ReturningFromAScreenRunsTheStartUpAgain)
{
    // QPointer turns null when the first menu is deleted, proving that opening a screen destroys
    // the menu rather than hiding it.
    QPointer<MenuScreen> first = loadMenu();
    ASSERT_TRUE(first->openScreen(ScreenKey::Ledger));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);

    // Another client switched decimals on meanwhile.
    writeSharedSettings({{SharedLine::Decimals, MenuOn}});
    // Closing the screen builds a new menu that reads the shared file again, so the decimals line
    // written meanwhile paints the switch on.
    host.closeScreen();
    ASSERT_NE(qobject_cast<MenuScreen*>(host.current()), nullptr);
    EXPECT_EQ(colourOf("decimalsSwitch"), WindowsColour::SwitchOn);
    EXPECT_EQ(host.current()->windowTitle(), QStringLiteral("TEV在庫管理Ver20231023"));
}

TEST_F(MenuScreenTest, ExitClosesTheFilesAndEndsTheProgram)
{
    loadMenu();
    // An open ledger file stands in for the files the exit must close; after the click it has been
    // reset to null and exactly one end request was counted, without any dialog.
    client.state.ledger.file = std::make_unique<QFile>(client.dataFolder() + QStringLiteral("Ma在庫品.dat"));
    ASSERT_TRUE(client.state.ledger.file->open(QIODevice::WriteOnly));
    QTest::mouseClick(control<QPushButton>("exitButton"), Qt::LeftButton);
    EXPECT_EQ(client.endRequests, 1);
    EXPECT_EQ(client.state.ledger.file, nullptr);
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}
