#pragma once
// The journal's pages ("Data\Journal.xml"): a book of one page per hub of the travel map, in a
// fixed order, holding the pages of the unlocked hubs. A page shows its hub's name, its number in
// the book as it stands, and what the player collected there (letters, clues, postcards,
// brochures with their tape, paintings); the book also shows the play time and, once the story is
// completed, the completion. Everything is computed when the journal opens; turning a page
// renders it into one offscreen picture and remembers it for the next opening, the only game
// state the journal writes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "engine/condition/CQGConditionContext.h"
#include "engine/layers/CQGLayer.h"

class CJournalElementLayer;
class CQGImage;
class CXMLAdventureMap;
class CXMLEventTable;
class CXMLJournalData;

// The book's page count and its hubs, page by page.
inline constexpr int kJournalPageCount = 17;
extern const char* const kJournalPageHubs[kJournalPageCount];

class CJournalLayer : public CQGLayer {
public:
    CJournalLayer(const char* layerFile, const char* sceneName, CJournalElementLayer* elementLayer);
    ~CJournalLayer() override;

    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnCommand(int commandId) override;

    void TurnPage(int by);
    // The book page shown now (0 .. 16).
    int GetCurrentPage() const;
    // The pages of the unlocked hubs the map has, and the current one drawn into the page image.
    void BuildPageList();
    void RenderPage();

    QGPoint m_pageNumberPoint{};
    QGPoint m_titlePoint{};
    QGPoint m_openingLetterPoint{};
    QGPoint m_secondLetterPoint{};
    std::vector<QGPoint> m_letterTapePoints;
    std::vector<QGPoint> m_paintingPoints;
    std::vector<QGPoint> m_cluePoints;
    std::vector<QGPoint> m_postcardPoints;
    std::vector<QGPoint> m_brochurePoints;
    std::vector<QGPoint> m_tapePoints[4];
    CJournalElementLayer* m_elementLayer = nullptr; // the screen's
    int m_position = 0;
    CQGLayer* m_leftArrow = nullptr;   // a child
    CQGLayer* m_rightArrow = nullptr;  // a child
    std::vector<int32_t> m_pages;      // book pages of the unlocked hubs, ascending
    std::unique_ptr<CQGImage> m_pageImage;
    const CXMLJournalData* m_journalData = nullptr; // the content cache's
    const CXMLEventTable* m_eventTable = nullptr;
    const CXMLAdventureMap* m_map = nullptr;
    std::unique_ptr<CQGConditionContext> m_context; // over the profile's tables
    CQGString m_sceneName;

private:
    void ReadLayout();
    void FormatTexts();
    int FindOpeningPosition() const;
    void DrawEntries(int page);
    // A picture of the layer into the page image.
    void Paste(int32_t imageId, int x, int y);
    bool Holds(const char* conditionName) const;
    std::vector<QGPoint> ReadPoints(int32_t id) const;
};
