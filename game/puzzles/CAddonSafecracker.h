#pragma once
// The wall safe of scene BPI: twenty push buttons in four columns and five rows. Every button but
// the last carries a distance and a direction to the next button of a hidden path through all
// twenty, which ends at the bottom-right open button. The buttons must be pressed in path order;
// a wrong press springs them all back. The path is drawn afresh on every visit and lives only
// here; the pressed look of a button is its down object's state.
#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "game/content/CGameAdventureAddon.h"

#include <array>
#include <cstdint>

class CAdventureObject;

class CAddonSafecracker : public CGameAdventureAddon {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 5;
    static constexpr int kButtons = kColumns * kRows;
    static constexpr int kOpenButton = kButtons - 1; // bottom right
    static constexpr int kWalkAttempts = 20;
    enum Direction { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };
    using Path = std::array<int, kButtons>;
    // Taken when every random walk ran into a dead end.
    static constexpr Path kFallbackPath = {3, 1, 17, 9, 10, 6, 18, 16, 4, 12, 15, 11, 8, 0, 2, 14, 13, 5, 7, 19};

    void OnAttach() override;
    void Draw() override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool Skip() override;

    // One random walk of rook moves from the open button over unvisited buttons, reversed so that
    // it ends there; false when it reached a dead end before visiting all twenty.
    static bool WalkPath(Path& path);
    // Up to attempts walks, then the fallback path.
    static Path MakePath(int attempts = kWalkAttempts);

    // What the door shows: the path of this visit, and each button's label towards the next.
    const Path& GetPath() const { return m_path; }
    int GetDirection(int button) const { return m_direction[button]; }
    int GetDistance(int button) const { return m_distance[button]; }
    int GetLastPressed() const { return m_lastPressed; }
    // The label's text ("" for the open button) and where it is drawn centred: off the mask's
    // centre by (column - 2, row - 2) pixels, the other way while the button is pressed.
    CQGString LabelText(int button) const;
    QGPoint LabelPoint(int button) const;

private:
    struct Button {
        CAdventureObject* mask = nullptr;
        CAdventureObject* up = nullptr;
        CAdventureObject* down = nullptr;
        int32_t maskId = -1, upId = -1, downId = -1;
    };
    void DerivePathLabels();
    bool IsDown(int button) const;
    void Press(int button);

    CQGString m_words[4]; // by Direction, owned copies of the layer's texts
    Button m_buttons[kButtons];
    int m_direction[kButtons - 1] = {};
    int m_distance[kButtons - 1] = {};
    Path m_path = kFallbackPath;
    int m_lastPressed = -1;
    int32_t m_fontId = -1;
    int32_t m_soundId = -1;
    int32_t m_resetId = -1;
    int32_t m_resetPauseId = -1;
    int32_t m_completeId = -1;
};
