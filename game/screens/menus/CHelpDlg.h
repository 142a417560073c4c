#pragma once
// Help pages over the common background of "Data\HelpBG.xml", with previous and next arrows
// (BTN_LEFTARROW, BTN_RIGHTARROW) that step between the first and the last page without
// wrapping, and BTN_CLOSE. Closes without a result.
//
// At most ten pages are taken. Without its background (the file cannot be read) the dialog has
// no close button, so it closes itself at its first frame.
#include <memory>
#include <vector>

#include "engine/layers/CQGScreen.h"

class CQGButtonLayer;

class CHelpDlg : public CQGScreen {
public:
    static constexpr int kMaxPages = 10;

    CHelpDlg();
    ~CHelpDlg() override;

    // Builds a layer of the help file as the next page (attached in Create); false, and the
    // file is not read, once the dialog holds kMaxPages.
    bool AddPage(const char* layerFile);

    void Create() override;
    bool OnCommand(int commandId) override;

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetCurrentPage() const { return m_currentPage; }

    // The pages in order; the screen owns them once Create attached them.
    std::vector<CQGLayer*> m_pages;
    int m_currentPage = 0;
    CQGLayer* m_background = nullptr;
    CQGButtonLayer* m_previous = nullptr;
    CQGButtonLayer* m_next = nullptr;

private:
    void ShowPage(int page);
    void UpdateArrows();

    bool m_pagesAttached = false;
    // The pages until Create hands them to the screen.
    std::vector<std::unique_ptr<CQGLayer>> m_unattachedPages;
};
