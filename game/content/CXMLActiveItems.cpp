/*
 * Walks the element tree once, carrying the current scene and popup in two members, and files each
 * item under the scene index in force when the walk reaches it. An ID that resolves joins the
 * scene's set of objects; otherwise the item's condition, if it has one, is kept in the scene's
 * list. The lookups answer an index outside the table with a shared empty container, so callers
 * can iterate the result without a range check.
 */
#include "game/content/CXMLActiveItems.h"

#include "engine/base/ResourceNameRegistry.h"
#include "game/content/ContentInclude.h"

CXMLActiveItems::CXMLActiveItems() : CQGXMLBase("ActiveItems") {}

CXMLActiveItems::~CXMLActiveItems() = default;

bool CXMLActiveItems::Load(const CQGXMLElement& root)
{
    Walk(root);
    return true;
}

void CXMLActiveItems::Walk(const CQGXMLElement& element)
{
    const auto children = [&] {
        for (int i = 0; i < element.GetChildCount(); ++i)
            Walk(element.GetChild(i));
    };
    if (IsElementNamed(element, "ActiveItems")) {
        children();
    } else if (IsElementNamed(element, "Scene")) {
        // The scene stays current after its element, as the file's readers have always had it.
        m_currentScene = GetSceneIndex(element.GetAttribute("ID"));
        children();
    } else if (IsElementNamed(element, "Popup")) {
        m_currentPopup = GetResourceId(element.GetAttribute("ID"));
        children();
        // Ends the popup with its element, so that later items of the scene are not tied to it.
        m_currentPopup = -1;
    } else if (IsElementNamed(element, "Item")) {
        // Outside a known scene there is no set to join.
        if (m_currentScene < 0 || m_currentScene >= kSceneCount)
            return;
        const int32_t id = GetResourceId(element.GetAttribute("ID"));
        if (id != -1) {
            // A repeated id changes nothing in the set, but the popup is overwritten: an item
            // listed under popup 7 and then under 9 reports 9.
            m_itemSets[m_currentScene].insert(id);
            if (m_currentPopup != -1)
                m_itemPopups[id] = m_currentPopup;
        } else if (element.HasAttribute("Condition")) {
            CContentCondition condition = CContentCondition::Read(element, "ActiveItems");
            if (condition.IsWritten())
                m_conditionSets[m_currentScene].push_back(std::move(condition));
        }
    }
}

const std::set<int32_t>& CXMLActiveItems::GetItems(int sceneIndex) const
{
    // Static because a reference is returned; a plain local would be gone before the caller read
    // it.
    static const std::set<int32_t> none;
    return sceneIndex >= 0 && sceneIndex < kSceneCount ? m_itemSets[sceneIndex] : none;
}

const std::vector<CContentCondition>& CXMLActiveItems::GetConditions(int sceneIndex) const
{
    static const std::vector<CContentCondition> none;
    return sceneIndex >= 0 && sceneIndex < kSceneCount ? m_conditionSets[sceneIndex] : none;
}

int32_t CXMLActiveItems::GetItemPopup(int32_t item) const
{
    auto it = m_itemPopups.find(item);
    return it == m_itemPopups.end() ? -1 : it->second;
}
