/*
 * Checks the menu rules that need no screen. The logo's left edge is 16000 twips plus the trimmed
 * offset setting, with 80 offset choices, and the logo has a fixed picture path under the client
 * folder and a message for when that picture is missing. Each option switch is tied to one line of
 * either the client or the shared settings, and the tests pin down which texts count as on.
 */
#include "core/menu/menu_rules.h"

#include "support/temp_client_support.h"

#include <QDir>
#include <gtest/gtest.h>

// " 400 " is trimmed to 400, giving 16400; an empty or non-numeric setting adds nothing and leaves
// 16000.
TEST(MenuRules, LogoSitsAtItsOffsetFrom16000Twips)
{
    const struct {
        QString setting;
        int left;
    } cases[] = {{QStringLiteral("20"), 16020}, {QStringLiteral("1600"), 17600}, {QStringLiteral(" 400 "), 16400},
                 {QString(), 16000}, {QStringLiteral("abc"), 16000}};
    for (const auto& c : cases)
        EXPECT_EQ(LogoLeftTwips(c.setting), c.left) << qPrintable(c.setting);

    // The choices run from 20 to 1600 in steps of 20, which makes 1600 / 20 = 80 entries.
    const QStringList choices = LogoOffsetChoices();
    ASSERT_EQ(choices.size(), 80);
    EXPECT_EQ(choices.first(), QStringLiteral("20"));
    EXPECT_EQ(choices.at(1), QStringLiteral("40"));
    EXPECT_EQ(choices.last(), QStringLiteral("1600"));
}

TEST(MenuRules, LogoPathAndItsMissingMessage)
{
    TempClient client;
    // The path is compared after fromNativeSeparators, so the check holds whatever separator the
    // platform uses.
    const QString path = LogoPicturePath(client.state.setup);
    EXPECT_EQ(QDir::fromNativeSeparators(path), client.clientFolder() + QStringLiteral("設備画像/yuuza.jpg"));
    EXPECT_EQ(LogoMissingMessage(path), path + QStringLiteral("\r　画像が登録されてません。。"));
}

// Each switch id reads one line number in one file; writing the same number into the other file
// must leave the switch off.
TEST(MenuRules, SwitchesReadTheirOwnLines)
{
    const struct {
        OptionSwitch id;
        bool shared;
        int line;
    } lines[] = {
        {OptionSwitch::Logo, false, 6},           {OptionSwitch::TemplatePlacement, false, 12},
        {OptionSwitch::HideExplanations, false, 14}, {OptionSwitch::ViewOnly, false, 19},
        {OptionSwitch::MonthlyImport, true, 20},  {OptionSwitch::Decimals, true, 21},
        {OptionSwitch::StartOfUse, true, 11},     {OptionSwitch::CommonDocuments, true, 12},
        {OptionSwitch::LoginPassword, true, 8},
    };
    for (const auto& l : lines) {
        // A fresh client for each row starts with every line empty, so the first check sees the
        // switch off.
        TempClient client;
        EXPECT_FALSE(IsSwitchOn(client.state.setup, l.id)) << l.line;
        (l.shared ? client.state.setup.SharedSettings : client.state.setup.ClientSettings)[l.line] = QStringLiteral("1");
        EXPECT_TRUE(IsSwitchOn(client.state.setup, l.id)) << l.line;
        // The same line number in the other file does not count.
        TempClient other;
        (l.shared ? other.state.setup.ClientSettings : other.state.setup.SharedSettings)[l.line] = QStringLiteral("1");
        EXPECT_FALSE(IsSwitchOn(other.state.setup, l.id)) << l.line;
    }
}

TEST(MenuRules, OnMeansTheNumberOneExceptForTheLoginPassword)
{
    const struct {
        QString value;
        bool option;
        bool loginPassword;
    } cases[] = {
        {QStringLiteral("1"), true, true},   {QStringLiteral(" 1"), true, false}, {QStringLiteral("1.0"), true, false},
        {QStringLiteral("0"), false, false}, {QStringLiteral("2"), false, false}, {QString(), false, false},
    };
    for (const auto& c : cases) {
        TempClient client;
        client.state.setup.SharedSettings[21] = c.value;
        client.state.setup.SharedSettings[8] = c.value;
        EXPECT_EQ(IsSwitchOn(client.state.setup, OptionSwitch::Decimals), c.option) << qPrintable(c.value);
        EXPECT_EQ(IsSwitchOn(client.state.setup, OptionSwitch::LoginPassword), c.loginPassword) << qPrintable(c.value);
    }
}
