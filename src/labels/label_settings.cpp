/*
 * Reads and writes one PC's label settings as a quoted text file in the client folder: the chosen
 * layout, the codes and whether the place is printed, then any edited sheets. LabelSettings keeps
 * edited sheets keyed by layout number, which must equal the sheet's perPage. sheetOf falls back
 * to a layout's preset and then to layout 24. Reading keeps the defaults for missing or invalid
 * values and drops bad sheet lines, while writing refuses the whole file when the layout or any
 * sheet is invalid.
 */
#include "labels/label_settings.h"

#include "core/storage/quoted_text_file.h"

#include <cerrno>

namespace {

// Line 1: layout; line 2: codes; line 3: the storage place (0/1); then a line per edited layout:
// layout, left margin, top margin, label width, label height, horizontal pitch, vertical pitch.
const QString CodeNames[] = {QStringLiteral("barcode"), QStringLiteral("qr"), QStringLiteral("both")};

QString codeName(LabelCodes codes)
{
    // Indexes CodeNames by the enum's value, so the array must follow the order Barcode, Qr, Both.
    return CodeNames[int(codes)];
}

std::optional<LabelCodes> codesNamed(const QString& name)
{
    // An unknown or empty name gives nullopt, and the caller keeps its default.
    for (int k = 0; k < 3; ++k)
        if (CodeNames[k] == name)
            return LabelCodes(k);
    return std::nullopt;
}

QString millimetres(double value)
{
    // One decimal: 12.34 mm is written as 12.3.
    return QString::number(value, 'f', 1);
}

std::optional<LabelSheet> sheetOfLine(const QStringList& values)
{
    // A sheet line needs the layout number and exactly six measures.
    if (values.size() != 7)
        return std::nullopt;
    bool ok = false;
    const int layout = values[0].toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Starts from the layout's preset, so an unknown layout number rejects the line; the six
    // measures then overwrite it.
    std::optional<LabelSheet> sheet = LabelSheetOfLayout(layout);
    if (!sheet)
        return std::nullopt;
    double* fields[] = {&sheet->leftMargin, &sheet->topMargin, &sheet->labelWidth,
                        &sheet->labelHeight, &sheet->horizontalPitch, &sheet->verticalPitch};
    for (int k = 0; k < 6; ++k) {
        *fields[k] = values[k + 1].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // A sheet whose labels leave the page or overlap, as fits() decides, is dropped.
    if (!sheet->fits())
        return std::nullopt;
    return sheet;
}

// A layout is named by its labels per page, so a sheet with 24 labels is stored under 24.
int layoutOf(const LabelSheet& sheet)
{
    return sheet.perPage();
}

} // namespace

LabelSheet LabelSettings::sheetOf(int wanted) const
{
    if (const auto edited = sheets.constFind(wanted); edited != sheets.constEnd())
        return *edited;
    // With no edited sheet, this gives the preset for wanted, or the preset of layout 24 if wanted
    // is unknown.
    return LabelSheetOfLayout(wanted).value_or(*LabelSheetOfLayout(24));
}

LabelOptions LabelSettings::options() const
{
    return LabelOptions{sheetOf(layout), codes, withPlace};
}

LabelSettings ReadLabelSettings(const QString& clientFolder)
{
    LabelSettings settings;
    const std::optional<QStringList> lines = ReadTextLines(clientFolder + LabelSettingsFile::Name);
    // When ReadTextLines gives no lines, every default is kept.
    if (!lines)
        return settings;
    const auto value = [&lines](qsizetype index) {
        // Each value is the first quoted field of its line, trimmed; a line past the end reads as
        // empty.
        return index < lines->size() ? SplitQuotedLine(lines->at(index)).value(0).trimmed() : QString();
    };
    bool ok = false;
    const int layout = value(0).toInt(&ok);
    // An unknown layout number keeps the default.
    if (ok && LabelSheetOfLayout(layout))
        settings.layout = layout;
    if (const std::optional<LabelCodes> codes = codesNamed(value(1)))
        settings.codes = *codes;
    // Only exactly "1" turns the place on; anything else, including a missing line, turns it off.
    settings.withPlace = value(2) == QStringLiteral("1");
    // Later lines for the same layout replace earlier ones.
    for (qsizetype k = 3; k < lines->size(); ++k)
        if (const std::optional<LabelSheet> sheet = sheetOfLine(SplitQuotedLine(lines->at(k))))
            settings.sheets.insert(layoutOf(*sheet), *sheet);
    return settings;
}

IoResult WriteLabelSettings(const QString& clientFolder, const LabelSettings& settings)
{
    const QString path = clientFolder + LabelSettingsFile::Name;
    // Checked before anything is written, so an invalid layout leaves the file as it was.
    if (!LabelSheetOfLayout(settings.layout))
        return IoResult::failure(path, EINVAL, QStringLiteral("no such layout"));
    QStringList lines{JoinQuotedLine({QString::number(settings.layout)}), JoinQuotedLine({codeName(settings.codes)}),
                      JoinQuotedLine({settings.withPlace ? QStringLiteral("1") : QStringLiteral("0")})};
    for (auto sheet = settings.sheets.constBegin(); sheet != settings.sheets.constEnd(); ++sheet) {
        // One bad sheet fails the whole write, since the lines reach the file only after every
        // sheet has passed.
        if (!sheet->fits() || !LabelSheetOfLayout(sheet.key()) || layoutOf(*sheet) != sheet.key())
            return IoResult::failure(path, EINVAL, QStringLiteral("the labels do not fit the page"));
        // Measures are rounded to 0.1 mm, so a sheet read back can differ from the saved one by up
        // to 0.05 mm.
        lines.append(JoinQuotedLine({QString::number(sheet.key()), millimetres(sheet->leftMargin),
                                     millimetres(sheet->topMargin), millimetres(sheet->labelWidth),
                                     millimetres(sheet->labelHeight), millimetres(sheet->horizontalPitch),
                                     millimetres(sheet->verticalPitch)}));
    }
    return WriteTextLines(path, lines);
}
