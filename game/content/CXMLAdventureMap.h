#pragma once
// "Data\AdventureMap.xml" (root AdventureMap): the travel map's hubs in file order. A hub is a
// district named by a two-letter code, with its picture, marker, travel-button anchor and label
// point on the map, the item groups of its blueprint (a close-up plan drawn when it is selected),
// the named conditions that unlock it and show its labels, and its sections: marker points on
// the blueprint, each with the scenes that lie there.
#include "engine/base/CQGString.h"
#include "engine/base/CQGXMLBase.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr const char* kAdventureMapPath = "Data\\AdventureMap.xml";

enum HubPrefix : int32_t {
    HUB_AB = 0,
    HUB_BM,
    HUB_BP,
    HUB_CG,
    HUB_GT,
    HUB_HP,
    HUB_LM,
    HUB_OS,
    HUB_PA,
    HUB_PC,
    HUB_SJ,
    HUB_SP,
    HUB_SY,
    HUB_TB,
    HUB_TL,
    HUB_TS,
    HUB_WA,
};
constexpr int kHubCount = 17;

// The value of a code ignoring case; 0 (AB) for any other text or none.
int32_t ParseHubPrefix(const char* text);
// The code of a value, "" outside 0 .. 16.
const char* GetHubPrefixCode(int32_t prefix);

struct CMapSection {
    int32_t iconX = 0;
    int32_t iconY = 0;
    std::vector<int32_t> scenes; // scene indices, 85 for an unknown code
};

struct CMapHub {
    int32_t prefix = HUB_AB;
    CQGString prefixText; // as written: the key of its label on the map
    std::vector<int32_t> scenes; // every section's scenes in file order
    std::vector<std::unique_ptr<CMapSection>> sections;
    int32_t x = 0, y = 0;
    int32_t iconX = 0, iconY = 0;
    int32_t buttonX = 0, buttonY = 0;
    int32_t titleX = 0, titleY = 0;
    int32_t imageId = -1;
    int32_t blueprintGroupId = -1;
    int32_t blueprintLabelsGroupId = -1;
    int32_t blueprintConditionId = -1;
    int32_t unlockedConditionId = -1;
    // Set by the map screen.
    bool unlocked = true;
    bool labelsShown = true;
    bool hasSomethingToDo = false;
};

class CXMLAdventureMap : public CQGXMLBase {
public:
    CXMLAdventureMap();
    ~CXMLAdventureMap() override;

    // Reads the Hub elements, also those of an AdventureMap nested in the root. Always true.
    bool Load(const CQGXMLElement& root) override;

    // The first hub with the prefix, or null.
    CMapHub* FindHub(int32_t prefix) const;
    // The prefix of the first hub holding the scene; 0 when none does.
    int32_t GetHubOfScene(int32_t sceneIndex) const;
    // The first scene of the first hub with the prefix; 32 ("ABA") when no hub has it, or that
    // hub holds no scene.
    int32_t GetFirstSceneOfHub(int32_t prefix) const;
    const std::vector<std::unique_ptr<CMapHub>>& GetHubs() const { return m_hubs; }

private:
    void ReadHub(const CQGXMLElement& element);

    std::vector<std::unique_ptr<CMapHub>> m_hubs;
};
