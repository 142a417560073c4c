#pragma once
// Builds the text of one content file: the declaration the game's reader expects, a note that
// the file is generated, then elements indented two spaces a level, attributes in the order
// given, values escaped.
#include <string>
#include <utility>
#include <vector>

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

class XmlWriter {
public:
    explicit XmlWriter(const std::string& note);

    void Open(const std::string& name, const XmlAttributes& attributes = {});
    void Leaf(const std::string& name, const XmlAttributes& attributes = {});
    void Close();
    // The finished text; every open element is closed.
    std::string Text();

    static std::string Escape(const std::string& value);

private:
    void Tag(const std::string& name, const XmlAttributes& attributes, bool leaf);

    std::string m_text;
    std::vector<std::string> m_open;
};
