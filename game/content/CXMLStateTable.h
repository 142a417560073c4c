#pragma once
// The states and positions a new game starts from, "Data\Scripts\InitialStates.xml" (root
// StateTable, with includes). Read once through the content cache; the profile copies both maps
// whenever a story starts or a profile must be brought up to date.
#include "engine/base/CQGXMLBase.h"
#include "engine/condition/CQGConditionContext.h"

#include <cstdint>
#include <map>

constexpr const char* kInitialStatesPath = "Data\\Scripts\\InitialStates.xml";

class CXMLStateTable : public CQGXMLBase {
public:
    CXMLStateTable();

    // Walks the document in pre-order; always true.
    bool Load(const CQGXMLElement& root) override;

    const std::map<int32_t, int32_t>& GetStates() const { return m_states; }
    // (x, y), or for a rotating object the angle's float bits in the first word.
    const std::map<int32_t, CQGConditionPosition>& GetPositions() const { return m_positions; }

private:
    void Walk(const CQGXMLElement& element);
    void ReadObject(const CQGXMLElement& element);

    std::map<int32_t, int32_t> m_states;
    std::map<int32_t, CQGConditionPosition> m_positions;
    int m_includeDepth = 0;
};
