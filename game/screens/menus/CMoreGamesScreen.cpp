/*
 * Reads up to four addresses from a text file when the page is created and opens the one whose
 * button is pressed. HasMoreGamesLinks makes its own pass over the same file, so a caller can ask
 * for a full set without building the screen.
 */
#include "game/screens/menus/CMoreGamesScreen.h"

#include <memory>

#include "engine/base/CQGTextFile.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CMenuScreen.h"
#include "platform/OpenUrl.h"

namespace {

constexpr const char* kLinksFile = "Data\\moreGamesURLs.txt";

} // namespace

std::array<CQGString, 4> CMoreGamesScreen::ReadLinks()
{
    // Entries that are not reached stay empty: a file with two lines fills links 0 and 1, then the
    // third read fails and ends the loop.
    std::array<CQGString, 4> links;
    CQGTextFile file;
    if (!file.Load(kLinksFile))
        return links;
    int pos = 0;
    for (CQGString& link : links)
        if (!file.ReadLine(link, pos))
            break;
    return links;
}

bool HasMoreGamesLinks()
{
    CQGTextFile file;
    if (!file.Load(kLinksFile))
        return false;
    int pos = 0;
    for (int i = 0; i < 4; ++i) {
        CQGString line;
        // Three addresses are not enough: the fourth read fails and the answer is false, though
        // ReadLinks would still return the three.
        if (!file.ReadLine(line, pos) || line.IsEmpty())
            return false;
    }
    return true;
}

void CMoreGamesScreen::Create()
{
    AddLayer(std::make_unique<CQGLayer>("Data\\Upsell\\MoreGames.xml"));
    m_links = ReadLinks();
}

bool CMoreGamesScreen::OnCommand(int commandId)
{
    // The button ids are taken as consecutive, so BTN_MORE_GAME_1 + 2 gives index 2, the third
    // line; the range test keeps the index within 0 to 3.
    if (commandId == BTN_CLOSE) {
        if (GetHost())
            GetHost()->SwitchScreen(std::make_unique<CMenuScreen>());
    } else if (commandId >= BTN_MORE_GAME_1 && commandId < BTN_MORE_GAME_1 + 4) {
        // Content is outside input: anything but a web address is ignored.
        qg::platform::OpenUrl(m_links[static_cast<size_t>(commandId - BTN_MORE_GAME_1)].c_str());
    }
    return false;
}
