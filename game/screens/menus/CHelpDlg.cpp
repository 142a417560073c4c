/*
 * Steps through a set of help pages laid over a shared background. Callers add pages first; Create
 * then hands them to the screen and shows page 0, and the arrows move from there through ShowPage.
 * Exactly one page is visible at a time, and m_currentPage names it.
 */
#include "game/screens/menus/CHelpDlg.h"


#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CloseDialog.h"

CHelpDlg::CHelpDlg() = default;

CHelpDlg::~CHelpDlg() = default;

bool CHelpDlg::AddPage(const char* layerFile)
{
    // Pages are refused after Create, because only Create moves them from m_unattachedPages into
    // the screen. Until then the two vectors run in step, index for index.
    if (GetPageCount() >= kMaxPages || m_pagesAttached)
        return false;
    m_unattachedPages.push_back(std::make_unique<CQGLayer>(layerFile));
    m_pages.push_back(m_unattachedPages.back().get());
    return true;
}

void CHelpDlg::Create()
{
    const char* file = "Data\\HelpBG.xml";
    m_background = AddDialogLayer(*this, std::make_unique<CQGLayer>(file), file, "the help closes",
                                  [this] { CloseDialog(GetHost()); });
    if (m_background) {
        m_previous = dynamic_cast<CQGButtonLayer*>(m_background->FindChild(BTN_LEFTARROW));
        m_next = dynamic_cast<CQGButtonLayer*>(m_background->FindChild(BTN_RIGHTARROW));
    }
    m_pagesAttached = true;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // Ownership moves to the screen here, while the raw pointer in m_pages goes on naming the
        // same layer.
        CQGLayer* page = AddLayer(std::move(m_unattachedPages[i]));
        page->MoveTo(m_background ? m_background->GetX() : 0, m_background ? m_background->GetY() : 0);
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
        CloseDialog(GetHost());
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
    // The arrows pass the neighbouring index unchecked, so this test is what stops at both ends.
    // It also rejects every index when there are no pages, before m_pages is indexed.
    if (page < 0 || page >= GetPageCount() || page == m_currentPage)
        return;
    m_pages[static_cast<size_t>(m_currentPage)]->SetVisible(false);
    m_currentPage = page;
    m_pages[static_cast<size_t>(m_currentPage)]->SetVisible(true);
    UpdateArrows();
}

void CHelpDlg::UpdateArrows()
{
    // With three pages, page 0 enables only the next arrow, page 1 both, and page 2 only the
    // previous one, since 2 + 1 is not below 3.
    if (m_previous)
        m_previous->SetEnabled(m_currentPage > 0);
    if (m_next)
        m_next->SetEnabled(m_currentPage + 1 < GetPageCount());
}
