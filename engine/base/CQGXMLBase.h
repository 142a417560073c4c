#pragma once
// The base of every content loader, the factory that picks a loader by a document's root
// element, path resolution and Src includes.
#include "engine/base/CQGString.h"
#include "engine/base/CQGXMLElement.h"

#include <vector>

class CQGXMLBase {
public:
    // Base path := the program folder; name := the loader's kind ("Layer", "Strings", ...).
    explicit CQGXMLBase(const char* name);
    virtual ~CQGXMLBase();
    CQGXMLBase(const CQGXMLBase&) = delete;
    CQGXMLBase& operator=(const CQGXMLBase&) = delete;

    // Reads the document whose root element is given; true on success.
    virtual bool Load(const CQGXMLElement& root) = 0;

    // Parses a NUL-terminated document and returns a new loader for child 0 of what the parser
    // returns (the root element after a declaration), or null when the document does not parse,
    // no loader takes that element, or its Load fails. The text stays the caller's.
    static CQGXMLBase* CreateFromXml(const char* text);

    // Reads and parses the document named by element's "Src" (resolved against loader's base
    // path) through the engine's resource manager; out gets the tree (the empty handle when
    // nothing parsed). True when it parsed without error. A document already being read through
    // a CQGSrcDocument of the same loader (an include of itself, directly or not) is refused.
    static bool LoadSrcDocument(CQGXMLBase* loader, const CQGXMLElement& element, CQGXMLElement& out);

    const CQGString& GetBasePath() const { return m_basePath; }
    void SetBasePath(const CQGString& path) { m_basePath = path; }
    // The loader's kind; code tells loaders from the factory apart by it (case-sensitive).
    const CQGString& GetName() const { return m_name; }

private:
    friend class CQGSrcDocument;

    CQGString m_basePath;
    CQGString m_name;
    std::vector<CQGString> m_includeChain; // Src documents being read, outermost first
    int m_srcDocumentCount = 0;
};

// Reads an element's Src document and keeps its path on the loader's include chain for as long
// as it lives, so that reading the included document cannot include it again. Loaders that read
// includes recursively hold one of these while they read the included tree.
class CQGSrcDocument {
public:
    CQGSrcDocument(CQGXMLBase* loader, const CQGXMLElement& element);
    ~CQGSrcDocument();
    CQGSrcDocument(const CQGSrcDocument&) = delete;
    CQGSrcDocument& operator=(const CQGSrcDocument&) = delete;

    bool IsLoaded() const { return m_loaded; }
    const CQGXMLElement& GetDocument() const { return m_document; }

private:
    CQGXMLBase* m_loader;
    CQGXMLElement m_document;
    bool m_loaded = false;
    bool m_pushed = false;
};

// Reads content that no single include may exceed: a loader reads at most this many Src
// documents, so a cycle of includes read without CQGSrcDocument still ends.
constexpr int kMaxSrcDocumentsPerLoader = 256;

// Resolves a path attribute into result: a leading backslash means the program folder; any other
// path is taken relative to baseFolder when given and not empty, else to loader's base path
// (the program folder without a loader). No normalisation; null counts as "".
void ResolveDataPath(const char* path, CQGString& result, const CQGXMLBase* loader, const char* baseFolder = nullptr);

// Loaders that live above the engine's base: the layer content and the game's document kinds.
// The layer library and the game install them at start-up.
using CQGLayerContentFactory = CQGXMLBase* (*)();
using CQGGameXmlContentFactory = CQGXMLBase* (*)(const char* rootName);
void SetLayerContentFactory(CQGLayerContentFactory factory);
void SetGameXmlContentFactory(CQGGameXmlContentFactory factory);
// The installed factories, null when none; the start-up check reads them.
CQGLayerContentFactory GetLayerContentFactory();
CQGGameXmlContentFactory GetGameXmlContentFactory();
