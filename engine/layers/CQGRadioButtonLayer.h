#pragma once
// A two-frame button (unchecked, checked) of a radio group: a click selects its id in the
// group and sends its command, also when it is already selected. It takes double clicks
// itself, so a double click sends the double-click command instead of a second click.
#include "engine/layers/CQGButtonLayer.h"

class CQGRadioButtonGroup;

class CQGRadioButtonLayer : public CQGButtonLayer {
public:
    // Joins the group's buttons; the group is not owned.
    CQGRadioButtonLayer(CQGRadioButtonGroup* group, int imageId, int stripDirection);
    // Leaves its group.
    ~CQGRadioButtonLayer() override;

    bool OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnClick() override;
    void DrawNormal() override;
    void DrawHover() override { DrawNormal(); }
    void DrawPressed() override { DrawNormal(); }
    void DrawDisabled() override { DrawNormal(); }
    bool IsChecked() const { return m_checked; }
    // Shows the state alone: neither the group's selection nor a command follows.
    void SetChecked(bool checked) { m_checked = checked; }
    // Null once the group is gone.
    CQGRadioButtonGroup* GetGroup() const { return m_group; }

private:
    // The group checks its buttons and lets them go when it dies.
    friend class CQGRadioButtonGroup;
    bool m_checked = false;
    CQGRadioButtonGroup* m_group = nullptr;
};
