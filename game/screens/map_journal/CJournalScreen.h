#pragma once
// The journal, pushed opaque over the scene it was opened from: the journal layer with its pages
// above a hidden journal element layer, which draws the postcards and brochures onto them.
// BTN_CLOSE goes back to the scene.
#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CJournalElementLayer;
class CJournalLayer;

class CJournalScreen : public CQGScreen {
public:
    // The scene it was opened from, and whether that is a hidden-object scene.
    CJournalScreen(const char* sceneName, bool fromHiddenObjectScene);
    ~CJournalScreen() override;

    void Create() override;
    bool OnCommand(int commandId) override;

    CJournalLayer* m_journalLayer = nullptr;         // the layer list's
    CJournalElementLayer* m_elementLayer = nullptr;  // the layer list's
    CQGString m_sceneName;
    bool m_fromHiddenObjectScene = false;

private:
    bool m_closed = false;
};
