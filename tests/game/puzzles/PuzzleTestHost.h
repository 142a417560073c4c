/*
 * Lets a puzzle addon run with no scene behind it: Attach makes this object both the addon's host
 * and its inventory bar, and the addon's calls then arrive at the overrides, which read or write
 * plain public members. A test fills those members beforehand and inspects them afterwards. State
 * is held twice, in the m_states table and in each object's m_state, and SetState changes just the
 * table, so objects follow it at the next RefreshScene. Lookups of an id that was not set up give
 * a neutral value such as 0, null or an empty rectangle instead of failing.
 */
#pragma once
// An in-memory stand-in for the scene layer a puzzle lives in: scene objects by id, a state
// table and stored positions, an event log with a settable answer, refresh, help, sound and
// drag records, the item in hand (and whether it was kept there), layer constants, a settable
// layer clock and tick count. Nothing is drawn (no layer).
#include "engine/base/ResourceNameRegistry.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/CGameAdventureAddon.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct RaisedEvent {
    int32_t type;
    int32_t target;
    int32_t held;
    friend bool operator==(const RaisedEvent&, const RaisedEvent&) = default;
};

class PuzzleTestHost : public CAdventureAddonHost, public CAddonInventoryBar {
public:
    // An object of the scene with the state table's value as its state.
    CAdventureObject& AddObject(const char* name, int32_t state = 0)
    {
        auto object = std::make_unique<CAdventureObject>();
        object->m_id = GetResourceId(name);
        object->m_imageId = object->m_id;
        object->m_state = state;
        CAdventureObject& ref = *object;
        // The map owns the object, so the returned reference lasts as long as its entry. Adding
        // the same name again destroys the earlier object and leaves references to it dangling.
        m_objects[object->m_id] = std::move(object);
        // A zero state is not written, because GetState already gives 0 for a missing id. A value
        // stored earlier under the same name therefore stays in the table and reaches the object
        // at the next RefreshScene.
        if (state != 0)
            m_states[ref.m_id] = state;
        return ref;
    }
    // Both pointers are set before OnAttach runs, so the addon can already reach its host and bar
    // from there. They point at this object, which has to outlive the addon's use of them.
    void Attach(CGameAdventureAddon& addon)
    {
        addon.m_host = this;
        addon.m_inventoryBar = this;
        addon.OnAttach();
    }
    int32_t State(const char* name) const { return GetState(GetResourceId(name)); }
    void SetStateByName(const char* name, int32_t value) { m_states[GetResourceId(name)] = value; }
    // The CUSTOM events raised on the named target.
    int CountEvents(const char* name) const
    {
        int n = 0;
        // The type is not compared, so an event of whatever type counts once its target matches.
        for (const RaisedEvent& e : m_events)
            n += e.target == GetResourceId(name) ? 1 : 0;
        return n;
    }

    CAdventureObject* FindObject(int32_t id) override
    {
        auto it = m_objects.find(id);
        return it == m_objects.end() ? nullptr : it->second.get();
    }
    // As the scene model does: every object takes its state from the table.
    void RefreshScene() override
    {
        ++m_refreshes;
        // An object whose id has no table entry drops to 0 here, so a state written straight to
        // m_state does not survive a refresh.
        for (auto& [id, object] : m_objects)
            object->m_state = GetState(id);
    }
    bool IsClosing() const override { return m_closing; }
    int32_t GetState(int32_t id) const override
    {
        auto it = m_states.find(id);
        return it == m_states.end() ? 0 : it->second;
    }
    void SetState(int32_t id, int32_t value) override { m_states[id] = value; }
    // The event is recorded before the answer runs, so an answer that looks at m_events finds the
    // current event last. Its argument refers into that vector, and raising another event from
    // inside the answer may move the storage.
    bool FireEvent(int32_t type, int32_t target, int32_t held) override
    {
        m_events.push_back({type, target, held});
        return m_answer ? m_answer(m_events.back()) : false;
    }
    int32_t GetProfileNumber() const override { return m_profileNumber; }
    CQGString GetProfileName() const override { return CQGString(m_profileName.c_str()); }
    CQGConditionPosition GetPosition(int32_t id) const override
    {
        auto it = m_positions.find(id);
        return it == m_positions.end() ? CQGConditionPosition{0, 0} : it->second;
    }
    void SetPosition(int32_t id, CQGConditionPosition position) override { m_positions[id] = position; }
    void KeepItemInHand() override { m_keptInHand = true; }
    CQGString GetSaveFilePath(int sceneIndex) const override
    {
        // Folder and number are joined without a separator, so m_saveFolder must end in its own:
        // "tmp/" with profile 1 and scene 3 gives "tmp/1_A3.sav".
        return CQGString((m_saveFolder + std::to_string(m_profileNumber) + "_A" + std::to_string(sceneIndex) + ".sav").c_str());
    }
    void ShowPuzzleHelp(int32_t textId, bool late) override { m_help.push_back({textId, late}); }
    void PlaySound(int32_t soundId) override { m_sounds.push_back(soundId); }
    // The delay is dropped and the sound recorded at once, so m_sounds holds the order of the
    // calls, not of the playing.
    void PlaySoundDelayed(int32_t soundId, int /*delayMs*/) override { m_sounds.push_back(soundId); }
    int GetElapsed() const override { return m_clock; }
    uint32_t GetTickCount() const override { return m_tickCount; }
    void BeginDrag(const QGRect& /*clamp*/) override { ++m_dragsBegun; m_dragging = true; }
    void EndDrag() override { m_dragging = false; }
    CQGLayer* GetLayer() override { return nullptr; }
    const char* GetConstantText(int32_t id) const override
    {
        auto it = m_texts.find(id);
        return it == m_texts.end() ? nullptr : it->second.c_str();
    }
    std::vector<CQGString> GetConstantTexts(int32_t id) const override
    {
        auto it = m_textArrays.find(id);
        return it == m_textArrays.end() ? std::vector<CQGString>{} : it->second;
    }
    QGPoint GetConstantPoint(int32_t id) const override
    {
        auto it = m_points.find(id);
        return it == m_points.end() ? QGPoint{0, 0} : it->second;
    }
    QGRect GetConstantRect(int32_t id) const override
    {
        auto it = m_rects.find(id);
        return it == m_rects.end() ? QGRect{} : it->second;
    }
    // When the size is unknown, width and height keep what the caller had in them.
    bool GetImageSize(int32_t imageId, int& width, int& height) override
    {
        auto it = m_imageSizes.find(imageId);
        if (it == m_imageSizes.end())
            return false;
        width = it->second.first;
        height = it->second.second;
        return true;
    }
    CQGImageText* GetFont(int32_t /*fontId*/) override { return nullptr; }

    int32_t GetHeldItem() const override { return m_held; }
    void AddHoldItem(int32_t item) override { m_held = item; }

    std::map<int32_t, std::unique_ptr<CAdventureObject>> m_objects;
    std::map<int32_t, int32_t> m_states;
    std::vector<RaisedEvent> m_events;
    std::function<bool(const RaisedEvent&)> m_answer; // what FireEvent reports; false without
    std::vector<std::pair<int32_t, bool>> m_help;
    std::vector<int32_t> m_sounds;
    std::map<int32_t, std::string> m_texts;
    std::map<int32_t, std::vector<CQGString>> m_textArrays;
    std::map<int32_t, QGPoint> m_points;
    std::map<int32_t, QGRect> m_rects;
    std::map<int32_t, CQGConditionPosition> m_positions;
    std::string m_profileName;
    bool m_keptInHand = false;
    std::map<int32_t, std::pair<int, int>> m_imageSizes;
    std::string m_saveFolder;
    int m_refreshes = 0;
    int m_dragsBegun = 0;
    bool m_dragging = false;
    bool m_closing = false;
    int32_t m_profileNumber = 1;
    int32_t m_held = -1;
    // Time stands still until a test changes this value.
    int m_clock = 0;
    uint32_t m_tickCount = 12345;
};
