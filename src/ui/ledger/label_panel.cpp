/*
 * Builds the label window and writes the label PDF. The constructor stacks its controls from the
 * top with a running offset: one radio button per choice, with the first checked, then the paper
 * and code boxes, the place checkbox and six measure boxes. The window's height therefore grows
 * with the number of choices. m_settings starts as this PC's saved settings and keeps a sheet for
 * each layout whose values were changed. m_shownLayout names the layout the boxes show, so a
 * change of paper stores the boxes under the old layout before showing the new one. createPdf
 * takes settings(), a copy, and uses it to check the fit, save the settings, read the chosen
 * items, and write, open and report the PDF.
 */
#include "ui/ledger/label_panel.h"

#include "core/storage/app_state.h"
#include "core/storage/desktop_handover.h"
#include "core/storage/dialogs.h"
#include "core/storage/ledger_file.h"
#include "labels/label_notice.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/widget_geometry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int WidthTwips = 6600;
const QString PanelName = QStringLiteral("labelPanel");

// The codes in the order of the code box.
constexpr LabelCodes CodeChoices[] = {LabelCodes::Both, LabelCodes::Barcode, LabelCodes::Qr};

// Called only with values from LabelLayouts(). For layout 24 the caption reads "A4 24面（c×r）", with
// that sheet's columns and rows.
QString layoutCaption(int layout)
{
    const LabelSheet sheet = *LabelSheetOfLayout(layout);
    return QStringLiteral("A4 %1面（%2×%3）").arg(layout).arg(sheet.columns).arg(sheet.rows);
}

} // namespace

LabelPanel::LabelPanel(Dialogs& dialogs, AppState& state, DesktopHandover& desktop, QList<LabelChoice> choices,
                       QWidget* parent)
    : QWidget(parent, Qt::Tool), m_dialogs(dialogs), m_state(state), m_desktop(desktop), m_choices(std::move(choices)),
      m_settings(ReadLabelSettings(state.setup.ClientFolder))
{
    setObjectName(PanelName);
    setWindowTitle(QStringLiteral("ラベル印刷"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The offset is in twips. Each choice takes 360, so with three choices the offset goes from
    // 120 to 1200, and the gap below makes it 1320.
    int top = 120;
    m_choiceGroup = new QButtonGroup(this);
    for (int k = 0; k < m_choices.size(); ++k) {
        auto* choice = placed(new QRadioButton(m_choices[k].caption, this), m_choices[k].objectName, 120, top, 6300, 320);
        m_choiceGroup->addButton(choice, k);
        top += 360;
    }
    // Checking the first choice means a choice is normally selected when "作成" is pressed.
    if (!m_choices.isEmpty())
        m_choiceGroup->button(0)->setChecked(true);
    top += 120;

    placed(new QLabel(QStringLiteral("用紙"), this), QStringLiteral("labelLayoutCaption"), 120, top + 40, 1400, 320);
    m_layout = placed(new QComboBox(this), QStringLiteral("labelLayoutBox"), 1560, top, 3000, 400);
    for (int layout : LabelLayouts())
        m_layout->addItem(layoutCaption(layout), layout);
    top += 480;
    placed(new QLabel(QStringLiteral("コード"), this), QStringLiteral("labelCodeCaption"), 120, top + 40, 1400, 320);
    m_codes = placed(new QComboBox(this), QStringLiteral("labelCodeBox"), 1560, top, 3000, 400);
    m_codes->addItems({QStringLiteral("バーコードとQRコード"), QStringLiteral("バーコード（Code 128）"), QStringLiteral("QRコード")});
    top += 480;
    m_place = placed(new QCheckBox(QStringLiteral("保管場所も印刷する"), this), QStringLiteral("labelPlaceBox"), 1560, top, 4000, 360);
    top += 480;

    const struct {
        const char16_t* caption;
        const char* name;
    } boxes[] = {
        {u"左余白", "leftMarginBox"},      {u"上余白", "topMarginBox"},       {u"ラベル幅", "labelWidthBox"},
        {u"ラベル高さ", "labelHeightBox"}, {u"横の間隔", "horizontalPitchBox"}, {u"縦の間隔", "verticalPitchBox"},
    };
    // The boxes go two to a row. Even k sits at left 120 and odd k at 3360, and the offset moves
    // down only after each odd k, so the six boxes fill three rows in the order of m_sheetBoxes.
    for (int k = 0; k < 6; ++k) {
        const int left = 120 + (k % 2) * 3240;
        placed(new QLabel(QString::fromUtf16(boxes[k].caption), this), QString::fromLatin1(boxes[k].name) + QStringLiteral("Caption"),
               left, top + 40, 1400, 320);
        auto* box = placed(new QDoubleSpinBox(this), QString::fromLatin1(boxes[k].name), left + 1440, top, 1500, 400);
        box->setDecimals(1);
        box->setSingleStep(0.1);
        box->setRange(0, 297);
        box->setSuffix(QStringLiteral(" mm"));
        m_sheetBoxes.append(box);
        if (k % 2 == 1)
            top += 480;
    }
    auto* standard = placed(new QPushButton(QStringLiteral("標準に戻す"), this), QStringLiteral("labelStandardButton"), 120, top,
                            1800, 400);
    top += 600;
    auto* create = placed(new QPushButton(QStringLiteral("作　成"), this), QStringLiteral("labelCreateButton"),
                          WidthTwips - 2640, top, 1200, 400);
    auto* close = placed(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("labelCloseButton"),
                         WidthTwips - 1320, top, 1200, 400);
    // The window's height follows the offset reached, plus 560 twips below the create and close
    // buttons.
    setFixedSize(twipsRect(0, 0, WidthTwips, top + 560).size());

    m_layout->setCurrentIndex(std::max(0, m_layout->findData(m_settings.layout)));
    // The code box's index is the position of the saved codes in CodeChoices: Barcode gives 1.
    m_codes->setCurrentIndex(int(std::find(std::begin(CodeChoices), std::end(CodeChoices), m_settings.codes) - std::begin(CodeChoices)));
    m_place->setChecked(m_settings.withPlace);
    // The saved values are shown before the signals are connected, so filling the boxes here does
    // not store anything back.
    showSheet(m_settings.layout);

    // The order matters. takeShownSheet stores the boxes under the old m_shownLayout before
    // showSheet replaces both the boxes and m_shownLayout.
    connect(m_layout, &QComboBox::currentIndexChanged, this, [this] {
        takeShownSheet(m_settings);
        showSheet(m_layout->currentData().toInt());
    });
    // Removing the shown layout's stored sheet makes the boxes show what sheetOf gives for a
    // layout with no stored sheet.
    connect(standard, &QPushButton::clicked, this, [this] {
        m_settings.sheets.remove(m_shownLayout);
        showSheet(m_shownLayout);
    });
    connect(create, &QPushButton::clicked, this, &LabelPanel::createPdf);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void LabelPanel::showSheet(int layout)
{
    // Set first, so that a later takeShownSheet files the boxes under the layout they now show.
    m_shownLayout = layout;
    const LabelSheet sheet = m_settings.sheetOf(layout);
    const double values[] = {sheet.leftMargin,  sheet.topMargin,       sheet.labelWidth,
                             sheet.labelHeight, sheet.horizontalPitch, sheet.verticalPitch};
    for (int k = 0; k < 6; ++k)
        m_sheetBoxes[k]->setValue(values[k]);
}

// This starts from the layout's current sheet and overwrites all six fields with the box values. A
// field counts as changed only if it differs by more than 1e-9.
void LabelPanel::takeShownSheet(LabelSettings& settings) const
{
    LabelSheet sheet = settings.sheetOf(m_shownLayout);
    double* fields[] = {&sheet.leftMargin,  &sheet.topMargin,       &sheet.labelWidth,
                        &sheet.labelHeight, &sheet.horizontalPitch, &sheet.verticalPitch};
    bool edited = false;
    for (int k = 0; k < 6; ++k) {
        edited = edited || qAbs(*fields[k] - m_sheetBoxes[k]->value()) > 1e-9;
        *fields[k] = m_sheetBoxes[k]->value();
    }
    // A layout's standard sheet is kept as "standard" until a value of it is changed.
    if (edited || settings.sheets.contains(m_shownLayout))
        settings.sheets.insert(m_shownLayout, sheet);
}

// This works on a copy, so asking for the settings never alters m_settings. The code index is
// clamped to 0..2 to stay inside CodeChoices.
LabelSettings LabelPanel::settings() const
{
    LabelSettings settings = m_settings;
    takeShownSheet(settings);
    settings.layout = m_layout->currentData().toInt();
    settings.codes = CodeChoices[std::clamp(m_codes->currentIndex(), 0, 2)];
    settings.withPlace = m_place->isChecked();
    return settings;
}

QString LabelPanel::createPdf()
{
    const LabelSettings chosen = settings();
    const LabelOptions options = chosen.options();
    // A sheet that does not fit is refused before anything is saved or written.
    if (!options.sheet.fits()) {
        const LabelNotice notice = LabelSheetDoesNotFitNotice();
        m_dialogs.inform(notice.title, notice.text);
        return QString();
    }
    // This PC's settings are kept whether or not the PDF then comes out; a refusal is told after.
    const IoResult kept = WriteLabelSettings(m_state.setup.ClientFolder, chosen);

    // checkedId is -1 when no choice is checked. Raising it to 0 falls back to the first choice,
    // and the size check below covers an empty choice list.
    const int chosenIndex = std::max(m_choiceGroup->checkedId(), 0);
    LabelItemsResult items;
    const QString path = LabelsPdfPath(m_state, QDateTime::currentDateTime());
    LabelRun run;
    bool opened = false;
    {
        BusyCursor busy;
        if (chosenIndex < m_choices.size())
            items = m_choices[chosenIndex].items();
        if (items.io && !items.items.isEmpty()) {
            // If the output folder cannot be made, that is recorded as a write failure for the
            // folder's path, and no PDF is attempted.
            if (!QDir().mkpath(QFileInfo(path).absolutePath()))
                run.io = IoResult::failure(QFileInfo(path).absolutePath(), EACCES, QStringLiteral("cannot create the folder"));
            else
                run = WriteLabelsPdf(path, items.items, options);
            // The desktop is asked to open the file only after a successful write. Whether it
            // opened is passed on to the success notice.
            opened = run.io && m_desktop.open(path);
        }
    }
    QString written;
    // Only one outcome is told, checked in this order: a failed read, no items, a failed write,
    // and otherwise success. The notice about unsaved settings comes after any of these.
    if (!items.io) {
        m_dialogs.inform(QStringLiteral("異常確認"), LedgerOpenFailureMessage(items.io));
    } else if (items.items.isEmpty()) {
        const LabelNotice notice = NoLabelItemsNotice(items.missing);
        m_dialogs.inform(notice.title, notice.text);
    } else if (!run.io) {
        const LabelNotice notice = LabelsFailedNotice(path, run);
        m_dialogs.inform(notice.title, notice.text);
    } else {
        const LabelNotice notice = LabelsWrittenNotice(path, int(items.items.size()), run, opened, items.missing);
        m_dialogs.inform(notice.title, notice.text);
        written = path;
    }
    if (!kept) {
        const LabelNotice notice = LabelSettingsNotKeptNotice(kept);
        m_dialogs.inform(notice.title, notice.text);
    }
    // The path comes back only when the PDF was written. Any refusal or failure returns an empty
    // string.
    return written;
}

LabelPanel* ShowLabelPanel(QWidget* screen, Dialogs& dialogs, AppState& state, DesktopHandover& desktop,
                           QList<LabelChoice> choices)
{
    // As with the history window, an open label window is closed before a new one is made with the
    // given choices.
    if (auto* shown = screen->findChild<LabelPanel*>(PanelName))
        shown->close();
    auto* panel = new LabelPanel(dialogs, state, desktop, std::move(choices), screen);
    panel->move(screen->mapToGlobal(twipsRect(2400, 1200, 0, 0).topLeft()));
    panel->show();
    return panel;
}
