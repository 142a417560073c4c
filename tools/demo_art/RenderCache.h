#pragma once
// Drawn pictures kept below the build folder, so that a rebuild does not render again what has
// not changed. A picture is found by a key holding everything it depends on (the manifest line,
// the look's row and SVG bytes, the tool's own bytes); a file is a small header and the RGBA.
#include <string>

#include "tools/art/Canvas.h"

namespace qg::tools {

class RenderCache {
public:
    // An empty folder turns the cache off.
    explicit RenderCache(std::string folder) : m_folder(std::move(folder)) {}
    bool Enabled() const { return !m_folder.empty(); }
    bool Get(const std::string& key, Canvas& out) const;
    void Put(const std::string& key, const Canvas& canvas) const;

private:
    std::string FileOf(const std::string& key) const;
    std::string m_folder;
};

// A 64-bit FNV-1a of the text, as 16 hex digits.
std::string HashText(const std::string& text);

} // namespace qg::tools
