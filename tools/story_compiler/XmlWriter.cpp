/*
 * Appends markup to one string while a stack of open element names supplies the indentation and
 * the end tags. Open and Leaf share Tag, but only Open pushes a name for Close to pop.
 */
#include "tools/story_compiler/XmlWriter.h"

XmlWriter::XmlWriter(const std::string& note)
{
    m_text = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!-- " + note + " -->\n";
}

std::string XmlWriter::Escape(const std::string& value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // An XML parser turns a raw line break in an attribute into a space; the character
        // reference survives.
        case '\n': out += "&#10;"; break;
        default: out += c;
        }
    }
    return out;
}

void XmlWriter::Tag(const std::string& name, const XmlAttributes& attributes, bool leaf)
{
    m_text.append(2 * m_open.size(), ' ');
    m_text += "<" + name;
    for (const auto& [key, value] : attributes)
        m_text += " " + key + "=\"" + Escape(value) + "\"";
    m_text += leaf ? "/>\n" : ">\n";
}

void XmlWriter::Open(const std::string& name, const XmlAttributes& attributes)
{
    Tag(name, attributes, false);
    m_open.push_back(name);
}

void XmlWriter::Leaf(const std::string& name, const XmlAttributes& attributes) { Tag(name, attributes, true); }

void XmlWriter::Close()
{
    if (m_open.empty())
        return;
    const std::string name = m_open.back();
    // Popping before indenting lines the end tag up with its start tag: with two elements open,
    // both get two spaces.
    m_open.pop_back();
    m_text.append(2 * m_open.size(), ' ');
    m_text += "</" + name + ">\n";
}

std::string XmlWriter::Text()
{
    while (!m_open.empty())
        Close();
    return m_text;
}
