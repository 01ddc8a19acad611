// Reading an Office Open XML workbook: the package, its first worksheet, shared strings and
// styles. Every damage (missing part, malformed XML, cells outside the sheet) ends as
// NotAWorkbook; nothing is trusted to be in range.
#include "core/workbook/cell_address.h"
#include "core/workbook/date_number_format.h"
#include "core/workbook/package_relations.h"
#include "core/workbook/sheet_row_reading.h"
#include "core/workbook/workbook.h"
#include "core/workbook/xlsx_parts.h"
#include "core/workbook/xlsx_text_escapes.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

namespace {
// The cap on `c` elements across the whole sheet. Each element is counted before its reference is
// checked, so the 40,000,001st cell ends the read as damage.
constexpr qint64 MaxCells = 40'000'000;

// Every failure of this reader is NotAWorkbook, with a Latin-1 note naming the damaged thing.
WorkbookStatus damaged(const char* what)
{
    return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QString::fromLatin1(what));
}

// Appends the text of each direct `t` child and descends into each `r` run, so rich-text runs join
// in document order. Other children (phonetic `rPh`, for example) and non-element nodes add
// nothing: `<si><r><t>Ab</t></r><t>c</t></si>` gives "Abc".
void collectText(pugi::xml_node node, std::string& out)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const char* name = LocalName(child);
        if (std::strcmp(name, "t") == 0)
            out += child.text().get();
        else if (std::strcmp(name, "r") == 0)
            collectText(child, out);
    }
}

// Each kept attribute becomes ` name="value"` with &, < and " escaped, each one led by a space.
// The result is empty only when every attribute was skipped, and callers test that emptiness.
std::string attributesExcept(pugi::xml_node node, std::initializer_list<const char*> skip)
{
    std::string out;
    for (pugi::xml_attribute a : node.attributes()) {
        bool skipped = false;
        for (const char* s : skip)
            skipped = skipped || std::strcmp(a.name(), s) == 0;
        if (skipped)
            continue;
        out += ' ';
        out += a.name();
        out += "=\"";
        for (const char* p = a.value(); *p; ++p) {
            switch (*p) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            default: out += *p;
            }
        }
        out += '"';
    }
    return out;
}
} // namespace

// A file that cannot be read returns null with the read's own status.
std::unique_ptr<Workbook> Workbook::load(const QString& path, WorkbookStatus& status)
{
    QByteArray bytes;
    status = ReadWorkbookFile(path, bytes);
    if (!status)
        return nullptr;
    return fromBytes(std::move(bytes), path, status);
}

// The leading bytes choose the format: the ZIP local header signature means xlsx, and the OLE
// compound file signature means xls. Anything else is damaged, and on any failure the partly
// filled book is dropped and null returned.
std::unique_ptr<Workbook> Workbook::fromBytes(QByteArray bytes, const QString& path, WorkbookStatus& status)
{
    std::unique_ptr<Workbook> book(new Workbook);
    book->m_path = path;
    if (bytes.startsWith("PK\x03\x04")) {
        status = book->loadXlsx(std::move(bytes));
    } else if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        book->m_format = Format::Xls;
        status = book->loadXls(path, bytes);
    } else {
        status = damaged("unknown content");
    }
    if (!status)
        return nullptr;
    return book;
}

// Steps run in order: open the package, find the parts through its relationships, fill the shared
// strings, load styles, then read the sheet. The date table from the styles must exist before
// readSheet uses it.
WorkbookStatus Workbook::loadXlsx(QByteArray bytes)
{
    WorkbookStatus status = m_package.open(std::move(bytes));
    if (!status)
        return status;
    XlsxParts parts;
    status = FindXlsxParts(m_package, parts);
    if (!status)
        return status;
    m_sheetPart = parts.sheet;
    if (!parts.sharedStrings.empty()) {
        pugi::xml_document sst;
        const auto text = m_package.read(parts.sharedStrings, status);
        // A read that failed keeps its own status. An absent result with a good status, or XML
        // that does not parse, becomes damaged("shared strings").
        if (!text || !ParseXlsxXml(sst, *text))
            return status ? damaged("shared strings") : status;
        auto& shared = m_sheet.sharedStrings();
        // Each `si` adds one entry in document order, so a cell's shared index is its position
        // here. Other children take no index.
        for (pugi::xml_node si : ChildNamed(sst, "sst").children()) {
            if (std::strcmp(LocalName(si), "si") != 0)
                continue;
            std::string text;
            collectText(si, text);
            shared.push_back(DecodeXlsxEscapes(text));
        }
    }

    m_stylesPart = parts.styles;
    std::string styles;
    // Without a styles part, an empty string goes both to m_styles.load and to DateCellFormats. A
    // read that returns nothing with a good status also leaves it empty.
    if (!m_stylesPart.empty()) {
        if (auto text = m_package.read(m_stylesPart, status))
            styles = std::move(*text);
        else if (!status)
            return status;
    }
    if (!m_styles.load(styles))
        return damaged("styles");
    // Indexed by a cell's `s` style number; true where that format shows numbers as dates.
    const std::vector<bool> dateFormats = DateCellFormats(styles);

    const auto sheetXml = m_package.read(m_sheetPart, status);
    if (!sheetXml)
        return status ? damaged("worksheet") : status;
    return readSheet(*sheetXml, dateFormats);
}

// The worksheet stays parsed in m_sheetDoc. Its `cols` are copied into m_sheet.columns() and
// removed, and its cell data is removed at the end, so the document keeps only the rest of the
// worksheet.
WorkbookStatus Workbook::readSheet(const std::string& xml, const std::vector<bool>& dateFormats)
{
    if (!ParseXlsxXml(m_sheetDoc, xml))
        return damaged("worksheet XML");
    pugi::xml_node root = ChildNamed(m_sheetDoc, "worksheet");
    pugi::xml_node data = ChildNamed(root, "sheetData");
    if (!data)
        return damaged("worksheet without data");

    if (pugi::xml_node cols = ChildNamed(root, "cols")) {
        for (pugi::xml_node col : cols.children()) {
            if (std::strcmp(LocalName(col), "col") != 0)
                continue;
            ColumnSpec spec;
            spec.min = col.attribute("min").as_int();
            spec.max = col.attribute("max").as_int();
            // A missing or non-numeric min reads as 0 and fails here, as does max below min or
            // past MaxColumn.
            if (spec.min < 1 || spec.max < spec.min || spec.max > SheetLimits::MaxColumn)
                return damaged("column range");
            if (col.attribute("width"))
                spec.width = col.attribute("width").as_double();
            if (col.attribute("style"))
                spec.style = col.attribute("style").as_int();
            // customWidth is dropped with width and style; every other attribute is kept as text.
            spec.attributes = attributesExcept(col, {"min", "max", "width", "style", "customWidth"});
            m_sheet.columns().push_back(std::move(spec));
        }
        root.remove_child(cols);
    }

    qint64 cellCount = 0;
    int rowNumber = 0;
    for (pugi::xml_node row : data.children()) {
        if (std::strcmp(LocalName(row), "row") != 0)
            continue;
        // Without `r` a row is one past the previous one: rows r="5" then none give 5 and 6, and a
        // first row without `r` is 1. A non-numeric `r` reads 0 and fails below.
        rowNumber = row.attribute("r") ? row.attribute("r").as_int() : rowNumber + 1;
        if (rowNumber < 1 || rowNumber > SheetLimits::MaxRow)
            return damaged("row outside the sheet");
        const std::string attributes = attributesExcept(row, {"r", "spans"});
        if (!attributes.empty())
            m_sheet.rowAttributes()[rowNumber] = attributes;
        m_sheet.rowAt(rowNumber);
        // Column restarts for each row. A cell without `r` takes one past the previous cell's
        // column, also after a referenced cell: C5 and then an unreferenced cell give D5.
        int column = 0;
        for (pugi::xml_node c : row.children()) {
            if (std::strcmp(LocalName(c), "c") != 0)
                continue;
            if (++cellCount > MaxCells)
                return damaged("too many cells");
            if (pugi::xml_attribute ref = c.attribute("r")) {
                int refRow = 0;
                // ParseCellName also sets column, and the reference's row must equal the row being
                // read.
                if (!ParseCellName(ref.value(), refRow, column) || refRow != rowNumber)
                    return damaged("cell reference");
            } else if (++column > SheetLimits::MaxColumn) {
                return damaged("column outside the sheet");
            }
            SheetCell& cell = m_sheet.cellAt(rowNumber, column);
            // A missing or negative style becomes 0.
            cell.style = std::max(0, c.attribute("s").as_int());
            // pugixml gives "" for a missing attribute or node text, so a cell without `t` falls
            // through to the number branch.
            const char* type = c.attribute("t").value();
            pugi::xml_node v = ChildNamed(c, "v");
            const char* value = v.text().get();
            // The `f` element is printed raw, tag and attributes included, and kept under the
            // cell's row and column key.
            if (pugi::xml_node f = ChildNamed(c, "f")) {
                std::ostringstream formula;
                f.print(formula, "", pugi::format_raw);
                m_sheet.formulas()[Worksheet::key(rowNumber, column)] = formula.str();
                cell.formula = true;
            }
            if (cell.formula && !*value && std::strcmp(type, "str") != 0 && std::strcmp(type, "inlineStr") != 0) {
                // A formula saved without its result (report generators and scripts write them
                // so): the value is unknown, not empty. Only a text result may be empty.
                cell.kind = CellKind::UnreadableFormula;
            } else if (std::strcmp(type, "s") == 0) {
                cell.kind = CellKind::SharedText;
                // The `v` text's unsigned value (0 when missing or not a number) is kept as
                // offset, with length 0.
                cell.text.offset = uint32_t(v.text().as_uint());
                cell.text.length = 0;
            } else if (std::strcmp(type, "inlineStr") == 0) {
                std::string text;
                collectText(ChildNamed(c, "is"), text);
                m_sheet.storeText(cell, DecodeXlsxEscapes(text));
            } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "d") == 0) {
                m_sheet.storeText(cell, DecodeXlsxEscapes(value));
            } else if (std::strcmp(type, "b") == 0) {
                cell.kind = CellKind::Bool;
                // Only exactly "1" is true; "true" or "TRUE" read as false.
                cell.number = std::strcmp(value, "1") == 0 ? 1 : 0;
            } else if (std::strcmp(type, "e") == 0) {
                m_sheet.storeText(cell, DecodeXlsxEscapes(value));
                cell.kind = CellKind::Error;
            } else if (*value) {
                double number = 0;
                const char* end = value + std::strlen(value);
                // "inf" and "nan" read as numbers here, but no spreadsheet program writes them and
                // none reads them back: they stay text, like any other value that is not a number.
                const auto result = std::from_chars(value, end, number);
                // The whole text must parse: "1e3" is the number 1000, while " 12", "+12" or
                // "12abc" stay text.
                if (result.ec == std::errc() && result.ptr == end && std::isfinite(number)) {
                    cell.kind = CellKind::Number;
                    cell.number = number;
                    // A number is a date only when its style index lies inside the table and is
                    // marked there.
                    cell.date = size_t(cell.style) < dateFormats.size() && dateFormats[size_t(cell.style)];
                } else {
                    m_sheet.storeText(cell, value);
                }
            }
        }
    }
    // Every cell was copied into m_sheet, so sheetData is emptied; its start tag stays in the
    // document.
    while (data.first_child())
        data.remove_child(data.first_child());
    return WorkbookStatus::success();
}
