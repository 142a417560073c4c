/*
 * Tests a question that offers a jump to another scene, whose code is taken from the file the
 * dialog is given. Yes opens that scene, while No, or a file that cannot be read, leads back to
 * the host.
 */
#include "game/screens/menus/CQuickSceneJumpDlg.h"

#include <string>

#include "GameDataFixture.h"
#include "game/content/ResourceIds.h"
#include "game/screens/adventure/CGameAdventureScreen.h"

namespace {

class QuickJump : public GameDataFixture {
protected:
    CQuickSceneJumpDlg* Open(const char* file = "Data\\QuickJumpOSA.xml")
    {
        auto* dialog = new CQuickSceneJumpDlg(file);
        PushDialog(dialog);
        return dialog;
    }
};

} // namespace

TEST_F(QuickJump, NoRemovesTheQuestionAtOnceAndYesGoesToTheDestination)
{
    AddPlayer("Tess");
    CQuickSceneJumpDlg* dialog = Open();
    EXPECT_EQ(std::string(dialog->m_destination.c_str()), "OSA");
    EXPECT_FALSE(dialog->OnCommand(BTN_OK));
    EXPECT_TRUE(dialog->OnCommand(BTN_NO));
    // No frame has run since the No, so the removal has to happen inside OnCommand itself. The old
    // pointer must not be used after it.
    EXPECT_EQ(engine->GetScreenCount(), 1) << "no fade-out";
    EXPECT_TRUE(host->IsActive());

    dialog = Open();
    Press(dialog->m_layer, BTN_YES);
    auto* scene = WaitForTop<CGameAdventureScreen>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(std::string(scene->GetSceneCode().c_str()), "OSA");
}

TEST_F(QuickJump, AQuestionThatCannotBeReadIsDeclined)
{
    Open("Data\\NoSuchJump.xml");
    Frames(100);
    EXPECT_EQ(engine->GetScreenCount(), 1);
    EXPECT_TRUE(host->IsActive());
}
