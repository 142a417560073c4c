/*
 * Tests a notice with a single OK: the layer file it falls back to, that OK closes it, and what it
 * reports to the screen below. Each test pushes a notice over the fixture's host, runs frames
 * until the close has finished, then compares the host's reports or the screen count, where 1
 * means that the host alone is left.
 */
#include "game/screens/menus/CNotifyDlg.h"

#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"

namespace {

class Notice : public GameScreenFixture {};

} // namespace

TEST_F(Notice, OkClosesTheNoticeAndReportsItsValue)
{
    auto* notice = new CNotifyDlg("", 0);
    EXPECT_EQ(std::string(notice->m_layerFile.c_str()), "Data\\NotifyDlg.xml");
    PushDialog(notice);
    // A command other than OK goes unhandled and leaves the notice open, so the click below still
    // finds its button.
    EXPECT_FALSE(notice->OnCommand(BTN_YES));
    const QGPoint ok = Centre(notice->m_layer->FindChild(BTN_OK));
    Click(ok.x, ok.y);
    Frames(500);
    EXPECT_EQ(host->reports, (std::vector<Report>{{MSG_DIALOG_RESULT, 0, BTN_OK, 0}}));
    EXPECT_EQ(engine->GetScreenCount(), 1);

    // Every notice of the game has its OK.
    for (const char* file : {"Data\\NotifyUserCorrupt.xml", "Data\\Notify3DPortraitError.xml",
                             "Data\\NotifyFullScreenError.xml", "Data\\Notify3DAccelWarning.xml",
                             "Data\\Notify3DAccelError.xml", "Data\\NotifySaveFailed.xml"}) {
        auto* each = new CNotifyDlg(file, 7);
        PushDialog(each);
        ASSERT_NE(each->m_layer->FindChild(BTN_OK), nullptr) << file;
        EXPECT_TRUE(each->OnCommand(BTN_OK));
        Frames(500);
    }
    // The constructor's second argument comes back as the last field of the report: 7 here, 0 for
    // the notice above.
    EXPECT_EQ(host->reports.back(), (Report{MSG_DIALOG_RESULT, 0, BTN_OK, 7}));
}

TEST_F(Notice, ANoticeThatCannotBeReadClosesAsOkWould)
{
    PushDialog(new CNotifyDlg("Data\\NoSuchNotice.xml", 0));
    Frames(500);
    EXPECT_EQ(host->reports, (std::vector<Report>{{MSG_DIALOG_RESULT, 0, BTN_OK, 0}}));
    EXPECT_EQ(engine->GetScreenCount(), 1);
}
