/*
 * Maps relationship targets to package part names and finds XML elements whatever their namespace
 * prefix. ResolvePartName joins a target onto the source part's folder and normalises the path.
 * RelationsPartName gives the .rels part beside a part, and LocalName and ChildNamed compare names
 * with the prefix removed.
 */
#include "core/workbook/package_relations.h"

#include <cstring>
#include <pugixml.hpp>
#include <vector>

std::string ResolvePartName(const std::string& source, const std::string& target)
{
    std::string path;
    // A leading slash means a target from the package root, and part names are kept without that
    // slash.
    if (!target.empty() && target[0] == '/') {
        path = target.substr(1);
    } else {
        const size_t slash = source.rfind('/');
        path = (slash == std::string::npos ? std::string() : source.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets the piece after the last slash be read. Empty pieces from doubled or trailing
    // slashes are dropped, so source "xl/workbook.xml" with target "../docProps/app.xml" gives
    // "docProps/app.xml".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string piece = path.substr(start, end - start);
        if (piece == "..") {
            // A ".." above the package root is dropped rather than failing.
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = end + 1;
    }
    std::string name;
    for (const std::string& piece : parts)
        name += (name.empty() ? "" : "/") + piece;
    return name;
}

std::string RelationsPartName(const std::string& part)
{
    const size_t slash = part.rfind('/');
    if (slash == std::string::npos)
        return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

const char* LocalName(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node ChildNamed(const pugi::xml_node& node, const char* localName)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Only elements count, so text and comments between children are passed over. With no
        // match a null node is returned, which pugixml calls such as children() take as having no
        // content.
        if (child.type() == pugi::node_element && std::strcmp(LocalName(child), localName) == 0)
            return child;
    }
    return {};
}
