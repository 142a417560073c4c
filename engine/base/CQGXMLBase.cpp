/*
 * Creates the loader that suits a document's root element and resolves and reads the further
 * documents that elements name in "Src". CreateFromXml uses the two installed factories, so these
 * must be set before a layer or game document is read. Src reading runs from ResolveDataPath
 * through the loader's include chain and document count to ReadDocument; CQGSrcDocument adds the
 * chain entry and takes it off again.
 */
#include "engine/base/CQGXMLBase.h"

#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGStringMap.h"
#include "engine/base/ProgramFolder.h"

#include <algorithm>
#include <strings.h>

namespace {

CQGLayerContentFactory g_layerFactory = nullptr;
CQGGameXmlContentFactory g_gameFactory = nullptr;

} // namespace

void SetLayerContentFactory(CQGLayerContentFactory factory)
{
    g_layerFactory = factory;
}

void SetGameXmlContentFactory(CQGGameXmlContentFactory factory)
{
    g_gameFactory = factory;
}

CQGLayerContentFactory GetLayerContentFactory() { return g_layerFactory; }

CQGGameXmlContentFactory GetGameXmlContentFactory() { return g_gameFactory; }

CQGXMLBase::CQGXMLBase(const char* name) : m_basePath(GetProgramFolder()), m_name(name) {}

CQGXMLBase::~CQGXMLBase() = default;

CQGXMLBase* CQGXMLBase::CreateFromXml(const char* text)
{
    CQGXMLParseResult result;
    CQGXMLElement document = CQGXMLElement::ParseDocument(text, &result);
    // Stricter than the parser: a tree that was returned with an unclosed element is refused here
    // too.
    if (result.error != XMLPARSE_NONE)
        return nullptr;
    // The parser returns the declaration as the top node with the root element inside it as child
    // 0. An absent child gives an empty handle, whose null name ends the call below.
    CQGXMLElement root = document.GetChild(0);
    const char* name = root.GetName();
    if (name == nullptr)
        return nullptr;
    CQGXMLBase* loader = nullptr;
    if (strcasecmp(name, "Layer") == 0)
        loader = g_layerFactory ? g_layerFactory() : nullptr;
    else if (strcasecmp(name, "Strings") == 0)
        loader = new CQGStringMap;
    else if (g_gameFactory != nullptr)
        loader = g_gameFactory(name);
    if (loader == nullptr)
        return nullptr;
    // Until Load succeeds the loader belongs to this function; afterwards the caller has to delete
    // it.
    if (!loader->Load(root)) {
        delete loader;
        return nullptr;
    }
    return loader;
}

void ResolveDataPath(const char* path, CQGString& result, const CQGXMLBase* loader, const char* baseFolder)
{
    CQGString p(path);
    if (!p.IsEmpty() && p[0] == '\\') {
        // The backslash itself is dropped: "\a.xml" becomes the program folder followed by
        // "a.xml".
        result = CQGString::ConcatText(GetProgramFolder(), p.c_str() + 1);
        return;
    }
    if (baseFolder != nullptr && *baseFolder != '\0')
        result = CQGString::ConcatTextFirst(baseFolder, p);
    else if (loader != nullptr)
        result = CQGString::Concat(loader->GetBasePath(), p);
    else
        result = CQGString::Concat(GetProgramFolder(), p);
}

namespace {

// Parses the file at path through the engine's resource manager.
bool ReadDocument(const CQGString& path, CQGXMLElement& out)
{
    out = CQGXMLElement();
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr)
        return false;
    uint8_t* buffer = manager->ReadFile(path.c_str());
    if (buffer == nullptr)
        return false;
    CQGXMLParseResult result;
    out = CQGXMLElement::ParseDocument(reinterpret_cast<const char*>(buffer), &result);
    // The tree holds its own copies of the strings, so the buffer can go at once, also after a
    // parse error.
    CQGResourceManager::FreeBuffer(buffer);
    return result.error == XMLPARSE_NONE;
}

// Paths on the include chain compare ignoring case, as archive lookups do.
CQGString ChainKey(const CQGString& path)
{
    return CQGString(ArchiveKey(path.c_str()).c_str());
}

bool IsOnChain(const std::vector<CQGString>& chain, const CQGString& path)
{
    return std::find(chain.begin(), chain.end(), ChainKey(path)) != chain.end();
}

} // namespace

bool CQGXMLBase::LoadSrcDocument(CQGXMLBase* loader, const CQGXMLElement& element, CQGXMLElement& out)
{
    out = CQGXMLElement();
    CQGString path;
    ResolveDataPath(element.GetAttribute("Src"), path, loader, nullptr);
    if (loader != nullptr) {
        if (IsOnChain(loader->m_includeChain, path) || loader->m_srcDocumentCount >= kMaxSrcDocumentsPerLoader)
            return false;
        // Counted before reading, so a document that then fails to read or parse uses up one place
        // as well. The count is not lowered when an include ends.
        ++loader->m_srcDocumentCount;
    }
    return ReadDocument(path, out);
}

CQGSrcDocument::CQGSrcDocument(CQGXMLBase* loader, const CQGXMLElement& element) : m_loader(loader)
{
    m_loaded = CQGXMLBase::LoadSrcDocument(loader, element, m_document);
    if (m_loaded && loader != nullptr) {
        CQGString path;
        ResolveDataPath(element.GetAttribute("Src"), path, loader, nullptr);
        // Pushed after the read, since LoadSrcDocument refuses a path that is already on the
        // chain.
        loader->m_includeChain.push_back(ChainKey(path));
        m_pushed = true;
    }
}

CQGSrcDocument::~CQGSrcDocument()
{
    // Takes off the last entry, so these objects must end in reverse order of creation and before
    // their loader does.
    if (m_pushed)
        m_loader->m_includeChain.pop_back();
}
