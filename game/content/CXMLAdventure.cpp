/*
 * Builds the scene model from its XML tree by recursive descent, handing each child the nearest
 * enclosing object and popup so that parent links are set as the records are made. The records are
 * held by unique_ptr, so these raw links stay valid while the vectors grow. Object rectangles
 * start empty and get their size from the view in a later pass, before anything is hit-tested or
 * framed. The model and the view whose glints it holds point at each other; binding, forgetting
 * and destruction keep both ends in step.
 */
#include "game/content/CXMLAdventure.h"

#include "game/content/SceneNumbers.h"

#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/XMLAttributes.h"
#include "engine/display/CQGBitMask.h"
#include "game/content/CAdventureSceneView.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/ContentInclude.h"
#include "game/content/GameContent.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kLoaderName = "Adventure";

int32_t ReadId(const CQGXMLElement& element, const char* name) { return GetResourceId(element.GetAttribute(name)); }

} // namespace

CQGString GetAdventureScenePath(const char* code)
{
    CQGString path("Data\\Adventures\\");
    path.Append(code != nullptr ? code : "");
    path.Append("_Scene.xml");
    return path;
}

CXMLAdventure::CXMLAdventure() : CQGXMLBase(kLoaderName) {}

CXMLAdventure::~CXMLAdventure()
{
    // Takes this model off the view's list, which would otherwise keep a pointer to a destroyed
    // model.
    if (m_glintView != nullptr) {
        auto& models = m_glintView->m_glintModels;
        models.erase(std::remove(models.begin(), models.end(), this), models.end());
    }
}

bool CXMLAdventure::Load(const CQGXMLElement& root)
{
    // Load does not fail on a null table: the queries test the pointer and then answer that
    // nothing can be used or revealed.
    m_eventTable = GetGameContent<CXMLEventTable>(kEventTablePath);
    ParseNode(root, nullptr, nullptr);
    return true;
}

void CXMLAdventure::ParseNode(const CQGXMLElement& element, CAdventureObject* parentObject,
                              CAdventurePopup* parentPopup)
{
    if (IsElementNamed(element, "Popup")) {
        const int32_t id = ReadId(element, "ID");
        if (id != -1) {
            auto popup = std::make_unique<CAdventurePopup>();
            popup->m_id = id;
            ReadSceneCoordinate(element, "x", popup->m_x);
            ReadSceneCoordinate(element, "y", popup->m_y);
            // The parameter is passed by value, so the new popup reaches this element's children
            // but not its siblings. A Popup whose ID is unknown makes no record, and its children
            // stay with the enclosing popup.
            parentPopup = popup.get();
            m_popups.push_back(std::move(popup));
        }
    } else if (IsElementNamed(element, "Object")) {
        const int32_t id = ReadId(element, "ID");
        int32_t left = 0, top = 0;
        const bool hasX = ReadSceneCoordinate(element, "x", left);
        const bool placed = ReadSceneCoordinate(element, "y", top) && hasX;
        if (id != -1 && !placed)
            std::fprintf(stderr, "%s: Object \"%s\" has no x and y; left out\n", kLoaderName, element.GetAttribute("ID"));
        // An object left out here does not take its children with it: they are still parsed below
        // and hang on the outer object.
        if (id != -1 && placed) {
            auto object = std::make_unique<CAdventureObject>();
            object->m_id = id;
            object->m_imageId = ReadId(element, "ImageID");
            if (object->m_imageId == -1)
                object->m_imageId = id;
            // Empty until ComputeObjectRects: x 100 and y 50 give {100, 50, 100, 50}, and an 80 x
            // 40 picture then makes right 180 and bottom 90.
            object->m_rect = {left, top, left, top};
            object->m_glowId = ReadId(element, "GlowID");
            if (object->m_glowId != -1) {
                ReadSceneCoordinate(element, "xGlow", object->m_glowX);
                ReadSceneCoordinate(element, "yGlow", object->m_glowY);
            }
            ReadBoolAttribute(element, "Mask", object->m_mask);
            ReadSceneFloat(element, "xPivot", object->m_pivot.x);
            ReadSceneFloat(element, "yPivot", object->m_pivot.y);
            object->m_parentPopup = parentPopup;
            object->m_parentObject = parentObject;
            // Only after the object's own link is stored; the other way round it would become its
            // own parent.
            parentObject = object.get();
            m_objects.push_back(std::move(object));
        }
    } else if (IsElementNamed(element, "Navigate")) {
        ReadNavigation(element);
    } else if (IsElementNamed(element, "Addon")) {
        const char* type = element.GetAttribute("Type");
        m_addonType = type != nullptr ? type : "";
    } else if (IsElementNamed(element, "Animation")) {
        auto animation = std::make_unique<CAdventureAnimation>();
        animation->m_id = ReadId(element, "ID");
        animation->m_condition = CContentCondition::Read(element, kLoaderName);
        animation->m_notify = IsAttributeTrue(element, "Notify");
        m_animations.push_back(std::move(animation));
    }
    // Runs for unknown elements too, so records are found at any depth. A parent is stored before
    // its children, which gives each list the order of the file.
    for (int i = 0; i < element.GetChildCount(); ++i)
        ParseNode(element.GetChild(i), parentObject, parentPopup);
}

void CXMLAdventure::ReadNavigation(const CQGXMLElement& element)
{
    auto navigation = std::make_unique<CAdventureNavigation>();
    navigation->m_direction = ParseNavigateDirection(element.GetAttribute("Direction"));
    // The default rectangle must go in first, because the sides read below are written over it one
    // by one.
    navigation->m_rect = GetDefaultNavigationRect(navigation->m_direction);
    ReadSceneCoordinate(element, "Left", navigation->m_rect.left);
    ReadSceneCoordinate(element, "Top", navigation->m_rect.top);
    ReadSceneCoordinate(element, "Right", navigation->m_rect.right);
    ReadSceneCoordinate(element, "Bottom", navigation->m_rect.bottom);
    const char* destination = element.GetAttribute("Destination");
    navigation->m_destination = destination != nullptr ? destination : "";
    navigation->m_condition = CContentCondition::Read(element, kLoaderName);
    const char* type = element.GetAttribute("Type");
    // Any other Type, or none, makes a hidden-object exit, and of those the queries let only one
    // count at a time.
    navigation->m_isAdventure = type != nullptr && strcasecmp(type, "ADVENTURE") == 0;
    m_navigations.push_back(std::move(navigation));
}

void CXMLAdventure::ComputeObjectRects(CAdventureSceneView& view)
{
    for (const auto& object : m_objects) {
        const CAdventureImageSize size = view.GetImageSize(object->m_imageId);
        // A negative size counts as 0, so the right side never falls left of the left one.
        object->m_rect.right = object->m_rect.left + std::max(size.width, 0);
        object->m_rect.bottom = object->m_rect.top + std::max(size.height, 0);
    }
}

CAdventureObject* CXMLAdventure::FindObject(int32_t id) const
{
    for (const auto& object : m_objects)
        if (object->m_id == id)
            return object.get();
    return nullptr;
}

void CXMLAdventure::BindGlintView(CAdventureSceneView& view)
{
    // The same view returns at once, which keeps the model on its list only once. Another view
    // first makes the objects drop the glints they hold from the old one.
    if (m_glintView == &view)
        return;
    ForgetGlints();
    m_glintView = &view;
    view.m_glintModels.push_back(this);
}

void CXMLAdventure::ForgetGlints()
{
    for (const auto& object : m_objects)
        object->m_glint = nullptr;
    if (m_glintView != nullptr) {
        auto& models = m_glintView->m_glintModels;
        models.erase(std::remove(models.begin(), models.end(), this), models.end());
        m_glintView = nullptr;
    }
}

bool SetContainsAny(const std::vector<int32_t>& values, const std::set<int32_t>& set)
{
    return std::any_of(values.begin(), values.end(), [&](int32_t v) { return set.count(v) != 0; });
}

bool SetContainsNone(const std::vector<int32_t>& values, const std::set<int32_t>& set)
{
    return !SetContainsAny(values, set);
}
