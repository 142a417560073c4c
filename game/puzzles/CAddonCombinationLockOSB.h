#pragma once
// The library's lock of three tumblers (scene OSB, popup OSB_COM): worked once the steam on the
// window shows.
#include "game/puzzles/CAddonCombinationLockBase.h"

class CAddonCombinationLockOSB : public CAddonCombinationLockBase {
public:
    void InitLayout() override;
    bool IsLockShown() const override;
};
