/*
 * Reads subtitle files through the XML parser but changes them as plain text. Both readers find
 * their element by tag name and ID anywhere below the root, then collect one attribute from its
 * children in file order. The writer replaces or inserts a single span of characters, so what lies
 * outside it is copied through untouched.
 */
#include "tools/sounds/SubtitleFile.h"

#include <cstdlib>
#include <strings.h>

#include "engine/base/CQGXMLElement.h"

namespace qg::tools {
namespace {

// Tag names match in any letter case; an element without a name matches nothing.
bool Named(const CQGXMLElement& element, const char* name)
{
    const char* own = element.GetName();
    return own && strcasecmp(own, name) == 0;
}

// The first element of that name and ID below root, or the empty handle.
CQGXMLElement FindById(const CQGXMLElement& root, const char* name, const char* id)
{
    // Searches depth first in document order, so a match nested in an earlier sibling wins over a
    // later one at this level. The ID, unlike the tag name, must match in case.
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CQGXMLElement child = root.GetChild(i);
        const char* own = child.GetAttribute("ID");
        if (Named(child, name) && own && std::string(own) == id)
            return child;
        const CQGXMLElement below = FindById(child, name, id);
        if (!below.IsEmpty())
            return below;
    }
    return {};
}

CQGXMLElement Parse(const std::string& text) { return CQGXMLElement::ParseDocument(text.c_str()); }

} // namespace

bool ReadSubtitlePages(const std::string& text, std::vector<std::string>& pages, std::string& error)
{
    CQGXMLParseResult result;
    const CQGXMLElement root = CQGXMLElement::ParseDocument(text.c_str(), &result);
    if (result.error != 0) {
        error = "does not parse (line " + std::to_string(result.line) + ")";
        return false;
    }
    const CQGXMLElement list = FindById(root, "StringArray", "STRING_CHARACTER_TEXT");
    // Cleared only after a successful parse: on a parse error the caller's pages keep their old
    // contents.
    pages.clear();
    for (int i = 0; i < list.GetChildCount(); ++i)
        if (Named(list.GetChild(i), "StringItem") && list.GetChild(i).GetAttribute("Display"))
            pages.push_back(list.GetChild(i).GetAttribute("Display"));
    if (pages.empty())
        error = "has no STRING_CHARACTER_TEXT pages";
    return !pages.empty();
}

bool ReadSubtitleTiming(const std::string& text, std::vector<int>& timing)
{
    const CQGXMLElement constant = FindById(Parse(text), "Constant", "INT_CHARACTER_TIMING");
    timing.clear();
    for (int i = 0; i < constant.GetChildCount(); ++i)
        if (const char* value = constant.GetChild(i).GetAttribute("Value"); Named(constant.GetChild(i), "Item") && value)
            timing.push_back(std::atoi(value));
    return !timing.empty();
}

std::string WithSubtitleTiming(const std::string& text, const std::vector<int>& timing)
{
    std::string constant = "<Constant ID=\"INT_CHARACTER_TIMING\" Type=\"INT_ARRAY\">\n   ";
    for (int value : timing)
        constant += " <Item Value=\"" + std::to_string(value) + "\"/>";
    constant += "\n  </Constant>";
    // Found by its exact opening characters, so ID must be the first attribute, as it is in the
    // constant built above.
    const size_t start = text.find("<Constant ID=\"INT_CHARACTER_TIMING\"");
    const size_t end = start == std::string::npos ? start : text.find("</Constant>", start);
    if (end != std::string::npos)
        return text.substr(0, start) + constant + text.substr(end + std::string("</Constant>").size());
    // The last closing tag is taken, so the constant lands at the end of the outermost layer;
    // without one the text comes back unchanged.
    const size_t layerEnd = text.rfind("</Layer>");
    if (layerEnd == std::string::npos)
        return text;
    return text.substr(0, layerEnd) + "  " + constant + "\n" + text.substr(layerEnd);
}

} // namespace qg::tools
