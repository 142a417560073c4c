/*
 * Reads a hidden-object scene from XML, deals what a visit has to find, draws and hit-tests the
 * objects, and saves their state. Load fixes the order of m_objects, and the positions in it serve
 * as keys in the save data and in the profile's used sets. DealObjects or ApplyState first resets
 * the objects and then sets their flags, so bonus kinds and extra hiding have to come after a
 * deal. An object counts as left to find while m_toFind and m_visible are both set. HitTest relies
 * on rectangles that RenderObjects fills in when setRects is on.
 */
#include "game/content/CXMLGameScene.h"

#include "game/content/SceneNumbers.h"

#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGStream.h"
#include "engine/base/RandomNumbers.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/XMLAttributes.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CUserData.h"
#include "game/content/ContentInclude.h"
#include "game/content/ResourceIds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Stands where a record's index would, so a scene needs fewer than 65535 objects for its indexes
// to stay apart from it.
constexpr int kEndMarker = 0xFFFF;
// Returned by the position queries when nothing matches; callers have to tell it from a real
// position.
const QGPoint kNoPoint{-200, -200};

// Compares the displayed text exactly, case included, and not the IDs: different images with the
// same name form one group.
bool SameName(const CSceneObject& a, const CSceneObject& b)
{
    return std::strcmp(a.m_displayName.c_str(), b.m_displayName.c_str()) == 0;
}

// Findable and not an opener: what can go on the find list.
bool IsListable(const CSceneObject& object) { return object.m_findable && !object.m_isPopupOpener; }

// The popup filter of drawing and hit tests.
bool PassesFilter(const CSceneObject& object, const CPopupScene* popup)
{
    // The main view shows what belongs to no popup, plus the openers, which do carry a popup
    // pointer and need the extra test.
    if (popup == nullptr)
        return object.m_popup == nullptr || object.m_isPopupOpener;
    // The opener points to this popup as well, but belongs to the main view, so it is kept out
    // here.
    return object.m_popup == popup && !object.m_isPopupOpener;
}

bool IsBonusKind(const CSceneObject& object, int kind) { return object.CarriesBonusKind() && object.m_id == kind; }

int ReadU16(CQGStream& stream)
{
    int32_t value = 0;
    stream.SerializeInt16(value);
    // Undoes a sign extension: 0xFFFF read as -1 becomes 65535 again and matches kEndMarker.
    return value & 0xFFFF;
}

void WriteU16(CQGStream& stream, int value)
{
    // Only the low 16 bits survive, so 65537 would be written as 1. The local copy is there
    // because SerializeInt16 takes a variable that it can also write to.
    int32_t v = value & 0xFFFF;
    stream.SerializeInt16(v);
}

const char* Text(const char* text) { return text ? text : ""; }

} // namespace

CPopupScene::CPopupScene(CXMLGameScene* owner) : m_owner(owner) {}

CPopupScene::~CPopupScene() = default;

// A null code is formatted as empty text, because passing null for %s is undefined in printf-style
// formatting.
CQGString GetHogScenePath(const char* code)
{
    CQGString path;
    path.Format(kHogScenePathFormat, code != nullptr ? code : "");
    return path;
}

CQGString GetHogLayerPath(const char* code)
{
    CQGString path;
    path.Format("Data\\Scenes\\%s_Layer.xml", code != nullptr ? code : "");
    return path;
}

// The opener is not in m_objects of its popup, so only the contents count. A found object that has
// been hidden no longer does.
bool CPopupScene::HasObjectsLeft() const
{
    for (const CSceneObject* object : m_objects)
        if (object->m_toFind && object->m_visible)
            return true;
    return false;
}

CXMLGameScene::CXMLGameScene() : CQGXMLBase("Scene") {}

CXMLGameScene::~CXMLGameScene() = default;

// ---------------------------------------------------------------------------------------------
// Reading

bool CXMLGameScene::Load(const CQGXMLElement& root)
{
    // Both lists go together, since objects and popups point to each other.
    m_objects.clear();
    m_popups.clear();
    ParseNode(root, nullptr);
    // Every record was pushed in front of those read before it.
    std::reverse(m_objects.begin(), m_objects.end());
    // After the reversal the last element of the file comes first. RenderObjects draws in list
    // order, so what stands earlier in the file ends up on top.
    std::reverse(m_popups.begin(), m_popups.end());
    for (const auto& popup : m_popups)
        std::reverse(popup->m_objects.begin(), popup->m_objects.end());
    // Has to follow the reversal: instance numbers and chains go by the final list order.
    NumberInstances();
    return true;
}

// Other element names are skipped along with everything below them. A popup is handed on only to
// an Object directly under its PopupScene.
void CXMLGameScene::ParseNode(const CQGXMLElement& element, CPopupScene* popup)
{
    if (IsElementNamed(element, "Scene")) {
        for (int i = 0; i < element.GetChildCount(); ++i)
            ParseNode(element.GetChild(i), nullptr);
    } else if (IsElementNamed(element, "Object")) {
        ParseObject(element, popup);
    } else if (IsElementNamed(element, "PopupScene")) {
        ParsePopupScene(element);
    }
}

void CXMLGameScene::ParseObject(const CQGXMLElement& element, CPopupScene* popup)
{
    const int32_t id = GetResourceId(element.GetAttribute("ID"));
    int32_t x = 0, y = 0;
    const bool placed = ReadSceneCoordinate(element, "x", x) && ReadSceneCoordinate(element, "y", y);
    // Reported only when the ID resolved; an object with an unknown ID is dropped silently.
    if (id != -1 && !placed)
        std::fprintf(stderr, "Scene: Object %s has no x and y; left out\n", element.GetAttribute("ID"));
    if (id != -1 && placed) {
        auto object = std::make_unique<CSceneObject>();
        object->m_id = id;
        // Only the position is known here. The right and bottom edges come from the image size
        // when RenderObjects runs with setRects.
        object->m_rect = QGRect{x, y, 0, 0};
        // Remembered in a flag because m_id of a placeholder is overwritten later with the bonus
        // kind it carries.
        object->m_bonusPlaceholder = id == BONUS_COIN;
        object->m_displayName = Text(ReadDisplayText(element, nullptr, nullptr));
        // An object without a display name cannot be asked for on the list, so it is mere scenery;
        // placeholders are excluded even when named.
        object->m_findable = !object->m_displayName.IsEmpty() && !object->m_bonusPlaceholder;
        // Case does not matter, and a text that is neither HARD nor MEDIUM gives HOG_NORMAL.
        if (const char* difficulty = element.GetAttribute("Difficulty"))
            object->m_difficulty = !strcasecmp(difficulty, "HARD")     ? HOG_HARD
                                   : !strcasecmp(difficulty, "MEDIUM") ? HOG_MEDIUM
                                                                       : HOG_NORMAL;
        if (const char* hint = element.GetAttribute("VisibilityHint"))
            object->m_visibilityHint = !strcasecmp(hint, "SHOW")   ? HOG_HINT_SHOW
                                       : !strcasecmp(hint, "HIDE") ? HOG_HINT_HIDE
                                                                   : HOG_HINT_NONE;
        object->m_underTopUI = IsAttributeTrue(element, "UnderTopUI");
        object->m_always = IsAttributeTrue(element, "Always");
        object->m_specialInfo = Text(ReadDisplayText(element, nullptr, nullptr, "SpecialInfo", "SpecialInfoID"));
        // InventoryID and InventoryCount are looked at only when Inventory itself could be read.
        if (ReadIntAttribute(element, "Inventory", object->m_inventory)) {
            object->m_inventoryId = GetResourceId(element.GetAttribute("InventoryID"));
            ReadIntAttribute(element, "InventoryCount", object->m_inventoryCount);
        }
        if (popup != nullptr) {
            object->m_popup = popup;
            // The popup borrows the pointer while m_objects owns the object, so it has to be taken
            // before the move below empties the unique_ptr.
            popup->m_objects.push_back(object.get());
        }
        m_objects.push_back(std::move(object));
    }
    // Runs even when the object itself was left out. Nested elements get no popup, so an Object
    // inside a popup's Object belongs to the main scene.
    for (int i = 0; i < element.GetChildCount(); ++i)
        ParseNode(element.GetChild(i), nullptr);
}

// One element makes two records: the popup and an opener, which is an object of the main view at
// x, y. All four coordinates are checked before anything is created, so a refused popup leaves no
// half-linked record.
void CXMLGameScene::ParsePopupScene(const CQGXMLElement& element)
{
    int32_t x = 0, y = 0, popupX = 0, popupY = 0;
    if (!ReadSceneCoordinate(element, "x", x) || !ReadSceneCoordinate(element, "y", y) ||
        !ReadSceneCoordinate(element, "PopupX", popupX) || !ReadSceneCoordinate(element, "PopupY", popupY)) {
        std::fprintf(stderr, "Scene: PopupScene %s lacks x, y, PopupX or PopupY; left out with its objects\n",
                     Text(element.GetAttribute("ID")));
        return;
    }
    auto popup = std::make_unique<CPopupScene>(this);
    popup->m_popupX = popupX;
    popup->m_popupY = popupY;
    int32_t colour = -1;
    // A colour of -1 counts as not given and leaves the popup's default.
    if (ReadColorAttribute(element, "HaloColor", colour) && colour != -1)
        popup->m_haloColor = colour;
    auto opener = std::make_unique<CSceneObject>();
    opener->m_id = GetResourceId(element.GetAttribute("ID"));
    opener->m_rect = QGRect{x, y, 0, 0};
    opener->m_isPopupOpener = true;
    opener->m_popup = popup.get();
    popup->m_opener = opener.get();
    // Taken before the move, after which popup is null; the children below still need the address.
    CPopupScene* own = popup.get();
    m_popups.push_back(std::move(popup));
    m_objects.push_back(std::move(opener));
    for (int i = 0; i < element.GetChildCount(); ++i)
        ParseNode(element.GetChild(i), own);
}

// Numbers objects that share a name: in the list Key, Cup, Key the first Key gets 1, the second 2,
// and Cup keeps 0 for "no copies". Later code treats number 1 as the one that stands for the
// group.
void CXMLGameScene::NumberInstances()
{
    for (size_t i = 0; i < m_objects.size(); ++i) {
        CSceneObject& object = *m_objects[i];
        // A number other than 0 means an earlier object of the same name has already claimed this
        // one.
        if (!IsListable(object) || object.m_instance != 0)
            continue;
        int next = 2;
        for (size_t j = i + 1; j < m_objects.size(); ++j) {
            CSceneObject& other = *m_objects[j];
            if (IsListable(other) && other.m_instance == 0 && SameName(object, other))
                other.m_instance = next++;
        }
        // next has moved past 2 only if a copy was found.
        if (next > 2)
            object.m_instance = 1;
    }
    // Only the first of a group gets the group's difficulty, since dealing looks at that one
    // alone.
    for (const auto& object : m_objects)
        if (object->m_instance == 1)
            object->m_difficulty = GetGroupDifficulty(*object);
}

// The hardest copy decides: one HOG_NORMAL and one HOG_HARD give HOG_HARD. Copies in popups are
// ignored, and a group found only in popups comes out as HOG_NORMAL.
int CXMLGameScene::GetGroupDifficulty(const CSceneObject& object) const
{
    int difficulty = HOG_NORMAL;
    for (const auto& other : m_objects)
        if (other->m_findable && !other->IsInPopup() && SameName(object, *other))
            difficulty = std::max(difficulty, other->m_difficulty);
    return difficulty;
}

// ---------------------------------------------------------------------------------------------
// Records

CSceneObject* CXMLGameScene::GetObjectAt(int index) const
{
    return index >= 0 && index < GetObjectCount() ? m_objects[static_cast<size_t>(index)].get() : nullptr;
}

// Gives -1 for null and for an object of another scene, as the search compares addresses.
int CXMLGameScene::IndexOfObject(const CSceneObject* object) const
{
    for (size_t i = 0; object != nullptr && i < m_objects.size(); ++i)
        if (m_objects[i].get() == object)
            return static_cast<int>(i);
    return -1;
}

CPopupScene* CXMLGameScene::GetPopupAt(int index) const
{
    return index >= 0 && index < GetPopupCount() ? m_popups[static_cast<size_t>(index)].get() : nullptr;
}

// An object without copies is its own first instance, and so is one whose group has no number 1,
// so the result is null only for a null argument.
CSceneObject* CXMLGameScene::FindFirstInstance(CSceneObject* object) const
{
    if (object == nullptr || object->m_instance == 0)
        return object;
    for (const auto& other : m_objects)
        if (other->m_instance == 1 && IsListable(*other) && SameName(*object, *other))
            return other.get();
    return object;
}

// Links a group from first through the copies numbered 2 and up, in list order, and ends the chain
// with null. With mark set, the whole group becomes something to find; ApplyState passes false
// because each copy has a saved flag of its own.
void CXMLGameScene::ChainInstances(CSceneObject* first, bool mark)
{
    if (first == nullptr)
        return;
    CSceneObject* last = first;
    first->m_nextInstance = nullptr;
    if (mark)
        first->m_toFind = true;
    // Number 0 means no copies: the chain is the object alone.
    if (first->m_instance == 0)
        return;
    for (const auto& other : m_objects) {
        if (other.get() == first || other->m_instance < 2 || !IsListable(*other) || !SameName(*first, *other))
            continue;
        last->m_nextInstance = other.get();
        other->m_nextInstance = nullptr;
        last = other.get();
        if (mark)
            other->m_toFind = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Dealing

void CXMLGameScene::ResetObjects()
{
    // Brings back the state that SaveState takes for granted when it leaves an object out: visible
    // and not to find. Placeholders get their original ID back and are hidden until a kind is
    // assigned.
    for (const auto& object : m_objects) {
        object->m_visible = true;
        object->m_toFind = false;
        object->m_nextInstance = nullptr;
        if (object->m_bonusPlaceholder) {
            object->m_id = BONUS_COIN;
            object->m_visible = false;
        }
    }
}

// Hides all copies of the name, so that none of them stays behind in the scene or can be dealt.
void CXMLGameScene::HideNameGroup(CSceneObject* object)
{
    object->m_visible = false;
    if (object->m_instance == 0)
        return;
    for (const auto& other : m_objects)
        if (other->m_instance > 0 && IsListable(*other) && SameName(*object, *other))
            other->m_visible = false;
}

// Marks the whole group but puts only its first instance into chosen, so several objects of one
// name take a single slot.
CSceneObject* CXMLGameScene::Choose(CSceneObject* object, std::vector<CSceneObject*>& chosen)
{
    CSceneObject* first = FindFirstInstance(object);
    ChainInstances(first, true);
    chosen.push_back(first);
    return first;
}

void CXMLGameScene::Unchoose(CSceneObject* first)
{
    for (CSceneObject* object = first; object != nullptr;) {
        // Read before the link is cleared, or the rest of the chain would be lost.
        CSceneObject* next = object->m_nextInstance;
        object->m_toFind = false;
        object->m_nextInstance = nullptr;
        object = next;
    }
}

void CXMLGameScene::DealObjects(CUserData& profile, int sceneSlot, int visit, CHogFindSlots& slots)
{
    visit = std::clamp(visit, 0, 1);
    const bool hasSets = sceneSlot >= 0 && sceneSlot < kUsedHogSlots;
    // Visits 0 and 1 keep their deals in sets 2 and 3.
    const int ownSet = visit + 2;

    // 1. Wanted per difficulty; the visit's reward takes the place of one normal object.
    int want[3] = {4, 4, 4};
    // After the reward's place is taken off, slot 0 wants 5, 6 and 0 on its first visit and other
    // deals want 3, 4 and 4. Either way that is 11, which with the reward makes the twelve slots.
    if (sceneSlot == 0 && visit == 0)
        want[0] = 6, want[1] = 6, want[2] = 0;
    want[HOG_NORMAL] -= 1;

    // 2.
    ResetObjects();

    // 3. Candidates: what no other visit's last deal used, shuffled.
    std::vector<CSceneObject*> candidates;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        CSceneObject* object = m_objects[i].get();
        // Always objects are not candidates, because step 4 chooses them without drawing lots.
        if (!IsListable(*object) || object->m_always)
            continue;
        bool used = false;
        // The visit's own set is skipped, so repeating a visit may deal the same objects again.
        // Without sets nothing counts as used.
        for (int set = 0; hasSets && set < kUsedHogVisits && !used; ++set)
            used = set != ownSet && profile.UsedHogObjects(sceneSlot, set).count(static_cast<int32_t>(i)) != 0;
        if (!used)
            candidates.push_back(object);
    }
    RandomShuffle(candidates);

    // 4. Earlier rewards leave the scene; the visit's reward and the Always objects are chosen.
    std::vector<CSceneObject*> chosen;
    for (const auto& own : m_objects) {
        CSceneObject* object = own.get();
        // Inventory numbers visits from 1. On visit 1, an object with Inventory 1 was the reward
        // of visit 0 and goes, while one with 2 is chosen below.
        if (object->m_inventory >= 0 && object->m_inventory < visit + 1) {
            HideNameGroup(object);
            continue;
        }
        // The m_toFind test keeps a second copy from adding a group that its first copy already
        // brought in.
        if (!(object->m_always || object->m_inventory == visit + 1) || object->m_toFind || !IsListable(*object))
            continue;
        CSceneObject* first = Choose(object, chosen);
        bool inPopup = false;
        for (CSceneObject* instance = first; instance != nullptr; instance = instance->m_nextInstance)
            inPopup = inPopup || instance->IsInPopup();
        // A group with a copy in a popup costs a normal place. Otherwise an Always object costs
        // one of its own difficulty, unless it is a reward, whose place was taken off at the
        // start.
        if (inPopup)
            want[HOG_NORMAL] -= 1;
        else if (object->m_always && object->m_inventory < 0)
            want[first->m_difficulty] -= 1;
    }

    // 5. Deficits move on: normal into medium, medium into hard, hard back, medium back.
    auto shiftDeficit = [&want](int from, int to) {
        // A count below zero is taken out of the next one: -2, 4, 4 becomes 0, 2, 4.
        if (want[from] < 0) {
            want[to] += want[from];
            want[from] = 0;
        }
    };
    shiftDeficit(HOG_NORMAL, HOG_MEDIUM);
    shiftDeficit(HOG_MEDIUM, HOG_HARD);
    shiftDeficit(HOG_HARD, HOG_MEDIUM);
    shiftDeficit(HOG_MEDIUM, HOG_NORMAL);
    // Whatever the round trip could not cover is dropped. Wants of -5, 4, 0 come back as -1, 0, 0
    // and end as three zeros.
    want[HOG_NORMAL] = std::max(want[HOG_NORMAL], 0);

    // 6. Counts above what is available move on the same way. A hidden object is never dealt: it
    // could not be found.
    auto takeable = [](const CSceneObject& c) {
        // Only the first of a name group qualifies, which keeps the group from being counted or
        // dealt twice. Popup contents and rewards are left to steps 4 and 8.
        return !c.m_toFind && c.m_instance <= 1 && !c.IsInPopup() && c.m_inventory < 1 && c.m_visible;
    };
    int available[3] = {0, 0, 0};
    for (const CSceneObject* c : candidates)
        if (takeable(*c) && c->m_difficulty >= HOG_NORMAL && c->m_difficulty <= HOG_HARD)
            ++available[c->m_difficulty];
    auto shiftSurplus = [&want, &available](int from, int to) {
        // Example: wanting 3, 4, 4 with 1, 9, 9 available gives 1, 6, 4: the two missing normal
        // objects are asked of medium.
        if (want[from] > available[from]) {
            want[to] += want[from] - available[from];
            want[from] = available[from];
        }
    };
    shiftSurplus(HOG_NORMAL, HOG_MEDIUM);
    shiftSurplus(HOG_MEDIUM, HOG_HARD);
    shiftSurplus(HOG_HARD, HOG_MEDIUM);
    // The last shift can leave more normal objects wanted than there are. The next loop then
    // simply runs out of candidates, and step 8 fills the gap.
    shiftSurplus(HOG_MEDIUM, HOG_NORMAL);

    // 7. The shuffled candidates by difficulty.
    for (int difficulty = HOG_NORMAL; difficulty <= HOG_HARD; ++difficulty) {
        int taken = 0;
        for (CSceneObject* c : candidates) {
            if (taken >= want[difficulty])
                break;
            // Tested again here, because Choose has set m_toFind on those already taken.
            if (takeable(*c) && c->m_difficulty == difficulty) {
                Choose(c, chosen);
                ++taken;
            }
        }
    }

    // 8. Filled up in list order, popups included, used sets or not.
    for (const auto& own : m_objects) {
        if (chosen.size() >= static_cast<size_t>(kHogFindSlotCount))
            break;
        CSceneObject* object = own.get();
        if (IsListable(*object) && !object->m_toFind && object->m_instance <= 1 && object->m_visible)
            Choose(object, chosen);
    }

    // 9. Twelve of them in random order; what does not fit is not to find either, and slots
    // nothing fills stay empty.
    RandomShuffle(chosen);
    // Step 4 has no upper limit, so more than twelve can be chosen. Clearing the whole chain also
    // takes the copies off the search, which would otherwise stay to find without a slot.
    for (size_t i = kHogFindSlotCount; i < chosen.size(); ++i)
        Unchoose(chosen[i]);
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = i < chosen.size() ? chosen[i] : nullptr;

    // 10. This visit's deal is remembered.
    if (!hasSets)
        return;
    // Replaces the visit's old set. Each copy of a chosen name is entered, as indexes into
    // m_objects, so the entries mean the same thing only while the scene's list is unchanged.
    std::set<int32_t>& used = profile.UsedHogObjects(sceneSlot, ownSet);
    used.clear();
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i]->m_toFind && !m_objects[i]->m_isPopupOpener)
            used.insert(static_cast<int32_t>(i));
}

bool CXMLGameScene::PlaceHintCoin(int visit, int hintCoins)
{
    if (hintCoins == 5)
        return false;
    // Visit 0 uses the first placeholder, visit 1 the second, and later visits the third.
    const int wanted = std::min(visit, 2);
    int number = 0;
    for (const auto& object : m_objects) {
        if (!object->m_bonusPlaceholder)
            continue;
        if (number++ == wanted) {
            object->m_id = HOG_BONUS_HINT_COIN;
            object->m_visible = true;
            return true;
        }
    }
    // Reached when the scene has too few placeholders for this visit; nothing has been changed
    // then.
    return false;
}

// Hands kinds to the placeholders in list order, using up one kind before going to the next, in
// the order of the table below. With kind2 = 1 and kind1 = 2, the first free placeholder gets kind
// 2 and the next two get kind 1.
void CXMLGameScene::AssignBonusKinds(int firstPlaceholder, int hintCoins, int kind2, int kind3, int kind1, int kind4,
                                     int kind5)
{
    struct Want {
        int kind;
        int count;
    } wants[] = {{2, kind2}, {3, kind3}, {1, kind1}, {4, kind4}, {5, kind5}, {HOG_BONUS_HINT_COIN, hintCoins}};
    // At most two placeholders are passed over, however large the argument is.
    const int first = std::min(firstPlaceholder, 2);
    int number = 0;
    for (const auto& object : m_objects) {
        // number++ runs only for placeholders, as the left side of || already settles the other
        // objects.
        if (!object->m_bonusPlaceholder || number++ < first)
            continue;
        Want* next = nullptr;
        for (Want& want : wants)
            if (want.count > 0) {
                next = &want;
                break;
            }
        // Nothing left to hand out: the remaining placeholders stay as they are.
        if (next == nullptr)
            return;
        --next->count;
        object->m_id = next->kind;
        object->m_visible = true;
    }
}

// Thins out the scenery that is not to be found. It reads m_toFind, so the deal must already be
// done.
void CXMLGameScene::HideUnusedObjects(int normalPercent, int mediumPercent, int hardPercent)
{
    // With three zeros even the HIDE hints are not applied.
    if (normalPercent == 0 && mediumPercent == 0 && hardPercent == 0)
        return;
    std::vector<CSceneObject*> byDifficulty[3];
    for (const auto& object : m_objects) {
        // Such an object is shown only when it is to be found; the percentages do not touch it.
        if (object->m_visibilityHint == HOG_HINT_HIDE) {
            if (!object->m_toFind)
                object->m_visible = false;
            continue;
        }
        if (object->m_findable && !object->m_toFind && object->m_visibilityHint != HOG_HINT_SHOW &&
            !object->IsInPopup() && object->m_difficulty >= HOG_NORMAL && object->m_difficulty <= HOG_HARD)
            byDifficulty[object->m_difficulty].push_back(object.get());
    }
    const int percents[3] = {normalPercent, mediumPercent, hardPercent};
    for (int d = 0; d < 3; ++d) {
        std::vector<CSceneObject*>& list = byDifficulty[d];
        RandomShuffle(list);
        const int size = static_cast<int>(list.size());
        // The division rounds down: 50 percent of 7 objects hides 3. The clamp keeps percentages
        // below 0 or above 100 within the list.
        const int n = std::clamp(size * percents[d] / 100, 0, size);
        for (int i = 0; i < n; ++i)
            list[static_cast<size_t>(i)]->m_visible = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing and hit tests

void CXMLGameScene::RenderObjects(CQGLayer& layer, CQGImage* image, bool setRects, const CPopupScene* popup)
{
    // List order is painting order: later objects cover earlier ones.
    for (const auto& own : m_objects) {
        CSceneObject& object = *own;
        if (!object.m_visible || !PassesFilter(object, popup))
            continue;
        int width = 0, height = 0;
        if (object.CarriesBonusKind()) {
            // The small bonus images lie side by side in one picture, so the kind picks the
            // column: kind 2 starts at twice the cell size.
            const QGRect cell{kHogBonusCellSize * object.m_id, 0, kHogBonusCellSize * (object.m_id + 1),
                              kHogBonusCellSize};
            layer.DrawImageByIdIntoImage(BONUS_COINS_SMALL, image, object.m_rect.left, object.m_rect.top, &cell, 255);
            width = height = kHogBonusCellSize;
        } else {
            if (object.m_isPopupOpener)
                DrawPopupOpener(layer, image, object);
            else
                layer.DrawImageByIdIntoImage(object.m_id, image, object.m_rect.left, object.m_rect.top, nullptr, 255);
            const CQGImageInfo info = layer.GetImageInfo(object.m_id);
            width = info.width;
            height = info.height;
        }
        // Objects skipped above keep their old rectangle. One that becomes visible later needs
        // another pass with setRects before it can be hit.
        if (setRects) {
            object.m_rect.right = object.m_rect.left + width;
            object.m_rect.bottom = object.m_rect.top + height;
        }
    }
}

// The glow goes down first so that the opener covers its middle. It is made on first use and then
// kept, so a halo colour changed afterwards has no effect on it.
void CXMLGameScene::DrawPopupOpener(CQGLayer& layer, CQGImage* image, CSceneObject& opener)
{
    CPopupScene* popup = opener.m_popup;
    if (opener.m_haloOn && popup != nullptr) {
        if (!popup->m_haloImage)
            popup->m_haloImage = layer.CreateGlowImageById(opener.m_id, static_cast<uint32_t>(popup->m_haloColor));
        if (popup->m_haloImage) {
            CQGMatrix at;
            // Moves the glow 20 pixels up and left of the opener's corner.
            at.Translate(static_cast<float>(opener.m_rect.left - 20), static_cast<float>(opener.m_rect.top - 20));
            layer.CopyImageIntoImage(nullptr, popup->m_haloImage.get(), image, at, 255);
        }
    }
    layer.DrawImageByIdIntoImage(opener.m_id, image, opener.m_rect.left, opener.m_rect.top, nullptr, 255);
}

CSceneObject* CXMLGameScene::HitTest(CQGLayer& layer, const CPopupScene* popup, int x, int y)
{
    // Runs against the painting order, so the topmost object is asked first.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        CSceneObject& object = **it;
        if (!object.m_visible || !PassesFilter(object, popup) || !RectContains(object.m_rect, x, y))
            continue;
        const int lx = x - object.m_rect.left;
        const int ly = y - object.m_rect.top;
        bool hit = false;
        // Shifts the point into the kind's column of the shared picture, matching the cell that
        // RenderObjects draws.
        if (object.CarriesBonusKind())
            hit = layer.HitTestImage(BONUS_COINS_SMALL, kHogBonusCellSize * object.m_id + lx, ly, 0);
        else if (object.m_isPopupOpener)
            hit = object.m_popup != nullptr && object.m_popup->HasObjectsLeft() &&
                  layer.HitTestImage(object.m_id, lx, ly, 5);
        else if (object.m_toFind)
            hit = layer.HitTestImage(object.m_id, lx, ly, 5);
        // Visible scenery and openers of emptied popups leave hit false, so they do not block what
        // lies beneath them.
        if (hit)
            return &object;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool CXMLGameScene::AllObjectsFound() const
{
    // Looks at popup contents too, and gives true for a scene in which nothing was dealt.
    for (const auto& object : m_objects)
        if (object->m_toFind && object->m_visible)
            return false;
    return true;
}

// Counts by asking for one object after another, so the count always agrees with the indexes
// GetRemainingObject accepts, 0 to count - 1.
int CXMLGameScene::CountRemainingObjects(const CPopupScene* popup) const
{
    int n = 0;
    while (GetRemainingObject(popup, n) != nullptr)
        ++n;
    return n;
}

// With a null popup this covers the whole scene, popup contents included; otherwise just the
// contents of that popup.
CSceneObject* CXMLGameScene::GetRemainingObject(const CPopupScene* popup, int n) const
{
    for (const auto& object : m_objects) {
        if (!object->m_toFind || !object->m_visible)
            continue;
        if (popup != nullptr && (object->m_popup != popup || object->m_isPopupOpener))
            continue;
        if (object->m_isPopupOpener && (object->m_popup == nullptr || !object->m_popup->HasObjectsLeft()))
            continue;
        // n falls only for objects that passed every test above, so it is a position among the
        // matches and not in m_objects.
        if (n-- == 0)
            return object.get();
    }
    return nullptr;
}

int CXMLGameScene::CountPopupOpeners() const
{
    int n = 0;
    for (const auto& object : m_objects)
        n += object->m_isPopupOpener ? 1 : 0;
    return n;
}

// Uses the same order as CountPopupOpeners; an n that is negative or too large gives null.
CSceneObject* CXMLGameScene::GetPopupOpener(int n) const
{
    for (const auto& object : m_objects)
        if (object->m_isPopupOpener && n-- == 0)
            return object.get();
    return nullptr;
}

// The result tells whether any halo was on, that is, whether the picture changed.
bool CXMLGameScene::ClearPopupHalos()
{
    bool any = false;
    for (const auto& object : m_objects)
        if (object->m_isPopupOpener && object->m_haloOn) {
            object->m_haloOn = false;
            any = true;
        }
    return any;
}

bool CXMLGameScene::HasPopupWithObjectsLeft() const
{
    for (const auto& object : m_objects)
        if (object->m_isPopupOpener && object->m_popup != nullptr && object->m_popup->HasObjectsLeft())
            return true;
    return false;
}

QGPoint CXMLGameScene::GetPopupWithObjectsLeftCentre() const
{
    for (const auto& object : m_objects)
        if (object->m_isPopupOpener && object->m_popup != nullptr && object->m_popup->HasObjectsLeft()) {
            const QGRect& r = object->m_rect;
            // Needs the opener's rectangle from RenderObjects; before that only its left and top
            // are real.
            return QGPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
    return kNoPoint;
}

bool CXMLGameScene::HasCoin() const
{
    for (const auto& object : m_objects)
        if (object->m_visible && IsBonusKind(*object, HOG_BONUS_HINT_COIN))
            return true;
    return false;
}

bool CXMLGameScene::HasBonusKinds2Or3() const
{
    for (const auto& object : m_objects)
        if (object->m_visible && (IsBonusKind(*object, 2) || IsBonusKind(*object, 3)))
            return true;
    return false;
}

// Only hides them: the kind stays in m_id, which is why the query above tests m_visible as well.
void CXMLGameScene::RemoveBonusKinds2And3()
{
    for (const auto& object : m_objects)
        if (IsBonusKind(*object, 2) || IsBonusKind(*object, 3))
            object->m_visible = false;
}

int CXMLGameScene::CountBonusesOutside(const QGRect& rect) const
{
    int n = 0;
    for (const auto& object : m_objects)
        if (object->m_visible && object->CarriesBonusKind() && !RectsOverlap(object->m_rect, rect))
            ++n;
    return n;
}

QGPoint CXMLGameScene::GetBonusPositionOutside(int n, const QGRect& rect) const
{
    // The countdown stands last in the condition, so only bonuses that CountBonusesOutside would
    // count use up n.
    for (const auto& object : m_objects)
        if (object->m_visible && object->CarriesBonusKind() && !RectsOverlap(object->m_rect, rect) && n-- == 0)
            return QGPoint{object->m_rect.left, object->m_rect.top};
    return kNoPoint;
}

// Collects the objects whose Inventory is visit + 1. An explicit InventoryCount wins, the last one
// if there are several; otherwise the number of objects is the amount. Three such objects on visit
// 0, one of them with an InventoryID and no count, give three of that item.
CHogReward CXMLGameScene::GetVisitReward(int visit) const
{
    CHogReward reward;
    int objects = 0;
    int count = -1;
    for (const auto& object : m_objects) {
        if (object->m_inventory != visit + 1)
            continue;
        ++objects;
        if (object->m_inventoryId > 0) {
            reward.item = object->m_inventoryId;
            if (object->m_inventoryCount > 0)
                count = object->m_inventoryCount;
        }
    }
    if (reward.item > 0)
        reward.count = count > 0 ? count : objects;
    return reward;
}

// ---------------------------------------------------------------------------------------------
// The object-state block

bool CXMLGameScene::IsRecordWorthy(const CSceneObject& object) const
{
    // Covers everything SaveState may write, so ReadState can refuse an index that could not have
    // come from it.
    return object.m_bonusPlaceholder || IsListable(object);
}

void CXMLGameScene::SaveState(CQGStream& stream) const
{
    // Writes only what differs from the state after ResetObjects. A record is the 16-bit index, a
    // visibility byte, then a 16-bit kind for placeholders or a one-byte m_toFind flag for the
    // rest.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        const CSceneObject& object = *m_objects[i];
        // A placeholder is written while it carries a kind, and always with its 16-bit value.
        const bool write = object.m_bonusPlaceholder ? object.CarriesBonusKind()
                                                     : IsListable(object) && (object.m_toFind || !object.m_visible);
        if (!write)
            continue;
        WriteU16(stream, static_cast<int>(i));
        stream.WriteByte(object.m_visible ? 1 : 0);
        if (object.m_bonusPlaceholder)
            WriteU16(stream, object.m_id);
        else
            stream.WriteByte(object.m_toFind ? 1 : 0);
    }
    WriteU16(stream, kEndMarker);
}

// Reads into state and leaves the scene alone. After a false result state may hold the records
// read so far and should not be applied.
bool CXMLGameScene::ReadState(CQGStream& stream, CHogSceneState& state) const
{
    state.records.clear();
    int previous = -1;
    for (;;) {
        const int index = ReadU16(stream);
        if (stream.ReadPastEnd())
            return false;
        // Must come before the range test, which would reject the marker as an index that is too
        // large.
        if (index == kEndMarker)
            return true;
        // SaveState writes rising indexes, so one that repeats or falls back marks damaged data.
        if (index <= previous || index >= GetObjectCount() || !IsRecordWorthy(*m_objects[static_cast<size_t>(index)]))
            return false;
        previous = index;
        CHogSceneState::Record record;
        record.index = index;
        const int visible = stream.ReadByte();
        const bool placeholder = m_objects[static_cast<size_t>(index)]->m_bonusPlaceholder;
        // The width depends on the scene's own object, so a block can be read only with the scene
        // layout it was saved from.
        record.value = placeholder ? ReadU16(stream) : stream.ReadByte();
        if (stream.ReadPastEnd() || visible > 1)
            return false;
        if (placeholder ? record.value >= kHogBonusKindCount : record.value > 1)
            return false;
        record.visible = visible == 1;
        state.records.push_back(record);
    }
}

void CXMLGameScene::ApplyState(const CHogSceneState& state)
{
    // Objects without a record are in their default state, and this is what puts them there.
    ResetObjects();
    for (const CHogSceneState::Record& record : state.records) {
        CSceneObject* object = GetObjectAt(record.index);
        if (object == nullptr)
            continue;
        if (object->m_bonusPlaceholder) {
            object->m_id = record.value;
        } else {
            object->m_toFind = record.value != 0;
            // The links are not saved, so they are rebuilt from the first instance. Passing false
            // leaves the copies' own m_toFind flags to their records.
            if (object->m_instance == 1)
                ChainInstances(object, false);
        }
        object->m_visible = record.visible;
    }
}

bool CXMLGameScene::LoadState(CQGStream& stream)
{
    CHogSceneState state;
    // The whole block is read and checked before anything is applied, so a failure leaves the
    // scene as it was.
    if (!ReadState(stream, state))
        return false;
    ApplyState(state);
    return true;
}
