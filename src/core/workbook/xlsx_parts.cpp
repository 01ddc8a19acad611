/*
 * Locates the parts of an Office Open XML package that the readers need by following its
 * relationships: the root relations name the workbook part, whose relations lead to the first
 * listed worksheet, the shared strings and the styles. It also records the first sheet's name,
 * whether it is hidden and whether it is the tab the workbook opens on. A part that cannot be read
 * returns the package's own status; one that does not parse or cannot be found through the
 * relations is reported as a damaged workbook.
 */
#include "core/workbook/xlsx_parts.h"

#include "core/workbook/package_relations.h"
#include "core/workbook/zip_package.h"

#include <cstring>
#include <pugixml.hpp>

namespace {

WorkbookStatus damaged(const char* what)
{
    return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QString::fromLatin1(what));
}

bool endsWith(const char* text, const char* suffix)
{
    const size_t a = std::strlen(text), b = std::strlen(suffix);
    return a >= b && std::strcmp(text + a - b, suffix) == 0;
}

// Target of the first relationship of `part` whose type ends with `typeSuffix` (or has `id`).
std::string relationTarget(const pugi::xml_document& rels, const std::string& part, const char* typeSuffix,
                           const char* id = nullptr)
{
    // Relationships to external targets are skipped; the target is resolved against `part`, an
    // empty part standing for the package root. Empty when nothing matches.
    for (pugi::xml_node rel : ChildNamed(rels, "Relationships").children()) {
        if (std::strcmp(LocalName(rel), "Relationship") != 0)
            continue;
        const bool match = id ? std::strcmp(rel.attribute("Id").value(), id) == 0
                              : endsWith(rel.attribute("Type").value(), typeSuffix);
        if (match && std::strcmp(rel.attribute("TargetMode").value(), "External") != 0)
            return ResolvePartName(part, rel.attribute("Target").value());
    }
    return {};
}

} // namespace

bool ParseXlsxXml(pugi::xml_document& doc, const std::string& xml)
{
    // parse_ws_pcdata_single keeps text made only of whitespace when it is an element's only
    // content, so a cell text such as " " is not lost.
    return bool(doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single));
}

WorkbookStatus FindXlsxParts(const ZipPackage& package, XlsxParts& parts)
{
    WorkbookStatus status;
    // `status` records a failed read; it stays a success when a part was read but did not parse,
    // which the checks below turn into damaged.
    auto readXml = [&](const std::string& name, pugi::xml_document& doc) {
        const auto text = package.read(name, status);
        return text && ParseXlsxXml(doc, *text);
    };
    pugi::xml_document rootRels, workbookXml, workbookRels;
    if (!readXml("_rels/.rels", rootRels))
        return status ? damaged("package relations") : status;
    parts.workbook = relationTarget(rootRels, std::string(), "/officeDocument");
    if (parts.workbook.empty() || !readXml(parts.workbook, workbookXml))
        return status ? damaged("workbook part") : status;
    if (!readXml(RelationsPartName(parts.workbook), workbookRels))
        return status ? damaged("workbook relations") : status;

    const pugi::xml_node workbook = ChildNamed(workbookXml, "workbook");
    pugi::xml_node firstSheet = ChildNamed(ChildNamed(workbook, "sheets"), "sheet");
    parts.firstSheetView.name = QString::fromUtf8(firstSheet.attribute("name").value());
    const std::string state = firstSheet.attribute("state").value();
    parts.firstSheetView.hidden = state == "hidden" || state == "veryHidden";
    // The tab the workbook opens on, counted over its sheets; the first when none is named.
    parts.firstSheetView.active = ChildNamed(ChildNamed(workbook, "bookViews"), "workbookView").attribute("activeTab").as_int() == 0;
    std::string sheetId;
    // The relationship id is matched by its ":id" ending, whatever prefix the file gives the
    // namespace; with several, the last wins.
    for (pugi::xml_attribute a : firstSheet.attributes()) {
        if (endsWith(a.name(), ":id"))
            sheetId = a.value();
    }
    parts.sheet = sheetId.empty() ? std::string() : relationTarget(workbookRels, parts.workbook, "", sheetId.c_str());
    // A workbook with no sheet element leaves the id empty and also ends here.
    if (parts.sheet.empty() || !package.has(parts.sheet))
        return damaged("first worksheet");
    parts.sharedStrings = relationTarget(workbookRels, parts.workbook, "/sharedStrings");
    // Shared strings are optional and cleared when the package lacks them; the styles target is
    // kept without a check.
    if (!package.has(parts.sharedStrings))
        parts.sharedStrings.clear();
    parts.styles = relationTarget(workbookRels, parts.workbook, "/styles");
    return WorkbookStatus::success();
}
