/*
 * Reports an unreadable dialog layer, then runs the close callback from an update.
 */
#include "game/screens/CUnreadDialogLayer.h"

#include <cstdio>

CUnreadDialogLayer::CUnreadDialogLayer(const char* layerFile, std::function<void()> close) : m_close(std::move(close))
{
    std::fprintf(stderr, "mossbrook: the dialog layer \"%s\" could not be read; the dialog closes\n",
                 layerFile ? layerFile : "");
}

void CUnreadDialogLayer::OnActivate() { RegisterForUpdates(); }

bool CUnreadDialogLayer::OnUpdate()
{
    if (!m_done && m_close) {
        // Set before the callback, so further updates cannot close the dialog twice.
        m_done = true;
        m_close();
    }
    return false;
}
