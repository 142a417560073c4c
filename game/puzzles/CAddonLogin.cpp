/*
 * Runs a computer popup with digit wheels and, once the code is set, an animation that deletes one
 * name and types another. The digits live in the host's object states, not in this class.
 * TurnWheel advances a digit and notes the time when the code matches; OnUpdate then counts
 * m_typingStep forward from that time. DrawPopup turns the same step into text through NameLineAt,
 * so the timing in OnUpdate and the ranges in NameLineAt must be changed together.
 */
#include "game/puzzles/CAddonLogin.h"

#include "engine/base/CQGMatrix.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/base/RandomNumbers.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <memory>
#include <string>

namespace {

constexpr const char* kStandInName = "T. Grib";
constexpr float kPageScale = 0.6f;

// A null text becomes an empty string, so the texts can be measured and drawn without further
// checks.
CQGString Text(const CAdventureAddonHost& host, const char* name)
{
    const char* text = host.GetConstantText(GetResourceId(name));
    return CQGString(text ? text : "");
}

} // namespace

CAddonLogin::~CAddonLogin() = default;

void CAddonLogin::OnAttach()
{
    m_font = m_host->GetFont(GetResourceId("FONT_TICKET_BIG"));
    m_popupId = GetResourceId("PAB_COM");
    m_paintingEmptyId = GetResourceId("PAB_PAINTINGEMPTY");
    m_loginPageId = GetResourceId("PAB_COMLOGINPAGE");
    m_loginText = Text(*m_host, "PAB_STRING_LOGIN");
    m_headerText = Text(*m_host, "PAB_STRING_APPTS_HEADER");
    m_listText = Text(*m_host, "PAB_STRING_APPTS_LIST");
    m_deletedName = Text(*m_host, "PAB_STRING_DELETED_NAME");
    m_userNamePoint = m_host->GetConstantPoint(GetResourceId("PAB_POINT_USER_NAME"));
    m_solveTime = 0;
    // One before the first step, so that OnUpdate's first increment gives step 0. If the code is
    // already set on arrival, the time is measured from m_solveTime = 0.
    m_typingStep = -1;
    for (int i = 0; i < kWheels; ++i) {
        const std::string n = std::to_string(i + 1);
        m_wheelIds[i] = GetResourceId(("PAB_COMDIGIT" + n + "_MASK").c_str());
        // May be null; DrawPopup then leaves that digit out.
        m_wheels[i] = m_host->FindObject(m_wheelIds[i]);
        m_valueIds[i] = GetResourceId(("PAB_COMDIGIT" + n + "_VALUE").c_str());
    }
}

int32_t CAddonLogin::GetDigit(int wheel) const { return m_host->GetState(m_valueIds[wheel]); }

bool CAddonLogin::IsCodeSet() const
{
    for (int i = 0; i < kWheels; ++i)
        if (GetDigit(i) != kCode[i])
            return false;
    return true;
}

// Falls back to a fixed name when the profile has none, so there is something to type.
CQGString CAddonLogin::GetUserName() const
{
    const CQGString name = m_host->GetProfileName();
    return name.IsEmpty() ? CQGString(kStandInName) : name;
}

// With a deleted name of 4 letters, step 1 shows 3 of them and step 3 shows 1. Steps 4 to 7 show
// nothing, and step 8 shows the first letter of the user's name.
CQGString CAddonLogin::NameLineAt(int step, const CQGString& deleted, const CQGString& user)
{
    const int e = static_cast<int>(deleted.GetLength());
    std::string shown;
    if (step < e) {
        // The limit matters for step -1, which would otherwise ask for one letter more than there
        // are.
        const int keep = e - step < e ? e - step : e;
        shown.assign(deleted.c_str(), static_cast<size_t>(keep));
    } else {
        const int typed = step - e - 3;
        const int d = static_cast<int>(user.GetLength());
        if (typed > 0)
            shown.assign(user.c_str(), static_cast<size_t>(typed < d ? typed : d));
    }
    return CQGString(shown.c_str());
}

bool CAddonLogin::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    // Keeps a click on no object from matching a wheel whose id is -1.
    if (objectId == -1)
        return false;
    for (int i = 0; i < kWheels; ++i) {
        if (objectId != m_wheelIds[i])
            continue;
        if (m_host->GetState(m_paintingEmptyId) == INVISIBLE) {
            TurnWheel(i);
            return false; // the scene raises its CLICK as well
        }
        RaiseCustomEvent(*this, GetResourceId("PAB_NEED_CODE"));
        return true;
    }
    return false;
}

void CAddonLogin::TurnWheel(int wheel)
{
    // Turns one way and wraps: 8 becomes 9, and 9 becomes 0.
    m_host->SetState(m_valueIds[wheel], PositiveModulo(GetDigit(wheel) + 1, 10));
    m_host->PlaySound(GetResourceId("OGG_COMPUTER_BEEP"));
    if (IsCodeSet()) {
        RaiseCustomEvent(*this, GetResourceId("PAB_LOGIN_PUZZLE_COMPLETED"));
        m_solveTime = m_host->GetElapsed();
    }
    m_host->RefreshScene();
    g_needsRedraw = true;
}

// Moves on at most one step per call, so after a long gap the animation catches up step by step
// instead of jumping. Nothing happens while the popup is hidden.
bool CAddonLogin::OnUpdate()
{
    if (m_host->GetState(m_popupId) != VISIBLE || !IsCodeSet())
        return false;
    const int elapsed = m_host->GetElapsed() - m_solveTime;
    if (elapsed <= kTypingDelayMs || m_typingStep >= (elapsed - kTypingDelayMs) / kStepMs)
        return false;
    ++m_typingStep;
    const int e = static_cast<int>(m_deletedName.GetLength());
    const int d = static_cast<int>(GetUserName().GetLength());
    // The name is complete at step d + e + 3. With e = 4 and d = 3 that is step 10, the last one
    // that redraws.
    if (m_typingStep < d + e + 4) {
        // The pause between deleting and typing is silent.
        if (m_typingStep < e || m_typingStep > e + 3)
            m_host->PlaySoundDelayed(GetResourceId("OGG_COMPUTER_HACK"), static_cast<int>(RandomNumber() % 100));
        m_host->RefreshScene();
        return true;
    }
    // Leaves the finished name standing for a while: in the same example the closing event first
    // comes at step 17.
    if (m_typingStep >= d + e + 10)
        RaiseCustomEvent(*this, GetResourceId("PAB_CLOSE_COMPUTER_POPUP"));
    return false;
}

// Positions in here are scene coordinates; x and y are subtracted to get the place inside the
// popup's image.
void CAddonLogin::DrawPopup(CQGImage* image, int x, int y, int32_t popupId)
{
    if (popupId == -1 || popupId != m_popupId || !m_font || !image)
        return;
    CQGLayer* layer = m_host->GetLayer();
    std::unique_ptr<CQGLayerTextTarget> target;
    if (layer)
        target = std::make_unique<CQGLayerTextTarget>(layer);
    const CQGImageText::TargetScope into(*m_font, image);
    if (m_host->GetState(m_loginPageId) == VISIBLE) {
        DrawScaledCentredText(*m_font, layer, image, m_loginText.c_str(), 347 - x, 220 - y, 0.75f, 0.75f);
        // The same state that lets OnObjectClick turn the wheels decides whether their digits are
        // drawn.
        if (m_host->GetState(m_paintingEmptyId) == INVISIBLE) {
            for (int i = 0; i < kWheels; ++i) {
                if (!m_wheels[i])
                    continue;
                const QGRect& r = m_wheels[i]->m_rect;
                CQGString digit;
                FormatGroupedNumber(GetDigit(i), digit);
                m_font->DrawText(target.get(), (r.left + r.right) / 2 - x, (r.top + r.bottom) / 2 - y, ALIGN_CENTER,
                                 digit.c_str(), -1, 255);
            }
        }
    } else {
        auto at = [&](int px, int py) {
            CQGMatrix matrix;
            matrix.Scale(kPageScale, kPageScale);
            matrix.Translate(static_cast<float>(px - x), static_cast<float>(py - y));
            return matrix;
        };
        m_font->DrawMultiline(target.get(), at(347, 210), ALIGN_CENTER, m_headerText.c_str(), 58, 255);
        const CQGString name = NameLineAt(m_typingStep, m_deletedName, GetUserName());
        // The name is empty during the pause between deleting and typing.
        if (!name.IsEmpty())
            m_font->DrawTextLine(1, target.get(), at(m_userNamePoint.x, m_userNamePoint.y), ALIGN_LEFT, name.c_str(),
                                 -1, 255, 0, 0);
        m_font->DrawMultiline(target.get(), at(118, 276), ALIGN_LEFT_TOP, m_listText.c_str(), 74, 255);
    }
}
