/*
 * Runs a press-in-order puzzle on a grid of buttons. OnAttach resolves the scene objects of each
 * button, draws a random path and turns its steps into the directions and distances that Draw
 * prints. A click goes from OnObjectClick to Press, which checks it against the path with the help
 * of m_lastPressed, swaps the button's objects and then waits for more, completes or resets. Which
 * buttons are down is read from the scene objects and not stored here, so whatever restores those
 * objects also restores the puzzle.
 */
#include "game/puzzles/CAddonSafecracker.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <cstdio>
#include <vector>

bool CAddonSafecracker::WalkPath(Path& path)
{
    bool visited[kButtons] = {};
    int cells[kButtons];
    int column = kOpenButton % kColumns;
    int row = kOpenButton / kColumns;
    visited[kOpenButton] = true;
    cells[0] = kOpenButton;
    for (int step = 1; step < kButtons; ++step) {
        // The other cells of the row, then of the column, in a random order.
        std::vector<int> candidates;
        // Starting at k = 1 leaves out the current cell. From button 19, in column 3 and row 4,
        // this loop gives 16, 17 and 18, and the next one 3, 7, 11 and 15.
        for (int k = 1; k < kColumns; ++k)
            candidates.push_back((column + k) % kColumns + kColumns * row);
        for (int k = 1; k < kRows; ++k)
            candidates.push_back(column + kColumns * ((row + k) % kRows));
        ShuffleWithRandomNumbers(candidates);
        int next = -1;
        for (int candidate : candidates)
            if (!visited[candidate]) {
                next = candidate;
                break;
            }
        // The walk does not backtrack; MakePath simply starts another one.
        if (next == -1)
            return false;
        visited[next] = true;
        cells[step] = next;
        column = next % kColumns;
        row = next / kColumns;
    }
    // The path is written only after a full walk, so a failed one leaves the caller's array as it
    // was.
    for (int i = 0; i < kButtons; ++i)
        path[i] = cells[kButtons - 1 - i];
    return true;
}

CAddonSafecracker::Path CAddonSafecracker::MakePath(int attempts)
{
    Path path{};
    for (int i = 0; i < attempts; ++i)
        if (WalkPath(path))
            return path;
    return kFallbackPath;
}

void CAddonSafecracker::OnAttach()
{
    const char* const wordNames[4] = {"BPI_STRING_UP", "BPI_STRING_RIGHT", "BPI_STRING_DOWN", "BPI_STRING_LEFT"};
    for (int d = 0; d < 4; ++d) {
        const char* text = m_host->GetConstantText(GetResourceId(wordNames[d]));
        m_words[d] = CQGString(text ? text : "");
    }
    char name[32];
    for (int i = 0; i < kButtons; ++i) {
        Button& button = m_buttons[i];
        const bool open = i == kOpenButton;
        // The names count from 1 while the index counts from 0. The open button's formats have no
        // %d, and snprintf ignores the extra argument.
        std::snprintf(name, sizeof name, open ? "BPI_BTNOPEN_MASK" : "BPI_BTN%d_MASK", i + 1);
        button.maskId = GetResourceId(name);
        std::snprintf(name, sizeof name, open ? "BPI_BTNOPENUP" : "BPI_BTN%dUP", i + 1);
        button.upId = GetResourceId(name);
        std::snprintf(name, sizeof name, open ? "BPI_BTNOPENDOWN" : "BPI_BTN%dDOWN", i + 1);
        button.downId = GetResourceId(name);
        button.mask = m_host->FindObject(button.maskId);
        button.up = m_host->FindObject(button.upId);
        button.down = m_host->FindObject(button.downId);
    }
    m_fontId = GetResourceId("FONT_WHITE_TOP");
    m_soundId = GetResourceId("OGG_LOCK_CLICK");
    m_resetId = GetResourceId("BPI_RESET");
    m_resetPauseId = GetResourceId("BPI_RESET_PAUSE");
    m_completeId = GetResourceId("BPI_SAFECRACKERPUZZLE_COMPLETE");
    m_lastPressed = -1;
    m_path = MakePath();
    DerivePathLabels();
    RaiseCustomEvent(*this, m_resetId);
}

void CAddonSafecracker::DerivePathLabels()
{
    for (int i = 0; i + 1 < kButtons; ++i) {
        const int from = m_path[i];
        const int to = m_path[i + 1];
        // Neighbours on the path share a row or a column, so exactly one of dc and dr is nonzero.
        // In the fallback path 3 to 1 gives dc = -2, which is LEFT 2, and 1 to 17 gives dr = 4,
        // which is DOWN 4. The open button comes last and is never a from, so 19 entries are
        // enough.
        const int dc = to % kColumns - from % kColumns;
        const int dr = to / kColumns - from / kColumns;
        if (dc != 0) {
            m_direction[from] = dc < 0 ? LEFT : RIGHT;
            m_distance[from] = dc < 0 ? -dc : dc;
        } else {
            m_direction[from] = dr < 0 ? UP : DOWN;
            m_distance[from] = dr < 0 ? -dr : dr;
        }
    }
}

CQGString CAddonSafecracker::LabelText(int button) const
{
    // The open button has no entry in m_direction and m_distance, so the range must be checked
    // before they are read.
    if (button < 0 || button >= kOpenButton)
        return CQGString("");
    char text[64];
    std::snprintf(text, sizeof text, "%d%s", m_distance[button], m_words[m_direction[button]].c_str());
    return CQGString(text);
}

QGPoint CAddonSafecracker::LabelPoint(int button) const
{
    const CAdventureObject* mask = m_buttons[button].mask;
    if (!mask)
        return QGPoint{0, 0};
    // Button 0 is shifted by (-2, -2) while up and by (2, 2) while pressed, so the label moves
    // with the button's look.
    const int s = IsDown(button) ? -1 : 1;
    return QGPoint{(mask->m_rect.left + mask->m_rect.right) / 2 + (button % kColumns - 2) * s,
                   (mask->m_rect.top + mask->m_rect.bottom) / 2 + (button / kColumns - 2) * s};
}

void CAddonSafecracker::Draw()
{
    CQGLayer* layer = m_host->GetLayer();
    CQGImageText* font = m_host->GetFont(m_fontId);
    if (!layer || !font)
        return;
    CQGLayerTextTarget target(layer);
    for (int i = 0; i < kOpenButton; ++i) {
        if (!m_buttons[i].mask)
            continue;
        const QGPoint at = LabelPoint(i);
        font->DrawText(&target, at.x, at.y, 0, LabelText(i).c_str(), -1, 255);
    }
}

bool CAddonSafecracker::IsDown(int button) const
{
    return m_buttons[button].down && m_buttons[button].down->m_state == VISIBLE;
}

bool CAddonSafecracker::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    if (objectId == -1)
        return false;
    for (int i = 0; i < kButtons; ++i)
        if (m_buttons[i].maskId == objectId)
            Press(i);
    // The scene raises its CLICK as well.
    return false;
}

void CAddonSafecracker::Press(int button)
{
    // The first press is accepted on any button but the open one, even if it is not the path's
    // start. Beginning the fallback path at 1 instead of 3 goes unnoticed until the open button,
    // where 3 is still up and the puzzle resets.
    bool correct = m_lastPressed == -1 && button != kOpenButton;
    for (int i = 0; i + 1 < kButtons && !correct && m_lastPressed != -1; ++i)
        if (m_path[i] == m_lastPressed)
            correct = m_path[i + 1] == button;
    m_lastPressed = button;
    Button& pressed = m_buttons[button];
    SetObjectState(*this, pressed.up, pressed.upId, INVISIBLE);
    SetObjectState(*this, pressed.down, pressed.downId, VISIBLE);
    SetObjectState(*this, pressed.mask, pressed.maskId, INVISIBLE);
    m_host->PlaySound(m_soundId);
    // Counted after the state changes above, so that the button just pressed is included.
    bool allDown = true;
    for (int i = 0; i < kButtons; ++i)
        allDown = allDown && IsDown(i);
    if (allDown && correct) {
        RaiseCustomEvent(*this, m_completeId);
        g_needsRedraw = true;
        return;
    }
    if (!allDown && correct && button != kOpenButton) {
        g_needsRedraw = true;
        return;
    }
    // Wrong, or at the open button too early: no button answers until the table restores them.
    for (Button& b : m_buttons)
        SetObjectState(*this, b.mask, b.maskId, INVISIBLE);
    RaiseCustomEvent(*this, m_resetPauseId);
    // The next press counts as a first one again; the path and its labels stay the same.
    m_lastPressed = -1;
    g_needsRedraw = true;
}

bool CAddonSafecracker::Skip()
{
    for (Button& b : m_buttons) {
        // With every mask hidden, no button takes further clicks after the skip.
        SetObjectState(*this, b.mask, b.maskId, INVISIBLE);
        SetObjectState(*this, b.down, b.downId, VISIBLE);
        SetObjectState(*this, b.up, b.upId, INVISIBLE);
    }
    if (RaiseCustomEvent(*this, m_completeId))
        g_needsRedraw = true;
    return true;
}
