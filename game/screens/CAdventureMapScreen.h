#pragma once
// STAND-IN for the travel map, until the map issue builds it: it closes
// itself at its first frame (CPlaceholderDlg), so the scene that opened it simply goes on. The
// real screen replaces this file.
#include <cstdint>
#include <utility>
#include <vector>
#include "game/screens/CPlaceholderDlg.h"

class CAdventureMapScreen : public CPlaceholderDlg {
public:
    CAdventureMapScreen(std::vector<int32_t> items, int sceneIndex, bool fromHog) : m_items(std::move(items)), m_sceneIndex(sceneIndex), m_fromHog(fromHog) {}

    std::vector<int32_t> m_items;
    int m_sceneIndex;
    bool m_fromHog;
};
