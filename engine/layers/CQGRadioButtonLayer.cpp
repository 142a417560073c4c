/*
 * Ties buttons to a shared group that holds the selected id. A click or double click first lets
 * the group update the checked mark of its buttons and then sends the command through the screen,
 * so handlers see the new state. Button and group point at each other without ownership, and
 * whichever dies first removes itself from the other.
 */
#include "engine/layers/CQGRadioButtonLayer.h"

#include <algorithm>

#include "engine/layers/CQGLayerItem.h"
#include "engine/layers/CQGScreen.h"

CQGRadioButtonLayer::CQGRadioButtonLayer(CQGRadioButtonGroup* group, int imageId, int stripDirection)
    : CQGButtonLayer(imageId, 2, stripDirection, false), m_group(group)
{
    SetAcceptsDoubleClicks(true);
    if (group)
        group->buttons.push_back(this);
}

CQGRadioButtonLayer::~CQGRadioButtonLayer()
{
    if (m_group)
        m_group->Remove(this);
}

bool CQGRadioButtonLayer::OnLButtonDblClk(unsigned, int, int)
{
    if (m_group)
        m_group->Select(GetId(), false);
    if (GetScreen())
        GetScreen()->DispatchCommandDblClk(GetId());
    return true;
}

void CQGRadioButtonLayer::OnClick()
{
    // An unforced Select returns early for the id already selected, but the command below is sent
    // regardless.
    if (m_group)
        m_group->Select(GetId(), false);
    if (GetScreen())
        GetScreen()->DispatchCommand(GetId());
}

void CQGRadioButtonLayer::DrawNormal()
{
    // Hover, pressed and disabled looks come here too, so the two frames show only the checked
    // state.
    if (GetFrameWidth() > 0)
        DrawStateFrame(m_checked ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// The group

CQGRadioButtonGroup::~CQGRadioButtonGroup()
{
    // A button that outlives the group would otherwise call Remove on a dead group in its
    // destructor.
    for (CQGRadioButtonLayer* button : buttons)
        button->m_group = nullptr;
}

void CQGRadioButtonGroup::Select(int id, bool forced)
{
    // Forcing reapplies the marks for an unchanged id, for example after SetChecked altered a
    // button or a new one joined.
    if (!forced && id == selectedId)
        return;
    selectedId = id;
    // Each button is rewritten, so an id that matches none leaves all of them unchecked.
    for (CQGRadioButtonLayer* button : buttons)
        button->m_checked = button->GetId() == id;
}

void CQGRadioButtonGroup::Remove(CQGRadioButtonLayer* button)
{
    // A button that is not in the group is ignored; the selected id stays as it was.
    auto it = std::find(buttons.begin(), buttons.end(), button);
    if (it != buttons.end())
        buttons.erase(it);
}

void CQGRadioButtonGroup::HideAll()
{
    for (CQGRadioButtonLayer* button : buttons)
        button->SetVisible(false);
}
