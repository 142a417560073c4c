#pragma once
// "Data\ActiveItems.xml" (root ActiveItems): per adventure scene, the objects whose state shows
// that the player still has something to do there (with the zoom popup each lies in, if any)
// and conditions that say the same. The travel map marks visited scenes by it.
#include "engine/base/CQGXMLBase.h"
#include "game/content/ContentCondition.h"
#include "game/content/SceneCodes.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

constexpr const char* kActiveItemsPath = "Data\\ActiveItems.xml";

class CXMLActiveItems : public CQGXMLBase {
public:
    CXMLActiveItems();
    ~CXMLActiveItems() override;

    // Walks Scene, Popup and Item elements; an Item outside a known scene is ignored. Always true.
    bool Load(const CQGXMLElement& root) override;

    // The sets of a scene index; empty ones outside 0 .. 84.
    const std::set<int32_t>& GetItems(int sceneIndex) const;
    const std::vector<CContentCondition>& GetConditions(int sceneIndex) const;
    // The popup an item lies in; -1 when it lies in none.
    int32_t GetItemPopup(int32_t item) const;
    const std::map<int32_t, int32_t>& GetItemPopups() const { return m_itemPopups; }

private:
    void Walk(const CQGXMLElement& element);

    std::array<std::set<int32_t>, kSceneCount> m_itemSets;
    std::array<std::vector<CContentCondition>, kSceneCount> m_conditionSets;
    std::map<int32_t, int32_t> m_itemPopups; // the popup an item was last listed under
    int m_currentScene = kNoSceneIndex;
    int32_t m_currentPopup = -1;
};
