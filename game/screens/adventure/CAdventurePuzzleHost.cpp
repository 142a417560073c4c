/*
 * Stands between an adventure puzzle and the game: the puzzle calls this host, which passes scene
 * matters to the layer and states, positions and events to the current profile. The profile is
 * looked up on each call, and when there is none, reads return a fallback and writes do nothing.
 * Attach creates the puzzle and Close ends it.
 */
#include "game/screens/adventure/CAdventurePuzzleHost.h"

#include "engine/runtime/QGTime.h"
#include "game/content/CGameAdventureAddon.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventure.h"
#include "game/screens/adventure/CGameAdventureLayer.h"

CAdventurePuzzleHost::CAdventurePuzzleHost(CGameAdventureLayer& layer) : m_layer(layer) {}

// Does not call OnClose; a puzzle that must hear of its end needs Close first.
CAdventurePuzzleHost::~CAdventurePuzzleHost() = default;

void CAdventurePuzzleHost::Attach(const char* addonType, CAddonInventoryBar* inventoryBar)
{
    m_puzzle = CreateAdventureAddon(addonType);
    // A type for which no addon is created leaves the scene without a puzzle.
    if (!m_puzzle)
        return;
    // The host and the bar are set before OnAttach, so the puzzle can already use them there.
    m_puzzle->m_host = this;
    m_puzzle->m_inventoryBar = inventoryBar;
    m_puzzle->OnAttach();
}

void CAdventurePuzzleHost::Close()
{
    if (!m_puzzle)
        return;
    // The puzzle hears of the close while it and its host still exist. A second Close finds no
    // puzzle and does nothing.
    m_puzzle->OnClose();
    m_puzzle.reset();
}

CAdventureObject* CAdventurePuzzleHost::FindObject(int32_t id)
{
    CXMLAdventure* scene = m_layer.GetScene();
    return scene ? scene->FindObject(id) : nullptr;
}

void CAdventurePuzzleHost::RefreshScene() { m_layer.RefreshScene(); }

bool CAdventurePuzzleHost::IsClosing() const { return m_layer.IsClosing(); }

int32_t CAdventurePuzzleHost::GetState(int32_t id) const
{
    const CUserData* user = GetUserData();
    // Without a profile the answer is 0, which a caller cannot tell from a stored 0.
    return user ? user->GetState(id) : 0;
}

void CAdventurePuzzleHost::SetState(int32_t id, int32_t value)
{
    if (CUserData* user = GetUserData())
        user->SetState(id, value);
}

bool CAdventurePuzzleHost::FireEvent(int32_t type, int32_t target, int32_t held)
{
    CUserData* user = GetUserData();
    // False also when there is no profile. The closing flag goes along so the profile knows the
    // scene is being left.
    return user && user->FireEvent(type, target, held, m_layer.IsClosing());
}

int32_t CAdventurePuzzleHost::GetProfileNumber() const
{
    const CUserData* user = GetUserData();
    // -1 stands for no profile.
    return user ? user->GetProfileNumber() : -1;
}

CQGString CAdventurePuzzleHost::GetProfileName() const
{
    const CUserData* user = GetUserData();
    return user ? user->GetName() : CQGString();
}

CQGConditionPosition CAdventurePuzzleHost::GetPosition(int32_t id) const
{
    const CUserData* user = GetUserData();
    // The fallback looks the same as a stored position of (0, 0).
    return user ? user->GetPosition(id) : CQGConditionPosition{0, 0};
}

void CAdventurePuzzleHost::SetPosition(int32_t id, CQGConditionPosition position)
{
    if (CUserData* user = GetUserData())
        user->SetPosition(id, position);
}

CQGString CAdventurePuzzleHost::GetSaveFilePath(int sceneIndex) const
{
    const CUserData* user = GetUserData();
    return user ? user->GetSaveFilePath(sceneIndex) : CQGString();
}

void CAdventurePuzzleHost::KeepItemInHand() { m_layer.KeepItemInHand(); }

void CAdventurePuzzleHost::ShowPuzzleHelp(int32_t textId, bool late) { m_layer.ShowPuzzleHelp(textId, late); }

void CAdventurePuzzleHost::PlaySound(int32_t soundId) { m_layer.PlaySound(soundId); }

void CAdventurePuzzleHost::PlaySoundDelayed(int32_t soundId, int delayMs) { m_layer.PlaySoundDelayed(soundId, delayMs); }

int CAdventurePuzzleHost::GetElapsed() const { return m_layer.GetElapsed(); }

// The value is unsigned, so the difference of two readings stays right across a wrap-around.
uint32_t CAdventurePuzzleHost::GetTickCount() const { return QGTimeGetTime(); }

void CAdventurePuzzleHost::BeginDrag(const QGRect& clamp)
{
    // The clamp rectangle is passed edge by edge; EndDrag ends what this starts.
    m_layer.StartDrag(4, clamp.left, clamp.top, clamp.right, clamp.bottom);
}

void CAdventurePuzzleHost::EndDrag() { m_layer.EndPointerDrag(); }

// The layer is lent, not handed over: the host itself only holds a reference to it.
CQGLayer* CAdventurePuzzleHost::GetLayer() { return &m_layer; }

const char* CAdventurePuzzleHost::GetConstantText(int32_t id) const { return m_layer.GetConstantString(id); }

std::vector<CQGString> CAdventurePuzzleHost::GetConstantTexts(int32_t id) const { return m_layer.GetConstantTexts(id); }

QGPoint CAdventurePuzzleHost::GetConstantPoint(int32_t id) const { return m_layer.GetConstantPoint(id); }

QGRect CAdventurePuzzleHost::GetConstantRect(int32_t id) const { return m_layer.GetConstantRect(id); }

bool CAdventurePuzzleHost::GetImageSize(int32_t imageId, int& width, int& height)
{
    const CQGImageInfo info = m_layer.GetImageInfo(imageId);
    width = info.width;
    height = info.height;
    // Width and height are written even when the result is false, so check the result before using
    // them.
    return info.width > 0 && info.height > 0;
}

CQGImageText* CAdventurePuzzleHost::GetFont(int32_t fontId) { return m_layer.GetFont(fontId); }
