/*
 * Reads the travel map's hubs and answers which hub holds a scene and which scene a hub starts
 * with. A hub's two-letter code becomes its position in the code table, and the lookups compare
 * that number rather than the text. They walk the hubs in file order, so the first match wins, and
 * a failed search ends in null or a fixed default instead of an error.
 */
#include "game/content/CXMLAdventureMap.h"

#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/XMLAttributes.h"
#include "game/content/ContentInclude.h"
#include "game/content/SceneCodes.h"

#include <strings.h>

namespace {

// Same order as HubPrefix, since the position here is the enum value: "CG" at position 3 is
// HUB_CG. A new code must take the same place in both, and kHubCount must grow with them.
const char* const kHubCodes[kHubCount] = {"AB", "BM", "BP", "CG", "GT", "HP", "LM", "OS", "PA",
                                          "PC", "SJ", "SP", "SY", "TB", "TL", "TS", "WA"};

// The scene index of "ABA", where a hub that cannot be found sends the player.
constexpr int32_t kDefaultHubScene = 32;

} // namespace

int32_t ParseHubPrefix(const char* text)
{
    if (text != nullptr)
        for (int32_t i = 0; i < kHubCount; ++i)
            if (strcasecmp(text, kHubCodes[i]) == 0)
                return i;
    return HUB_AB;
}

const char* GetHubPrefixCode(int32_t prefix) { return prefix >= 0 && prefix < kHubCount ? kHubCodes[prefix] : ""; }

CXMLAdventureMap::CXMLAdventureMap() : CQGXMLBase("AdventureMap") {}

CXMLAdventureMap::~CXMLAdventureMap() = default;

bool CXMLAdventureMap::Load(const CQGXMLElement& root)
{
    if (IsElementNamed(root, "AdventureMap")) {
        // Each child goes back through Load, which appends to m_hubs without clearing it; elements
        // of other names are passed over with all they contain.
        for (int i = 0; i < root.GetChildCount(); ++i)
            Load(root.GetChild(i));
    } else if (IsElementNamed(root, "Hub")) {
        ReadHub(root);
    }
    return true;
}

void CXMLAdventureMap::ReadHub(const CQGXMLElement& element)
{
    auto hub = std::make_unique<CMapHub>();
    const char* prefix = element.GetAttribute("Prefix");
    // Kept beside the parsed value, because an unknown code parses to HUB_AB and the text could
    // not be recovered from that.
    hub->prefixText = prefix != nullptr ? prefix : "";
    hub->prefix = ParseHubPrefix(prefix);
    ReadIntAttribute(element, "x", hub->x);
    ReadIntAttribute(element, "y", hub->y);
    ReadIntAttribute(element, "IconX", hub->iconX);
    ReadIntAttribute(element, "IconY", hub->iconY);
    ReadIntAttribute(element, "ButtonX", hub->buttonX);
    ReadIntAttribute(element, "ButtonY", hub->buttonY);
    ReadIntAttribute(element, "TitleX", hub->titleX);
    ReadIntAttribute(element, "TitleY", hub->titleY);
    hub->imageId = GetResourceId(element.GetAttribute("ImageID"));
    hub->blueprintGroupId = GetResourceId(element.GetAttribute("BlueprintGroupID"));
    hub->blueprintLabelsGroupId = GetResourceId(element.GetAttribute("BlueprintLabelsGroupID"));
    hub->blueprintConditionId = GetResourceId(element.GetAttribute("BlueprintConditionID"));
    hub->unlockedConditionId = GetResourceId(element.GetAttribute("UnlockedConditionID"));
    for (int i = 0; i < element.GetChildCount(); ++i) {
        const CQGXMLElement child = element.GetChild(i);
        if (!IsElementNamed(child, "Section"))
            continue;
        auto section = std::make_unique<CMapSection>();
        ReadIntAttribute(child, "IconX", section->iconX);
        ReadIntAttribute(child, "IconY", section->iconY);
        for (int j = 0; j < child.GetChildCount(); ++j) {
            const CQGXMLElement scene = child.GetChild(j);
            if (!IsElementNamed(scene, "Scene"))
                continue;
            const int32_t index = GetSceneIndex(scene.GetAttribute("ID"));
            // Stored twice: by section, and in one flat list for the lookups by scene. Sections
            // with {3, 4} and {9} give the hub {3, 4, 9}.
            section->scenes.push_back(index);
            hub->scenes.push_back(index);
        }
        hub->sections.push_back(std::move(section));
    }
    m_hubs.push_back(std::move(hub));
}

CMapHub* CXMLAdventureMap::FindHub(int32_t prefix) const
{
    for (const auto& hub : m_hubs)
        if (hub->prefix == prefix)
            return hub.get();
    return nullptr;
}

int32_t CXMLAdventureMap::GetHubOfScene(int32_t sceneIndex) const
{
    for (const auto& hub : m_hubs)
        for (int32_t scene : hub->scenes)
            if (scene == sceneIndex)
                return hub->prefix;
    // A result of 0 therefore does not prove that hub AB holds the scene.
    return HUB_AB;
}

int32_t CXMLAdventureMap::GetFirstSceneOfHub(int32_t prefix) const
{
    const CMapHub* hub = FindHub(prefix);
    // front() needs a non-empty list, so the test for scenes has to stand before it.
    return hub != nullptr && !hub->scenes.empty() ? hub->scenes.front() : kDefaultHubScene;
}
