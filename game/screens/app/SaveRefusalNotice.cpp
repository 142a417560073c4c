/*
 * Turns a pending save refusal into a notice screen; the host is tested first, so without one the
 * pending notice is not taken.
 */
#include "game/screens/app/SaveRefusalNotice.h"

#include "engine/layers/CQGHost.h"
#include "game/content/CSaveFolder.h"
#include "game/screens/menus/CNotifyDlg.h"

#include <memory>

void TellRefusedSave(CQGHost* host)
{
    if (host != nullptr && GameSaveFolder().TakeRefusalNotice())
        host->PushScreen(std::make_unique<CNotifyDlg>(kSaveFailedNotice, 0), true, true, true);
}
