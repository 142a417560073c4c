#include "game/content/CAdventureSceneView.h"

#include "game/content/CXMLAdventure.h"

CAdventureSceneView::CAdventureSceneView() = default;

CAdventureSceneView::~CAdventureSceneView()
{
    // ForgetGlints unbinds each model, which takes it out of the list.
    while (!m_glintModels.empty())
        m_glintModels.back()->ForgetGlints();
}
