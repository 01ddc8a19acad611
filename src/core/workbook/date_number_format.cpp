/*
 * Decides whether a number format shows dates or times. Built-in ids are checked against fixed
 * ranges, and custom format codes are scanned for date and time letters outside literals and
 * brackets. DateCellFormats parses a styles part, collects the numFmt codes by id, then gives one
 * answer per xf of cellXfs in document order, so entry i answers cell format i.
 */
#include "core/workbook/date_number_format.h"

#include "core/workbook/package_relations.h"
#include "core/workbook/xlsx_parts.h"

#include <cctype>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <string>

namespace {

// The built-in formats that show dates or times, of the Japanese edition of the spreadsheet
// program included (27..36 and 50..58 are its era and year-month-day formats).
bool isBuiltInDate(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool IsDateNumberFormat(int id, std::string_view code)
{
    // An id with no code, whether built in or a custom id the part never defines, is judged by the
    // id ranges alone.
    if (code.empty())
        return isBuiltInDate(id);
    // Only the letters of the first section count; quoted text, escaped characters, colours,
    // conditions and locale tags ("[$-411]") are no part of the pattern. Elapsed time ("[h]")
    // is a time.
    std::string letters;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';')
            break;
        // Quoted literal text is skipped whole; an unclosed quote ends the scan with the letters
        // seen so far.
        if (c == '"') {
            const size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos)
                break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos)
                break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // Only a bracket holding nothing but h, m and s letters counts. "[h]:mm" returns true
            // at once, while "[Red]" or "[$-411]" is skipped.
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = close;
        } else {
            // Letters are lowered so the later match ignores case. Digits and punctuation also
            // land here but match none of the date letters.
            letters += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    // "general" contains 'g', so without this check the General format would count as a date.
    if (equalsIgnoringCase(letters, "general"))
        return false;
    // For "yyyy/mm/dd" the kept text is "yyyy/mm/dd" and 'y' matches. For "0.00E+00" nothing in it
    // matches, so the answer is false.
    return letters.find_first_of("ymdhsg") != std::string::npos;
}

std::vector<bool> DateCellFormats(const std::string& stylesXml)
{
    std::vector<bool> dates;
    pugi::xml_document doc;
    // An empty or unreadable part gives an empty vector, so no cell format is known as a date.
    if (stylesXml.empty() || !ParseXlsxXml(doc, stylesXml))
        return dates;
    const pugi::xml_node styleSheet = ChildNamed(doc, "styleSheet");
    std::map<int, std::string> codes;
    // as_int gives 0 for a missing id, and a later numFmt with the same id overwrites an earlier
    // one.
    for (pugi::xml_node format : ChildNamed(styleSheet, "numFmts").children()) {
        if (std::strcmp(LocalName(format), "numFmt") == 0)
            codes[format.attribute("numFmtId").as_int()] = format.attribute("formatCode").value();
    }
    for (pugi::xml_node xf : ChildNamed(styleSheet, "cellXfs").children()) {
        // Non-xf children push nothing, so indices count only xf elements and stay aligned with
        // the cells' "s" values.
        if (std::strcmp(LocalName(xf), "xf") != 0)
            continue;
        const int id = xf.attribute("numFmtId").as_int();
        const auto code = codes.find(id);
        dates.push_back(IsDateNumberFormat(id, code == codes.end() ? std::string_view() : std::string_view(code->second)));
    }
    return dates;
}
