#include "game/screens/CPlaceholderDlg.h"

#include "game/screens/CFirstFrameLayer.h"
#include "game/screens/CloseDialog.h"

void CPlaceholderDlg::Create()
{
    AddLayer(new CFirstFrameLayer([this] { CloseDialog(m_engine); }));
}
