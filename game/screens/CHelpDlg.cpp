/*
 * Shows a set of help pages over a common background, one visible at a time. Pages are queued with
 * AddPage before Create hands them to the screen; after that the arrow commands go through
 * ShowPage, which swaps visibility and refreshes the arrows.
 */
#include "game/screens/CHelpDlg.h"

#include <cstdio>

#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/ResourceIds.h"
#include "game/screens/CFirstFrameLayer.h"
#include "game/screens/CloseDialog.h"

CHelpDlg::CHelpDlg() = default;

CHelpDlg::~CHelpDlg()
{
    // Pages that were never attached are still ours; attached ones went with the screen.
    if (!m_pagesAttached)
        for (CQGLayer* page : m_pages)
            delete page;
}

bool CHelpDlg::AddPage(const char* layerFile)
{
    // Once Create has attached the pages the set is fixed, and further pages are refused.
    if (GetPageCount() >= kMaxPages || m_pagesAttached)
        return false;
    m_pages.push_back(new CQGLayer(layerFile));
    return true;
}

void CHelpDlg::Create()
{
    const char* file = "Data\\HelpBG.xml";
    m_background = new CQGLayer(file);
    // No content means the background could not be read. Its replacement closes the dialog, since
    // there would be no close button to do it.
    if (!m_background->m_content) {
        delete m_background;
        std::fprintf(stderr, "mossbrook: \"%s\" could not be read; the help closes\n", file);
        m_background = new CFirstFrameLayer([this] { CloseDialog(m_engine); });
    }
    AddLayer(m_background);
    m_previous = dynamic_cast<CQGButtonLayer*>(m_background->FindChild(BTN_LEFTARROW));
    m_next = dynamic_cast<CQGButtonLayer*>(m_background->FindChild(BTN_RIGHTARROW));
    // From here the destructor leaves the pages alone; deleting them as well would free them
    // twice.
    m_pagesAttached = true;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CQGLayer* page = m_pages[i];
        AddLayer(page);
        page->m_x = m_background->m_x;
        page->m_y = m_background->m_y;
        if (i > 0)
            page->SetVisible(false);
    }
    m_currentPage = 0;
    UpdateArrows();
}

bool CHelpDlg::OnCommand(int commandId)
{
    switch (commandId) {
    case BTN_CLOSE:
        CloseDialog(m_engine);
        return true;
    case BTN_LEFTARROW:
        ShowPage(m_currentPage - 1);
        return true;
    case BTN_RIGHTARROW:
        ShowPage(m_currentPage + 1);
        return true;
    default:
        return false;
    }
}

void CHelpDlg::ShowPage(int page)
{
    // This also covers a dialog without pages: every index is refused, so m_pages is not indexed
    // while empty.
    if (page < 0 || page >= GetPageCount() || page == m_currentPage)
        return;
    m_pages[static_cast<size_t>(m_currentPage)]->SetVisible(false);
    m_currentPage = page;
    m_pages[static_cast<size_t>(m_currentPage)]->SetVisible(true);
    UpdateArrows();
}

void CHelpDlg::UpdateArrows()
{
    if (m_previous)
        m_previous->SetEnabled(m_currentPage > 0);
    // With three pages, index 2 gives 3 < 3 and the next arrow is disabled. With no pages both
    // arrows are disabled.
    if (m_next)
        m_next->SetEnabled(m_currentPage + 1 < GetPageCount());
}
