#pragma once
// The drawn looks: a look of the table demo/looks.txt rendered from its SVG at the size a
// manifest line asks, then given the shared treatment. The manifest names one as
//
//   drawn:NAME[:#palette[:#light]]
//
// with the room's palette and light colours (else a warm room's). The drawing turns and mirrors
// as its row says and keeps a margin for its outline.
#include <map>
#include <string>

#include "tools/art/Canvas.h"
#include "tools/demo_art/ArtManifest.h"
#include "tools/demo_art/LookTable.h"

namespace qg::tools {

class DrawnLooks {
public:
    // Reads the table and remembers the folder its sources are below; false with error set.
    bool Load(const std::string& tablePath, const std::string& artFolder, std::string* error);
    void Add(const LookRow& row) { m_rows[row.name] = row; }
    void SetArtFolder(const std::string& folder) { m_artFolder = folder; }

    const LookRow* Find(const std::string& name) const;
    // The treatment of a row placed in a room of that palette and light.
    static Treatment InRoom(const LookRow& row, const std::vector<std::string>& params);

    // The drawing of a look at width x height, treated; false with error when the SVG cannot be
    // rendered or the look is unknown.
    bool Draw(const std::string& name, int width, int height, const Treatment& treatment, Canvas& out,
              std::string* error) const;
    // The picture of a manifest line of the drawn look.
    bool DrawEntry(const ArtEntry& entry, Canvas& out, std::string* error) const;
    // What a drawing of this entry depends on besides the tool itself: the row and the source's
    // bytes (empty when the look is unknown or the file missing).
    std::string SourceKey(const std::string& name) const;

private:
    std::map<std::string, LookRow> m_rows;
    std::string m_artFolder;
};

// Whether the entry's look is rendered from the looks table (and so may be drawn in parallel: it
// writes no text).
bool UsesDrawnLooks(const ArtEntry& entry);
// The picture of such an entry; false with error set.
bool DrawWithLooks(const ArtEntry& entry, const DrawnLooks& looks, Canvas& out, std::string* error);
// Everything the picture of such an entry depends on besides the tool: its render cache key.
std::string DrawnKey(const ArtEntry& entry, const DrawnLooks& looks);

// A canvas turned clockwise by degrees about its centre (bilinear, same size).
Canvas Turned(const Canvas& in, float degrees);
// A canvas mirrored left to right.
Canvas Mirrored(const Canvas& in);

} // namespace qg::tools
