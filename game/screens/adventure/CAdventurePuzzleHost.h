#pragma once
// The host of an adventure scene's puzzle: it makes the puzzle the scene file names, owns it,
// and answers what the puzzle asks of its scene (objects, the profile's states and positions,
// the hand, help, sounds, clocks, pointer capture, the layer's content) through the scene layer.
#include <cstdint>
#include <memory>

#include "game/content/CAdventureAddonHost.h"

class CGameAdventureAddon;
class CGameAdventureLayer;

class CAdventurePuzzleHost final : public CAdventureAddonHost {
public:
    explicit CAdventurePuzzleHost(CGameAdventureLayer& layer);
    ~CAdventurePuzzleHost() override;

    // Makes the puzzle of the type (none for an empty or unknown type) and attaches it.
    void Attach(const char* addonType, CAddonInventoryBar* inventoryBar);
    // The puzzle hears that the scene closes and goes.
    void Close();
    // The scene's puzzle; null when the scene has none.
    CGameAdventureAddon* GetPuzzle() const { return m_puzzle.get(); }

    CAdventureObject* FindObject(int32_t id) override;
    void RefreshScene() override;
    bool IsClosing() const override;
    int32_t GetState(int32_t id) const override;
    void SetState(int32_t id, int32_t value) override;
    bool FireEvent(int32_t type, int32_t target, int32_t held) override;
    int32_t GetProfileNumber() const override;
    CQGString GetProfileName() const override;
    CQGConditionPosition GetPosition(int32_t id) const override;
    void SetPosition(int32_t id, CQGConditionPosition position) override;
    CQGString GetSaveFilePath(int sceneIndex) const override;
    void KeepItemInHand() override;
    void ShowPuzzleHelp(int32_t textId, bool late) override;
    void PlaySound(int32_t soundId) override;
    void PlaySoundDelayed(int32_t soundId, int delayMs) override;
    int GetElapsed() const override;
    uint32_t GetTickCount() const override;
    void BeginDrag(const QGRect& clamp) override;
    void EndDrag() override;
    CQGLayer* GetLayer() override;
    const char* GetConstantText(int32_t id) const override;
    std::vector<CQGString> GetConstantTexts(int32_t id) const override;
    QGPoint GetConstantPoint(int32_t id) const override;
    QGRect GetConstantRect(int32_t id) const override;
    bool GetImageSize(int32_t imageId, int& width, int& height) override;
    CQGImageText* GetFont(int32_t fontId) override;

private:
    CGameAdventureLayer& m_layer;
    std::unique_ptr<CGameAdventureAddon> m_puzzle;
};
