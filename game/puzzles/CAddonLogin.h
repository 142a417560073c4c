#pragma once
// The study computer of scene PAB, drawn into its zoom view: a login page of four digit wheels,
// each turned on by a click once the missing portrait hangs again (its back shows the code).
// The right code raises the completion; when the page has turned to the appointment book, the
// computer "types": the old owner's name is deleted letter by letter and the player's typed in,
// with key sounds, and then it asks to be closed. The digits live in the state table.
#include "game/content/CGameAdventureAddon.h"

#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"

#include <cstdint>

class CAdventureObject;
class CQGImageText;

class CAddonLogin : public CGameAdventureAddon {
public:
    static constexpr int kWheels = 4;
    static constexpr int32_t kCode[kWheels] = {8, 0, 5, 3};
    static constexpr int kTypingDelayMs = 1500;
    static constexpr int kStepMs = 200;

    ~CAddonLogin() override;
    void OnAttach() override;
    void DrawPopup(CQGImage* image, int x, int y, int32_t popupId) override;
    bool OnUpdate() override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;

    int32_t GetDigit(int wheel) const;
    bool IsCodeSet() const;
    // The player's name as typed: the profile's, or a stand-in when that is empty.
    CQGString GetUserName() const;
    // The name line at a typing step: what is left of the old name, then what is typed so far.
    static CQGString NameLineAt(int step, const CQGString& deleted, const CQGString& user);
    int GetTypingStep() const { return m_typingStep; }

private:
    void TurnWheel(int wheel);

    CQGImageText* m_font = nullptr;
    int32_t m_popupId = -1;
    int32_t m_paintingEmptyId = -1;
    int32_t m_loginPageId = -1;
    CQGString m_loginText;
    CQGString m_headerText;
    CQGString m_listText;
    CQGString m_deletedName;
    QGPoint m_userNamePoint{};
    int m_solveTime = 0;
    int m_typingStep = -1;
    CAdventureObject* m_wheels[kWheels] = {};
    int32_t m_wheelIds[kWheels] = {-1, -1, -1, -1};
    int32_t m_valueIds[kWheels] = {-1, -1, -1, -1};
};
