#pragma once
// A list of text rows, each with an optional icon from an icon strip and an integer value, one
// of them selected. The first rows can be pinned: they stay at the top while the rows after
// them scroll under two arrow buttons. A click selects a row and sends the list's id to the
// screen as a command (a double click as a double-click command).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGLayer.h"

class CQGImageText;

struct CQGListBoxRow {
    CQGString text;
    int32_t value = 0;
    int32_t icon = -1; // -1 for none
};

class CQGListBoxLayer : public CQGLayer {
public:
    // No rows, nothing selected, no frame, arrows or icons; visible rows count the pinned ones.
    CQGListBoxLayer(int width, int rowHeight, int visibleRows, int pinned);
    ~CQGListBoxLayer() override;

    void Draw() override;
    void OnActivate() override;
    // Pointing-hand cursor, then OnCreated.
    void OnCreate() override;
    // The arrows' commands scroll by one row.
    bool OnCommand(int commandId) override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    // For subclasses, after the list is attached.
    virtual void OnCreated() {}

    // Arrow buttons of 4-frame strips right of the rows, offset pixels in from the frame; the
    // frame grows by their width. Their layer ids are their image ids.
    void SetScrollButtons(int upImageId, int downImageId, int stripDirection, int offset);
    // Icons are cells of a strip of count icons in columns (0 or less: one row).
    void SetIconStrip(int count, int columns, int imageId);
    // The font's tab stops become exactly these two; the font is shared, so every text drawn
    // with it sees them.
    void SetTabStops(const int positions[2], const int alignments[2]);

    int AddItem(const char* text, int value, int icon);
    // Takes the row; the index it got.
    int AddRow(CQGListBoxRow* row);
    void RemoveItem(int index);
    void Clear();
    // Clamped to the rows; a selection below the view scrolls it onto the last visible line.
    void SetSelection(int index);
    void UpdateScrollButtons();
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // index must be a valid row index.
    const CQGString& GetItemText(int index) const { return m_rows[static_cast<size_t>(index)]->text; }
    int GetItemValue(int index) const { return m_rows[static_cast<size_t>(index)]->value; }
    int GetItemIcon(int index) const { return m_rows[static_cast<size_t>(index)]->icon; }

    // Selects the row under layer (x, y) with the click sound; false when no row is there.
    bool HitRow(int x, int y);
    // Draws the row's icon; the x where its text starts.
    int DrawRowIcon(int margin, int y, int icon, int alpha);
    QGRect GetIconCellRect(int index) const;

    int GetSelection() const { return m_selected; }
    int GetWidth() const { return m_width; }
    int GetRowHeight() const { return m_rowHeight; }
    // The first scrolled row in view (under the pinned rows).
    int GetFirstRow() const { return m_first; }
    int GetSeparatorX() const { return m_separatorX; }
    const QGRect& GetFrameRect() const { return m_frameRect; }
    // The icon strip's image, -1 without icons.
    int GetIconImageId() const { return m_iconImageId; }
    // The arrows (children), null without scroll buttons.
    CQGLayer* GetUpArrow() const { return m_upArrow; }
    CQGLayer* GetDownArrow() const { return m_downArrow; }
    // How the rows' text is written: font (not owned), left margin, baseline offset and the
    // alpha while disabled.
    void SetTextLook(CQGImageText* font, int margin, int textY, int disabledAlpha);
    void SetSelectionColour(uint32_t colour) { m_selectionColour = colour; }
    // A bevelled frame of three outlines (outer, middle, inner) around the rows.
    void SetFrameColours(uint32_t outer, uint32_t middle, uint32_t inner);

protected:
    // An arrow button (a 4-frame strip whose layer id is its image id); null leaves the list
    // without that arrow. The button class supplies it.
    virtual std::unique_ptr<CQGLayer> CreateArrowButton(int imageId, int stripDirection);

private:
    std::vector<std::unique_ptr<CQGListBoxRow>> m_rows;
    int m_first = 0; // first scrolled row shown under the pinned rows
    int m_selected = -1;
    bool m_frame = false;
    bool m_scrollButtons = false;
    int m_separatorX = 0;
    int m_upImageId = -1;
    int m_downImageId = -1;
    CQGLayer* m_upArrow = nullptr; // children
    CQGLayer* m_downArrow = nullptr;
    int m_width = 0;
    int m_rowHeight = 0;
    int m_visibleRows = 0;
    int m_pinned = 0;
    QGRect m_frameRect{};
    uint32_t m_selectionColour = 0;
    uint32_t m_outlineColours[3] = {}; // outer, middle, inner
    CQGImageText* m_font = nullptr; // not owned
    int m_textMargin = 0;
    int m_textY = 0;
    int m_disabledAlpha = 255;
    int m_iconImageId = -1;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_iconColumns = 0;
    int m_iconRows = 0;

    // The screen row the selection shows on, or -1 when it is out of view.
    int SelectionDisplayRow() const;
};
