/*
 * Lays out six option switches as caption and SwitchLabel rows, kept in a hash keyed by
 * OptionSwitch. Row 0 also holds the logo offset chooser, and row 6 holds the help and examples
 * buttons. attach wires each switch to ToggleOptionSwitch and the chooser to SetLogoOffset, and
 * passes the logo and examples events on as signals for the menu. The menu repaints the panel from
 * the settings through showSwitches and fillLogoOffsets. The lambdas keep the dialogs, state and
 * menu by reference, so these must outlive the panel.
 */
#include "ui/menu/menu_switches_panel.h"

#include "core/menu/menu_texts.h"
#include "core/menu/option_switches.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "ui/common/switch_label.h"
#include "ui/common/widget_geometry.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int RowTop = 200;
constexpr int RowStep = 560;
constexpr int CaptionLeft = 120;
constexpr int CaptionWidth = 3300;
constexpr int SwitchLeft = 3500;
constexpr int SwitchWidth = 420;
constexpr int SwitchHeight = 300;

// Row n starts at 200 + n × 560 twips; row 6, the button row, starts at 3560.
int rowTop(int row) { return RowTop + row * RowStep; }

} // namespace

MenuSwitchesPanel::MenuSwitchesPanel(QWidget* parent) : QWidget(parent)
{
    addSwitch(OptionSwitch::Logo, QStringLiteral("logoSwitch"), QStringLiteral("ユーザーロゴ"), 0);
    addSwitch(OptionSwitch::HideExplanations, QStringLiteral("hideExplanationsSwitch"),
              QStringLiteral("説明Sw非表示"), 1);
    addSwitch(OptionSwitch::MonthlyImport, QStringLiteral("monthlyImportSwitch"),
              QStringLiteral("月毎入出庫インポート"), 2);
    addSwitch(OptionSwitch::Decimals, QStringLiteral("decimalsSwitch"), QStringLiteral("小数点の入出庫対応"), 3);
    addSwitch(OptionSwitch::StartOfUse, QStringLiteral("startOfUseSwitch"), QStringLiteral("在庫品開始月機能"), 4);
    addSwitch(OptionSwitch::CommonDocuments, QStringLiteral("commonDocumentsSwitch"),
              QStringLiteral("在庫品共通資料"), 5);

    placed(new QLabel(QStringLiteral("位置"), this), QStringLiteral("logoOffsetCaption"), 4100, rowTop(0), 500, 330);
    // The chooser sits 45 twips above the row, centring its 420-twip box on the 330-twip caption:
    // (420 − 330) / 2 = 45.
    m_logoOffset = placed(new QComboBox(this), QStringLiteral("logoOffsetChooser"), 4650, rowTop(0) - 45, 1300, 420);

    m_help = placed(new QPushButton(QStringLiteral("説 明"), this), QStringLiteral("switchesHelpButton"), CaptionLeft,
                    rowTop(6), 1400, 420);
    m_examples = placed(new QPushButton(QStringLiteral("運用事例"), this), QStringLiteral("examplesButton"), 1700,
                        rowTop(6), 1800, 420);
}

void MenuSwitchesPanel::attach(Dialogs& dialogs, AppState& state, MenuSession& menu)
{
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it) {
        const OptionSwitch id = it.key();
        SwitchLabel* label = it.value();
        // id and label are copied into each lambda, so every switch keeps its own; the three
        // references are shared.
        connect(label, &SwitchLabel::clicked, this, [this, &dialogs, &state, &menu, id, label] {
            // The label is repainted only when the toggle returns a value; an empty result leaves
            // the switch as it was.
            if (const std::optional<bool> on = ToggleOptionSwitch(dialogs, state, menu, id))
                label->setOn(*on);
            // Emitted on every click of the logo switch, whether or not the toggle took effect, so
            // the menu redraws the logo from the settings.
            if (id == OptionSwitch::Logo)
                emit logoSwitched();
        });
    }
    // Only a choice of the user: filling the chooser at load does not store anything.
    connect(m_logoOffset, &QComboBox::activated, this, [this, &dialogs, &state](int index) {
        // On success the new offset is stored and the menu moves the logo.
        if (SetLogoOffset(dialogs, state.setup, m_logoOffset->itemText(index)))
            emit logoMoved();
        else // the chooser shows the offset the file still holds
            fillLogoOffsets(state.setup.ClientSettings[ClientLine::LogoOffset]);
    });
    connect(m_help, &QPushButton::clicked, this,
            [&dialogs] { dialogs.inform(QStringLiteral("保全履歴確認"), SwitchesHelpText()); });
    connect(m_examples, &QPushButton::clicked, this, &MenuSwitchesPanel::examplesRequested);
}

void MenuSwitchesPanel::addSwitch(OptionSwitch id, const QString& name, const QString& caption, int row)
{
    placed(new QLabel(caption, this), name + QStringLiteral("Caption"), CaptionLeft, rowTop(row), CaptionWidth, 330);
    m_switches.insert(id, placed(new SwitchLabel(this), name, SwitchLeft, rowTop(row), SwitchWidth, SwitchHeight));
}

void MenuSwitchesPanel::fillLogoOffsets(const QString& selected)
{
    m_logoOffset->clear();
    m_logoOffset->addItems(LogoOffsetChoices());
    // trimmed strips padding from the settings line; a value not among the choices gives findText
    // −1 and leaves nothing selected.
    m_logoOffset->setCurrentIndex(m_logoOffset->findText(selected.trimmed()));
}

void MenuSwitchesPanel::showSwitches(const AppState& state)
{
    // Each switch is painted on its own from its settings line, so the hash's order does not
    // matter.
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setOn(IsSwitchOn(state.setup, it.key()));
}
