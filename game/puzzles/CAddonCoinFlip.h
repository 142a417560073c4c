#pragma once
// The ferryman's box of scene GTD: seven coins lying heads or tails up. A click marks a coin
// (it glows); as soon as five glow, those five flip over together and the marks clear. All seven
// on tails is the solution. The faces and marks are states of the coins' objects, so the box
// resumes as the player left it; clicks count only once the box has been opened.
#include "game/content/CGameAdventureAddon.h"

#include <cstdint>

class CAdventureObject;

class CAddonCoinFlip : public CGameAdventureAddon {
public:
    static constexpr int kCoins = 7;
    static constexpr int kFlipCount = 5;

    void OnAttach() override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool Skip() override;

    bool IsMarked(int coin) const;
    bool ShowsTails(int coin) const;

private:
    struct Coin {
        CAdventureObject* mask = nullptr;
        CAdventureObject* glow = nullptr;
        CAdventureObject* heads = nullptr;
        CAdventureObject* tails = nullptr;
        int32_t maskId = -1, glowId = -1, headsId = -1, tailsId = -1;
        int32_t headSpinId = -1, tailSpinId = -1, glowEffectId = -1;
    };
    static bool IsVisible(const CAdventureObject* object);
    void SetState(CAdventureObject* object, int32_t id, int32_t state);
    void ToggleMark(int coin);
    void FlipMarked();
    void Flip(int coin);
    void TestSolved();

    int32_t m_startedId = -1;
    int32_t m_completedId = -1;
    int32_t m_soundId = -1;
    Coin m_coins[kCoins];
};
