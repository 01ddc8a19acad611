/*
 * Edits a styles.xml document held in pugixml so that cells get new formats while the existing
 * ones are left as they are. resolve copies the cell format at a given index and points the copy
 * at a newly appended font, fill, border or number format built by the derived helpers. It then
 * appends the copy to cellXfs and caches its index by base and change. Missing sections and child
 * elements are inserted in schema order through insertInOrder. Each append rewrites the list's
 * count and marks the table changed; save gives the XML back.
 */
#include "core/workbook/style_table.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {
// The order of the sections of a style sheet; a missing one goes in before the next present.
const char* const SectionOrder[] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs",
                                    "cellStyles", "dxfs", "tableStyles", "colors", "extLst"};
const char* const FontOrder[] = {"b", "i", "strike", "condense", "extend", "outline", "shadow", "u",
                                 "vertAlign", "sz", "color", "name", "family", "charset", "scheme"};
const char* const EdgeNames[] = {"left", "top", "bottom", "right"};
const char* const BorderOrder[] = {"start", "left", "end", "right", "top", "bottom", "diagonal", "vertical", "horizontal"};

// Inserts `name` before the first later name from `order` that is present, otherwise appends it:
// fills, with fonts and borders present, goes between them. A name not in the list is appended.
template <size_t N>
pugi::xml_node insertInOrder(pugi::xml_node parent, const char* name, const char* const (&order)[N])
{
    size_t position = 0;
    while (position < N && std::string(order[position]) != name)
        ++position;
    for (size_t later = position + 1; later < N; ++later) {
        if (pugi::xml_node next = parent.child(order[later]))
            return parent.insert_child_before(name, next);
    }
    return parent.append_child(name);
}

// Counts element children only, so text or comment nodes between items do not shift the index; an
// index past the end or below 0 gives a null node.
pugi::xml_node nth(pugi::xml_node list, int index)
{
    int i = 0;
    for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element)
            continue;
        if (i++ == index)
            return item;
    }
    return {};
}

void setAttribute(pugi::xml_node node, const char* name, const char* value)
{
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value);
}
} // namespace

// Worked example: 33023 (red 255, green 128, blue 0) gives FFFF8000; the alpha byte is always FF
// and bits above the blue byte are dropped.
std::string ArgbForWindowsColour(long long colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "FF%02X%02X%02X", unsigned(colour & 0xFF), unsigned((colour >> 8) & 0xFF),
                  unsigned((colour >> 16) & 0xFF));
    return text;
}

bool StyleTable::load(const std::string& xml)
{
    // An empty text becomes a minimal table that is marked changed at once, since it differs from
    // what was loaded even before any format is added.
    if (xml.empty()) {
        m_doc.load_string(
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
            "</styleSheet>");
        m_changed = true;
        return true;
    }
    // A parsed document without a styleSheet root counts as a failure, as every section lookup
    // works under that root.
    return bool(m_doc.load_buffer(xml.data(), xml.size(), pugi::parse_default)) && m_doc.child("styleSheet");
}

pugi::xml_node StyleTable::section(const char* name)
{
    pugi::xml_node sheet = m_doc.child("styleSheet");
    if (pugi::xml_node found = sheet.child(name))
        return found;
    return insertInOrder(sheet, name, SectionOrder);
}

// Returns the index of the new item, which is the number of element children before it; count is
// recounted from the elements rather than taken from the old attribute.
int StyleTable::append(pugi::xml_node list, pugi::xml_node item)
{
    int count = 0;
    for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling())
        count += n.type() == pugi::node_element;
    list.append_copy(item);
    setAttribute(list, "count", std::to_string(count + 1).c_str());
    m_changed = true;
    return count;
}

int StyleTable::derivedFont(int base, const CellFormat& change)
{
    pugi::xml_document scratch;
    // The base font is copied into a scratch document so the original entry stays as it is; a base
    // out of range starts from an empty font.
    pugi::xml_node font = scratch.append_copy(nth(section("fonts"), base));
    if (!font)
        font = scratch.append_child("font");
    // bold below 0 leaves the bold mark as it is, 0 removes it and above 0 sets it.
    if (change.bold >= 0) {
        font.remove_child("b");
        if (change.bold > 0)
            insertInOrder(font, "b", FontOrder);
    }
    if (change.fontSize > 0) {
        pugi::xml_node sz = font.child("sz");
        if (!sz)
            sz = insertInOrder(font, "sz", FontOrder);
        std::ostringstream size;
        size << change.fontSize;
        setAttribute(sz, "val", size.str().c_str());
    }
    return append(section("fonts"), font);
}

int StyleTable::derivedFill(int base, const CellFormat& change)
{
    (void)base;
    pugi::xml_document scratch;
    pugi::xml_node pattern = scratch.append_child("fill").append_child("patternFill");
    // Hatching draws a black diagonal pattern over the colour given as background; without
    // hatching the colour becomes a solid fill.
    if (change.hatching != Hatching::Keep) {
        pattern.append_attribute("patternType") = change.hatching == Hatching::Dark ? "darkUp" : "lightUp";
        pattern.append_child("fgColor").append_attribute("rgb") = "FF000000";
        if (change.fillColour >= 0)
            pattern.append_child("bgColor").append_attribute("rgb") = ArgbForWindowsColour(change.fillColour).c_str();
    } else {
        pattern.append_attribute("patternType") = "solid";
        pattern.append_child("fgColor").append_attribute("rgb") = ArgbForWindowsColour(change.fillColour).c_str();
        pattern.append_child("bgColor").append_attribute("indexed") = "64";
    }
    return append(section("fills"), scratch.first_child());
}

int StyleTable::derivedBorder(int base, const CellFormat& change)
{
    pugi::xml_document scratch;
    pugi::xml_node border = scratch.append_copy(nth(section("borders"), base));
    if (!border)
        border = scratch.append_child("border");
    // Edges 0 to 3 are left, top, bottom and right. A changed edge is cleared first and only Thin
    // adds a line back, so any other value leaves that side without a line.
    for (int edge = 0; edge < 4; ++edge) {
        if (change.edges[edge] == CellFormat::Unchanged)
            continue;
        pugi::xml_node side = border.child(EdgeNames[edge]);
        if (!side)
            side = insertInOrder(border, EdgeNames[edge], BorderOrder);
        side.remove_attribute("style");
        side.remove_children();
        if (change.edges[edge] == CellFormat::Thin) {
            side.append_attribute("style") = "thin";
            side.append_child("color").append_attribute("indexed") = "64";
        }
    }
    return append(section("borders"), border);
}

int StyleTable::numberFormatId(const std::string& code)
{
    pugi::xml_node list = section("numFmts");
    // A new id is one above both 163 and the highest id present: with ids 164 and 170 listed a new
    // code gets 171, with none it gets 164. An equal code already listed is reused.
    int highest = 163; // ids from 164 on are the workbook's own
    for (pugi::xml_node format : list.children("numFmt")) {
        if (code == format.attribute("formatCode").value())
            return format.attribute("numFmtId").as_int();
        highest = std::max(highest, format.attribute("numFmtId").as_int());
    }
    pugi::xml_node format = list.append_child("numFmt");
    format.append_attribute("numFmtId") = highest + 1;
    format.append_attribute("formatCode") = code.c_str();
    int count = 0;
    for (pugi::xml_node n : list.children("numFmt"))
        count += bool(n);
    setAttribute(list, "count", std::to_string(count).c_str());
    m_changed = true;
    return highest + 1;
}

int StyleTable::resolve(int base, const CellFormat& change)
{
    if (change.empty())
        return base;
    // The key joins base and change, so applying the same change to the same format again returns
    // the earlier index instead of appending another copy.
    const std::string key = std::to_string(base) + '#' + change.key();
    if (auto it = m_cache.find(key); it != m_cache.end())
        return it->second;

    pugi::xml_document scratch;
    pugi::xml_node xf = scratch.append_copy(nth(section("cellXfs"), base));
    // A base outside cellXfs starts from an xf whose ids are all 0.
    if (!xf) {
        xf = scratch.append_child("xf");
        for (const char* name : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
            xf.append_attribute(name) = "0";
    }
    // Each part is derived from the id the copied xf already holds, and the xf gets the matching
    // apply flag.
    if (change.fontSize > 0 || change.bold >= 0) {
        setAttribute(xf, "fontId", std::to_string(derivedFont(xf.attribute("fontId").as_int(), change)).c_str());
        setAttribute(xf, "applyFont", "1");
    }
    if (change.fillColour >= 0 || change.hatching != Hatching::Keep) {
        setAttribute(xf, "fillId", std::to_string(derivedFill(xf.attribute("fillId").as_int(), change)).c_str());
        setAttribute(xf, "applyFill", "1");
    }
    bool edges = false;
    for (int8_t edge : change.edges)
        edges = edges || edge != CellFormat::Unchanged;
    if (edges) {
        setAttribute(xf, "borderId", std::to_string(derivedBorder(xf.attribute("borderId").as_int(), change)).c_str());
        setAttribute(xf, "applyBorder", "1");
    }
    // A text format sets built-in id 49 directly, without a numFmts entry, and wins over a format
    // code in the same change.
    if (change.textNumberFormat) {
        setAttribute(xf, "numFmtId", "49");
        setAttribute(xf, "applyNumberFormat", "1");
    } else if (!change.numberFormat.empty()) {
        setAttribute(xf, "numFmtId", std::to_string(numberFormatId(change.numberFormat)).c_str());
        setAttribute(xf, "applyNumberFormat", "1");
    }
    const int index = append(section("cellXfs"), xf);
    m_cache.emplace(key, index);
    return index;
}

std::string StyleTable::save() const
{
    std::ostringstream out;
    // Written raw and without pugixml's own declaration, which is replaced by one that also says
    // standalone.
    m_doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + out.str();
}
