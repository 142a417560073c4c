#pragma once
// A hidden-object scene, "Data\Scenes\<code>_Scene.xml": one picture made of separately drawn
// objects, some of them findable (they have a find-list name), some decoration, some bonus coin
// placeholders, and popup sub-scenes that open over the scene with objects of their own. The
// scene owns every rule that works on its objects: the deal of the twelve find slots (remembered
// per scene and visit in the profile), thinning the decoys, drawing the objects into a picture,
// hit tests, the remaining-object queries, the visit's reward and the object-state block of the
// scene save. It never draws on the screen itself.
//
// The file is read once per run through the content cache, so one scene object serves every
// visit: all state of a play lives in the object records and is reset by each deal or state load.
//
// List order: records are kept from the last one read to the first (the file's last Object comes
// first, a popup's objects before their opener). A record's list index is its identity in the
// profile's used-object sets and in the scene save. Drawing walks the list in order, so the file's
// first Object is drawn last, on top; hit tests walk it backwards, so that object also wins.
#include "engine/base/CQGString.h"
#include "engine/base/CQGXMLBase.h"
#include "engine/base/QGGeometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CPopupScene;
class CQGImage;
class CQGLayer;
class CQGStream;
class CUserData;

constexpr const char* kHogScenePathFormat = "Data\\Scenes\\%s_Scene.xml";
// "Data\Scenes\<code>_Scene.xml" and the scene's layer file "Data\Scenes\<code>_Layer.xml".
CQGString GetHogScenePath(const char* code);
CQGString GetHogLayerPath(const char* code);

// The kinds a BONUS_COIN placeholder can be given by a deal; 0 is the hint coin.
enum HogBonusKind : int32_t {
    HOG_BONUS_HINT_COIN = 0,
};
constexpr int kHogBonusKindCount = 6;
// The size of one cell of the small coin strip (BONUS_COINS_SMALL): kind k is at (45 k, 0).
constexpr int kHogBonusCellSize = 45;

enum HogDifficulty : int32_t {
    HOG_NORMAL = 0,
    HOG_MEDIUM = 1,
    HOG_HARD = 2,
};

enum HogVisibilityHint : int32_t {
    HOG_HINT_NONE = 0,
    HOG_HINT_HIDE = 1, // hidden by the decoy thinning unless dealt
    HOG_HINT_SHOW = 2, // never hidden by the decoy thinning
};

constexpr int kHogFindSlotCount = 12;
// The find list in slot order; an empty slot is null.
using CHogFindSlots = std::array<class CSceneObject*, kHogFindSlotCount>;

// One Object of the file, or the opener of a popup. A plain record owned by the scene.
class CSceneObject {
public:
    // A placeholder currently given a kind (0..5) by a deal.
    bool CarriesBonusKind() const { return m_bonusPlaceholder && m_id >= 0 && m_id < kHogBonusKindCount; }
    // Inside a popup sub-scene (its opener lies in the scene itself).
    bool IsInPopup() const { return m_popup != nullptr && !m_isPopupOpener; }

    int32_t m_id = -1;       // the image id; a placeholder's kind while it carries one
    QGRect m_rect{};         // left, top from the file; right, bottom set by rendering with rects
    CQGString m_displayName; // the find-list text
    int32_t m_difficulty = HOG_NORMAL;
    // 0 when the display name is unique among the findable objects, else 1 for the name's first
    // object in list order and 2, 3 ... for the following ones.
    int32_t m_instance = 0;
    bool m_findable = false; // has a display name and is not a bonus placeholder
    bool m_underTopUI = false;
    bool m_always = false; // dealt onto the find list on every visit
    bool m_visible = true;
    bool m_toFind = false;
    // From a name's first instance through its later instances in list order; null at the end.
    CSceneObject* m_nextInstance = nullptr;
    bool m_isPopupOpener = false;
    bool m_haloOn = false;
    // The popup the object lies in, or, for an opener, the popup it opens.
    CPopupScene* m_popup = nullptr;
    int32_t m_visibilityHint = HOG_HINT_NONE;
    CQGString m_specialInfo; // the text of the object's info dialog
    // The visit reward: visit + 1 whose reward this is (-1 none), the item, the count (-1 unset).
    int32_t m_inventory = -1;
    int32_t m_inventoryId = -1;
    int32_t m_inventoryCount = -1;
    // The file named it BONUS_COIN: it is drawn only while it carries a kind.
    bool m_bonusPlaceholder = false;
};

// A popup sub-scene: a small picture with objects of its own, opened from its opener object.
class CPopupScene {
public:
    explicit CPopupScene(class CXMLGameScene* owner);
    virtual ~CPopupScene();
    CPopupScene(const CPopupScene&) = delete;
    CPopupScene& operator=(const CPopupScene&) = delete;

    // An object of the popup is to find and visible.
    bool HasObjectsLeft() const;

    CXMLGameScene* m_owner;
    // The glow drawn behind the opener, made on first use.
    std::unique_ptr<CQGImage> m_haloImage;
    std::vector<CSceneObject*> m_objects; // in list order; owned by the scene
    int32_t m_popupX = 0;
    int32_t m_popupY = 0;
    CSceneObject* m_opener = nullptr;
    int32_t m_haloColor = 0xFFC77B; // red | green << 8 | blue << 16
};

// A visit's reward: the item (-1 none) and how many.
struct CHogReward {
    int32_t item = -1;
    int32_t count = 0;
};

// The object states of a scene save, read and checked but not yet applied.
struct CHogSceneState {
    struct Record {
        int32_t index = 0;
        bool visible = true;
        int32_t value = 0; // a placeholder's kind, else the to-find flag
    };
    std::vector<Record> records;
};

class CXMLGameScene : public CQGXMLBase {
public:
    CXMLGameScene();
    ~CXMLGameScene() override;

    // Reads the Object and PopupScene elements of a "Scene" root, then numbers the instances of
    // each display name. An Object or PopupScene without its position is left out (reported on
    // standard error). Always true.
    bool Load(const CQGXMLElement& root) override;

    // --- The records.
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    // Null outside the list.
    CSceneObject* GetObjectAt(int index) const;
    // The list index, or -1 for an object that is not in the list (null included).
    int IndexOfObject(const CSceneObject* object) const;
    int GetPopupCount() const { return static_cast<int>(m_popups.size()); }
    CPopupScene* GetPopupAt(int index) const;

    // --- Dealing.
    // Every object visible and not to find; placeholders lose their kinds and are hidden.
    void ResetObjects();
    // Chooses the find list of a visit (0 the first play, 1 a replay) of the scene in the
    // profile's scene slot (0..31), records the dealt objects in the profile's used-object set
    // of the visit, and fills the slots; slots the deal cannot fill are null.
    void DealObjects(CUserData& profile, int sceneSlot, int visit, CHogFindSlots& slots);
    // The story's hint coin: placeholder number min(visit, 2) in list order becomes a visible
    // hint coin, except while the player holds exactly five coins. True when one was placed.
    bool PlaceHintCoin(int visit, int hintCoins);
    // From placeholder number min(first, 2) on, each placeholder takes the next kind still wanted
    // in the order 2, 3, 1, 4, 5, 0 and is shown; it stops when no kind is wanted.
    void AssignBonusKinds(int firstPlaceholder, int hintCoins, int kind2, int kind3, int kind1, int kind4, int kind5);
    // Thins the decoys: HIDE objects not dealt, then the given percentage of the other findable
    // objects outside popups per difficulty, chosen at random. Nothing when all three are 0.
    void HideUnusedObjects(int normalPercent, int mediumPercent, int hardPercent);

    // --- Drawing and hit tests. A popup filter of null selects the objects outside popups and
    // the openers; a popup selects that popup's objects.
    // Draws the visible objects of the filter into image in list order (the file's first object
    // on top); with setRects each object's right and bottom become left + width, top + height.
    void RenderObjects(CQGLayer& layer, CQGImage* image, bool setRects, const CPopupScene* popup);
    // The topmost visible object of the filter under the point that a click may take: a bonus,
    // an object to find, or an opener whose popup has objects left; opaque at the point (objects
    // and openers within 5 pixels). Null when none.
    CSceneObject* HitTest(CQGLayer& layer, const CPopupScene* popup, int x, int y);

    // --- Queries.
    bool AllObjectsFound() const;
    // Objects to find and visible, of one popup or of the whole scene; an opener counts only
    // while its popup has objects left.
    int CountRemainingObjects(const CPopupScene* popup) const;
    CSceneObject* GetRemainingObject(const CPopupScene* popup, int n) const;
    int CountPopupOpeners() const;
    CSceneObject* GetPopupOpener(int n) const;
    // Every halo off; true when one was on.
    bool ClearPopupHalos();
    bool HasPopupWithObjectsLeft() const;
    // The centre of the first such opener, or (-200, -200).
    QGPoint GetPopupWithObjectsLeftCentre() const;
    // A visible hint coin lies in the scene.
    bool HasCoin() const;
    bool HasBonusKinds2Or3() const;
    void RemoveBonusKinds2And3();
    // Visible bonus objects whose rectangle does not meet rect; the n-th one's top-left, or
    // (-200, -200).
    int CountBonusesOutside(const QGRect& rect) const;
    QGPoint GetBonusPositionOutside(int n, const QGRect& rect) const;
    CHogReward GetVisitReward(int visit) const;

    // --- The object-state block of the scene save.
    void SaveState(CQGStream& stream) const;
    // Reads and checks a block (indices in range and ascending, every record one the scene
    // writes, every value valid, the end marker) without changing the scene; false when it
    // fails any check.
    bool ReadState(CQGStream& stream, CHogSceneState& state) const;
    // ResetObjects, then the records of a block that ReadState accepted.
    void ApplyState(const CHogSceneState& state);
    // ReadState, then ApplyState when it passed.
    bool LoadState(CQGStream& stream);

    // A name's first instance (the object itself when its name is unique).
    CSceneObject* FindFirstInstance(CSceneObject* object) const;
    // Links the instances of first's name from first on; with mark they all become to find.
    void ChainInstances(CSceneObject* first, bool mark);

private:
    void ParseNode(const CQGXMLElement& element, CPopupScene* popup);
    void ParseObject(const CQGXMLElement& element, CPopupScene* popup);
    void ParsePopupScene(const CQGXMLElement& element);
    void NumberInstances();
    int GetGroupDifficulty(const CSceneObject& object) const;
    void DrawPopupOpener(CQGLayer& layer, CQGImage* image, CSceneObject& opener);
    // Chooses object (its first instance and the whole name group) for the find list.
    CSceneObject* Choose(CSceneObject* object, std::vector<CSceneObject*>& chosen);
    void HideNameGroup(CSceneObject* object);
    void Unchoose(CSceneObject* first);
    bool IsRecordWorthy(const CSceneObject& object) const;

    // In list order. Built in reading order and turned round at the end of Load.
    std::vector<std::unique_ptr<CSceneObject>> m_objects;
    std::vector<std::unique_ptr<CPopupScene>> m_popups;
};
