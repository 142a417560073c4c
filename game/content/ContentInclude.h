#pragma once
// Include elements of the game's script files (the event table and the initial states): the
// Src document is read through the engine (CQGSrcDocument, which refuses a file already being
// read), nesting stops at a fixed depth, and a file that cannot be read is reported on standard
// error. Tests and fuzz targets can serve the documents from memory instead.
#include "engine/base/CQGXMLBase.h"

#include <memory>
#include <strings.h>

// Element names of the game's content compare ignoring case.
inline bool IsElementNamed(const CQGXMLElement& element, const char* name)
{
    const char* own = element.GetName();
    return own != nullptr && strcasecmp(own, name) == 0;
}

// Includes nest at most this deep.
constexpr int kMaxContentIncludeDepth = 16;

// Serves an include: path is the Src attribute resolved as the engine resolves it. False when
// there is no such document.
using CContentIncludeReader = bool (*)(const char* path, CQGXMLElement& document);
// Null restores reading through the engine.
void SetContentIncludeReader(CContentIncludeReader reader);

// One Include element being read; the document stays readable, and counts as being read for the
// loader's cycle test, while the object lives. depth is the loader's running include depth.
class CContentInclude {
public:
    CContentInclude(CQGXMLBase* loader, const CQGXMLElement& element, int& depth);
    ~CContentInclude();
    CContentInclude(const CContentInclude&) = delete;
    CContentInclude& operator=(const CContentInclude&) = delete;

    bool IsLoaded() const { return m_loaded; }
    // The included file's root element.
    CQGXMLElement GetRoot() const;

private:
    std::unique_ptr<CQGSrcDocument> m_source;
    CQGXMLElement m_document;
    int& m_depth;
    bool m_loaded = false;
    bool m_counted = false;
};
