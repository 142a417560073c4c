/*
 * Turns the XML elements of a layer file into items, groups, constants, packed cells and resource
 * registrations, and answers lookups by id. Load walks the tree through ReadElement, which picks a
 * reader by element name and parent type, then reads the children with the item that reader
 * returned as their parent. Included files go through the same walk into the same content.
 * Constants and listed items belong to the content until its destructor runs. Reading order
 * matters: a later constant or packed cell replaces an earlier one with the same id.
 */
#include "engine/layers/CQGLayerContent.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/CQGFontDescription.h"
#include "engine/base/ContentFile.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/XMLAttributes.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/display/CQGDisplay.h"
#include "engine/layers/LayerKeywords.h"
#include "engine/sound/CQGSoundController.h"

namespace {

// Shared by all contents. While it is null, ReadInclude loads files through CQGSrcDocument
// instead.
CQGLayerIncludeReader g_includeReader = nullptr;

// Neither argument may be null, since strcasecmp reads both; callers test optional attributes
// first.
bool Is(const char* name, const char* word) { return strcasecmp(name, word) == 0; }

int32_t ReadId(const CQGXMLElement& element, const char* name) { return GetResourceId(element.GetAttribute(name)); }

// Holders only carry a constant or an image id down to child elements and are put on no list, so
// ReadElement has to free them. A kind that a list owns, such as a group, must not be named here
// or it would be deleted twice.
bool IsHolder(const CQGLayerItem* item)
{
    return item && (item->type == LAYER_ITEM_CONSTANT_ARRAY || item->type == LAYER_ITEM_CONSTANT_MAP ||
                    item->type == LAYER_ITEM_PACKED_IMAGE);
}

// Paths on the include chain compare ignoring ASCII case, as archive keys do; only paths of one
// length are compared at all, so a deep chain of long paths costs little.
bool IsOnIncludeChain(const std::vector<CQGString>& chain, const CQGString& path)
{
    // The chain stores paths already resolved, so two spellings of a Src match when they resolve
    // to the same path.
    return std::any_of(chain.begin(), chain.end(), [&](const CQGString& entry) {
        return entry.GetLength() == path.GetLength() && strcasecmp(entry.c_str(), path.c_str()) == 0;
    });
}

CQGXMLBase* NewLayerContent() { return new CQGLayerContent; }

// The link is read before the delete because it lives inside the item. Every member of the list
// must really be a T, as the cast is unchecked.
template <class T>
void DeleteList(T* item)
{
    while (item) {
        T* next = static_cast<T*>(item->next);
        delete item;
        item = next;
    }
}

} // namespace

void SetLayerIncludeReader(CQGLayerIncludeReader reader) { g_includeReader = reader; }

void InstallLayerContentFactory() { SetLayerContentFactory(NewLayerContent); }

// Converts a rate to the whole period 1000 / rate, rounded down and kept within 1 to 65535. A rate
// of 30 gives 33, 400 gives 2, and 2000 gives 0.5, which is raised to 1.
uint16_t GetEmissionPeriod(float emitRate)
{
    // A rate of 0 (or less, or not a number) would divide by zero; above 1000 the period would
    // be 0 and the emitter would never catch up.
    if (!(emitRate > 0))
        return 65535;
    // Dividing in double keeps the quotient close enough to 65535 for the test below; rounding
    // down a value such as 65534.998 would lose a step.
    const double period = 1000.0 / static_cast<double>(emitRate);
    // The lowest rate a file keeps is 1000 / 65535 in float, which may land a hair below.
    if (period >= 65534.99)
        return 65535;
    // The test above has removed the large values, so the result fits 16 bits and the cast cannot
    // wrap.
    return static_cast<uint16_t>(std::max(1.0, std::floor(period)));
}

CQGLayerContent::CQGLayerContent() : CQGXMLBase("Layer") {}

// Items hold plain pointers to groups and do not own them; the groups are freed once, through
// their own list, after the items.
CQGLayerContent::~CQGLayerContent()
{
    DeleteList(m_staticItems);
    DeleteList(m_items);
    DeleteList(m_groups);
    // StoreConstant moves a displaced value from the map to the replaced list, so a value is in
    // one of the two places and is deleted once.
    for (auto& [id, value] : m_constants)
        delete value;
    for (CQGLayerConstantValue* value : m_replacedConstants)
        delete value;
    // The records own the radio groups; the map that GetRadioGroup searches only points at them
    // and frees nothing.
    for (CQGLayerItemRadioButtonGroup* group : m_radioGroupRecords)
        delete group;
}

// False comes back only when the root element is itself an Include that fails. Failures deeper in
// the tree are not reported.
bool CQGLayerContent::Load(const CQGXMLElement& root) { return ReadElement(root, nullptr); }

// ---------------------------------------------------------------------------------------------
// Dispatch

bool CQGLayerContent::ReadElement(const CQGXMLElement& element, CQGLayerItem* parent)
{
    // A nameless element is treated as one with an unknown name: Is gets a valid string and the
    // children are still read.
    const char* name = element.GetName();
    if (name == nullptr)
        name = "";
    // With no parent the type is -1, so the tests on parentType below need no null check of their
    // own.
    const int32_t parentType = parent ? parent->type : -1;
    // The parent that the children will see. Leaf readers leave it alone, so children of a leaf
    // count as children of the leaf's own parent. Container readers replace it, with null if they
    // fail, and Items under a Constant without an ID are then ignored. Equality with parent also
    // tells the clean-up below that this call made no holder, so an Item does not free the holder
    // its siblings still need.
    CQGLayerItem* current = parent;

    // The order of the tests is part of the format. Names tested before the effect branch keep
    // their usual meaning inside an effect, while later ones such as Sound or Text go to
    // ReadEffectContent. Image is skipped under an AnimationFile so that it reaches
    // ReadAnimationFileFrame. Include returns at once because ReadInclude reads the children
    // itself.
    if (Is(name, "Layer"))
        ReadLayer(element);
    else if (Is(name, "Include"))
        return ReadInclude(element, parent);
    else if (Is(name, "Group"))
        current = ReadGroup(element);
    else if (Is(name, "Constant"))
        current = ReadConstant(element);
    else if (Is(name, "Item"))
        ReadArrayItem(element, parent);
    else if (Is(name, "String"))
        ReadString(element);
    else if (Is(name, "StringArray"))
        current = ReadStringArray(element);
    else if (Is(name, "StringItem"))
        ReadStringItem(element, parent);
    else if (Is(name, "StringMap"))
        current = ReadStringMap(element);
    else if (Is(name, "StringMapItem"))
        ReadStringMapItem(element, parent);
    else if (Is(name, "Image") && parentType != LAYER_ITEM_ANIMATION_FILE)
        ReadImage(element, parent);
    else if (Is(name, "PackedImage"))
        current = ReadPackedImage(element, parent);
    else if (Is(name, "ImageItem"))
        ReadImageItem(element, parent);
    else if (Is(name, "AnimationSimple"))
        ReadSprite(element, parent, 1, false);
    else if (Is(name, "AnimationBackward"))
        ReadSprite(element, parent, 1, true);
    else if (Is(name, "AnimationReverse"))
        ReadSprite(element, parent, 2, false);
    else if (Is(name, "AnimationOscillate"))
        ReadSprite(element, parent, 3, false);
    else if (Is(name, "AnimationSequence"))
        current = ReadSequence(element);
    else if (Is(name, "Frame"))
        ReadFrame(element, parent);
    else if (Is(name, "AnimationEffect"))
        current = ReadEffect(element, parent);
    else if (parentType == LAYER_ITEM_ANIMATION_EFFECT)
        ReadEffectContent(element, static_cast<CQGLayerItemAnimationEffect*>(parent));
    else if (Is(name, "AnimationFile"))
        current = ReadAnimationFile(element);
    else if (parentType == LAYER_ITEM_ANIMATION_FILE)
        ReadAnimationFileFrame(element, static_cast<CQGLayerItemAnimationFile*>(parent));
    else if (Is(name, "Cover"))
        ReadCover(element, parent);
    else if (Is(name, "Sound"))
        ReadSound(element);
    else if (Is(name, "Music"))
        ReadMusic(element);
    else if (Is(name, "Movie"))
        ReadMovie(element);
    else if (Is(name, "FontFile"))
        ReadFontFile(element);
    else if (Is(name, "Font"))
        ReadFontElement(element);
    else if (Is(name, "Text"))
        ReadText(element, parent);
    else if (Is(name, "Button"))
        current = ReadButton(element, parent);
    else if (Is(name, "PopupHelp"))
        ReadPopupHelp(element, parent);
    else if (Is(name, "CheckBox"))
        ReadCheckBox(element, parent);
    else if (Is(name, "RadioButtonGroup"))
        current = ReadRadioButtonGroup(element);
    else if (Is(name, "RadioButton"))
        ReadRadioButton(element, parent);
    else if (Is(name, "Slider"))
        ReadSlider(element, parent);
    else if (Is(name, "ListBox"))
        ReadListBox(element);
    else if (Is(name, "TextEntry"))
        ReadTextEntry(element);
    else if (Is(name, "ParticleEngine"))
        current = ReadParticleEngine(element);
    else if (Is(name, "ParticleEmitter"))
        current = ReadParticleEmitter(element, parent);
    else if (parentType == LAYER_ITEM_PARTICLE_EMITTER)
        ReadEmitterElement(element, static_cast<CQGLayerItemParticleEmitter*>(parent));
    else if (Is(name, "ScrollBar"))
        ReadScrollBar(element);
    // Any other name is transparent: its children stand in its place.

    // A holder made here lives only while the children are read.
    std::unique_ptr<CQGLayerItem> holder(current != parent && IsHolder(current) ? current : nullptr);
    const int count = element.GetChildCount();
    // The children's results are dropped on purpose of continuing: an Include that fails does not
    // stop its siblings from being read.
    for (int i = 0; i < count; ++i)
        ReadElement(element.GetChild(i), current);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Image references and shared attributes

int32_t CQGLayerContent::ReadImageSource(const CQGXMLElement& element, CQGLayerItem* parent, bool useIdAsName,
                                         int32_t loadMode)
{
    // An element without Src refers to an existing image through its ID. With Src it registers the
    // file, and ID serves at most as the name to register.
    const char* src = element.GetAttribute("Src");
    if (src == nullptr)
        return ReadId(element, "ID");
    // Images directly inside a group with a folder of its own resolve against that folder.
    const char* folder = nullptr;
    // The element name is tested as well because PackedImage also comes here; inside a group it
    // resolves without the group's folder.
    const char* name = element.GetName();
    if (parent && parent->type == LAYER_ITEM_GROUP && name && Is(name, "Image")) {
        const CQGString& path = static_cast<CQGLayerItemGroup*>(parent)->path;
        if (!path.IsEmpty())
            folder = path.c_str();
    }
    CQGString path;
    ResolveDataPath(src, path, this, folder);
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr)
        return kNoResourceId;
    // The key stays -1 unless the attribute supplies a colour.
    int32_t colourKey = -1;
    ReadColorAttribute(element, "TransparentColor", colourKey);
    const int32_t id = manager->RegisterImage(path.c_str(), useIdAsName ? element.GetAttribute("ID") : nullptr,
                                              IsAttributeTrue(element, "LoadAlpha"), colourKey, loadMode);
    // Images not loaded at once are noted with their mode so that they can be found later.
    // Registering the same id again in a delayed mode starts its entry afresh.
    if (loadMode != kImageLoadNow && id != kNoResourceId)
        m_delayedImages[id] = CQGContentImage{loadMode, false};
    return id;
}

// Reads an image whose attributes share a prefix: "Over" looks for OverSrc, OverTransparentColor
// and OverLoadAlpha. Unlike ReadImageSource it yields 0 when there is no source, ignores any group
// folder, registers no name and never delays the load.
int32_t CQGLayerContent::ReadNamedImageSource(const CQGXMLElement& element, const char* prefix)
{
    const CQGString base(prefix);
    const char* src = element.GetAttribute(CQGString::ConcatText(base, "Src").c_str());
    if (src == nullptr || *src == '\0')
        return 0;
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr)
        return 0;
    CQGString path;
    ResolveDataPath(src, path, this);
    int32_t colourKey = -1;
    ReadColorAttribute(element, CQGString::ConcatText(base, "TransparentColor").c_str(), colourKey);
    return manager->RegisterImage(path.c_str(), nullptr,
                                  IsAttributeTrue(element, CQGString::ConcatText(base, "LoadAlpha").c_str()),
                                  colourKey, kImageLoadNow);
}

// A missing or unrecognised DelayLoad means loading at once, so a misspelt mode costs the delay
// but not the image.
static int32_t ReadLoadMode(const CQGXMLElement& element)
{
    const char* mode = element.GetAttribute("DelayLoad");
    if (mode && Is(mode, "auto"))
        return kImageLoadAuto;
    if (mode && Is(mode, "manual"))
        return kImageLoadManual;
    return kImageLoadNow;
}

// Reads a number and clamps it to -limit..limit; with a limit of 100, -250 becomes -100. The limit
// must not be negative, as std::clamp needs ordered bounds. When the read fails the clamp is
// skipped and false tells the caller that no number was given.
bool ReadLayerNumber(const CQGXMLElement& element, const char* name, int32_t& value, int32_t limit)
{
    if (!ReadIntAttribute(element, name, value))
        return false;
    value = std::clamp(value, -limit, limit);
    return true;
}

// Both reads run before the results are combined; joining them directly with && would skip y
// whenever x is missing.
bool CQGLayerContent::ReadItemPosition(const CQGXMLElement& element, CQGLayerItemPos* item)
{
    const bool hasX = ReadLayerNumber(element, "x", item->x);
    const bool hasY = ReadLayerNumber(element, "y", item->y);
    return hasX && hasY;
}

// Reads what drawable items have in common. The result says whether both coordinates were given,
// not whether the item is visible, and ReadImage uses it to decide if there is an item at all.
bool CQGLayerContent::ReadStockAttributes(const CQGXMLElement& element, CQGLayerItemStock* item, bool readId,
                                          CQGLayerItem* parent)
{
    const bool placed = ReadItemPosition(element, item);
    ReadFloatAttribute(element, "xScale", item->xScale);
    ReadFloatAttribute(element, "yScale", item->yScale);
    ReadFloatAttribute(element, "Rotate", item->rotation);
    ReadIntAttribute(element, "Alpha", item->alpha);
    // Having a position is the default for visibility, so this must come before Visible is read:
    // an explicit value then overrides it either way.
    item->visible = placed;
    ReadBoolAttribute(element, "Visible", item->visible);
    // ReadImage passes false here because its item id already holds the image id, which this would
    // overwrite.
    if (readId)
        item->id = ReadId(element, "ID");
    // Only a direct parent counts. The pointer is borrowed from the group list, which lives as
    // long as the content.
    if (parent && parent->type == LAYER_ITEM_GROUP)
        item->group = static_cast<CQGLayerItemGroup*>(parent);
    return placed;
}

// Null covers a missing FontID as well as an absent manager or display. The lookup happens while
// the element is being read, so it depends on what the display can supply at that moment.
CQGImageText* CQGLayerContent::ReadFont(const CQGXMLElement& element) const
{
    const int32_t id = ReadId(element, "FontID");
    if (id == kNoResourceId)
        return nullptr;
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    CQGDisplay* display = manager ? manager->GetDisplay() : nullptr;
    return display ? display->GetFont(id) : nullptr;
}

// Adds at the tail, which keeps file order without walking the list. The list takes ownership, so
// the item must come from new and be on no other list.
void CQGLayerContent::AppendStatic(CQGLayerItemStock* item)
{
    if (m_staticTail)
        m_staticTail->next = item;
    else
        m_staticItems = item;
    m_staticTail = item;
}

// Works as AppendStatic does, on a separate list with its own tail; an item put on both would be
// deleted twice.
void CQGLayerContent::AppendItem(CQGLayerItemPos* item)
{
    if (m_itemsTail)
        m_itemsTail->next = item;
    else
        m_items = item;
    m_itemsTail = item;
}

// ---------------------------------------------------------------------------------------------
// Structure

void CQGLayerContent::ReadLayer(const CQGXMLElement& element)
{
    // The origin belongs to the whole content, so a Layer element in an included file can set it
    // again.
    ReadIntAttribute(element, "x", m_originX);
    ReadIntAttribute(element, "y", m_originY);
    const char* path = element.GetAttribute("Path");
    if (path && *path != '\0') {
        // The base path is kept with a trailing backslash, so a leading one is dropped to avoid
        // doubling it. With the base "Data\", the Path "\Levels" gives "Data\Levels\".
        if (*path == '\\')
            ++path;
        CQGString base = CQGString::ConcatText(GetBasePath(), path);
        // The empty test has to come first: a Path of just "\" on an empty base leaves no last
        // character to look at.
        if (base.IsEmpty() || base[base.GetLength() - 1] != '\\')
            base.AppendChar('\\');
        // The new base builds on the current one and stays in force for later elements, so a
        // second Layer with a Path extends the first.
        SetBasePath(base);
    }
    ReadBoolAttribute(element, "PaintFirst", m_paintFirst);
}

bool CQGLayerContent::ReadInclude(const CQGXMLElement& element, CQGLayerItem* parent)
{
    // A file that is being read already would include itself for ever; the depth and count
    // limits end chains that never repeat a file as well. They are checked first: past them
    // the path (long in deep chains) is not even made.
    if (static_cast<int>(m_includeChain.size()) >= kMaxLayerIncludeDepth ||
        m_includeCount >= kMaxSrcDocumentsPerLoader)
        return false;
    CQGString path;
    ResolveDataPath(element.GetAttribute("Src"), path, this);
    // The chain lists only files still being read. The same file may therefore be included twice
    // side by side, but not from within itself.
    if (IsOnIncludeChain(m_includeChain, path))
        return false;
    // Counted before loading, so files that fail to load also use up the limit.
    ++m_includeCount;
    CQGXMLElement document;
    // Declared outside the branch so that the source document lives until the included elements
    // have been read.
    std::unique_ptr<CQGSrcDocument> source;
    if (g_includeReader) {
        if (!g_includeReader(path.c_str(), document))
            return false;
    } else {
        source = std::make_unique<CQGSrcDocument>(this, element);
        if (!source->IsLoaded())
            return false;
        document = source->GetDocument();
    }
    // Push and pop must stay paired around the read. An early return between them would leave the
    // path on the chain and block later includes of that file.
    m_includeChain.push_back(path);
    // Only the first child of the document is read, and it receives the Include's own parent, so
    // the file's contents stand where the Include stood.
    ReadElement(document.GetChild(0), parent);
    m_includeChain.pop_back();
    // Children written inside the Include come after the file, so a constant among them replaces
    // one of the same id from the file. If the file could not be read they are skipped too.
    const int count = element.GetChildCount();
    for (int i = 0; i < count; ++i)
        ReadElement(element.GetChild(i), parent);
    return true;
}

CQGLayerItem* CQGLayerContent::ReadGroup(const CQGXMLElement& element)
{
    auto* group = new CQGLayerItemGroup;
    group->id = ReadId(element, "ID");
    // These defaults leave the group unmoved, unscaled and opaque when the attributes are absent.
    int32_t x = 0, y = 0, pivotX = 0, pivotY = 0, alpha = 255;
    float xScale = 1.0f, yScale = 1.0f, rotation = 0;
    ReadIntAttribute(element, "x", x);
    ReadIntAttribute(element, "y", y);
    ReadIntAttribute(element, "xPivot", pivotX);
    ReadIntAttribute(element, "yPivot", pivotY);
    ReadFloatAttribute(element, "xScale", xScale);
    ReadFloatAttribute(element, "yScale", yScale);
    ReadFloatAttribute(element, "Rotate", rotation);
    ReadIntAttribute(element, "Alpha", alpha);
    ReadBoolAttribute(element, "Visible", group->visible);
    // A group without a Path keeps an empty one, which ReadImageSource takes as having no folder
    // of its own.
    if (const char* path = element.GetAttribute("Path"); path && *path != '\0') {
        ResolveDataPath(path, group->path, this);
        if (group->path[group->path.GetLength() - 1] != '\\')
            group->path.AppendChar('\\');
    }
    // The saved initial state has to follow both the transform and the Visible attribute,
    // otherwise it would miss what the file asked for.
    group->SetTransform(pivotX, pivotY, x, y, xScale, yScale, rotation, alpha);
    group->SaveInitialState();
    // The list owns the group. No link to an enclosing group is made, and items record just the
    // innermost one.
    if (m_groupsTail)
        m_groupsTail->next = group;
    else
        m_groups = group;
    m_groupsTail = group;
    return group;
}

// ---------------------------------------------------------------------------------------------
// Constants and strings

void CQGLayerContent::StoreConstant(int32_t id, CQGLayerConstantValue* value)
{
    // Takes ownership of the value. On a repeated id emplace changes nothing and returns the
    // existing entry, so the old value can still be set aside. It is kept alive because callers
    // may hold its text or collection, and a holder further up the walk may still be filling it.
    auto [it, inserted] = m_constants.emplace(id, value);
    if (!inserted) {
        m_replacedConstants.push_back(it->second);
        it->second = value;
    }
}

// Plain values are stored complete and give null, as they need no children. Arrays are stored
// empty and return a holder through which the Item children fill them. An unknown type stores
// nothing.
CQGLayerItem* CQGLayerContent::ReadConstant(const CQGXMLElement& element)
{
    const int32_t id = ReadId(element, "ID");
    const char* type = element.GetAttribute("Type");
    if (id == kNoResourceId || type == nullptr)
        return nullptr;
    if (Is(type, "INT")) {
        auto* value = new CQGLayerConstantValue(LAYER_CONSTANT_INT);
        ReadIntAttribute(element, "Value", value->value[0]);
        StoreConstant(id, value);
    } else if (Is(type, "RECT")) {
        auto* value = new CQGLayerConstantValue(LAYER_CONSTANT_RECT);
        ReadIntAttribute(element, "Left", value->value[0]);
        ReadIntAttribute(element, "Top", value->value[1]);
        ReadIntAttribute(element, "Right", value->value[2]);
        ReadIntAttribute(element, "Bottom", value->value[3]);
        StoreConstant(id, value);
    } else if (Is(type, "POINT")) {
        auto* value = new CQGLayerConstantValue(LAYER_CONSTANT_POINT);
        ReadIntAttribute(element, "x", value->value[0]);
        ReadIntAttribute(element, "y", value->value[1]);
        StoreConstant(id, value);
    } else if (Is(type, "COLOR")) {
        auto* value = new CQGLayerConstantValue(LAYER_CONSTANT_COLOR);
        // A colour starts at -1 where the other kinds start at 0, matching the default for colour
        // keys in the image readers.
        value->value[0] = -1;
        ReadColorAttribute(element, "Value", value->value[0]);
        StoreConstant(id, value);
    } else {
        CQGLayerConstantValue* array = nullptr;
        if (Is(type, "INT_ARRAY"))
            array = new CQGLayerConstantIntArray;
        else if (Is(type, "RECT_ARRAY"))
            array = new CQGLayerConstantRECTArray;
        else if (Is(type, "POINT_ARRAY"))
            array = new CQGLayerConstantPOINTArray;
        if (array == nullptr)
            return nullptr;
        // The map owns the array from here on; the holder merely points at it and can be freed
        // once the children are read.
        StoreConstant(id, array);
        return new CQGLayerItemConstantHolder(array);
    }
    return nullptr;
}

void CQGLayerContent::ReadArrayItem(const CQGXMLElement& element, CQGLayerItem* parent)
{
    if (!parent || parent->type != LAYER_ITEM_CONSTANT_ARRAY)
        return;
    CQGLayerConstantValue* value = static_cast<CQGLayerItemConstantHolder*>(parent)->value;
    // The holder type alone does not say what the array contains, since StringArray uses the same
    // holder. The constant's tag picks the cast, and an Item inside a StringArray falls through to
    // the default and is ignored.
    switch (value->type) {
    case LAYER_CONSTANT_INT_ARRAY: {
        // An Item without a Value still adds an entry, so array positions keep matching the order
        // of Items in the file.
        int32_t v = 0;
        ReadIntAttribute(element, "Value", v);
        static_cast<CQGLayerConstantIntArray*>(value)->values.push_back(v);
        break;
    }
    case LAYER_CONSTANT_RECT_ARRAY: {
        QGRect r;
        ReadIntAttribute(element, "Left", r.left);
        ReadIntAttribute(element, "Top", r.top);
        ReadIntAttribute(element, "Right", r.right);
        ReadIntAttribute(element, "Bottom", r.bottom);
        static_cast<CQGLayerConstantRECTArray*>(value)->values.push_back(r);
        break;
    }
    case LAYER_CONSTANT_POINT_ARRAY: {
        QGPoint p;
        ReadIntAttribute(element, "x", p.x);
        ReadIntAttribute(element, "y", p.y);
        static_cast<CQGLayerConstantPOINTArray*>(value)->values.push_back(p);
        break;
    }
    default:
        break;
    }
}

void CQGLayerContent::ReadString(const CQGXMLElement& element)
{
    const int32_t id = ReadId(element, "ID");
    // The constant copies the text, so the pointer need not outlive this call. Null offsets are
    // passed because a bare string has no position to shift.
    if (id != kNoResourceId)
        StoreConstant(id, new CQGLayerConstantString(ReadDisplayText(element, nullptr, nullptr)));
}

CQGLayerItem* CQGLayerContent::ReadStringArray(const CQGXMLElement& element)
{
    const int32_t id = ReadId(element, "ID");
    if (id == kNoResourceId)
        return nullptr;
    auto* array = new CQGLayerConstantStringArray;
    // Stored before its items are read, so an array without any StringItem still exists as an
    // empty collection.
    StoreConstant(id, array);
    return new CQGLayerItemConstantHolder(array);
}

void CQGLayerContent::ReadStringItem(const CQGXMLElement& element, CQGLayerItem* parent)
{
    if (!parent || parent->type != LAYER_ITEM_CONSTANT_ARRAY)
        return;
    CQGLayerConstantValue* value = static_cast<CQGLayerItemConstantHolder*>(parent)->value;
    // Checks the tag for the same reason as ReadArrayItem: a StringItem inside a number array must
    // not be cast to a string array.
    if (value->type == LAYER_CONSTANT_STRING_ARRAY)
        static_cast<CQGLayerConstantStringArray*>(value)->Append(ReadDisplayText(element, nullptr, nullptr));
}

CQGLayerItem* CQGLayerContent::ReadStringMap(const CQGXMLElement& element)
{
    const int32_t id = ReadId(element, "ID");
    if (id == kNoResourceId)
        return nullptr;
    auto* map = new CQGLayerConstantStringMap;
    // As with arrays, the map is registered first and filled through the holder.
    StoreConstant(id, map);
    return new CQGLayerItemMapHolder(map);
}

void CQGLayerContent::ReadStringMapItem(const CQGXMLElement& element, CQGLayerItem* parent)
{
    if (!parent || parent->type != LAYER_ITEM_CONSTANT_MAP)
        return;
    // The key is the raw ID text, not a resource id, so it is matched with regard to case. A
    // repeated key keeps the last text.
    const char* key = element.GetAttribute("ID");
    if (key == nullptr)
        return;
    static_cast<CQGLayerItemMapHolder*>(parent)->map->Set(key, ReadDisplayText(element, nullptr, nullptr));
}

// ---------------------------------------------------------------------------------------------
// Images and texts

void CQGLayerContent::ReadImage(const CQGXMLElement& element, CQGLayerItem* parent)
{
    const int32_t imageId = ReadImageSource(element, parent, true, ReadLoadMode(element));
    if (imageId == kNoResourceId)
        return;
    // Held by a unique_ptr because an image without a full position gets no item; the object is
    // then freed on return while the registration remains. Visible alone does not create an item.
    auto image = std::make_unique<CQGLayerItemImage>();
    image->id = imageId;
    // Without a position the element only registers its picture.
    if (ReadStockAttributes(element, image.get(), false, parent))
        AppendStatic(image.release());
}

CQGLayerItem* CQGLayerContent::ReadPackedImage(const CQGXMLElement& element, CQGLayerItem* parent)
{
    const int32_t imageId = ReadImageSource(element, parent, true, ReadLoadMode(element));
    if (imageId == kNoResourceId)
        return nullptr;
    auto* holder = new CQGLayerItemPackedImage;
    // The sheet's image id travels in the holder's id, where ReadImageItem picks it up for each
    // cell.
    holder->id = imageId;
    return holder;
}

void CQGLayerContent::ReadImageItem(const CQGXMLElement& element, CQGLayerItem* parent)
{
    if (!parent || parent->type != LAYER_ITEM_PACKED_IMAGE)
        return;
    const int32_t id = ReadId(element, "ID");
    if (id == kNoResourceId)
        return;
    CQGPackedCell cell;
    // The cell stores the sheet's id by value, so it does not depend on the holder, which is gone
    // after the children are read.
    cell.imageId = parent->id;
    ReadIntAttribute(element, "Left", cell.rect.left);
    ReadIntAttribute(element, "Top", cell.rect.top);
    ReadIntAttribute(element, "Right", cell.rect.right);
    ReadIntAttribute(element, "Bottom", cell.rect.bottom);
    // The last cell read under an id wins, unlike CopyPackedCells, which keeps the existing one.
    m_packedCells[id] = cell;
}

void CQGLayerContent::ReadText(const CQGXMLElement& element, CQGLayerItem* parent)
{
    CQGImageText* font = ReadFont(element);
    // A text without a font is dropped entirely, so no listed text item has a null font.
    if (font == nullptr)
        return;
    auto* text = new CQGLayerItemText;
    text->font = font;
    // The position must be read before the offsets are added, or reading x and y would overwrite
    // them. With x at 100 and an offset of 5 the text ends up at 105. A text without a position is
    // still listed, but starts hidden unless Visible says otherwise.
    ReadStockAttributes(element, text, true, parent);
    int32_t dx = 0, dy = 0;
    text->text = ReadDisplayText(element, &dx, &dy);
    text->x += dx;
    text->y += dy;
    text->alignment = ParseAlign(element.GetAttribute("Align"));
    ReadIntAttribute(element, "LineHeight", text->lineHeight);
    ReadIntAttribute(element, "MaxWidth", text->maxWidth);
    ReadIntAttribute(element, "MaxHeight", text->maxHeight);
    AppendStatic(text);
}

// ---------------------------------------------------------------------------------------------
// Sounds, music and fonts

void CQGLayerContent::ReadSound(const CQGXMLElement& element)
{
    const int32_t id = ReadId(element, "ID");
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    // Samples are stored under a numeric id, so a Sound without one is skipped before any path is
    // resolved.
    if (id == kNoResourceId || manager == nullptr || manager->GetSoundController() == nullptr)
        return;
    CQGString path;
    ResolveDataPath(element.GetAttribute("Src"), path, this);
    manager->GetSoundController()->LoadSample(id, path.c_str(), IsAttributeTrue(element, "Loop"));
}

void CQGLayerContent::ReadMusic(const CQGXMLElement& element)
{
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr)
        return;
    CQGString path;
    ResolveDataPath(element.GetAttribute("Src"), path, this);
    // Music is handed over under its ID text; unlike ReadSound, no numeric id is looked up or
    // required here.
    manager->LoadMusic(element.GetAttribute("ID"), path.c_str(), IsAttributeTrue(element, "Loop"));
}

void CQGLayerContent::ReadFontFile(const CQGXMLElement& element)
{
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr)
        return;
    CQGString path;
    ResolveDataPath(element.GetAttribute("Src"), path, this);
    manager->LoadFontFile(element.GetAttribute("ID"), path.c_str());
}

void CQGLayerContent::ReadFontElement(const CQGXMLElement& element)
{
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr)
        return;
    const char* name = element.GetAttribute("ID");
    const char* face = element.GetAttribute("Face");
    // A non-empty Face selects a described font and ends the method, so SrcImage and SrcData are
    // ignored when both forms are given.
    if (face && *face != '\0') {
        CQGFontDescription description;
        description.faceName = face;
        ReadIntAttribute(element, "PointSize", description.pointSize);
        ReadIntAttribute(element, "BaseOffset", description.baseOffset);
        description.bold = IsAttributeTrue(element, "Bold");
        description.italic = IsAttributeTrue(element, "Italic");
        description.underline = IsAttributeTrue(element, "Underlined");
        ReadColorAttribute(element, "Color", description.colour);
        ReadIntAttribute(element, "DropShadow", description.dropShadow);
        manager->CreateFont(name, description);
        return;
    }
    // Without a Face the font is built from two files, a picture and its data, each resolved on
    // its own.
    CQGString imagePath, dataPath;
    ResolveDataPath(element.GetAttribute("SrcImage"), imagePath, this);
    ResolveDataPath(element.GetAttribute("SrcData"), dataPath, this);
    int32_t colourKey = -1;
    ReadColorAttribute(element, "TransparentColor", colourKey);
    manager->CreateBitmapFont(name, imagePath.c_str(), dataPath.c_str(), IsAttributeTrue(element, "LoadAlpha"),
                              colourKey);
}

// ---------------------------------------------------------------------------------------------
// Lookups

const CQGLayerContent* CQGLayerContent::Answering(int32_t id, bool globalFirst) const
{
    // The global content answers only if it has the id, otherwise this one does. The kind is not
    // compared: if the global id names a string and the local one an INT, GetConstantInt with
    // globalFirst returns 0, not the local number.
    if (globalFirst) {
        const CQGLayerContent* global = GetGlobalContent();
        if (global && global->HasConstant(id))
            return global;
    }
    return this;
}

// The value stays owned by the content that answered. The pointer remains good after a
// redefinition, since replaced values are kept until that content is destroyed.
const CQGLayerConstantValue* CQGLayerContent::FindConstant(int32_t id, bool globalFirst) const
{
    const CQGLayerContent* content = Answering(id, globalFirst);
    auto it = content->m_constants.find(id);
    return it != content->m_constants.end() ? it->second : nullptr;
}

// Looks in this content alone, which is what lets Answering ask the global content without going
// round in circles.
bool CQGLayerContent::HasConstant(int32_t id) const { return m_constants.find(id) != m_constants.end(); }

// Also serves colours, which share word 0. The result 0 may mean a stored zero or no such number;
// HasConstant tells whether the id exists.
int32_t CQGLayerContent::GetConstantInt(int32_t id, bool globalFirst) const
{
    const CQGLayerConstantValue* value = FindConstant(id, globalFirst);
    if (value && (value->type == LAYER_CONSTANT_INT || value->type == LAYER_CONSTANT_COLOR))
        return value->value[0];
    return 0;
}

QGRect CQGLayerContent::GetConstantRect(int32_t id, bool globalFirst) const
{
    const CQGLayerConstantValue* value = FindConstant(id, globalFirst);
    // The words are taken in the order ReadConstant stored them: left, top, right, bottom.
    if (value && value->type == LAYER_CONSTANT_RECT)
        return QGRect{value->value[0], value->value[1], value->value[2], value->value[3]};
    return QGRect{};
}

QGPoint CQGLayerContent::GetConstantPoint(int32_t id, bool globalFirst) const
{
    const CQGLayerConstantValue* value = FindConstant(id, globalFirst);
    if (value && value->type == LAYER_CONSTANT_POINT)
        return QGPoint{value->value[0], value->value[1]};
    return QGPoint{};
}

// The pointer leads into the constant's own text, so it is valid while the answering content
// lives. Null stands for a missing id, another kind or an empty text alike.
const char* CQGLayerContent::GetConstantString(int32_t id, bool globalFirst) const
{
    const CQGLayerConstantValue* value = FindConstant(id, globalFirst);
    if (value && value->type == LAYER_CONSTANT_STRING)
        return static_cast<const CQGLayerConstantString*>(value)->GetText();
    return nullptr;
}

// The flag comes before the id here, the reverse of the other lookups, and swapped arguments would
// still compile. The result is writable, as CQGLayerConstantAniSeqArray::Share has to freeze the
// sequence, so changes reach everyone using the constant. The content keeps ownership.
CQGLayerConstantValue* CQGLayerContent::GetConstantCollection(bool globalFirst, int32_t id) const
{
    const CQGLayerConstantValue* value = FindConstant(id, globalFirst);
    return value && value->IsCollection() ? const_cast<CQGLayerConstantValue*>(value) : nullptr;
}

bool CQGLayerContent::GetPackedCell(int32_t cellId, int32_t& imageId, QGRect& rect, bool globalFirst) const
{
    // Answering cannot be used because it tests constants, and packed cells have a map of their
    // own.
    const CQGLayerContent* content = this;
    if (globalFirst) {
        const CQGLayerContent* global = GetGlobalContent();
        if (global && global->m_packedCells.count(cellId) != 0)
            content = global;
    }
    auto it = content->m_packedCells.find(cellId);
    // On failure imageId and rect are left as the caller had them.
    if (it == content->m_packedCells.end())
        return false;
    imageId = it->second.imageId;
    rect = it->second.rect;
    return true;
}

void CQGLayerContent::CopyPackedCells(const CQGLayerContent* source, CQGLayerContent* target)
{
    if (source == nullptr || target == nullptr || source == target)
        return;
    // emplace leaves existing entries alone, so the target's own cells take precedence: if both
    // define cell 5, the target keeps its version.
    for (const auto& [id, cell] : source->m_packedCells)
        target->m_packedCells.emplace(id, cell);
}

// The result points into a record the content owns, so callers must neither delete it nor use it
// after the content is gone. An unknown id gives null.
CQGRadioButtonGroup* CQGLayerContent::GetRadioGroup(int32_t groupId) const
{
    auto it = m_radioGroups.find(groupId);
    return it != m_radioGroups.end() ? &it->second->group : nullptr;
}
