#pragma once
// STAND-IN for the hidden-object screen of an adventure's hidden-object exit, until the
// hidden-object issue builds it: at its first frame it switches back to the adventure scene the
// player is in, so the exit leads somewhere and back. The real screen replaces this file pair.
#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CGameAdventureHOGScreen : public CQGScreen {
public:
    explicit CGameAdventureHOGScreen(const char* sceneCode) : m_sceneCode(sceneCode) {}

    void Create() override;

    CQGString m_sceneCode;
};
