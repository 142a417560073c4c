#pragma once
// A layer file read into records: the static images and texts, the items that become frame
// processors and widgets, the groups, the constants, the cells of packed images, the radio
// groups and the images whose loading is put off. Filled once by Load; read-only afterwards
// except for the group states, the prepared flag and the delayed-image flags.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGXMLBase.h"
#include "engine/layers/CQGLayerConstantValue.h"
#include "engine/layers/CQGLayerItem.h"

class CQGImageText;
class CQGLayer;
class CQGAnimation;
class CQGParticleEngine;

// Holders of a constant while the children of its element are read ("Constant" arrays,
// "StringArray", "AnimationSequence" and "StringMap"); the content owns the constant.
class CQGLayerItemConstantHolder : public CQGLayerItemConstantArray {
public:
    explicit CQGLayerItemConstantHolder(CQGLayerConstantValue* constant) : value(constant) {}
    CQGLayerConstantValue* value;
};

class CQGLayerItemMapHolder : public CQGLayerItemConstantMap {
public:
    explicit CQGLayerItemMapHolder(CQGLayerConstantStringMap* constant) : map(constant) {}
    CQGLayerConstantStringMap* map;
};

// Includes nest at most this deep; deeper ones (and any include of a file being read) are
// refused like a missing file.
constexpr int kMaxLayerIncludeDepth = 8;

// Positions and sizes a layer file gives are clamped to this, far outside any screen, and a
// list box's row counts to kLayerRowLimit, so that the layers' integer geometry (a rectangle
// moved to the screen, grown by its frame, rows times their height) cannot overflow.
constexpr int32_t kLayerCoordinateLimit = 1 << 20;
constexpr int32_t kLayerRowLimit = 1 << 10;
// ReadIntAttribute, then clamped to +-limit.
bool ReadLayerNumber(const CQGXMLElement& element, const char* name, int32_t& value,
                     int32_t limit = kLayerCoordinateLimit);

// Where "Include" documents come from: the resource manager unless a reader is installed
// (the fuzz target serves them from memory). path is the resolved engine path.
using CQGLayerIncludeReader = bool (*)(const char* path, CQGXMLElement& document);
void SetLayerIncludeReader(CQGLayerIncludeReader reader);

// Lets CQGXMLBase::CreateFromXml make a CQGLayerContent for "Layer" roots.
void InstallLayerContentFactory();

// The emission period in ms of an emitter record's rate, never 0 and within 16 bits.
uint16_t GetEmissionPeriod(float emitRate);

class CQGLayerContent : public CQGXMLBase {
public:
    CQGLayerContent();
    ~CQGLayerContent() override;

    // Reads the whole document; false only when the root is a failing "Include".
    bool Load(const CQGXMLElement& root) override;

    // Reads one element and its children; parent is the current item or null. False only for
    // an "Include" whose document cannot be read.
    bool ReadElement(const CQGXMLElement& element, CQGLayerItem* parent);

    // The id of the element's picture. Without "Src": the image registered under "ID" (-1
    // without one). Else "Src" (resolved against the folder of an enclosing group for "Image",
    // the base path otherwise) registered with "LoadAlpha" and "TransparentColor", named by
    // "ID" when asked; a delayed load mode also enters the id into the delayed images.
    int32_t ReadImageSource(const CQGXMLElement& element, CQGLayerItem* parent, bool useIdAsName, int32_t loadMode);
    // The same from prefix+"Src", prefix+"LoadAlpha" and prefix+"TransparentColor", loaded at
    // once and unnamed; 0 (no picture) when prefix+"Src" is absent or empty.
    int32_t ReadNamedImageSource(const CQGXMLElement& element, const char* prefix);

    // Attribute helpers shared by the element readers.
    static bool ReadItemPosition(const CQGXMLElement& element, CQGLayerItemPos* item);
    bool ReadStockAttributes(const CQGXMLElement& element, CQGLayerItemStock* item, bool readId, CQGLayerItem* parent);
    static void ReadClipRect(const CQGXMLElement& element, QGRect& clip);
    static void ReadStartSounds(const CQGXMLElement& element, CQGLayerItemFrameProcessor* item);
    bool ReadButtonAttributes(const CQGXMLElement& element, CQGLayerItemButtonBase* item, CQGLayerItem* parent);
    void ReadEntryAttributes(const CQGXMLElement& element, CQGLayerItemEntry* item);

    // --- Lookups by resource id. With globalFirst, a global content holding the id answers;
    // otherwise this content does (no second fallback). Wrong kinds read as absent.
    bool HasConstant(int32_t id) const;
    // INT or COLOR; else 0.
    int32_t GetConstantInt(int32_t id, bool globalFirst) const;
    QGRect GetConstantRect(int32_t id, bool globalFirst) const;
    QGPoint GetConstantPoint(int32_t id, bool globalFirst) const;
    // A "String" constant's text; null when absent, empty or not a string.
    const char* GetConstantString(int32_t id, bool globalFirst) const;
    // An array, map or sequence constant (tag 6 and above), or null.
    CQGLayerConstantValue* GetConstantCollection(bool globalFirst, int32_t id) const;
    // The collection when it is of kind T (CQGLayerConstantIntArray, ...StringMap, ...), else null.
    template <class T>
    T* GetConstantCollectionAs(bool globalFirst, int32_t id) const
    {
        CQGLayerConstantValue* value = GetConstantCollection(globalFirst, id);
        return value && value->type == T::kType ? static_cast<T*>(value) : nullptr;
    }
    // True with the cell's sheet and rectangle; outputs untouched when absent.
    bool GetPackedCell(int32_t cellId, int32_t& imageId, QGRect& rect, bool globalFirst) const;
    // Copies the source's cells whose ids the target lacks.
    static void CopyPackedCells(const CQGLayerContent* source, CQGLayerContent* target);
    CQGRadioButtonGroup* GetRadioGroup(int32_t groupId) const;

    // --- Turning the records into a live layer. The content must outlive every layer built
    // from it: sprites and particle engines point into its records, effects share its keyframes.
    // Callers set the layer's engine, screen and position first, then BuildLayer, then
    // ResetItemStates, then the layer's OnCreate.
    // Frame processors and child widgets in document order, then the effects are started and
    // tied to the particle engines they name. A content built into several live layers keeps
    // every layer's radio buttons in its groups; a destroyed button leaves its group.
    void BuildLayer(CQGLayer* layer);
    // Every group back to the visibility, transform and alpha read from the file.
    void ResetItemStates();
    // Sizes and transforms of the static items and button sizes; once per content.
    void PrepareItems(CQGLayer* layer);
    // The visible static items whose groups are visible, in document order.
    void DrawItems(CQGLayer* layer);
    void DrawItem(CQGLayer* layer, CQGLayerItemStock* item);
    CQGAnimation* BuildSpriteAnimation(CQGLayer* layer, CQGLayerItemAnimation* record);
    CQGParticleEngine* BuildParticleEngine(CQGLayer* layer, CQGLayerItemParticleEngine* record);
    // The record's rectangle (position and whole image) meets that of another button record.
    static bool OverlapsOtherButton(const CQGLayerItemButton* record, const CQGLayerContent* content);

    // --- What was read.
    int32_t GetOriginX() const { return m_originX; }
    int32_t GetOriginY() const { return m_originY; }
    bool IsPaintFirst() const { return m_paintFirst; }
    bool IsPrepared() const { return m_prepared; }
    void SetPrepared(bool prepared) { m_prepared = prepared; }
    // Document order, linked through next.
    CQGLayerItemStock* GetStaticItems() const { return m_staticItems; }
    CQGLayerItemPos* GetItems() const { return m_items; }
    CQGLayerItemGroup* GetGroups() const { return m_groups; }
    const std::map<int32_t, CQGPackedCell>& GetPackedCells() const { return m_packedCells; }
    const std::map<int32_t, CQGLayerConstantValue*>& GetConstants() const { return m_constants; }
    CQGContentImageMap& GetDelayedImages() { return m_delayedImages; }
    const std::vector<CQGLayerItemRadioButtonGroup*>& GetRadioGroupRecords() const { return m_radioGroupRecords; }

private:
    const CQGLayerContent* Answering(int32_t id, bool globalFirst) const;
    const CQGLayerConstantValue* FindConstant(int32_t id, bool globalFirst) const;
    void StoreConstant(int32_t id, CQGLayerConstantValue* value);
    void AppendStatic(CQGLayerItemStock* item);
    void AppendItem(CQGLayerItemPos* item);
    CQGImageText* ReadFont(const CQGXMLElement& element) const;

    void BuildEffect(CQGLayer* layer, CQGLayerItemAnimationEffect* record);
    void FinishEffect(CQGLayer* layer, CQGLayerItemAnimationEffect* record);
    void BuildAnimationFile(CQGLayer* layer, CQGLayerItemAnimationFile* record);
    void BuildMovie(CQGLayer* layer, CQGLayerItemMovie* record);
    void BuildButton(CQGLayer* layer, CQGLayerItemButton* record);
    void BuildCheckBox(CQGLayer* layer, CQGLayerItemCheckbox* record);
    void BuildRadioButton(CQGLayer* layer, CQGLayerItemRadioButton* record);
    void BuildListBox(CQGLayer* layer, CQGLayerItemListBox* record);
    void BuildTextEntry(CQGLayer* layer, CQGLayerItemTextEntry* record);
    void BuildScrollBar(CQGLayer* layer, CQGLayerItemScrollBar* record);

    // Element handlers. Those returning an item make it the parent of the element's children;
    // a holder they return (types 0, 1, 4) is deleted once the children are read.
    void ReadLayer(const CQGXMLElement& element);
    bool ReadInclude(const CQGXMLElement& element, CQGLayerItem* parent);
    CQGLayerItem* ReadGroup(const CQGXMLElement& element);
    CQGLayerItem* ReadConstant(const CQGXMLElement& element);
    void ReadArrayItem(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadString(const CQGXMLElement& element);
    CQGLayerItem* ReadStringArray(const CQGXMLElement& element);
    void ReadStringItem(const CQGXMLElement& element, CQGLayerItem* parent);
    CQGLayerItem* ReadStringMap(const CQGXMLElement& element);
    void ReadStringMapItem(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadImage(const CQGXMLElement& element, CQGLayerItem* parent);
    CQGLayerItem* ReadPackedImage(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadImageItem(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadText(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadSound(const CQGXMLElement& element);
    void ReadMusic(const CQGXMLElement& element);
    void ReadFontFile(const CQGXMLElement& element);
    void ReadFontElement(const CQGXMLElement& element);

    void ReadSprite(const CQGXMLElement& element, CQGLayerItem* parent, int32_t mode, bool backward);
    CQGLayerItem* ReadSequence(const CQGXMLElement& element);
    void ReadFrame(const CQGXMLElement& element, CQGLayerItem* parent);
    CQGLayerItem* ReadEffect(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadEffectContent(const CQGXMLElement& element, CQGLayerItemAnimationEffect* effect);
    CQGLayerItem* ReadAnimationFile(const CQGXMLElement& element);
    void ReadAnimationFileFrame(const CQGXMLElement& element, CQGLayerItemAnimationFile* file);
    void ReadCover(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadMovie(const CQGXMLElement& element);
    CQGLayerItem* ReadButton(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadPopupHelp(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadCheckBox(const CQGXMLElement& element, CQGLayerItem* parent);
    CQGLayerItem* ReadRadioButtonGroup(const CQGXMLElement& element);
    void ReadRadioButton(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadSlider(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadListBox(const CQGXMLElement& element);
    void ReadTextEntry(const CQGXMLElement& element);
    void ReadScrollBar(const CQGXMLElement& element);
    CQGLayerItem* ReadParticleEngine(const CQGXMLElement& element);
    CQGLayerItem* ReadParticleEmitter(const CQGXMLElement& element, CQGLayerItem* parent);
    void ReadEmitterElement(const CQGXMLElement& element, CQGLayerItemParticleEmitter* emitter);

    int32_t m_originX = 0;
    int32_t m_originY = 0;
    bool m_paintFirst = true;
    bool m_prepared = false;
    CQGLayerItemStock* m_staticItems = nullptr;
    CQGLayerItemStock* m_staticTail = nullptr;
    CQGLayerItemPos* m_items = nullptr;
    CQGLayerItemPos* m_itemsTail = nullptr;
    CQGLayerItemGroup* m_groups = nullptr;
    CQGLayerItemGroup* m_groupsTail = nullptr;
    std::map<int32_t, CQGPackedCell> m_packedCells;
    std::map<int32_t, CQGLayerConstantValue*> m_constants;
    // Constants replaced by a later definition: effects may still share their keyframes.
    std::vector<CQGLayerConstantValue*> m_replacedConstants;
    // Every radio-group record read, owned; the map names the latest of each id.
    std::vector<CQGLayerItemRadioButtonGroup*> m_radioGroupRecords;
    std::map<int32_t, CQGLayerItemRadioButtonGroup*> m_radioGroups;
    CQGContentImageMap m_delayedImages;
    // Include documents being read, outermost first (resolved paths, compared ignoring case).
    std::vector<CQGString> m_includeChain;
    int m_includeCount = 0;
};
