#pragma once
// PLACEHOLDER until the adventure screen is built: it keeps the code of the scene it was made
// for and shows nothing. The real screen replaces this file.
#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CGameAdventureScreen : public CQGScreen {
public:
    explicit CGameAdventureScreen(const char* sceneCode) : m_sceneCode(sceneCode) {}

    void Create() override {}
    const CQGString& GetSceneCode() const { return m_sceneCode; }

private:
    CQGString m_sceneCode;
};
