/*
 * Keeps registry-like settings in two INI text files, one per root, each read whole into memory on
 * first use. A key handle holds a root and a path, not a pointer into the store, so each query
 * looks its section up again and handles outlive changes to the section list. Writes go to the
 * current-user store alone: they change memory first and then rewrite the whole file. Text is
 * Windows-1252 in memory and UTF-8 on disk, and section and value names compare without ASCII
 * case.
 */
#include "platform/Settings.h"

#include "platform/Codepage1252.h"
#include "platform/File.h"
#include "platform/Folders.h"

#include <cstdio>
#include <vector>

namespace qg::platform {

// What a key handle points to; the caller owns it until CloseSettingsKey. Only CreateSettingsKey
// sets writable, and only for the current user, which is why the setters can save g_user without
// looking at root.
struct SettingsKeyData {
    SettingsRoot root;
    std::string path;
    bool writable;
};

namespace {

// type says which of dword and text counts; the setters clear the other one.
struct Value {
    std::string name;
    SettingsType type = SettingsType::Dword;
    uint32_t dword = 0;
    std::string text; // Windows-1252
};

struct Section {
    std::string path;
    std::vector<Value> values;
};

struct Store {
    std::string file;
    bool loaded = false;
    std::vector<Section> sections;
};

Store g_user, g_machine;

// ASCII only and independent of the locale: accented Windows-1252 letters in different case stay
// different.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// Dropping '\r' at the end lets files with CRLF line ends read the same as those with LF.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Strips backslashes at both ends, so "\A\B\" and "A\B" name the same key. Those inside are left
// alone.
std::string NormalKey(std::string_view path)
{
    while (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    return std::string(path);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseDword(std::string_view text, uint32_t& out)
{
    // Six characters of prefix and one to eight hex digits make 7 to 14, so the shifts below
    // cannot push a digit out of 32 bits. "dword:1F" gives 31.
    if (text.size() < 7 || text.size() > 14 || !SameName(text.substr(0, 6), "dword:"))
        return false;
    uint32_t v = 0;
    for (char c : text.substr(6)) {
        int d = HexDigit(c);
        if (d < 0)
            return false;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    out = v;
    return true;
}

// Undoes Quote. An unknown escape or a bare quote inside makes the whole value unreadable; out may
// then hold a part of it.
bool ParseQuoted(std::string_view text, std::string& out)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    out.clear();
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '"')
            return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash just before the last quote escapes that quote, so the text has no end and is
        // refused.
        if (++i + 1 >= text.size())
            return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Two digits and the closing quote must still follow the x. In "\x41" with its quotes,
            // i is 2 and the size 6, so 5 < 6 passes and the digits give 0x41, 'A'.
            if (i + 3 >= text.size())
                return false;
            int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi << 4 | lo);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// Escapes line breaks and other control characters, so a value stays on one line, as Parse splits
// the file at '\n' before it looks at quotes.
std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Two digits are written even for small values, as ParseQuoted expects: byte 1 becomes
            // \x01.
            if (b < 32 || b == 127) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", b);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

// The pointer holds only until a section is added or removed, as the vector may move its elements.
Section* FindSection(Store& s, std::string_view path)
{
    for (Section& sec : s.sections)
        if (SameName(sec.path, path))
            return &sec;
    return nullptr;
}

Value* FindValue(Section& sec, std::string_view name)
{
    for (Value& v : sec.values)
        if (SameName(v.name, name))
            return &v;
    return nullptr;
}

// Lines that cannot be read are skipped; the rest of the file still counts.
void Parse(Store& s, const std::string& text1252)
{
    s.sections.clear();
    Section* current = nullptr;
    size_t pos = 0;
    while (pos <= text1252.size()) {
        size_t end = text1252.find('\n', pos);
        if (end == std::string::npos)
            end = text1252.size();
        std::string_view line = Trim(std::string_view(text1252).substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Cleared before the header is checked, so values below a malformed header are skipped
            // instead of landing in the section above.
            current = nullptr;
            if (line.back() != ']' || line.size() < 3)
                continue;
            std::string path = NormalKey(line.substr(1, line.size() - 2));
            if (path.empty())
                continue;
            // A header that comes again continues the earlier section, which keeps paths unique in
            // the store.
            current = FindSection(s, path);
            if (current == nullptr) {
                s.sections.push_back({path, {}});
                current = &s.sections.back();
            }
            continue;
        }
        // The first '=' splits the line, so a value may contain more of them but a name cannot.
        size_t eq = line.find('=');
        if (current == nullptr || eq == std::string_view::npos)
            continue;
        std::string_view name = Trim(line.substr(0, eq));
        std::string_view raw = Trim(line.substr(eq + 1));
        if (name.empty())
            continue;
        Value v;
        v.name = name;
        if (ParseDword(raw, v.dword))
            v.type = SettingsType::Dword;
        else if (ParseQuoted(raw, v.text))
            v.type = SettingsType::String;
        else
            continue;
        // The last of several lines with the same name wins, in the place of the first, so names
        // stay unique within a section.
        if (Value* old = FindValue(*current, name))
            *old = v;
        else
            current->values.push_back(v);
    }
}

void Load(Store& s)
{
    if (s.loaded)
        return;
    // Set before reading, so a missing or unreadable file counts as an empty store and is not
    // tried again at each call.
    s.loaded = true;
    s.sections.clear();
    std::vector<uint8_t> bytes;
    if (s.file.empty() || !ReadWholeNativeFile(s.file, bytes))
        return;
    std::string utf8(bytes.begin(), bytes.end());
    Parse(s, Utf8ToCp1252(utf8));
}

// Writes the file from the sections alone, so comments and lines that Parse skipped are not
// carried over.
bool Save(const Store& s)
{
    std::string text = "; Settings of this program, one section per key.\n";
    for (const Section& sec : s.sections) {
        text += "\n[" + sec.path + "]\n";
        for (const Value& v : sec.values) {
            text += v.name + '=';
            if (v.type == SettingsType::Dword) {
                char hex[16];
                // Eight digits with the prefix make 14 characters, the longest form ParseDword
                // takes: 255 is written as dword:000000ff.
                std::snprintf(hex, sizeof hex, "dword:%08x", v.dword);
                text += hex;
            } else {
                text += Quote(v.text);
            }
            text += '\n';
        }
    }
    std::string utf8 = Cp1252ToUtf8(text);
    size_t slash = s.file.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        std::string folder = s.file.substr(0, slash);
        // Make the missing levels below the first existing one.
        std::vector<std::string> missing;
        // Walks upwards: for /a/b/c/settings.ini with only /a present it collects /a/b/c and then
        // /a/b.
        for (std::string f = folder; !f.empty() && !FolderExists(f);) {
            missing.push_back(f);
            size_t up = f.rfind('/');
            f = up == std::string::npos || up == 0 ? std::string() : f.substr(0, up);
        }
        // In reverse, so that each parent is there before its child.
        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
            if (!CreateFolder(*it))
                return false;
    }
    return WriteNativeFileAtomic(s.file, std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

Store& StoreOf(SettingsRoot root) { return root == SettingsRoot::CurrentUser ? g_user : g_machine; }

// A key also exists when only a deeper one has a section: "A\B" makes "A" exist. The check for the
// separator keeps "AB" from doing so.
bool KeyExists(Store& s, const std::string& path)
{
    for (const Section& sec : s.sections)
        if (SameName(sec.path, path) ||
            (sec.path.size() > path.size() && sec.path[path.size()] == '\\' &&
             SameName(std::string_view(sec.path).substr(0, path.size()), path)))
            return true;
    return false;
}

// Refuses names that Parse would not give back: blanks at the ends are trimmed, a leading '[', ';'
// or '#' turns the line into something else, and '=' ends the name early.
bool UsableName(std::string_view name)
{
    if (name.empty() || Trim(name).size() != name.size())
        return false;
    if (name.front() == '[' || name.front() == ';' || name.front() == '#')
        return false;
    for (char c : name)
        if (c == '=' || c == '\n' || c == '\r' || c == '\0')
            return false;
    return true;
}

bool UsableKey(std::string_view path)
{
    if (path.empty())
        return false;
    for (char c : path)
        if (c == ']' || c == '\n' || c == '\r' || c == '\0')
            return false;
    return true;
}

// Null for a null key, a missing value, or a key that exists only through deeper sections and so
// has none of its own. The pointer is good until the store changes.
Value* Lookup(SettingsKey key, std::string_view name)
{
    if (key == nullptr)
        return nullptr;
    Store& s = StoreOf(key->root);
    Load(s);
    Section* sec = FindSection(s, key->path);
    return sec == nullptr ? nullptr : FindValue(*sec, name);
}

// Finds the value or adds one as dword 0 for the caller to fill in. Nothing is saved here; the
// caller does that once the value is set.
Value* Writable(SettingsKey key, std::string_view name)
{
    if (key == nullptr || !key->writable || !UsableName(name))
        return nullptr;
    Store& s = StoreOf(key->root);
    Load(s);
    Section* sec = FindSection(s, key->path);
    if (sec == nullptr) {
        s.sections.push_back({key->path, {}});
        sec = &s.sections.back();
    }
    if (Value* v = FindValue(*sec, name))
        return v;
    sec->values.push_back(Value{std::string(name), SettingsType::Dword, 0, {}});
    return &sec->values.back();
}

} // namespace

// Drops what was in memory; the new files are read at the next use. Handles that are still open
// then refer to the new files.
void SetSettingsFiles(std::string_view currentUserFile, std::string_view localMachineFile)
{
    g_user = Store{std::string(currentUserFile), false, {}};
    g_machine = Store{std::string(localMachineFile), false, {}};
}

void UseDefaultSettingsFiles(std::string_view makerFolder, std::string_view productFolder)
{
    std::string config = UserConfigFolder();
    std::string program = ProgramFolder();
    std::string user;
    // The names come from our own string table, but a separator in them must not lead elsewhere.
    bool plain = makerFolder.find('/') == std::string_view::npos && productFolder.find('/') == std::string_view::npos &&
                 makerFolder != ".." && productFolder != ".." && !makerFolder.empty() && !productFolder.empty();
    // Nothing is put between config and the first name, so config must end in '/'. Without a
    // usable folder the file name stays empty, and opening or creating a current-user key returns
    // null.
    if (!config.empty() && plain)
        user = config + Cp1252ToUtf8(makerFolder) + '/' + Cp1252ToUtf8(productFolder) + "/settings.ini";
    SetSettingsFiles(user, program.empty() ? std::string() : program + "settings.ini");
}

SettingsKey OpenSettingsKey(SettingsRoot root, std::string_view path)
{
    Store& s = StoreOf(root);
    if (s.file.empty())
        return nullptr;
    Load(s);
    std::string key = NormalKey(path);
    if (!UsableKey(key) || !KeyExists(s, key))
        return nullptr;
    // Read-only even under the current user: the setters refuse this handle.
    return new SettingsKeyData{root, key, false};
}

SettingsKey CreateSettingsKey(SettingsRoot root, std::string_view path)
{
    if (root != SettingsRoot::CurrentUser || g_user.file.empty())
        return nullptr;
    std::string key = NormalKey(path);
    if (!UsableKey(key))
        return nullptr;
    Load(g_user);
    // Looks for the section itself, not KeyExists, since a key known only through deeper ones
    // still needs its own. A section already present causes no write.
    if (FindSection(g_user, key) == nullptr) {
        g_user.sections.push_back({key, {}});
        if (!Save(g_user)) {
            // The new section is the last one, so this takes back exactly what was added and
            // memory matches the file again.
            g_user.sections.pop_back();
            return nullptr;
        }
    }
    return new SettingsKeyData{root, key, true};
}

void CloseSettingsKey(SettingsKey key) { delete key; }

bool QuerySettingsDword(SettingsKey key, std::string_view name, uint32_t& value)
{
    const Value* v = Lookup(key, name);
    if (v == nullptr)
        return false;
    if (v->type == SettingsType::Dword) {
        value = v->dword;
        return true;
    }
    // A string read as a number gives its first four bytes, lowest first: "AB" becomes 0x41 | 0x42
    // << 8 = 0x4241. An empty one gives 0.
    uint32_t out = 0;
    for (size_t i = 0; i < 4 && i < v->text.size(); ++i)
        out |= static_cast<uint32_t>(static_cast<unsigned char>(v->text[i])) << (8 * i);
    value = out;
    return true;
}

bool QuerySettingsString(SettingsKey key, std::string_view name, std::string& value)
{
    const Value* v = Lookup(key, name);
    if (v == nullptr)
        return false;
    if (v->type == SettingsType::String) {
        value = v->text;
        return true;
    }
    // The reverse: 0x4241 gives "AB", ending at the first zero byte, so the number 0 gives an
    // empty string.
    value.clear();
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((v->dword >> (8 * i)) & 0xFF);
        if (c == '\0')
            break;
        value += c;
    }
    return true;
}

bool QuerySettingsType(SettingsKey key, std::string_view name, SettingsType& type)
{
    const Value* v = Lookup(key, name);
    if (v == nullptr)
        return false;
    type = v->type;
    return true;
}

bool SetSettingsDword(SettingsKey key, std::string_view name, uint32_t value)
{
    Value* v = Writable(key, name);
    if (v == nullptr)
        return false;
    // All three fields are set, as the entry found may have been a string before.
    v->type = SettingsType::Dword;
    v->dword = value;
    v->text.clear();
    return Save(g_user);
}

bool SetSettingsString(SettingsKey key, std::string_view name, std::string_view text)
{
    Value* v = Writable(key, name);
    if (v == nullptr)
        return false;
    v->type = SettingsType::String;
    v->dword = 0;
    v->text = text;
    return Save(g_user);
}

// Does not go through Writable, which would add the very value that is to be removed.
bool DeleteSettingsValue(SettingsKey key, std::string_view name)
{
    if (key == nullptr || !key->writable)
        return false;
    Load(g_user);
    Section* sec = FindSection(g_user, key->path);
    if (sec == nullptr)
        return false;
    for (auto it = sec->values.begin(); it != sec->values.end(); ++it)
        if (SameName(it->name, name)) {
            // The erase invalidates the iterator, so the loop must end here; names are unique, so
            // there is no second match.
            sec->values.erase(it);
            return Save(g_user);
        }
    return false;
}

bool DeleteSettingsKey(SettingsRoot root, std::string_view path)
{
    if (root != SettingsRoot::CurrentUser || g_user.file.empty())
        return false;
    std::string key = NormalKey(path);
    if (key.empty())
        return false;
    Load(g_user);
    bool removed = false;
    auto& secs = g_user.sections;
    for (auto it = secs.begin(); it != secs.end();) {
        // Deleting "A\B" takes "A\B\C" along but leaves "A\BC", where no separator follows.
        bool below = it->path.size() > key.size() && it->path[key.size()] == '\\' &&
                     SameName(std::string_view(it->path).substr(0, key.size()), key);
        if (SameName(it->path, key) || below) {
            it = secs.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // The file is rewritten only when something was removed; a key that was not there gives false.
    return removed && Save(g_user);
}

} // namespace qg::platform
