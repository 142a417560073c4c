#include "engine/layers/CQGLayer.h"

CQGLayer::~CQGLayer() = default;

bool CQGLayer::Update(int gameTime)
{
    m_gameTime = gameTime;
    return OnUpdate();
}
