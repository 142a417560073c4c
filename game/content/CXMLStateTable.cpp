/*
 * Fills the state map and the position map by walking the XML tree recursively, parents before
 * children. An include is walked at the place where it stands, so whichever Object comes later in
 * that order, in either file, overwrites the state kept for the same ID.
 */
#include "game/content/CXMLStateTable.h"

#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/XMLAttributes.h"
#include "game/content/ContentInclude.h"
#include "game/content/ObjectState.h"


CXMLStateTable::CXMLStateTable() : CQGXMLBase("StateTable") {}

bool CXMLStateTable::Load(const CQGXMLElement& root)
{
    Walk(root);
    return true;
}

void CXMLStateTable::Walk(const CQGXMLElement& element)
{
    if (IsElementNamed(element, "Object")) {
        ReadObject(element);
    } else if (IsElementNamed(element, "Include")) {
        // Must live until the included root has been walked: it holds the raised depth that nested
        // includes are checked against.
        CContentInclude include(this, element, m_includeDepth);
        if (!include.IsLoaded())
            return;
        Walk(include.GetRoot());
    }
    const int count = element.GetChildCount();
    for (int i = 0; i < count; ++i)
        Walk(element.GetChild(i));
}

void CXMLStateTable::ReadObject(const CQGXMLElement& element)
{
    const int32_t id = GetResourceId(element.GetAttribute("ID"));
    m_states[id] = ParseObjectState(element.GetAttribute("State"));
    if (const char* rotation = element.GetAttribute("Rotation")) {
        // Only the angle's word: an existing second word is kept.
        m_positions[id].first = CQGConditionContext::AngleWord(ParseFloat(rotation));
    } else if (element.HasAttribute("x")) {
        // The x attribute alone decides that there is a position; without y the second word stays
        // 0. Rotation wins when both are written.
        CQGConditionPosition position{0, 0};
        ReadIntAttribute(element, "x", position.first);
        ReadIntAttribute(element, "y", position.second);
        m_positions[id] = position;
    }
}
