/*
 * Reads the looks table line by line into rows and stops at the first fault, whose message carries
 * the line number. Each line's name is checked for form and repetition, then its source path, then
 * its options, which overwrite the row's defaults one at a time. A row joins the list only when
 * all of it has passed. The list is not cleared first and keeps the rows read ahead of a fault, so
 * it is complete only when the parse returns true.
 */
#include "tools/demo_art/LookTable.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace qg::tools {
namespace {

bool ReadFloat(const std::string& text, float lo, float hi, float& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // Text left over after the number, as in "0.5x", fails the first test. The range is written as
    // a negated "inside" so that a NaN, which compares false with everything, is refused too.
    if (*end != '\0' || !(v >= lo && v <= hi))
        return false;
    out = v;
    return true;
}

bool ValidSource(const std::string& path)
{
    // Any ".." is refused, even inside a name such as a..b.svg, so that a source cannot climb out
    // of the art folder.
    if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

} // namespace

bool IsLookName(const std::string& name)
{
    if (name.empty() || name.size() > 40)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

bool ParseLookTable(const std::string& text, std::vector<LookRow>& rows, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    std::set<std::string> names;
    // Counts blank and comment lines as well, so that it matches the line an editor shows.
    int number = 0;
    auto fail = [&](const std::string& message) {
        if (error)
            *error = std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // Drops the CR of a CRLF ending, so that row.text is the same for both kinds of line
        // ending.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#')
            continue;
        LookRow row;
        row.line = number;
        row.name = word;
        row.text = line;
        if (!IsLookName(row.name))
            return fail("bad look name \"" + row.name + "\" (lower case, digits, _ and -)");
        if (!names.insert(row.name).second)
            return fail("the look " + row.name + " is given twice");
        if (!(words >> row.source) || !ValidSource(row.source))
            return fail("the look " + row.name + " needs its SVG below demo/art (a relative .svg path)");
        while (words >> word) {
            const size_t eq = word.find('=');
            // "sat=0.5" gives key "sat" and value "0.5". A bare "sat" gives an empty value, which
            // ReadFloat refuses, while "flip=1" matches no branch and is reported as unknown.
            const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
            Treatment& t = row.treatment;
            bool ok = true;
            if (key == "flip" && eq == std::string::npos)
                row.flip = true;
            else if (key == "sat")
                ok = ReadFloat(value, 0, 2, t.saturation);
            else if (key == "pull")
                ok = ReadFloat(value, 0, 1, t.pull);
            else if (key == "shade")
                ok = ReadFloat(value, 0, 1, t.shade);
            else if (key == "outline")
                ok = ReadFloat(value, 0, 4, t.outlineWidth);
            else if (key == "turn")
                ok = ReadFloat(value, -360, 360, row.turn);
            else if (key == "tint")
                ok = ParseColour(value, t.tint);
            else if (key == "ink")
                ok = ParseColour(value, t.lineInk);
            else
                return fail("unknown option \"" + word + "\" of the look " + row.name);
            if (!ok)
                return fail("bad value in \"" + word + "\" of the look " + row.name);
        }
        rows.push_back(std::move(row));
    }
    return true;
}

} // namespace qg::tools
