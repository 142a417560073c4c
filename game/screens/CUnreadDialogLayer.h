#pragma once
// The stand-in layer of a dialog whose layer file could not be read: with no buttons the dialog
// could never be answered or closed, so this layer calls back at its first frame on screen and
// the dialog closes itself there (a screen cannot start its fade-out from its own fade-in end).
// It tells on standard error which file was missing.
#include <functional>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"

class CUnreadDialogLayer : public CQGLayer {
public:
    CUnreadDialogLayer(const char* layerFile, std::function<void()> close);

    void OnActivate() override;
    bool OnUpdate() override;

private:
    std::function<void()> m_close;
    bool m_done = false;
};
