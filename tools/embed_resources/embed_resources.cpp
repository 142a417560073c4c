// Writes the C++ source of the executable's string table and binary resource table.
//
//   embed_resources --strings strings.txt --manifest resources.txt --build-dir DIR --out out.cpp
//
// strings.txt: "id<TAB>text" per line, UTF-8, with \n, \t and \\ escapes; '#' starts a comment.
// resources.txt: "TYPE id file" per line, TYPE one of ICON, PNG, TXT, WAVE; a file is relative
// to the manifest's folder, or to the build folder when it starts with "@BUILD@/".
// Texts are stored as Windows-1252; a character outside it stops the build.
#include "platform/Codepage1252.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Resource {
    std::string type;
    int id;
    std::vector<unsigned char> bytes;
};

bool Fail(const std::string& message)
{
    std::cerr << "embed_resources: " << message << "\n";
    return false;
}

bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool Unescape(const std::string& in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size())
            return false;
        switch (in[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

bool ReadStrings(const std::string& path, std::map<int, std::string>& strings)
{
    std::string text;
    if (!ReadFile(path, text))
        return Fail("cannot read " + path);
    int number = 0;
    for (const std::string& line : Lines(text)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        std::string where = path + ":" + std::to_string(number);
        if (tab == std::string::npos)
            return Fail(where + ": expected id<TAB>text");
        int id = std::stoi(line.substr(0, tab));
        std::string utf8;
        if (!Unescape(line.substr(tab + 1), utf8))
            return Fail(where + ": bad escape");
        std::string cp = qg::platform::Utf8ToCp1252(utf8);
        if (qg::platform::Cp1252ToUtf8(cp) != utf8)
            return Fail(where + ": text outside Windows-1252");
        if (id < 0 || id > 0xFFFF || !strings.emplace(id, cp).second)
            return Fail(where + ": bad or repeated id");
    }
    return true;
}

bool ReadManifest(const std::string& path, const std::string& buildDir, std::vector<Resource>& out)
{
    std::string text;
    if (!ReadFile(path, text))
        return Fail("cannot read " + path);
    std::string folder = path.substr(0, path.rfind('/') + 1);
    int number = 0;
    for (const std::string& line : Lines(text)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        Resource r;
        std::string file;
        std::string where = path + ":" + std::to_string(number);
        if (!(in >> r.type >> r.id >> file))
            return Fail(where + ": expected TYPE id file");
        if (r.type != "ICON" && r.type != "PNG" && r.type != "TXT" && r.type != "WAVE")
            return Fail(where + ": unknown type " + r.type);
        const std::string build = "@BUILD@/";
        std::string full = file.rfind(build, 0) == 0 ? buildDir + "/" + file.substr(build.size()) : folder + file;
        std::string bytes;
        if (!ReadFile(full, bytes))
            return Fail(where + ": cannot read " + full);
        r.bytes.assign(bytes.begin(), bytes.end());
        for (const Resource& other : out)
            if (other.type == r.type && other.id == r.id)
                return Fail(where + ": repeated " + r.type + " " + std::to_string(r.id));
        out.push_back(std::move(r));
    }
    return true;
}

std::string CString(const std::string& bytes)
{
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char oct[8];
            std::snprintf(oct, sizeof oct, "\\%03o", c);
            out += oct;
        }
    }
    return out + "\"";
}

std::string TypeName(const std::string& t)
{
    if (t == "ICON")
        return "Icon";
    if (t == "PNG")
        return "Png";
    if (t == "TXT")
        return "Txt";
    return "Wave";
}

} // namespace

int main(int argc, char** argv)
{
    std::string strings, manifest, buildDir = ".", out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--strings")
            strings = argv[i + 1];
        else if (a == "--manifest")
            manifest = argv[i + 1];
        else if (a == "--build-dir")
            buildDir = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
    }
    if (strings.empty() || manifest.empty() || out.empty()) {
        std::cerr << "usage: embed_resources --strings F --manifest F [--build-dir D] --out F\n";
        return 2;
    }
    std::map<int, std::string> table;
    std::vector<Resource> resources;
    if (!ReadStrings(strings, table) || !ReadManifest(manifest, buildDir, resources))
        return 1;

    std::ostringstream s;
    s << "// Generated by embed_resources from game/resources; do not edit.\n"
      << "#include \"platform/Resources.h\"\n#include \"platform/StringTable.h\"\n\n"
      << "namespace qg::platform {\nnamespace {\n\n"
      << "const StringTableEntry kStrings[] = {\n";
    for (const auto& [id, text] : table)
        s << "    {" << id << ", " << CString(text) << "},\n";
    if (table.empty())
        s << "    {0, nullptr},\n";
    s << "};\n\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        s << "const uint8_t kData" << i << "[] = {";
        const auto& b = resources[i].bytes;
        for (size_t j = 0; j < b.size(); ++j)
            s << (j % 20 == 0 ? "\n    " : "") << static_cast<int>(b[j]) << ",";
        if (b.empty())
            s << "0";
        s << "\n};\n";
    }
    s << "\nconst ResourceEntry kResources[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i)
        s << "    {ResourceType::" << TypeName(resources[i].type) << ", " << resources[i].id << ", kData" << i
          << ", " << resources[i].bytes.size() << "},\n";
    if (resources.empty())
        s << "    {ResourceType::Txt, -1, nullptr, 0},\n";
    s << "};\n\n} // namespace\n\n"
      << "void InstallEmbeddedResources()\n{\n"
      << "    SetStringTable(kStrings, " << table.size() << ");\n"
      << "    SetResourceTable(kResources, " << resources.size() << ");\n"
      << "}\n\n} // namespace qg::platform\n";

    std::ofstream f(out, std::ios::binary | std::ios::trunc);
    f << s.str();
    return f.good() ? 0 : 1;
}
