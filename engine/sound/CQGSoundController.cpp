#include "engine/sound/CQGSoundController.h"

bool g_musicLoadFailed = false;

bool CQGSoundController::OpenOutput(void* /*hiddenWindow*/)
{
    m_outputOpen = true;
    return true;
}

void CQGSoundController::CloseOutput() { m_outputOpen = false; }

bool CQGSoundController::LoadClickSound() { return false; }
