/*
 * Opens the document an Include element names, through the installed reader or else the engine,
 * and tracks nesting in the loader's own counter. The constructor raises that counter and the
 * destructor lowers it, so the object's lifetime marks one level.
 */
#include "game/content/ContentInclude.h"

#include <cstdio>

namespace {

CContentIncludeReader g_reader = nullptr;

void Report(const CQGXMLBase* loader, const CQGXMLElement& element, const char* why)
{
    const char* src = element.GetAttribute("Src");
    std::fprintf(stderr, "%s: Include \"%s\" %s\n", loader ? loader->GetName().c_str() : "content", src ? src : "",
                 why);
}

} // namespace

void SetContentIncludeReader(CContentIncludeReader reader) { g_reader = reader; }

CContentInclude::CContentInclude(CQGXMLBase* loader, const CQGXMLElement& element, int& depth) : m_depth(depth)
{
    // Checked before anything is opened: at depth 15 an include is still read, at 16 it is
    // skipped.
    if (m_depth >= kMaxContentIncludeDepth) {
        Report(loader, element, "nests too deep; skipped");
        return;
    }
    if (g_reader != nullptr) {
        CQGString path;
        ResolveDataPath(element.GetAttribute("Src"), path, loader);
        m_loaded = g_reader(path.c_str(), m_document);
    } else {
        m_source = std::make_unique<CQGSrcDocument>(loader, element);
        m_loaded = m_source->IsLoaded();
        if (m_loaded)
            m_document = m_source->GetDocument();
    }
    if (!m_loaded) {
        Report(loader, element, "cannot be read (missing, malformed or already being read); skipped");
        return;
    }
    // Counted only after a successful read; m_counted keeps the destructor from lowering a depth
    // that a skipped include never raised.
    ++m_depth;
    m_counted = true;
}

CContentInclude::~CContentInclude()
{
    if (m_counted)
        --m_depth;
}

// The document is a node above the file's root element, hence the first child.
CQGXMLElement CContentInclude::GetRoot() const { return m_document.GetChild(0); }
