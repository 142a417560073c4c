#pragma once
// "Data\JournalData.xml" (root JournalData): the journal's postcards and brochures, each with its
// background picture, text and the condition under which it counts as collected, and the named
// conditions of the journal's other entries (letters, clues, paintings). The completion
// percentage counts all three.
#include "engine/base/CQGString.h"
#include "engine/base/CQGXMLBase.h"
#include "engine/condition/CQGConditionContext.h"
#include "game/content/ContentCondition.h"

#include <cstdint>
#include <map>
#include <memory>

constexpr const char* kJournalDataPath = "Data\\JournalData.xml";

class CJournalData {
public:
    virtual ~CJournalData();
    // No condition, or it holds.
    bool IsCollected(const CQGConditionContext& context) const { return condition.Holds(context); }

    int32_t id = -1;
    int32_t background = -1; // 0-based: added to the first picture of the kind
    CQGString text;
    CContentCondition condition;
};

class CPostcardData : public CJournalData {
public:
    int32_t stamp = -1; // 0-based stamp picture
};

class CBrochureData : public CJournalData {
public:
    int32_t imageId = -1; // the photo
};

class CXMLJournalData : public CQGXMLBase {
public:
    CXMLJournalData();
    ~CXMLJournalData() override;

    // Walks JournalData elements into their Postcard, Brochure and Conditions children; a later
    // entry with an id replaces the earlier. Always true.
    bool Load(const CQGXMLElement& root) override;

    const CPostcardData* GetPostcard(int32_t id) const;
    const CBrochureData* GetBrochure(int32_t id) const;
    // True when no named condition has the id, or it has no condition; else its value.
    bool IsConditionMet(int32_t id, const CQGConditionContext& context) const;
    // Collected postcards and brochures and holding named conditions, of all of them, in
    // percent rounded half up; 0 for a file without entries.
    int32_t GetCompletionPercent(const CQGConditionContext& context) const;

    const std::map<int32_t, std::unique_ptr<CPostcardData>>& GetPostcards() const { return m_postcards; }
    const std::map<int32_t, std::unique_ptr<CBrochureData>>& GetBrochures() const { return m_brochures; }
    const std::map<int32_t, CContentCondition>& GetNamedConditions() const { return m_conditions; }

private:
    void ReadCommon(const CQGXMLElement& element, CJournalData& entry);

    std::map<int32_t, std::unique_ptr<CPostcardData>> m_postcards;
    std::map<int32_t, std::unique_ptr<CBrochureData>> m_brochures;
    std::map<int32_t, CContentCondition> m_conditions;
};

class CUserData;

// How much of the journal the profile has filled, 0..100, by the cached "Data\JournalData.xml";
// 0 when the file cannot be read.
int32_t GetJournalPercent(const CUserData& profile);
