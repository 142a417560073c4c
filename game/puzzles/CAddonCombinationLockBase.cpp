/*
 * Runs the three-wheel lock on a layout that a subclass supplies. OnAttach clears the layout and
 * calls InitLayout, which fills it through SetLayout. A click must pass IsLockShown, then
 * TurnWheel writes the new digit to the host's state table and raises the events. Drawing and the
 * combination test read the digits back from that table, so no wheel value is held here.
 */
#include "game/puzzles/CAddonCombinationLockBase.h"

#include "engine/base/CQGString.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <cstdio>

void CAddonCombinationLockBase::OnAttach()
{
    for (int i = 0; i < 3; ++i) {
        m_wheels[i] = nullptr;
        m_valueIds[i] = m_turnIds[i] = -1;
        m_points[i] = {};
    }
    m_popupId = m_completionId = m_helpTextId = m_preconditionId = -1;
    m_stepAbove = m_stepBelow = m_innerAbove = m_innerBelow = m_outerAbove = m_outerBelow = 0;
    m_font = nullptr;
    // Comes last, as the resets above would wipe what it fills in.
    InitLayout();
}

void CAddonCombinationLockBase::SetLayout(const int32_t (&digits)[3], const char* wheelObject, const char* valueId,
                                          const char* turnId, const WheelPoint (&points)[3], const char* popup,
                                          const int32_t (&distances)[6], const char* completion,
                                          const char* helpText, const char* font, const char* precondition)
{
    // Names longer than 63 characters would be cut off. Each format must take exactly one int, the
    // wheel number from 1: "OSB_COMTUMBLER%d" gives OSB_COMTUMBLER1 for index 0.
    char name[64];
    for (int i = 0; i < 3; ++i) {
        m_expected[i] = digits[i];
        std::snprintf(name, sizeof name, wheelObject, i + 1);
        m_wheels[i] = m_host->FindObject(GetResourceId(name));
        std::snprintf(name, sizeof name, valueId, i + 1);
        m_valueIds[i] = GetResourceId(name);
        std::snprintf(name, sizeof name, turnId, i + 1);
        m_turnIds[i] = GetResourceId(name);
        m_points[i] = points[i];
    }
    m_popupId = GetResourceId(popup);
    // The order of the distances is fixed: above and below at rest, then the inner pair when
    // half-turned, then the outer pair.
    m_stepAbove = distances[0];
    m_stepBelow = distances[1];
    m_innerAbove = distances[2];
    m_innerBelow = distances[3];
    m_outerAbove = distances[4];
    m_outerBelow = distances[5];
    m_completionId = GetResourceId(completion);
    m_helpTextId = GetResourceId(helpText);
    m_font = m_host->GetFont(GetResourceId(font));
    m_preconditionId = GetResourceId(precondition);
}

int CAddonCombinationLockBase::GetDigit(int wheel) const { return m_host->GetState(m_valueIds[wheel]); }

bool CAddonCombinationLockBase::IsCombinationSet() const
{
    for (int i = 0; i < 3; ++i) {
        if (GetDigit(i) != m_expected[i])
            return false;
    }
    return true;
}

void CAddonCombinationLockBase::TurnWheel(int wheel)
{
    // The digit is stored before the events, so the combination test sees the new value. A wheel
    // at 9 goes to 10 mod 10 = 0.
    m_host->SetState(m_valueIds[wheel], PositiveModulo(GetDigit(wheel) + 1, 10));
    RaiseCustomEvent(*this, m_turnIds[wheel]);
    if (IsCombinationSet())
        RaiseCustomEvent(*this, m_completionId);
}

bool CAddonCombinationLockBase::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    if (!IsLockShown())
        return false;
    for (int i = 0; i < 3; ++i) {
        // A wheel the scene lacks matches no click.
        if (m_wheels[i] && m_wheels[i]->m_id == objectId) {
            TurnWheel(i);
            return true;
        }
    }
    return false;
}

bool CAddonCombinationLockBase::Hint(int /*reserved*/, bool& consumed)
{
    if (!IsLockShown())
        return false;
    m_host->ShowPuzzleHelp(m_helpTextId, false);
    consumed = false;
    return true;
}

int CAddonCombinationLockBase::GetDrumDigits(int wheel, int digits[4]) const
{
    const int d = GetDigit(wheel);
    // A turn stores the new digit at once, so a half-turned drum stands between d - 1 and d. With
    // d = 0 it shows 8, 9, 0, 1; at rest the same digit gives 9, 0, 1 and digits[3] isn't written.
    if (m_wheels[wheel] && m_wheels[wheel]->m_state == INVISIBLE) {
        for (int i = 0; i < 4; ++i)
            digits[i] = PositiveModulo(d - 2 + i, 10);
        return 4;
    }
    for (int i = 0; i < 3; ++i)
        digits[i] = PositiveModulo(d - 1 + i, 10);
    return 3;
}

void CAddonCombinationLockBase::DrawPopup(CQGImage* image, int x, int y, int32_t popupId)
{
    // The -1 test matters when the layout has no popup id, as both values would then be equal.
    if (popupId != m_popupId || popupId == -1 || !m_font || !image)
        return;
    CQGLayer* layer = m_host->GetLayer();
    auto text = [](int digit) {
        CQGString t;
        t.Format("%d", digit);
        return t;
    };
    for (int i = 0; i < 3; ++i) {
        if (!m_wheels[i])
            continue;
        const int d = GetDigit(i);
        // The points are in the same space as x and y, and the text goes into the popup's own
        // image: with x = 300, a wheel at 302 lands at 2.
        const int px = m_points[i].x - x;
        const int py = m_points[i].y - y;
        // No digit sits on the point itself here: d - 1 lies m_innerAbove over it and d lies
        // m_innerBelow under it, 9 each way in the OSB layout.
        if (m_wheels[i]->m_state == INVISIBLE) {
            DrawScaledCentredText(*m_font, layer, image, text(PositiveModulo(d - 2, 10)).c_str(), px, py - m_outerAbove,
                                  0.9f, 0.4f);
            DrawScaledCentredText(*m_font, layer, image, text(PositiveModulo(d - 1, 10)).c_str(), px, py - m_innerAbove,
                                  1.0f, 0.9f);
            DrawScaledCentredText(*m_font, layer, image, text(d).c_str(), px, py + m_innerBelow, 0.9f, 0.8f);
            DrawScaledCentredText(*m_font, layer, image, text(PositiveModulo(d + 1, 10)).c_str(), px, py + m_outerBelow,
                                  0.9f, 0.4f);
        } else {
            {
                const CQGImageText::TargetScope into(*m_font, image);
                if (layer) {
                    CQGLayerTextTarget target(layer);
                    m_font->DrawText(&target, px, py, 0, text(d).c_str(), -1, 255);
                } else {
                    m_font->DrawText(nullptr, px, py, 0, text(d).c_str(), -1, 255);
                }
            }
            DrawScaledCentredText(*m_font, layer, image, text(PositiveModulo(d + 1, 10)).c_str(), px, py + m_stepBelow,
                                  0.9f, 0.8f);
            DrawScaledCentredText(*m_font, layer, image, text(PositiveModulo(d - 1, 10)).c_str(), px, py - m_stepAbove,
                                  0.9f, 0.8f);
        }
    }
}
