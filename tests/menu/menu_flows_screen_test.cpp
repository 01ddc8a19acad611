// The menu's buttons, login password panel, help buttons, examples panel, data-folder caption
// and alert lamps, driven by clicks on an offscreen menu.
#include "menu_screen_fixture.h"

#include "core/menu/login_password.h"
#include "core/menu/menu_texts.h"
#include "core/storage/item_record.h"
#include "ui/menu/menu_alert_panel.h"
#include "ui/menu/menu_control_names.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString On = QStringLiteral("1");
const QString StoppedText = QStringLiteral(" 管理者権限で全クライアントサーバ使用禁止中です。");
const QString PasswordText = QStringLiteral(" パスワード認証が必要です。");
const QString ViewOnlyText = QStringLiteral("当クライアントはインポート操作は出来ません。");

// Sets the whole text at once and submits it with Return; settle then delivers deferred deletions,
// so a screen replaced by the submit is gone before the caller checks anything.
void typePassword(MenuClient& m, const QString& text)
{
    auto* box = m.control<QLineEdit>("passwordBox");
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
    MenuClient::settle();
}

} // namespace

// Each row pairs a button with the screen key it should open, the client and shared lines in force
// at the click, and the expected refusal. Traced through the rows: a stop of all clients refuses
// the ledger and settings buttons unless this client has administrator rights, and view-only
// refuses only the import button.
TEST(MenuFlows, MainButtonsOpenTheirScreenOnlyAfterTheChecks)
{
    const struct {
        const char* button;
        const QString& key;
        MenuClient::Lines client;
        MenuClient::Lines shared;
        QString refusal; // empty: the screen opens
    } cases[] = {
        {"ledgerButton", ScreenKey::Ledger, {}, {}, {}},
        {"importButton", ScreenKey::Import, {}, {}, {}},
        {"settingsButton", ScreenKey::Settings, {}, {}, {}},
        {"ledgerButton", ScreenKey::Ledger, {}, {{SharedLine::StopAll, On}}, StoppedText},
        {"settingsButton", ScreenKey::Settings, {}, {{SharedLine::StopAll, On}}, StoppedText},
        {"ledgerButton", ScreenKey::Ledger, {{ClientLine::Administrator, On}}, {{SharedLine::StopAll, On}}, {}},
        {"importButton", ScreenKey::Import, {{ClientLine::ViewOnly, On}}, {}, ViewOnlyText},
        {"ledgerButton", ScreenKey::Ledger, {{ClientLine::ViewOnly, On}}, {}, {}},
    };
    // A fresh client per row keeps one row's settings files and dialogs out of the next.
    for (const auto& c : cases) {
        MenuClient m(QStringLiteral("PC-1"));
        m.writeClientSettings(c.client);
        // The shared file is written empty before the load, so the menu starts without a stop; the
        // row's shared lines only exist from the click's point of view.
        m.writeSharedSettings({});
        m.loadMenu();
        // Another client sets the stop after this menu loaded: the button reads it again.
        m.writeSharedSettings(c.shared);
        m.click(c.button);
        // An empty refusal means success: the host shows the expected key, the session records
        // that the menu was shown, and no dialog appeared.
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(m.host.currentKey(), c.key) << c.button;
            EXPECT_TRUE(m.session.MenuShownBefore);
            EXPECT_TRUE(m.client.dialogs.shown().isEmpty()) << qPrintable(m.lastText());
        } else {
            // A refusal leaves the menu current, shows exactly one dialog with the expected text,
            // and does not count the menu as shown before.
            EXPECT_NE(m.menu(), nullptr) << c.button;
            ASSERT_EQ(m.client.dialogs.shown().size(), 1) << c.button;
            EXPECT_EQ(m.lastText(), c.refusal);
            EXPECT_FALSE(m.session.MenuShownBefore);
        }
    }
}

// The common documents button needs its hook registered on the host; the stop of all clients does
// not block it, but a pending password does.
TEST(MenuFlows, UnregisteredScreenLeavesTheMenuAndCommonDocumentsUsesItsHook)
{
    MenuClient m(QStringLiteral("PC-1"));
    m.writeClientSettings({});
    m.writeSharedSettings({{SharedLine::CommonDocuments, On}, {SharedLine::StopAll, On}});
    m.loadMenu();

    // Nothing registered yet: nothing opens, nothing is said.
    m.click("commonDocumentsButton");
    EXPECT_NE(m.menu(), nullptr);
    EXPECT_TRUE(m.client.dialogs.shown().isEmpty());

    // The output runs even while all clients are stopped: only the password is checked.
    int outputs = 0;
    // The hook returns no widget, so after it runs the menu is still the current screen and the
    // counter alone proves the call.
    m.host.registerScreen(MenuHook::CommonDocumentsOutput, [&outputs](ScreenHost&) -> QWidget* {
        ++outputs;
        return nullptr;
    });
    m.click("commonDocumentsButton");
    EXPECT_EQ(outputs, 1);
    EXPECT_NE(m.menu(), nullptr);
    EXPECT_TRUE(m.client.dialogs.shown().isEmpty());

    // Setting the session flag directly, without a password panel, is enough for the refusal; the
    // counter staying at 1 shows the hook was not called.
    m.session.PasswordRequired = true;
    m.click("commonDocumentsButton");
    EXPECT_EQ(outputs, 1);
    EXPECT_EQ(m.lastText(), PasswordText);
}

TEST(MenuFlows, PasswordPanelRefusesEverythingUntilThePasswordIsTyped)
{
    MenuClient m(QStringLiteral("PC-1"));
    m.writeClientSettings({});
    m.writeSharedSettings({{SharedLine::LoginPassword, On}, {SharedLine::CommonDocuments, On}});
    // The password is stored before the load because the panel is decided at load from the shared
    // login-password line.
    ASSERT_TRUE(StoreLoginPassword(m.client.state.setup, QStringLiteral("棚卸2024"), 1000));
    m.loadMenu();
    ASSERT_FALSE(m.control(MenuControl::Password)->isHidden());

    // Every main button, common documents included, answers with the password message under the
    // same title while the panel is up; clearing before each click makes last() belong to that
    // click.
    for (const char* button : {"ledgerButton", "importButton", "settingsButton", "commonDocumentsButton"}) {
        m.client.dialogs.clear();
        m.click(button);
        EXPECT_EQ(m.lastText(), PasswordText) << button;
        EXPECT_EQ(m.client.dialogs.shown().last().title, QStringLiteral("管理確認"));
    }

    // A wrong password: refused, the box emptied, the panel stays.
    m.client.dialogs.clear();
    typePassword(m, QStringLiteral("棚卸2023"));
    EXPECT_EQ(m.lastText(), QStringLiteral("パスワードが違います。。"));
    EXPECT_EQ(m.client.dialogs.shown().last().title, QStringLiteral("確認"));
    EXPECT_TRUE(m.control<QLineEdit>("passwordBox")->text().isEmpty());
    EXPECT_FALSE(m.control(MenuControl::Password)->isHidden());

    // The caption shows what is typed.
    EXPECT_EQ(m.control<QLineEdit>("passwordBox")->echoMode(), QLineEdit::Password);
    m.click("passwordCaption");
    EXPECT_EQ(m.control<QLineEdit>("passwordBox")->echoMode(), QLineEdit::Normal);

    m.client.dialogs.clear();
    // Spaces around the right password are accepted: " 棚卸2024 " matches the stored "棚卸2024", so
    // the typed text is compared trimmed.
    typePassword(m, QStringLiteral(" 棚卸2024 "));
    EXPECT_TRUE(m.client.dialogs.shown().isEmpty());
    EXPECT_TRUE(m.control(MenuControl::Password)->isHidden());
    EXPECT_TRUE(m.control<QLineEdit>("passwordBox")->text().isEmpty());
    m.click("ledgerButton");
    ASSERT_EQ(m.host.currentKey(), ScreenKey::Ledger);

    // Back on the menu: no panel, and the buttons open at once.
    m.host.closeScreen();
    MenuClient::settle();
    EXPECT_TRUE(m.control(MenuControl::Password)->isHidden());
    m.click("settingsButton");
    EXPECT_EQ(m.host.currentKey(), ScreenKey::Settings);
    EXPECT_TRUE(m.client.dialogs.shown().isEmpty());
}

// Each help button shows one information dialog, not a question, with a fixed title and a text
// whose line breaks are "\r"; the examples panel and the data-folder caption are toggled by their
// own clicks.
TEST(MenuFlows, HelpButtonsExamplesAndDataFolderCaption)
{
    MenuClient m(QStringLiteral("PC-1"));
    m.writeClientSettings({});
    m.writeSharedSettings({});
    m.loadMenu();

    const struct {
        const char* button;
        QString title;
        QString text;
    } helps[] = {
        {"alertHelpButton", QStringLiteral("登録確認"),
         QStringLiteral("\r  登録全品の検索を行い\r　　①在庫数ゼロ品目があれば、□枠が赤点灯\r"
                        "　　②適正数量不足品があれば、□枠が赤点灯　\r")},
        {"switchesHelpButton", QStringLiteral("保全履歴確認"),
         QStringLiteral("各種オプション設定\r※特殊設定\r①設定文字色\r"
                        "　・薄いブルー文字・・クライアントのみ機能が変化\r"
                        "　・黄色文字・・・・・サーバー接続の全てのクライアントの機能が変化\r"
                        "②管理者権限　\r　重要項目の変更等を当管理者権限でないと変更できない機能")},
    };
    for (const auto& h : helps) {
        // Cleared per button so the size check of 1 counts only this click's dialog.
        m.client.dialogs.clear();
        m.click(h.button);
        ASSERT_EQ(m.client.dialogs.shown().size(), 1) << h.button;
        EXPECT_FALSE(m.client.dialogs.shown()[0].question);
        EXPECT_EQ(m.client.dialogs.shown()[0].title, h.title);
        EXPECT_EQ(m.lastText(), h.text);
    }

    // The examples panel starts hidden, opens from its button and closes only through its own
    // close button.
    EXPECT_TRUE(m.control(MenuControl::Examples)->isHidden());
    m.click("examplesButton");
    EXPECT_FALSE(m.control(MenuControl::Examples)->isHidden());
    EXPECT_TRUE(m.control<QLabel>("examplesText")->text().contains(QStringLiteral("運用事例")));
    m.click("examplesCloseButton");
    EXPECT_TRUE(m.control(MenuControl::Examples)->isHidden());

    // The data-folder spot reveals both the caption and the label holding this client's data
    // folder; a click on the background hides both again.
    m.click(MenuControl::DataFolderSpot);
    EXPECT_FALSE(m.control("dataFolderCaption")->isHidden());
    EXPECT_FALSE(m.control(MenuControl::DataFolder)->isHidden());
    EXPECT_EQ(m.control<QLabel>(MenuControl::DataFolder)->text(), m.client.dataFolder());
    m.click(MenuControl::Background);
    EXPECT_TRUE(m.control("dataFolderCaption")->isHidden());
    EXPECT_TRUE(m.control(MenuControl::DataFolder)->isHidden());
}

// The ledger holds two records: A-01 with stock 10 and no proper stock lights nothing, so the
// lamps depend on A-02 alone. Traced: stock 5 with proper 5 lights neither (equal is not below),
// stock 0 with no proper stock lights only zero, stock 3 with proper 5 lights only below, and
// stock 0 with proper 1 lights both.
TEST(MenuFlows, AlertLampsShowTheStockOfTheLedgerWhenTheMenuLoads)
{
    const struct {
        const char* stock;
        const char* proper;
        bool zero;
        bool below;
    } cases[] = {{" 5", " 5", false, false}, {" 0", "", true, false}, {" 3", " 5", false, true}, {" 0", " 1", true, true}};
    for (const auto& c : cases) {
        MenuClient m(QStringLiteral("PC-1"));
        m.writeClientSettings({});
        m.writeSharedSettings({});
        ItemRecord plenty;
        plenty.setText(ItemField::Number, QStringLiteral("A-01"));
        plenty.setText(ItemField::Stock, QStringLiteral(" 10"));
        ItemRecord item;
        item.setText(ItemField::Number, QStringLiteral("A-02"));
        item.setText(ItemField::Stock, QString::fromLatin1(c.stock));
        item.setText(ItemField::ProperStock, QString::fromLatin1(c.proper));
        // The ledger is written before loadMenu because the lamps are computed when the menu
        // loads.
        TempClient::writeBytes(m.client.ledgerPath(), plenty.bytes() + item.bytes());
        m.loadMenu();
        const struct {
            const char* lamp;
            bool lit;
        } lamps[] = {{"zeroStockLamp", c.zero}, {"belowProperLamp", c.below}};
        for (const auto& l : lamps) {
            auto* lamp = m.control<QFrame>(l.lamp);
            // A lamp counts as lit only when the panel reports the lit colour and the lamp's
            // WindowText is red, and as unlit only when neither holds.
            EXPECT_EQ(MenuAlertPanel::lampColour(lamp) == MenuAlertPanel::LampLit, l.lit) << l.lamp << c.stock;
            EXPECT_EQ(lamp->palette().color(QPalette::WindowText) == QColor(Qt::red), l.lit) << l.lamp << c.stock;
        }
    }
}
