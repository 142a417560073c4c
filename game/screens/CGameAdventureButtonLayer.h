#pragma once
// STAND-IN for the button bar of an adventure scene (hint coin, skip with its recharge, puzzle
// help, journal, menu, map, goals), until the button-bar issue builds it: the layer comes from
// its layer file when there is one (its buttons then send their commands to the screen), and
// the skip, help, hint-count and journal-highlight operations only keep their values and show
// or hide the buttons of those ids. The real bar replaces this file pair.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"

class CGameAdventureButtonLayer : public CQGLayer {
public:
    explicit CGameAdventureButtonLayer(const char* layerFile);

    void OnCreate() override;

    // BTN_SKIP starts recharging for the scene and BTN_SKIP_INSTRUCTIONS shows.
    void StartSkipButton(const char* sceneName);
    // BTN_SKIP_INSTRUCTIONS shown or hidden alone.
    void ShowSkipInstructions(bool shown);
    // Both hidden; the skip charge of the scene becomes 0.
    void HideAndResetSkip();
    bool IsSkipShown() const { return m_skipShown; }
    bool IsSkipInstructionsShown() const { return m_instructionsShown; }
    const CQGString& GetSkipSceneName() const { return m_skipScene; }
    void SetHintCount(int32_t coins) { m_hintCount = coins; }
    void SetJournalHighlight(intptr_t countdown) { m_journalHighlight = countdown; }

    bool m_skipShown = false;
    bool m_instructionsShown = false;
    CQGString m_skipScene;
    int32_t m_hintCount = 0;
    intptr_t m_journalHighlight = 0;

private:
    void ShowChild(int id, bool shown);
};
