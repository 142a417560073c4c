/*
 * Reads the journal's entries into three maps keyed by resource id and works out how many of them
 * count as done. Load handles one element at a time and calls itself for the children of a
 * JournalData element, while ReadCommon fills the part that postcards and brochures share. The
 * maps own their records and the getters lend plain pointers. The percentage is computed afresh on
 * each call by testing the conditions in the three maps against the given context.
 */
#include "game/content/CXMLJournalData.h"

#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/XMLAttributes.h"
#include "engine/layers/CQGGlobalContent.h"
#include "game/content/CUserData.h"
#include "game/content/ContentInclude.h"
#include "game/content/GameContent.h"

namespace {

constexpr const char* kLoaderName = "JournalData";

// A 1-based picture number of the file as a 0-based offset; absent reads as the first.
int32_t ReadPictureNumber(const CQGXMLElement& element, const char* name)
{
    // Starts at 1 so that an absent attribute ends as 0; "3" in the file becomes 2.
    int32_t value = 1;
    ReadIntAttribute(element, name, value);
    return value - 1;
}

// Serves both the postcard and the brochure map: the return type is the raw pointer behind the
// map's unique_ptr, so the map stays the owner and an unknown id gives null.
template <class Map>
auto Find(const Map& map, int32_t id) -> decltype(map.begin()->second.get())
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

} // namespace

CJournalData::~CJournalData() = default;

CXMLJournalData::CXMLJournalData() : CQGXMLBase(kLoaderName) {}

CXMLJournalData::~CXMLJournalData() = default;

void CXMLJournalData::ReadCommon(const CQGXMLElement& element, CJournalData& entry)
{
    entry.id = GetResourceId(element.GetAttribute("ID"));
    entry.background = ReadPictureNumber(element, "Background");
    const char* text = ReadDisplayText(element, nullptr, nullptr);
    // The display text may come back null, which is stored as an empty string.
    entry.text = text != nullptr ? text : "";
    entry.condition = CContentCondition::Read(element, kLoaderName);
}

bool CXMLJournalData::Load(const CQGXMLElement& root)
{
    if (IsElementNamed(root, "JournalData")) {
        // Each child passes through the same name tests, so nested JournalData elements are walked
        // too and an element with another name is ignored.
        for (int i = 0; i < root.GetChildCount(); ++i)
            Load(root.GetChild(i));
    } else if (IsElementNamed(root, "Postcard")) {
        auto postcard = std::make_unique<CPostcardData>();
        ReadCommon(root, *postcard);
        postcard->stamp = ReadPictureNumber(root, "Stamp");
        // The key is the record's own id, copied before ownership moves into the map.
        const int32_t id = postcard->id;
        m_postcards[id] = std::move(postcard);
    } else if (IsElementNamed(root, "Brochure")) {
        auto brochure = std::make_unique<CBrochureData>();
        ReadCommon(root, *brochure);
        brochure->imageId = GetResourceId(root.GetAttribute("ImageID"));
        const int32_t id = brochure->id;
        m_brochures[id] = std::move(brochure);
    } else if (IsElementNamed(root, "Conditions")) {
        for (int i = 0; i < root.GetChildCount(); ++i) {
            const CQGXMLElement item = root.GetChild(i);
            if (IsElementNamed(item, "Item"))
                m_conditions[GetResourceId(item.GetAttribute("ID"))] = CContentCondition::Read(item, kLoaderName);
        }
    }
    return true;
}

const CPostcardData* CXMLJournalData::GetPostcard(int32_t id) const { return Find(m_postcards, id); }

const CBrochureData* CXMLJournalData::GetBrochure(int32_t id) const { return Find(m_brochures, id); }

bool CXMLJournalData::IsConditionMet(int32_t id, const CQGConditionContext& context) const
{
    auto it = m_conditions.find(id);
    return it == m_conditions.end() || it->second.Holds(context);
}

int32_t CXMLJournalData::GetCompletionPercent(const CQGConditionContext& context) const
{
    // The three kinds weigh the same per entry. An entry without a condition holds at once, so it
    // counts as done from the start.
    int total = 0, done = 0;
    for (const auto& [id, postcard] : m_postcards) {
        ++total;
        done += postcard->IsCollected(context) ? 1 : 0;
    }
    for (const auto& [id, brochure] : m_brochures) {
        ++total;
        done += brochure->IsCollected(context) ? 1 : 0;
    }
    for (const auto& [id, condition] : m_conditions) {
        ++total;
        done += condition.Holds(context) ? 1 : 0;
    }
    // Nothing to collect is nothing collected, not a division by zero.
    if (total == 0)
        return 0;
    // Adding 0.5 before the cast cuts off the fraction rounds to the nearest: 1 of 3 gives 33.8
    // and so 33, 2 of 3 gives 67.2 and so 67. With 299 of 300 the result is already 100, so 100
    // does not prove that every entry is done.
    return static_cast<int32_t>(static_cast<double>(done) / static_cast<double>(total) * 100.0 + 0.5);
}

int32_t GetJournalPercent(const CUserData& profile)
{
    // The file supplies the conditions and the profile the context they are tested in.
    const CXMLJournalData* journal = GetGameContent<CXMLJournalData>(kJournalDataPath);
    return journal ? journal->GetCompletionPercent(profile.GetConditionContext()) : 0;
}
