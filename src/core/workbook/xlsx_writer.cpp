// Writing the first worksheet in one pass: the parts of the sheet the program does not model
// (views, page setup, drawings, merged cells …) are serialised from the document as read, and
// the cell data is streamed between them.
#include "core/workbook/cell_address.h"
#include "core/workbook/package_relations.h"
#include "core/workbook/workbook.h"
#include "core/workbook/xlsx_text_escapes.h"
#include "core/workbook/zip_stream_writer.h"

#include <algorithm>
#include <memory>

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_map>

namespace {
const char* const Marker = "<!--TEV-SHEETDATA-->";

void appendEscaped(std::string& out, std::string_view text)
{
    AppendXlsxText(out, text);
}

void appendNumber(std::string& out, double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendInt(std::string& out, long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Row attributes of the file, without the height when the program sets its own.
std::string rowAttributes(const std::string& kept, bool dropHeight)
{
    if (!dropHeight)
        return kept;
    std::string out;
    size_t i = 0;
    while (i < kept.size()) {
        size_t next = kept.find("\" ", i);
        next = next == std::string::npos ? kept.size() : next + 1;
        const std::string piece = kept.substr(i, next - i);
        if (piece.rfind(" ht=", 0) != 0 && piece.rfind(" customHeight=", 0) != 0)
            out += piece;
        i = next;
    }
    return out;
}
} // namespace

namespace {

// The columns to write: the file's ranges with the program's widths. With the text format
// everywhere every column carries it, the gaps between the ranges included, so that cells typed
// later are text as well.
std::vector<ColumnSpec> columnsToWrite(const Worksheet& sheet, StyleTable& styles, bool textEverywhere,
                                       const CellFormat& textFormat)
{
    std::vector<ColumnSpec> columns = sheet.columns();
    if (!textEverywhere)
        return columns;
    std::vector<ColumnSpec> covered;
    int next = 1;
    const auto addGap = [&covered](int from, int to) {
        ColumnSpec gap;
        gap.min = from;
        gap.max = to;
        covered.push_back(gap);
    };
    for (const ColumnSpec& spec : columns) {
        if (spec.min > next)
            addGap(next, spec.min - 1);
        covered.push_back(spec);
        next = spec.max + 1;
    }
    if (next <= SheetLimits::MaxColumn)
        addGap(next, SheetLimits::MaxColumn);
    for (ColumnSpec& spec : covered)
        spec.style = styles.resolve(std::max(0, spec.style), textFormat);
    return covered;
}

// A <cols> element before the sheet data.
void insertColumns(pugi::xml_node root, pugi::xml_node data, const std::vector<ColumnSpec>& columns)
{
    if (columns.empty())
        return;
    pugi::xml_node cols = root.insert_child_before("cols", data);
    for (const ColumnSpec& spec : columns) {
        std::string xml = "<col min=\"" + std::to_string(spec.min) + "\" max=\"" + std::to_string(spec.max) + '"';
        if (spec.width >= 0) {
            xml += " width=\"";
            appendNumber(xml, spec.width);
            xml += "\" customWidth=\"1\"";
        }
        if (spec.style >= 0)
            xml += " style=\"" + std::to_string(spec.style) + '"';
        xml += spec.attributes + "/>";
        cols.append_buffer(xml.data(), xml.size());
    }
}

// The used block of the sheet, with the block of the rows still to come, as the dimension
// element's reference.
void updateDimension(pugi::xml_node root, const Worksheet& sheet, const SheetRowsToCome& rows)
{
    int top = 0, bottom = 0, left = SheetLimits::MaxColumn + 1, right = 0;
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        const auto& cells = sheet.row(r)->cells;
        if (cells.empty())
            continue;
        top = top ? top : r;
        bottom = r;
        left = std::min(left, cells.front().column);
        right = std::max(right, cells.back().column);
    }
    if (rows.firstRow > 0 && rows.lastRow >= rows.firstRow) {
        top = top ? std::min(top, rows.firstRow) : rows.firstRow;
        bottom = std::max(bottom, rows.lastRow);
        left = std::min(left, rows.firstColumn);
        right = std::max(right, rows.lastColumn);
    }
    if (pugi::xml_node dimension = ChildNamed(root, "dimension")) {
        const std::string ref = top ? CellName(top, left) + ':' + CellName(bottom, right) : std::string("A1");
        dimension.attribute("ref").set_value(ref.c_str());
    }
}

// The worksheet as written, with the marker where the rows go; the elements added for it are
// taken out of the document again.
std::string sheetShell(pugi::xml_document& document, pugi::xml_node root, pugi::xml_node data)
{
    data.append_child(pugi::node_comment).set_value("TEV-SHEETDATA");
    std::ostringstream frame;
    document.save(frame, "", pugi::format_raw | pugi::format_no_declaration);
    data.remove_children();
    if (pugi::xml_node cols = ChildNamed(root, "cols"))
        root.remove_child(cols);
    return frame.str();
}

// One cell's element: its kind's type and value, its formula where it has one.
void appendCell(std::string& out, const Worksheet& sheet, int r, const SheetCell& cell, int style)
{
    out += "<c r=\"";
    AppendCellName(out, r, cell.column);
    out += '"';
    if (style > 0) {
        out += " s=\"";
        appendInt(out, style);
        out += '"';
    }
    const std::string* formula = nullptr;
    if (cell.formula) {
        const auto f = sheet.formulas().find(Worksheet::key(r, cell.column));
        formula = f == sheet.formulas().end() ? nullptr : &f->second;
    }
    switch (cell.kind) {
    case CellKind::Number:
        out += '>';
        if (formula) out += *formula;
        out += "<v>";
        appendNumber(out, cell.number);
        out += "</v></c>";
        break;
    case CellKind::Bool:
        out += " t=\"b\">";
        if (formula) out += *formula;
        out += cell.number != 0 ? "<v>1</v></c>" : "<v>0</v></c>";
        break;
    case CellKind::Error:
        out += " t=\"e\">";
        if (formula) out += *formula;
        out += "<v>";
        appendEscaped(out, sheet.textOf(cell));
        out += "</v></c>";
        break;
    case CellKind::SharedText:
        if (formula) {
            out += " t=\"str\">" + *formula + "<v>";
            appendEscaped(out, sheet.textOf(cell));
            out += "</v></c>";
        } else {
            out += " t=\"s\"><v>";
            appendInt(out, cell.text.offset);
            out += "</v></c>";
        }
        break;
    case CellKind::Text: {
        const std::string_view text = sheet.textOf(cell);
        if (formula) {
            out += " t=\"str\">" + *formula + "<v>";
            appendEscaped(out, text);
            out += "</v></c>";
            break;
        }
        const bool spaced = !text.empty() && (text.front() == ' ' || text.back() == ' ');
        out += spaced ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
        appendEscaped(out, text);
        out += "</t></is></c>";
        break;
    }
    default:
        if (formula) {
            out += '>' + *formula + "</c>";
        } else {
            out += "/>";
        }
    }
}

// The style a cell is written with: its own, or the one its format change (and the text format
// everywhere) resolves to, each pair resolved once.
class CellStyles {
public:
    CellStyles(const Worksheet& sheet, StyleTable& styles, bool textEverywhere, const CellFormat& textFormat)
        : m_formats(sheet.formats()), m_styles(styles), m_textEverywhere(textEverywhere), m_textFormat(textFormat)
    {
    }
    int of(const SheetCell& cell)
    {
        if (cell.format == 0 && !m_textEverywhere)
            return cell.style;
        const uint64_t key = (uint64_t(uint32_t(cell.style)) << 32) | uint32_t(cell.format);
        auto it = m_resolved.find(key);
        if (it == m_resolved.end()) {
            CellFormat change = m_formats[size_t(cell.format)];
            if (m_textEverywhere)
                change.merge(m_textFormat);
            it = m_resolved.emplace(key, m_styles.resolve(cell.style, change)).first;
        }
        return it->second;
    }

private:
    const std::vector<CellFormat>& m_formats;
    StyleTable& m_styles;
    bool m_textEverywhere;
    const CellFormat& m_textFormat;
    std::unordered_map<uint64_t, int> m_resolved;
};

// One row with its kept attributes, the program's height and its cells; nothing for a row the
// program left empty and the file had not.
void appendRow(std::string& out, const Worksheet& sheet, int r, CellStyles& styles)
{
    const auto& kept = sheet.rowAttributes();
    const SheetRow& row = *sheet.row(r);
    const auto attributes = kept.empty() ? kept.end() : kept.find(r);
    if (row.cells.empty() && row.height < 0 && attributes == kept.end())
        return;
    out += "<row r=\"";
    appendInt(out, r);
    out += '"';
    if (attributes != kept.end())
        out += rowAttributes(attributes->second, row.height >= 0);
    if (row.height >= 0) {
        out += " ht=\"";
        appendNumber(out, row.height);
        out += "\" customHeight=\"1\"";
    }
    if (row.cells.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const SheetCell& cell : row.cells)
        appendCell(out, sheet, r, cell, styles.of(cell));
    out += "</row>";
}

// The sheet's XML goes to the zip in pieces of about this size.
constexpr size_t SheetPiece = 256 * 1024;

} // namespace

// A save under way: the zip being written, the sheet after its rows, the rows not yet handed on.
struct Workbook::SheetSave {
    explicit SheetSave(const QString& path) : zip(path) { textFormat.textNumberFormat = true; }
    ZipStreamWriter zip;
    CellFormat textFormat;
    std::unique_ptr<CellStyles> styles;
    std::string xml;
    std::string tail;
    int nextRow = 1;
    int releaseFrom = 0;   // the first row produced while saving (0: none)
    size_t arenaMark = 0;  // the size of the sheet's text store before them
};

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

WorkbookStatus Workbook::save()
{
    if (m_saving)
        return finishSave();
    if (WorkbookStatus status = beginSave(); !status)
        return status;
    return finishSave();
}

WorkbookStatus Workbook::beginSave(const SheetRowsToCome& rows)
{
    if (m_format != Format::Xlsx)
        return WorkbookStatus::failure(WorkbookError::Internal, QStringLiteral("legacy workbooks are read only"));
    m_saving.reset();
    if (m_stylesPart.empty()) {
        // A workbook without a style part gets one, with its relationship and content type: the
        // parts that name it are written before the cells tell whether it is needed.
        m_stylesPart = "xl/styles.xml";
        WorkbookStatus status;
        auto addBefore = [&](const std::string& part, const char* closing, const std::string& element) {
            auto text = m_package.read(part, status);
            if (!text)
                return;
            const size_t at = text->rfind(closing);
            if (at == std::string::npos)
                return;
            text->insert(at, element);
            m_package.replace(part, std::move(*text));
        };
        addBefore("xl/_rels/workbook.xml.rels", "</Relationships>",
                  "<Relationship Id=\"rIdTevStyles\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/styles\" Target=\"styles.xml\"/>");
        addBefore("[Content_Types].xml", "</Types>",
                  "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>");
        m_package.replace(m_stylesPart, m_styles.save());
    }
    auto saving = std::make_unique<SheetSave>(m_path);
    SheetSave& s = *saving;
    if (!s.zip.open())
        return s.zip.status();
    // The parts the program does not write first, as they are; the sheet and then the styles its
    // cells resolve last.
    for (const std::string& name : m_package.partNames()) {
        if (name == m_sheetPart || name == m_stylesPart)
            continue;
        if (WorkbookStatus written = m_package.writePart(s.zip, name); !written)
            return written;
    }

    pugi::xml_node root = ChildNamed(m_sheetDoc, "worksheet");
    pugi::xml_node data = ChildNamed(root, "sheetData");
    const bool textEverywhere = m_sheet.textFormatEverywhere();
    insertColumns(root, data, columnsToWrite(m_sheet, m_styles, textEverywhere, s.textFormat));
    updateDimension(root, m_sheet, rows);
    const std::string shell = sheetShell(m_sheetDoc, root, data);
    const size_t at = shell.find(Marker);
    s.tail.assign(shell, at + std::strlen(Marker), std::string::npos);
    s.styles = std::make_unique<CellStyles>(m_sheet, m_styles, textEverywhere, s.textFormat);
    s.xml.reserve(SheetPiece + 64 * 1024);
    s.xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    s.xml.append(shell, 0, at);
    if (!s.zip.begin(m_sheetPart))
        return s.zip.status();
    s.releaseFrom = rows.firstRow;
    s.arenaMark = m_sheet.arenaSize();
    m_saving = std::move(saving);
    // The rows of the sheet before those to come.
    if (rows.firstRow > 1)
        return writeRowsUpTo(rows.firstRow - 1);
    return WorkbookStatus::success();
}

WorkbookStatus Workbook::writeRowsUpTo(int row)
{
    if (!m_saving)
        return WorkbookStatus::failure(WorkbookError::Internal, QStringLiteral("no save under way"));
    SheetSave& s = *m_saving;
    if (!s.zip.status())
        return s.zip.status();
    const int last = std::min(row, m_sheet.lastRow());
    for (int r = s.nextRow; r <= last; ++r) {
        appendRow(s.xml, m_sheet, r, *s.styles);
        // The rows the program produces while saving are not held once they are written.
        if (s.releaseFrom > 0 && r >= s.releaseFrom)
            m_sheet.releaseRow(r);
        if (s.xml.size() >= SheetPiece) {
            if (!s.zip.write(s.xml))
                return s.zip.status();
            s.xml.clear();
        }
    }
    s.nextRow = std::max(s.nextRow, row + 1);
    // Their texts went to the end of the sheet's text store; once no later row may hold one of
    // them, the store goes back to what it held before.
    if (s.releaseFrom > 0 && m_sheet.lastRow() <= row)
        m_sheet.truncateArena(s.arenaMark);
    return s.zip.status();
}

WorkbookStatus Workbook::finishSave()
{
    if (!m_saving)
        return WorkbookStatus::failure(WorkbookError::Internal, QStringLiteral("no save under way"));
    if (WorkbookStatus status = writeRowsUpTo(m_sheet.lastRow()); !status) {
        m_saving.reset();
        return status;
    }
    std::unique_ptr<SheetSave> saving = std::move(m_saving);
    SheetSave& s = *saving;
    s.xml += s.tail;
    if (!s.zip.write(s.xml) || !s.zip.end())
        return s.zip.status();
    s.xml = std::string();
    if (m_styles.changed())
        m_package.replace(m_stylesPart, m_styles.save());
    if (m_package.has(m_stylesPart)) {
        if (WorkbookStatus written = m_package.writePart(s.zip, m_stylesPart); !written)
            return written;
    }
    return s.zip.finish();
}

void Workbook::cancelSave()
{
    m_saving.reset(); // the temporary file goes with it; the file at the path stays as it was
}
