/*
 * Shows two switch boxes that mark where the data folder sits, and reacts to clicks on them.
 * refresh lights the first box when the client settings' data-folder line differs from the client
 * folder, and the second box otherwise; the constructor calls it once, and a successful return to
 * the program folder calls it again. Both click handlers first emit closeAllPanelsRequested, so
 * the host hides its panels before any dialog opens. After a return, settingsChanged and
 * returnedToProgramFolder follow, in that order.
 */
#include "ui/settings/placement_boxes_widget.h"

#include "core/settings/data_folder_registration.h"
#include "core/settings/data_folder_texts.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "ui/common/switch_label.h"
#include "ui/common/widget_geometry.h"

#include <QLabel>

PlacementBoxesWidget::PlacementBoxesWidget(Dialogs& dialogs, AppState& state, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_state(state)
{
    setObjectName(QStringLiteral("placementBoxes"));
    resize(twipsRect(0, 0, WidthTwips, HeightTwips).size());
    placed(new QLabel(QStringLiteral("データフォルダー位置"), this), QStringLiteral("placementCaption"), 0, 0, WidthTwips,
           360);
    m_dataFolderBox = placed(new SwitchLabel(this), QStringLiteral("dataFolderBox"), 0, 420, 1680, 375);
    m_dataFolderBox->setText(QStringLiteral("DetaFolder"));
    m_dataFolderBox->setAlignment(Qt::AlignCenter);
    m_programFolderBox = placed(new SwitchLabel(this), QStringLiteral("programFolderBox"), 1800, 420, 1680, 375);
    m_programFolderBox->setText(QStringLiteral("C:PFolder"));
    m_programFolderBox->setAlignment(Qt::AlignCenter);

    connect(m_dataFolderBox, &SwitchLabel::clicked, this, &PlacementBoxesWidget::explainPlacement);
    connect(m_programFolderBox, &SwitchLabel::clicked, this, &PlacementBoxesWidget::returnToProgramFolder);
    refresh();
}

void PlacementBoxesWidget::refresh()
{
    // This is an exact string comparison: any textual difference from ClientFolder, even in
    // spelling, counts as a folder of its own and lights the first box.
    const bool ownFolder = m_state.setup.ClientSettings[ClientLine::DataFolder] != m_state.setup.ClientFolder;
    m_dataFolderBox->setOn(ownFolder);
    m_programFolderBox->setOn(!ownFolder);
}

void PlacementBoxesWidget::explainPlacement()
{
    emit closeAllPanelsRequested();
    m_dialogs.inform(DataFolderText::ConfirmTitle, PlacementExplanation(m_state.setup.ClientFolder));
}

void PlacementBoxesWidget::returnToProgramFolder()
{
    emit closeAllPanelsRequested();
    // On false nothing is refreshed and no signal is sent, so the boxes and the screen keep their
    // previous state.
    if (!ReturnToProgramFolder(m_dialogs, m_state))
        return;
    refresh();
    emit settingsChanged();
    emit returnedToProgramFolder();
}
