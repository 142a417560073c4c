#pragma once
// A three-wheel combination lock worked inside a zoom popup of its scene. A click on a wheel
// turns it on by one digit; each wheel's digit lives in the state table (0..9), so it survives
// leaving the scene. The digits are drawn into the rendered popup as a small drum. When the
// three wheels show the combination, every turn that leaves them so raises the completion
// event; the event table decides what a second one does. The two locks differ only in layout.
#include "game/content/CGameAdventureAddon.h"

#include <cstdint>

class CAdventureObject;
class CQGImageText;

class CAddonCombinationLockBase : public CGameAdventureAddon {
public:
    void OnAttach() override;
    void DrawPopup(CQGImage* image, int x, int y, int32_t popupId) override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool Hint(int reserved, bool& consumed) override;

    // Fills the layout: digits, wheels, ids, points, distances, font, precondition.
    virtual void InitLayout() = 0;
    // The popup is open and the precondition holds.
    virtual bool IsLockShown() const = 0;

    int GetDigit(int wheel) const;
    bool IsCombinationSet() const;
    // The digits of a wheel from top to bottom as the drum shows them: three when resting,
    // four when the wheel object is INVISIBLE (half-turned).
    int GetDrumDigits(int wheel, int digits[4]) const;

protected:
    struct WheelPoint {
        int32_t x = 0;
        int32_t y = 0;
    };
    // Fills the named parts of the layout; wheel names are formats taking the wheel number.
    void SetLayout(const int32_t (&digits)[3], const char* wheelObject, const char* valueId, const char* turnId,
                   const WheelPoint (&points)[3], const char* popup, const int32_t (&distances)[6],
                   const char* completion, const char* helpText, const char* font, const char* precondition);

    int32_t m_expected[3] = {};
    CAdventureObject* m_wheels[3] = {};
    int32_t m_valueIds[3] = {-1, -1, -1};
    int32_t m_turnIds[3] = {-1, -1, -1};
    WheelPoint m_points[3] = {};
    int32_t m_popupId = -1;
    int32_t m_stepAbove = 0;
    int32_t m_stepBelow = 0;
    int32_t m_innerAbove = 0;
    int32_t m_innerBelow = 0;
    int32_t m_outerAbove = 0;
    int32_t m_outerBelow = 0;
    int32_t m_completionId = -1;
    int32_t m_helpTextId = -1;
    CQGImageText* m_font = nullptr;
    int32_t m_preconditionId = -1;

private:
    void TurnWheel(int wheel);
};
