/*
 * Answers the menu's display questions from the settings already in memory. A fixed table ties
 * each option switch to one line of either the shared or the client settings, and the switch,
 * administrator and stop readers look those lines up. The other helpers build the logo's path, its
 * missing-picture message, its offset choices and its position, and the date text. None of them
 * reads or writes a file.
 */
#include "core/menu/menu_rules.h"

#include "core/menu/menu_session.h"
#include "core/storage/client_setup.h"
#include "core/storage/field_text.h"
#include "core/storage/paths.h"

#include <QDate>

const QList<OptionSwitchLine>& OptionSwitchLines()
{
    // Built on the first call. It holds one entry for each of the nine OptionSwitch values, so
    // LineOf finds every id.
    static const QList<OptionSwitchLine> lines = {
        {OptionSwitch::Logo, false, ClientLine::ShowLogo},
        {OptionSwitch::TemplatePlacement, false, ClientLine::TemplatePlacement},
        {OptionSwitch::HideExplanations, false, ClientLine::HideExplanations},
        {OptionSwitch::ViewOnly, false, ClientLine::ViewOnly},
        {OptionSwitch::MonthlyImport, true, SharedLine::MonthlyImport},
        {OptionSwitch::Decimals, true, SharedLine::Decimals},
        {OptionSwitch::StartOfUse, true, SharedLine::StartOfUse},
        {OptionSwitch::CommonDocuments, true, SharedLine::CommonDocuments},
        {OptionSwitch::LoginPassword, true, SharedLine::LoginPassword},
    };
    return lines;
}

OptionSwitchLine LineOf(OptionSwitch id)
{
    for (const OptionSwitchLine& line : OptionSwitchLines())
        if (line.id == id)
            return line;
    Q_UNREACHABLE();
}

bool IsSwitchOn(const ClientSetup& setup, OptionSwitch id)
{
    const OptionSwitchLine line = LineOf(id);
    // The shared flag decides which settings list the line index points into.
    const QString& value = line.shared ? setup.SharedSettings[line.line] : setup.ClientSettings[line.line];
    // Compared as text, so only a line that is exactly "1" turns the login password on. A line
    // such as " 1" leaves it off, whatever ReadFlag would make of it.
    if (id == OptionSwitch::LoginPassword)
        return value == QStringLiteral("1");
    return ReadFlag(value);
}

bool HasAdministratorRights(const ClientSetup& setup)
{
    return setup.ClientSettings[ClientLine::Administrator] == QStringLiteral("1");
}

bool IsStopAllSet(const ClientSetup& setup)
{
    return setup.SharedSettings[SharedLine::StopAll] == QStringLiteral("1");
}

bool PasswordPanelShownAtLoad(const ClientSetup& setup, const MenuSession& menu)
{
    return IsSwitchOn(setup, OptionSwitch::LoginPassword) && !menu.MenuShownBefore;
}

QString LogoPicturePath(const ClientSetup& setup)
{
    return setup.ClientFolder + DataFileName::PictureFolder + QChar(PathSeparator) + QStringLiteral("yuuza.jpg");
}

QString LogoMissingMessage(const QString& path)
{
    return path + QChar(u'\r') + QStringLiteral("　画像が登録されてません。。");
}

QStringList LogoOffsetChoices()
{
    QStringList choices;
    // Gives eighty choices, from "20" to "1600" in steps of 20.
    for (int offset = 20; offset <= 1600; offset += 20)
        choices.append(QString::number(offset));
    return choices;
}

int LogoLeftTwips(const QString& offsetSetting)
{
    // A stored "40" gives 16000 + 40 = 16040.
    return LogoBaseLeftTwips + static_cast<int>(ReadNumber(offsetSetting));
}

QString MenuDateText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
}
