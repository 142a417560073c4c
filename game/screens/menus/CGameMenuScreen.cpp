/*
 * Runs the in-game menu, in which a choice either closes the menu or swaps it for a dialog.
 * Replace does the swap, and m_done, shared by Replace and the Continue branch, lets only the
 * first choice take effect. Later commands are still reported as handled but change nothing.
 */
#include "game/screens/menus/CGameMenuScreen.h"

#include <memory>

#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "game/content/CHighScoreData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CClickOverlayLayer.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/menus/CHelpDlg.h"
#include "game/screens/menus/CHighScoreDlg.h"
#include "game/screens/menus/COptionsDlg.h"
#include "game/screens/shared/CloseDialog.h"

namespace {

// Selects "Data\ConfirmDlg2.xml" through CConfirmDlg's numbered constructor; both questions use
// this layer and differ in their texts and tag.
constexpr int kConfirmNumber = 2;

} // namespace

std::unique_ptr<CHelpDlg> CGameMenuScreen::MakeHelp(int32_t gameType)
{
    auto help = std::make_unique<CHelpDlg>();
    if (gameType == kHiddenObjectType) {
        help->AddPage("Data\\HelpASHowToPlay.xml");
        help->AddPage("Data\\HelpASHintCoin.xml");
    } else {
        help->AddPage("Data\\HelpAHowToPlay.xml");
        help->AddPage("Data\\HelpAHintCoin.xml");
        help->AddPage("Data\\HelpACursor.xml");
    }
    return help;
}

void CGameMenuScreen::Create()
{
    // Under the menu's layer: a click that the menu does not take closes the menu.
    AddLayer(std::make_unique<CClickOverlayLayer>());
    m_menuLayer = AddLayer(std::make_unique<CQGLayer>("Data\\GameMenu.xml"));
}

void CGameMenuScreen::Replace(std::unique_ptr<CQGScreen> dialog)
{
    // When the menu is already done or has no host, the dialog passed in is destroyed on return
    // and never shown.
    if (m_done || !GetHost())
        return;
    m_done = true;
    GetHost()->ReplaceTopScreen(std::move(dialog));
}

void CGameMenuScreen::AskToConfirm(int32_t titleId, int32_t messageId)
{
    auto confirm = std::make_unique<CConfirmDlg>(kConfirmNumber);
    // The title's string id doubles as the tag, which comes back with the answer. It is how the
    // scene tells the quit question from the main-menu one, as the menu itself is gone by then.
    confirm->SetTag(titleId);
    if (const CQGLayerContent* content = m_menuLayer ? m_menuLayer->GetContent() : nullptr) {
        confirm->SetTitle(content->GetConstantString(titleId, true));
        confirm->SetMessage(content->GetConstantString(messageId, true));
    }
    Replace(std::move(confirm));
}

bool CGameMenuScreen::OnCommand(int commandId)
{
    switch (commandId) {
    case BTN_CONTINUE:
        if (!m_done) {
            m_done = true;
            CloseDialog(GetHost());
        }
        return true;
    case BTN_OPTIONS:
        Replace(std::make_unique<COptionsDlg>(m_owner));
        return true;
    case BTN_QUIT:
        AskToConfirm(STRING_QUIT_CONFIRM_TITLE, STRING_QUIT_CONFIRM);
        return true;
    case BTN_MAINMENU:
        AskToConfirm(STRING_EXIT_CONFIRM_TITLE, STRING_EXIT_CONFIRM);
        return true;
    case BTN_INSTRUCTIONS:
        Replace(MakeHelp(m_gameType));
        return true;
    case BTN_HIGHSCORES:
        // The result is added before the dialog is built, so the table can include it. The m_done
        // test keeps a repeated command from adding it again.
        if (!m_done)
            if (CHighScoreData* scores = GetHighScores())
                scores->AddStoryResult();
        Replace(std::make_unique<CHighScoreDlg>());
        return true;
    default:
        return false;
    }
}
