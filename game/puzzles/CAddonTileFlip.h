#pragma once
// The tile floor of scene OSA: twenty-five two-sided tiles in a zoom view, each turned over by a
// click. A tile's face lives in the states of its two face objects (the face shown ACTIVE_POINT,
// the other INVISIBLE), so the floor survives leaving the scene. When every tile shows the face
// of the target pattern, nine tiles fade away, the others freeze and the completion is raised.
// Until the pattern's clue has been taken in the gallery, every flip also says it is needed.
#include "game/content/CGameAdventureAddon.h"

#include <cstdint>

class CAdventureObject;

class CAddonTileFlip : public CGameAdventureAddon {
public:
    static constexpr int kTiles = 25;
    // The target pattern, tile 0 to 24: true for the black face.
    static constexpr bool kTargetBlack[kTiles] = {false, true,  false, false, true,  true,  true,  true,  false,
                                                  false, true,  true,  false, false, false, false, true,  true,
                                                  true,  true,  true,  false, true,  false, false};
    // The tiles that vanish on completion, in the order they fade.
    static constexpr int kVanishing[9] = {5, 8, 9, 11, 12, 13, 15, 16, 19};

    void OnAttach() override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool Hint(int reserved, bool& consumed) override;

    // The close-up is open and the pattern not yet laid (in the state table or this visit).
    bool IsOpen() const;
    // The tile shows its black face (its black face object is ACTIVE_POINT).
    bool ShowsBlack(int tile) const;
    bool IsPatternLaid() const;

private:
    void Flip(int tile);
    void Complete();

    int32_t m_closeUpId = -1;
    int32_t m_completedId = -1;
    int32_t m_blackTileImage = -1;
    int32_t m_whiteTileImage = -1;
    int32_t m_clueId = -1;
    int32_t m_needClueId = -1;
    int32_t m_flipSoundId = -1;
    int32_t m_helpTextId = -1;
    CAdventureObject* m_black[kTiles] = {};
    CAdventureObject* m_white[kTiles] = {};
    int32_t m_blackIds[kTiles] = {};
    int32_t m_whiteIds[kTiles] = {};
    bool m_completed = false; // the pattern was laid this visit: the floor is frozen
};
