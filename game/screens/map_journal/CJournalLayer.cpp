/*
 * Shows the journal as a book of location pages, each composed into one off-screen image when it
 * is turned to. OnCreate loads layout, content and condition context, lists the unlocked pages,
 * picks the opening one and renders it; TurnPage moves along that list and renders again. Draw
 * only copies the finished image and puts the time and completion groups over it. m_position is an
 * index into m_pages, whose values are indexes into kJournalPageHubs, so the two numbers must not
 * be mixed.
 */
#include "game/screens/map_journal/CJournalLayer.h"

#include <map>

#include "engine/base/CQGResourceManager.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerConstantValue.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGScreen.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/QGFrameFlags.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/GameContent.h"
#include "game/content/ObjectState.h"
#include "game/content/PlayClock.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/map_journal/CJournalElementLayer.h"
#include "game/screens/shared/LayerGroupItem.h"
#include "game/screens/shared/LayerTextItem.h"

// A page number is an index into this table. The page pictures, the titles and the entry tables
// below go by the same order, so moving or inserting a hub means changing them too.
const char* const kJournalPageHubs[kJournalPageCount] = {"BM", "OS", "HP", "AB", "BP", "SJ", "TS", "LM", "WA",
                                                          "PA", "SP", "PC", "CG", "SY", "GT", "TB", "TL"};

namespace {

// A new profile's journal opens on the hub of the entrance hall ("BMB").
constexpr int kDefaultScene = 36;

// One entry that can be pasted on a page: the page's index in kJournalPageHubs, the resource name
// that is turned into an id when the page is drawn, and the kind of tape that holds it.
struct PageEntry {
    int page;
    const char* name;
    int tapeKind; // brochures only
};

// Row i is drawn at point i of its kind's point array.
constexpr PageEntry kPostcards[] = {
    {0, "POSTCARD_BM", 0},  {1, "POSTCARD_OS", 0},  {2, "POSTCARD_HP", 0},  {3, "POSTCARD_AB", 0},
    {5, "POSTCARD_SJ", 0},  {6, "POSTCARD_TS", 0},  {7, "POSTCARD_LM", 0},  {8, "POSTCARD_WA", 0},
    {9, "POSTCARD_PA", 0},  {10, "POSTCARD_SP", 0}, {11, "POSTCARD_PC", 0}, {12, "POSTCARD_CG", 0},
    {13, "POSTCARD_SY", 0}, {14, "POSTCARD_GT", 0}, {15, "POSTCARD_TB", 0},
};
// Pages 4 and 16 have two brochures each. Every row has a point of its own, so the row order must
// match the layer file's array.
constexpr PageEntry kBrochures[] = {
    {1, "BROCHURE_OS", 2},   {2, "BROCHURE_HP", 1},   {3, "BROCHURE_AB", 3},  {4, "BROCHURE_BP1", 0},
    {4, "BROCHURE_BP2", 2},  {5, "BROCHURE_SJ", 1},   {6, "BROCHURE_TS", 3},  {7, "BROCHURE_LM", 0},
    {8, "BROCHURE_WA", 2},   {9, "BROCHURE_PA", 1},   {10, "BROCHURE_SP", 3}, {11, "BROCHURE_PC", 0},
    {12, "BROCHURE_CG", 2},  {13, "BROCHURE_SY", 1},  {14, "BROCHURE_GT", 3}, {15, "BROCHURE_TB", 0},
    {16, "BROCHURE_TL1", 2}, {16, "BROCHURE_TL2", 1},
};
// The picture of clue i is IMG_JOURNAL_CLUE_BM + i, of painting i IMG_JOURNAL_PAINTING_OSB + i.
constexpr PageEntry kClues[] = {
    {0, "COND_JOURNAL_CLUE_BM", 0},  {4, "COND_JOURNAL_CLUE_BP", 0},  {8, "COND_JOURNAL_CLUE_WA", 0},
    {11, "COND_JOURNAL_CLUE_PC", 0}, {14, "COND_JOURNAL_CLUE_GT1", 0}, {14, "COND_JOURNAL_CLUE_GT2", 0},
};
// Rows fix both picture and place: row 2, on page 9, takes IMG_JOURNAL_PAINTING_OSB + 2 and point
// 2. A row added in the middle shifts all those after it.
constexpr PageEntry kPaintings[] = {
    {1, "COND_JOURNAL_PAINTING_OS", 0},  {4, "COND_JOURNAL_PAINTING_BP", 0},  {9, "COND_JOURNAL_PAINTING_PA", 0},
    {10, "COND_JOURNAL_PAINTING_SP", 0}, {13, "COND_JOURNAL_PAINTING_SY", 0},
};
// The tapeKind of a brochure must stay below this number, as DrawEntries uses it as an index into
// m_tapePoints without a check.
constexpr int kTapeKinds = 4;
constexpr int kTapesPerKind = 4;

// The context used when there is no user data: nothing is set in it. It and its maps are static,
// so they outlive any journal layer that copies it.
const CQGConditionContext& EmptyContext()
{
    static const std::map<int32_t, int32_t> none;
    static const std::map<int32_t, CQGConditionPosition> noPositions;
    static const CQGConditionContext context(none, none, noPositions);
    return context;
}

} // namespace

CJournalLayer::CJournalLayer(const char* layerFile, const char* sceneName, CJournalElementLayer* elementLayer)
    : CQGLayer(layerFile), m_elementLayer(elementLayer), m_sceneName(sceneName ? sceneName : "")
{
}

CJournalLayer::~CJournalLayer() = default;

void CJournalLayer::OnActivate()
{
    if (GetScreen())
        GetScreen()->RegisterCommandLayer(this);
}

void CJournalLayer::OnCreate()
{
    // The order of these steps matters: the texts and the page list need content and context, the
    // opening position needs the page list, and RenderPage needs the position and the image.
    ReadLayout();
    m_journalData = GetGameContent<CXMLJournalData>(kJournalDataPath);
    m_eventTable = GetGameContent<CXMLEventTable>(kEventTablePath);
    m_map = GetGameContent<CXMLAdventureMap>(kAdventureMapPath);
    const CUserData* user = GetUserData();
    m_context = std::make_unique<CQGConditionContext>(user ? user->GetConditionContext() : EmptyContext());
    FormatTexts();
    BuildPageList();
    m_position = FindOpeningPosition();
    // Without a display the image stays null; RenderPage then only updates the arrows, and Draw
    // skips the page.
    if (GetHost() && GetHost()->GetDisplay())
        m_pageImage = GetHost()->GetDisplay()->CreateOffscreenImage(1024, 768, 32);
    RenderPage();
}

void CJournalLayer::ReadLayout()
{
    m_leftArrow = FindChild(BTN_LEFTARROW);
    m_rightArrow = FindChild(BTN_RIGHTARROW);
    m_pageNumberPoint = GetConstantPoint(POINT_JOURNAL_PAGE_NUMBER);
    m_titlePoint = GetConstantPoint(POINT_JOURNAL_TITLE);
    m_openingLetterPoint = GetConstantPoint(POINT_JOURNAL_OPENING_LETTER);
    m_secondLetterPoint = GetConstantPoint(POINT_JOURNAL_JULIA_LETTER);
    m_letterTapePoints = ReadPoints(POINTARRAY_JOURNAL_OPENING_LETTER_TAPE);
    m_paintingPoints = ReadPoints(POINTARRAY_JOURNAL_PAINTINGS);
    m_cluePoints = ReadPoints(POINTARRAY_JOURNAL_CLUES);
    m_postcardPoints = ReadPoints(POINTARRAY_JOURNAL_POSTCARDS);
    m_brochurePoints = ReadPoints(POINTARRAY_JOURNAL_BROCHURES);
    // The tape arrays have consecutive ids, one array for each kind, so kind 2 is read from the
    // first id plus 2.
    for (int k = 0; k < kTapeKinds; ++k)
        m_tapePoints[k] = ReadPoints(POINTARRAY_JOURNAL_BROCHURETAPE1 + k);
}

std::vector<QGPoint> CJournalLayer::ReadPoints(int32_t id) const
{
    // A missing array gives an empty list, which the loops in DrawEntries take as no places to
    // paste at.
    const auto* array = GetContent() ? GetContent()->GetConstantCollectionAs<CQGLayerConstantPOINTArray>(true, id) : nullptr;
    return array ? array->values : std::vector<QGPoint>{};
}

void CJournalLayer::FormatTexts()
{
    const CUserData* user = GetUserData();
    const uint32_t seconds = user ? user->GetTotalPlaySeconds(GetPlayClock()) : 0;
    // Started minutes are dropped: 7384 seconds are 123 whole minutes, shown as 2 hours and 3
    // minutes.
    const uint32_t minutes = seconds / 60u;
    FormatLayerText(GetContent(), TEXT_TIME_TITLE,
                    {static_cast<int32_t>(minutes / 60u), static_cast<int32_t>(minutes % 60u)});
    const int32_t percent = m_journalData ? m_journalData->GetCompletionPercent(*m_context) : 0;
    FormatLayerText(GetContent(), TEXT_JOURNAL_PERCENT_COMPLETE, {percent});
    // The layer file is shared by every journal of the run: the completion shows or not afresh.
    const bool completed = user && user->GetState(ID_STORY_COMPLETED) == STATE_TRUE;
    ShowGroupItem(GetContent(), GRP_JOURNAL_PERCENT_COMPLETE, completed);
    ShowGroupItem(GetContent(), GRP_JOURNAL_ELAPSED_TIME, true);
}

void CJournalLayer::BuildPageList()
{
    m_pages.clear();
    for (int page = 0; page < kJournalPageCount; ++page) {
        // A page whose hub the map lacks is left out, as a locked one is.
        const CMapHub* hub = m_map ? m_map->FindHub(ParseHubPrefix(kJournalPageHubs[page])) : nullptr;
        if (!hub)
            continue;
        // Locked pages leave no gap in the list. With pages 0, 3 and 5 unlocked, position 1 is
        // page 3 and one step right leads to page 5.
        if (m_eventTable && m_eventTable->EvaluateCondition(hub->unlockedConditionId, *m_context))
            m_pages.push_back(page);
    }
    // The list is never left empty: the first page is shown even while it is locked.
    if (m_pages.empty())
        m_pages.push_back(0);
}

int CJournalLayer::FindOpeningPosition() const
{
    const CUserData* user = GetUserData();
    // The state holds the scene index plus one, so 0 becomes -1 here and, like any index out of
    // range, leads to the default scene.
    int scene = (user ? user->GetState(ID_LAST_JOURNAL_SCENE) : 0) - 1;
    if (scene < 0 || scene >= kSceneCount)
        scene = kDefaultScene;
    if (!m_map)
        return 0;
    const int32_t hub = m_map->GetHubOfScene(scene);
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (ParseHubPrefix(kJournalPageHubs[m_pages[i]]) == hub)
            return static_cast<int>(i);
    // The scene's hub has no page in the list, for example because it is still locked, so the
    // journal opens at its first page.
    return 0;
}

int CJournalLayer::GetCurrentPage() const
{
    return m_position >= 0 && m_position < static_cast<int>(m_pages.size()) ? m_pages[size_t(m_position)] : 0;
}

void CJournalLayer::Draw()
{
    if (m_pageImage)
        DrawImage(m_pageImage.get(), 0, 0, 255, nullptr, nullptr, nullptr);
    // The layer's static items went under the page; these two go over it.
    const CUserData* user = GetUserData();
    // The percentage itself was filled in by FormatTexts; it appears only once the story is
    // completed, while the play time is drawn each time.
    if (user && user->GetState(ID_STORY_COMPLETED) == STATE_TRUE)
        DrawGroupMembers(*this, GRP_JOURNAL_PERCENT_COMPLETE);
    DrawGroupMembers(*this, GRP_JOURNAL_ELAPSED_TIME);
}

bool CJournalLayer::OnCommand(int commandId)
{
    if (commandId == BTN_LEFTARROW) {
        TurnPage(-1);
        return true;
    }
    if (commandId == BTN_RIGHTARROW) {
        TurnPage(1);
        return true;
    }
    return false;
}

void CJournalLayer::TurnPage(int by)
{
    // Only the sign of the step counts, so a turn moves by one page; past either end nothing
    // happens.
    const int target = m_position + (by < 0 ? -1 : 1);
    if (target < 0 || target >= static_cast<int>(m_pages.size()))
        return;
    m_position = target;
    if (CUserData* user = GetUserData()) {
        // The new position must already be set here, since GetCurrentPage reads it. The hub's
        // first scene is stored, plus one, so that FindOpeningPosition can come back to this page.
        const int32_t hub = ParseHubPrefix(kJournalPageHubs[GetCurrentPage()]);
        const int32_t scene = m_map ? m_map->GetFirstSceneOfHub(hub) : kDefaultScene;
        user->SetState(ID_LAST_JOURNAL_SCENE, scene + 1);
    }
    RenderPage();
}

void CJournalLayer::RenderPage()
{
    const int count = static_cast<int>(m_pages.size());
    // The arrows are updated before the image is checked, so they are right even without one. With
    // a single page both are hidden.
    if (m_leftArrow)
        m_leftArrow->SetVisible(m_position > 0);
    if (m_rightArrow)
        m_rightArrow->SetVisible(m_position < count - 1);
    g_needsRedraw = true;
    if (!m_pageImage)
        return;
    const int page = GetCurrentPage();
    const int32_t picture = IMG_JOURNAL_PAGE_01BM + page;
    // A page's picture is loaded when the page is first turned to, if it is not there yet.
    if (!IsContentImageLoaded(picture) && GetHost() && GetHost()->GetResourceManager())
        GetHost()->GetResourceManager()->AcquireImage(GetContent(), picture);
    // The picture replaces what the last page left in the image, so number, title and entries have
    // to be drawn after it.
    m_pageImage->CopyFromImage(picture);

    // The page image exists only if OnCreate found a host and a display, so they are not checked
    // again.
    if (CQGImageText* font = GetHost()->GetDisplay()->GetFont(FONT_POSTCARD_WRITING)) {
        const CQGImageText::TargetScope into(*font, m_pageImage.get());
        CQGLayerTextTarget target(this);
        CQGString number;
        // The number counts the unlocked pages, not the places in the hub table: with pages 0, 3
        // and 5 unlocked, page 5 is numbered 3.
        FormatGroupedNumber(m_position + 1, number);
        font->DrawText(&target, m_pageNumberPoint.x, m_pageNumberPoint.y, ALIGN_RIGHT_TOP, number.c_str(), -1, 255);
        if (const char* title = LookupStringMap(STRING_ADVENTURE_MAP_LOCATIONS, kJournalPageHubs[page]))
            font->DrawText(&target, m_titlePoint.x, m_titlePoint.y, ALIGN_CENTER, title, -1, 255);
    }
    // Entries come after number and title and cover them where they overlap.
    DrawEntries(page);
}

void CJournalLayer::DrawEntries(int page)
{
    // The letters belong to the first page. The opening letter is pasted after the second one, and
    // its tape after the letter, so each lies over what came before.
    if (page == 0) {
        if (Holds("COND_JOURNAL_JULIA_LETTER_BM"))
            Paste(IMG_JOURNAL_JULIA_LETTER_WITH_TAPE, m_secondLetterPoint.x, m_secondLetterPoint.y);
        if (Holds("COND_JOURNAL_OPENING_LETTER_BM")) {
            Paste(IMG_JOURNAL_OPENING_LETTER, m_openingLetterPoint.x, m_openingLetterPoint.y);
            for (size_t j = 0; j < m_letterTapePoints.size() && j < 4; ++j)
                Paste(IMG_JOURNAL_OPENING_LETTER_TAPE1 + static_cast<int32_t>(j), m_letterTapePoints[j].x,
                      m_letterTapePoints[j].y);
        }
    }
    // Rows past the points the layer file gives have no place on the page and are left out.
    for (size_t i = 0; i < std::size(kClues) && i < m_cluePoints.size(); ++i)
        if (kClues[i].page == page && Holds(kClues[i].name))
            Paste(IMG_JOURNAL_CLUE_BM + static_cast<int32_t>(i), m_cluePoints[i].x, m_cluePoints[i].y);
    // The element layer draws these with its own offsets, text rectangles and font, so its
    // OnCreate must have run before the first page is rendered.
    if (m_journalData && m_elementLayer) {
        for (size_t i = 0; i < std::size(kPostcards) && i < m_postcardPoints.size(); ++i) {
            if (kPostcards[i].page != page)
                continue;
            const CPostcardData* postcard = m_journalData->GetPostcard(GetResourceId(kPostcards[i].name));
            if (postcard && postcard->IsCollected(*m_context))
                m_elementLayer->DrawPostcard(m_pageImage.get(), *postcard, m_postcardPoints[i].x,
                                             m_postcardPoints[i].y, true);
        }
        for (size_t i = 0; i < std::size(kBrochures) && i < m_brochurePoints.size(); ++i) {
            if (kBrochures[i].page != page)
                continue;
            const CBrochureData* brochure = m_journalData->GetBrochure(GetResourceId(kBrochures[i].name));
            if (!brochure || !brochure->IsCollected(*m_context))
                continue;
            // The brochure's point is also the origin of its tape points, so the tape moves along
            // with the brochure.
            const QGPoint at = m_brochurePoints[i];
            m_elementLayer->DrawBrochure(m_pageImage.get(), *brochure, at.x, at.y);
            const int kind = kBrochures[i].tapeKind;
            const std::vector<QGPoint>& tapes = m_tapePoints[kind];
            // Each kind has four consecutive tape pictures: kind 2, piece 1 is the first id plus
            // 9. Points past the fourth are ignored, as their ids would run into the next kind.
            for (size_t j = 0; j < tapes.size() && j < kTapesPerKind; ++j)
                Paste(IMG_JOURNAL_BROCHURETAPE01A + kTapesPerKind * kind + static_cast<int32_t>(j), at.x + tapes[j].x,
                      at.y + tapes[j].y);
        }
    }
    // Paintings are pasted last and lie over anything they overlap on the page.
    for (size_t i = 0; i < std::size(kPaintings) && i < m_paintingPoints.size(); ++i)
        if (kPaintings[i].page == page && Holds(kPaintings[i].name))
            Paste(IMG_JOURNAL_PAINTING_OSB + static_cast<int32_t>(i), m_paintingPoints[i].x, m_paintingPoints[i].y);
}

void CJournalLayer::Paste(int32_t imageId, int x, int y)
{
    DrawImageByIdIntoImage(imageId, m_pageImage.get(), x, y, nullptr, 255);
}

bool CJournalLayer::Holds(const char* conditionName) const
{
    // A name the journal file does not define holds; without the file nothing is collected.
    return m_journalData && m_journalData->IsConditionMet(GetResourceId(conditionName), *m_context);
}
