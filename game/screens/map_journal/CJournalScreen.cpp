/*
 * Builds the journal as a screen of two layers and closes it again. Create makes the hidden
 * element layer first, because the journal layer takes a pointer to it in its constructor. The
 * close button and the dialog layer's own closing callback both go through OnCommand, so they
 * share one path and one m_closed flag.
 */
#include "game/screens/map_journal/CJournalScreen.h"

#include <memory>

#include "game/content/ResourceIds.h"
#include "game/screens/map_journal/CJournalElementLayer.h"
#include "game/screens/map_journal/CJournalLayer.h"
#include "game/screens/shared/CloseDialog.h"

namespace {

constexpr const char* kJournalFile = "Data\\Journal.xml";

} // namespace

CJournalScreen::CJournalScreen(const char* sceneName, bool fromHiddenObjectScene)
    : m_sceneName(sceneName ? sceneName : ""), m_fromHiddenObjectScene(fromHiddenObjectScene)
{
}

CJournalScreen::~CJournalScreen() = default;

void CJournalScreen::Create()
{
    m_elementLayer = AddLayer(std::make_unique<CJournalElementLayer>("Data\\JournalElement.xml"));
    m_elementLayer->SetVisible(false);
    // The page layer is moved into the screen here; m_journalLayer is only a view of what
    // AddDialogLayer hands back.
    auto journal = std::make_unique<CJournalLayer>(kJournalFile, m_sceneName.c_str(), m_elementLayer);
    m_journalLayer = static_cast<CJournalLayer*>(AddDialogLayer(*this, std::move(journal), kJournalFile,
                                                                "the journal closes", [this] { OnCommand(BTN_CLOSE); }));
}

bool CJournalScreen::OnCommand(int commandId)
{
    if (commandId != BTN_CLOSE)
        return false;
    CloseDialogOnce(GetHost(), m_closed);
    return true;
}
