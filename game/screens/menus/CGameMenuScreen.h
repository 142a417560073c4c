#pragma once
// The in-game menu over a scene: Continue, Options, Help, High scores, Main menu and Quit. A
// click beside the menu's layer closes it as Continue does. Each of the others puts its dialog in
// the menu's place, so the scene below receives what the dialog reports: the two questions
// (MSG_DIALOG_RESULT with the tags STRING_QUIT_CONFIRM_TITLE and STRING_EXIT_CONFIRM_TITLE) are
// decided by the scene.
#include <cstdint>
#include <memory>

#include "engine/layers/CQGScreen.h"

class CHelpDlg;

class CGameMenuScreen : public CQGScreen {
public:
    static constexpr int32_t kAdventureType = 11;
    static constexpr int32_t kHiddenObjectType = 12;

    // gameType: kAdventureType or kHiddenObjectType, which chooses the help pages; owner: the
    // scene screen that opened the menu (not owned), handed to the options dialog.
    CGameMenuScreen(int32_t gameType, CQGScreen* owner) : m_gameType(gameType), m_owner(owner) {}

    void Create() override;
    bool OnCommand(int commandId) override;

    // A help dialog holding the pages of the game type, in page order.
    static std::unique_ptr<CHelpDlg> MakeHelp(int32_t gameType);

    int32_t m_gameType;
    CQGScreen* m_owner;
    CQGLayer* m_menuLayer = nullptr;

private:
    void Replace(std::unique_ptr<CQGScreen> dialog);
    void AskToConfirm(int32_t titleId, int32_t messageId);

    bool m_done = false;
};
