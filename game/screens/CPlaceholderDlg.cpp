/*
 * Closes the dialog from a layer callback rather than inside Create itself.
 */
#include "game/screens/CPlaceholderDlg.h"

#include <memory>

#include "game/screens/CFirstFrameLayer.h"
#include "game/screens/CloseDialog.h"

void CPlaceholderDlg::Create()
{
    AddLayer(std::make_unique<CFirstFrameLayer>([this] { CloseDialog(m_engine); }));
}
