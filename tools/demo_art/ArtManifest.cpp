/*
 * Turns manifest text into checked ArtEntry records. Each line is cut into words, its six fields
 * are checked one after another, and the entry is appended only when every check has passed, so
 * the first bad line ends the parse with its number in the message. Two sets that live for one
 * call hold the paths and ids taken so far, so a duplicate is caught however far apart the two
 * lines stand.
 */
#include "tools/demo_art/ArtManifest.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "tools/demo_art/LookTable.h"

namespace qg::tools {
namespace {

// A name added here also needs its branch in DrawArtEntry, which otherwise returns the canvas
// unpainted; a new paper look needs its row in the table of Paper.
const char* const kLooks[] = {"room", "outdoor", "zoom", "object", "round", "ring", "card", "frame",
                              "icon", "mask", "flat", "gradient", "text", "outline", "cells", "wire",
                              "pattern", "figure", "glow", "drawn", "painted", "menu", "paper-letter", "paper-telegram",
                              "paper-telegram-taped", "paper-note", "paper-postcard", "paper-postcard-plain",
                              "paper-brochure", "paper-ticket", "paper-painting", "paper-photo", "puzzle"};

// Splits a line into blank-separated words; a word in double quotes may hold blanks.
bool Split(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& error)
{
    // words and quoted grow together, so quoted[i] tells whether words[i] stood in quotes.
    for (size_t i = 0; i < line.size();) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a label's closing quote is missing";
                return false;
            }
            // An empty label "" still gives a word, which keeps the field count at six.
            words.push_back(line.substr(i + 1, end - i - 1));
            quoted.push_back(true);
            i = end + 1;
            continue;
        }
        size_t end = i;
        // A quote in the middle of a word is an ordinary character here; it opens a label only as
        // a word's first character.
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        words.push_back(line.substr(i, end - i));
        quoted.push_back(false);
        i = end;
    }
    return true;
}

bool ParseSize(const std::string& word, int& width, int& height)
{
    const size_t x = word.find('x');
    // Nine characters are enough for "4096x4096". The limit also leaves at most seven digits on
    // one side, so std::stoi below cannot overflow.
    if (x == std::string::npos || x == 0 || x + 1 == word.size() || word.size() > 9)
        return false;
    // A second x fails here too, as only the first one is skipped.
    for (size_t i = 0; i < word.size(); ++i)
        if (i != x && !std::isdigit(static_cast<unsigned char>(word[i])))
            return false;
    width = std::stoi(word.substr(0, x));
    height = std::stoi(word.substr(x + 1));
    return width >= 1 && height >= 1 && width <= 4096 && height <= 4096;
}

bool ValidId(const std::string& id)
{
    if (id == "-")
        return true;
    // A few identifier names end in a lower-case letter ("TSB_HANDLE1a"); none begins with one.
    return !id.empty() && !(id[0] >= 'a' && id[0] <= 'z') && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Relative, forward slashes, no empty, "." or ".." folder.
bool ValidPath(const std::string& path)
{
    if (path.empty() || path.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    // The last part is checked before the loop ends, so "/a", "a//b" and "a/" all fail on an empty
    // part.
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// Only the path's characters are lowered, so extension must be given in lower case.
bool HasExtension(const std::string& path, const char* extension)
{
    const size_t n = std::char_traits<char>::length(extension);
    if (path.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != extension[i])
            return false;
    return true;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool IsKnownLook(const std::string& look)
{
    return std::find(std::begin(kLooks), std::end(kLooks), look) != std::end(kLooks);
}

// Appends to entries without clearing it first; error may be null.
bool ParseArtManifest(const std::string& text, std::vector<ArtEntry>& entries, std::string* error)
{
    std::set<std::string> paths, ids;
    int number = 0;
    size_t at = 0;
    // Captures number by reference, so the message names the line being read, and returns false so
    // that a check can return it directly.
    auto fail = [&](const std::string& message) {
        if (error)
            *error = std::to_string(number) + ": " + message;
        return false;
    };
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline runs to the end of the text; at then passes text.size()
        // and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // Only a # that comes first makes a comment; further on it begins a colour.
        if (first == std::string::npos || line[first] == '#')
            continue;

        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string message;
        if (!Split(line, words, quoted, message))
            return fail(message);
        if (words.size() != 6)
            return fail("expected ID PATH SIZE LOOK \"LABEL\" TYPE, found " + std::to_string(words.size()) + " fields");
        // Reads quoted[0] to quoted[5], so the field count has to be checked before this.
        if (!quoted[4] || quoted[0] || quoted[1] || quoted[2] || quoted[3] || quoted[5])
            return fail("only the label (the fifth field) is quoted");

        ArtEntry e;
        e.line = number;
        e.id = words[0];
        e.path = words[1];
        e.label = words[4];
        if (!ValidId(e.id))
            return fail("bad id \"" + e.id + "\" (capitals, digits and _, lower case after the first, or -)");
        if (!ValidPath(e.path))
            return fail("bad path \"" + e.path + "\" (relative, / between folders, no . or ..)");
        if (!ParseSize(words[2], e.width, e.height))
            return fail("bad size \"" + words[2] + "\" (WIDTHxHEIGHT, 1 to 4096 each)");
        const std::string& look = words[3];
        // "room:#102030:#405060" gives the look "room" and two parameters. start is 0 only for the
        // first part, since it moves past a colon after that.
        for (size_t start = 0;;) {
            const size_t colon = look.find(':', start);
            const std::string part = look.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            if (start == 0) {
                e.look = part;
            } else if (e.look == "drawn" && e.params.empty()) {
                // The drawn look's first parameter is the name of its row in the looks table.
                if (!IsLookName(part))
                    return fail("bad drawn look name \"" + part + "\"");
                e.params.push_back(part);
            } else {
                // The colour is parsed only to check it; the entry keeps the text, which the
                // drawing code parses again.
                Colour ignored;
                if (!ParseColour(part, ignored))
                    return fail("bad colour \"" + part + "\" (#rrggbb or #rrggbbaa)");
                e.params.push_back(part);
            }
            if (colon == std::string::npos)
                break;
            start = colon + 1;
        }
        if (!IsKnownLook(e.look))
            return fail("unknown look \"" + e.look + "\"");
        if (e.look == "drawn" && e.params.empty())
            return fail("a drawn look names its row of the looks table (drawn:NAME)");
        // A drawing shows the thing itself: a label on it would give away what to look for.
        if (e.look == "drawn" && !e.label.empty())
            return fail("a drawn look carries no label");
        if (!ParsePictureType(words[5], e.type))
            return fail("unknown type \"" + words[5] + "\" (png, jpeg, bmp, tga or jpeg+alpha)");
        if (!HasExtension(e.path, ExtensionOf(e.type)))
            return fail("a " + words[5] + " picture's path ends in " + ExtensionOf(e.type));
        // Compared in lower case, so "a/Key.png" and "a/key.png" count as one file.
        if (!paths.insert(Lower(e.path)).second)
            return fail("the path " + e.path + " is drawn twice");
        // This picture takes up a second path. Both go into the same set, so a clash is found
        // whichever of the two lines comes first.
        if (e.type == PictureType::JpegWithAlpha && !paths.insert(Lower(AlphaCompanionPath(e.path))).second)
            return fail("the alpha companion of " + e.path + " is drawn twice");
        // "-" stands for no id and may be repeated.
        if (e.id != "-" && !ids.insert(e.id).second)
            return fail("the id " + e.id + " is given twice");
        entries.push_back(std::move(e));
    }
    return true;
}

} // namespace qg::tools
