#pragma once
// The topmost layer of an adventure screen below the hint zoom: it holds the caption bubble,
// the goal popups and the subtitles, and hands every notification it receives, unchanged, to
// its receiver (the inventory bar) when it has one.
#include "engine/layers/CQGLayer.h"

class CGameTopLayer : public CQGLayer {
public:
    CGameTopLayer() = default;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;

    CQGLayer* m_receiver = nullptr; // not owned
};
