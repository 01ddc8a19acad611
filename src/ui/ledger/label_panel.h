#pragma once
// "ラベル" of the ledger screen and of the edit frame: a window of its own in which the items to
// label are chosen (the selected items, a filter's hits, the item of the frame), the sheet (12,
// 24 or 44 on A4, margins, label size and pitch in millimetres), the codes and the storage place;
// "作成" keeps those settings for this PC, writes the PDF into "M在庫資料", hands it to the
// desktop and tells where it is.
#include "labels/label_items.h"
#include "labels/label_settings.h"

#include <QList>
#include <QWidget>
#include <functional>

struct AppState;
class Dialogs;
class DesktopHandover;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

// One way of choosing the items: its radio button's name and caption, and how its items are read.
struct LabelChoice {
    QString objectName;
    QString caption;
    std::function<LabelItemsResult()> items;
};

class LabelPanel : public QWidget {
    Q_OBJECT
public:
    LabelPanel(Dialogs& dialogs, AppState& state, DesktopHandover& desktop, QList<LabelChoice> choices,
               QWidget* parent);

    // The settings as the panel shows them.
    LabelSettings settings() const;
    // "作成": the path of the PDF written, empty when none was.
    QString createPdf();

private:
    void showSheet(int layout);
    // The sheet boxes into `settings`, for the layout they show.
    void takeShownSheet(LabelSettings& settings) const;

    Dialogs& m_dialogs;
    AppState& m_state;
    DesktopHandover& m_desktop;
    QList<LabelChoice> m_choices;
    LabelSettings m_settings;
    int m_shownLayout = 0;
    QButtonGroup* m_choiceGroup = nullptr;
    QComboBox* m_layout = nullptr;
    QComboBox* m_codes = nullptr;
    QCheckBox* m_place = nullptr;
    QList<QDoubleSpinBox*> m_sheetBoxes; // left, top, width, height, horizontal pitch, vertical pitch
};

// Shows the label window over `screen`, in place of one shown before.
LabelPanel* ShowLabelPanel(QWidget* screen, Dialogs& dialogs, AppState& state, DesktopHandover& desktop,
                           QList<LabelChoice> choices);
