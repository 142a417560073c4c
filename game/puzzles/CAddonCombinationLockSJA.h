#pragma once
// The boathouse keypad of three dials (scene SJA, popup SJA_PAD): worked once the prow
// carving's discs are solved, though its popup opens before.
#include "game/puzzles/CAddonCombinationLockBase.h"

class CAddonCombinationLockSJA : public CAddonCombinationLockBase {
public:
    void InitLayout() override;
    bool IsLockShown() const override;
};
