/*
 * Keeps a list of owned rows and maps between a row's index and the screen line it shows on, using
 * the pinned count and the first scrolled row. Clicks go through HitRow, which turns a point into
 * an index and stores it as the selection before the command is sent. Arrow buttons come back as
 * commands through the screen, so OnCommand scrolls only after OnActivate has registered the list
 * there. Draw reads the same first row and selection to place the highlight, icons and text. Code
 * that changes rows or the view has to keep the first scrolled row at or above the pinned count.
 */
#include "engine/layers/CQGListBoxLayer.h"

#include <algorithm>

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/sound/CQGSoundController.h"

namespace {

// Has to match the frame count CreateArrowButton gives its button, since SetScrollButtons measures
// the strip with it.
constexpr int kArrowFrames = 4;

} // namespace

// The view starts at the first row after the pinned ones. The frame rectangle is two pixels larger
// than the rows both ways, and SetScrollButtons later widens it.
CQGListBoxLayer::CQGListBoxLayer(int width, int rowHeight, int visibleRows, int pinned)
    : m_first(pinned), m_width(width), m_rowHeight(rowHeight), m_visibleRows(visibleRows), m_pinned(pinned),
      m_frameRect{0, 0, width + 2, rowHeight * visibleRows + 2}
{
}

CQGListBoxLayer::~CQGListBoxLayer() = default;

std::unique_ptr<CQGLayer> CQGListBoxLayer::CreateArrowButton(int imageId, int stripDirection)
{
    return std::make_unique<CQGButtonLayer>(imageId, 4, stripDirection, false);
}

// ---------------------------------------------------------------------------------------------
// Life

void CQGListBoxLayer::OnActivate()
{
    // The host and the screen are checked separately, so a list without one of them still joins
    // the other.
    if (GetHost()) {
        GetHost()->AddHoverLayer(this);
        GetHost()->AddMouseMoveLayer(this);
        GetHost()->AddMouseButtonLayer(this);
    }
    // The arrows' commands reach OnCommand through this registration. Activating again adds no
    // second entry, because the screen ignores a layer already in its command list.
    if (GetScreen())
        GetScreen()->RegisterCommandLayer(this);
}

void CQGListBoxLayer::OnCreate()
{
    // OnMouseMove compares against this starting kind and changes the cursor only when the kind
    // differs.
    SetCursorKind(CURSOR_HAND);
    OnCreated();
}

// ---------------------------------------------------------------------------------------------
// Set-up

void CQGListBoxLayer::SetScrollButtons(int upImageId, int downImageId, int stripDirection, int offset)
{
    // Turns on the scrolling in OnCommand, the separator in Draw and the enabling in
    // UpdateScrollButtons. The image ids double as the command ids OnCommand compares.
    m_scrollButtons = true;
    m_upImageId = upImageId;
    m_downImageId = downImageId;
    // The arrow's frame, as its button measures it from its strip.
    CQGImageInfo info = GetImageInfo(upImageId);
    // Frames lie two pixels apart, so four frames have three gaps. A strip 70 high gives (70 - 8 +
    // 2) / 4 = 16, and 4 * 16 + 3 * 2 is 70 again. A direction other than 0 or 1 leaves both sizes
    // at 0.
    int frameWidth = 0, frameHeight = 0;
    if (stripDirection == 1) {
        frameWidth = info.width;
        frameHeight = (info.height - 2 * kArrowFrames + 2) / kArrowFrames;
    } else if (stripDirection == 0) {
        frameWidth = (info.width - 2 * kArrowFrames + 2) / kArrowFrames;
        frameHeight = info.height;
    }
    m_upArrow = nullptr;
    if (std::unique_ptr<CQGLayer> up = CreateArrowButton(upImageId, stripDirection)) {
        // Both arrows are placed from the right edge as it is before the frame grows below, so the
        // growth has to stay last.
        m_upArrow = AddChild(std::move(up), m_frameRect.right + offset, m_frameRect.top + offset + 2);
        // Starts disabled; UpdateScrollButtons enables it once there is something to scroll.
        m_upArrow->SetEnabled(false);
    }
    m_downArrow = nullptr;
    if (std::unique_ptr<CQGLayer> down = CreateArrowButton(downImageId, stripDirection)) {
        m_downArrow = AddChild(std::move(down), m_frameRect.right + offset, m_frameRect.bottom - frameHeight - offset);
        m_downArrow->SetEnabled(false);
    }
    // Remembers the old right edge, where Draw puts the line between rows and arrows. Each call
    // widens the frame again from its current edge.
    m_separatorX = m_frameRect.right;
    m_frameRect.right += frameWidth + 2 * offset;
}

void CQGListBoxLayer::SetIconStrip(int count, int columns, int imageId)
{
    if (count <= 0)
        return; // no cells to show
    // A partly filled last row counts as a full one: 10 icons in 4 columns make 10 / 4 = 2 rows
    // plus 1 for the remaining 2 icons.
    if (columns > 0) {
        m_iconColumns = columns;
        m_iconRows = count / columns + (count % columns != 0 ? 1 : 0);
    } else {
        m_iconColumns = count;
        m_iconRows = 1;
    }
    CQGImageInfo info = GetImageInfo(imageId);
    m_iconWidth = CQGImage::FrameExtent(info.width, m_iconColumns);
    m_iconHeight = CQGImage::FrameExtent(info.height, m_iconRows);
    if (CQGImage* strip = DisplayImageOf(this, imageId))
        CQGImage::PadFrameGutters(m_iconRows, strip, m_iconColumns);
    m_iconImageId = imageId;
}

void CQGListBoxLayer::SetTabStops(const int positions[2], const int alignments[2])
{
    // Without a font the positions are dropped, not kept for later, so SetTextLook has to come
    // first.
    if (!m_font)
        return;
    m_font->tabStopCount = 2;
    for (int i = 0; i < 2; ++i) {
        m_font->tabStops[i] = positions[i];
        m_font->tabAlign[i] = alignments[i];
    }
}

// ---------------------------------------------------------------------------------------------
// Rows

int CQGListBoxLayer::AddItem(const char* text, int value, int icon)
{
    auto* row = new CQGListBoxRow;
    row->text = text;
    row->value = value;
    row->icon = icon;
    return AddRow(row);
}

int CQGListBoxLayer::AddRow(CQGListBoxRow* row)
{
    // The list owns the row from here on and deletes it in RemoveItem, Clear or its own
    // destruction.
    m_rows.emplace_back(row);
    // The first row added to an empty list becomes the selection, so a filled list starts with
    // one.
    if (m_selected < 0)
        m_selected = 0;
    UpdateScrollButtons();
    return GetCount() - 1;
}

void CQGListBoxLayer::RemoveItem(int index)
{
    // An index outside the rows is ignored.
    if (index < 0 || index >= GetCount())
        return;
    m_rows.erase(m_rows.begin() + index);
    // The count after the removal; the scroll test and the clamp below rely on that.
    const int n = GetCount();
    if (n == 0) {
        m_selected = -1;
        m_first = m_pinned;
        UpdateScrollButtons();
        return;
    }
    // Pulls the view back one row when the removal would leave a blank last line. With 10 rows, 5
    // visible, none pinned and the view at row 5, removing row 9 leaves n = 9; 9 >= 0 + 9 - 5
    // holds, so the view moves to row 4 and shows 4 to 8.
    const bool scrollBack = index >= m_pinned + n - m_visibleRows && m_first > m_pinned;
    if (scrollBack)
        --m_first;
    // A row above the selection went: the selected row moved up by one. A scrolled selection
    // also moves with the view, so the highlight keeps its screen row.
    if (index < m_selected || (scrollBack && m_selected >= m_pinned))
        --m_selected;
    // Covers removal of the selected last row: the selection falls to the new last one.
    m_selected = std::clamp(m_selected, 0, n - 1);
    UpdateScrollButtons();
}

void CQGListBoxLayer::Clear()
{
    m_rows.clear();
    m_first = m_pinned;
    m_selected = -1;
    // With no rows and the view at its start there is nothing to scroll, so the arrows are
    // disabled directly.
    if (m_upArrow)
        m_upArrow->SetEnabled(false);
    if (m_downArrow)
        m_downArrow->SetEnabled(false);
}

void CQGListBoxLayer::SetSelection(int index)
{
    const int count = GetCount();
    // The lower bound is applied before the upper one, so an empty list ends with -1, meaning no
    // selection.
    if (index < 0)
        index = 0;
    if (index >= count)
        index = count - 1;
    m_selected = index;
    // Scrolls just far enough to put the row on the last line. With 5 visible, 1 pinned and index
    // 9, the first scrolled row becomes 1 + 9 - 5 + 1 = 6, and rows 6 to 9 fill the four lines
    // under the pinned one.
    if (index >= m_first && index >= m_first + m_visibleRows - m_pinned)
        m_first = m_pinned + index - m_visibleRows + 1;
}

void CQGListBoxLayer::UpdateScrollButtons()
{
    if (!m_scrollButtons)
        return;
    // Both arrows share one state and stay enabled at either end of the list; OnCommand refuses a
    // step past the end.
    const bool enabled = GetCount() > m_visibleRows || m_first > m_pinned;
    if (m_upArrow)
        m_upArrow->SetEnabled(enabled);
    if (m_downArrow)
        m_downArrow->SetEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------
// Input

bool CQGListBoxLayer::HitRow(int x, int y)
{
    // Two pixels at each side do not count as a row. The height check also keeps the division
    // below from dividing by zero.
    if (!(x > 1 && x < m_width - 2) || y < 0 || m_rowHeight <= 0)
        return false;
    const int r = y / m_rowHeight;
    const int count = GetCount();
    if (r >= count || r >= m_visibleRows)
        return false;
    const int index = r < m_pinned ? r : m_first + r - m_pinned;
    // The last lines of a list scrolled past its end show no row.
    if (index >= count)
        return false;
    // Comes after all the rejections, so a miss is silent; a click on the row already selected
    // still sounds.
    if (CQGHost* host = GetEngineHost(); host && host->GetSound())
        host->GetSound()->PlaySound(IDR_WAVE_BUTTON_CLICK, false);
    m_selected = index;
    return true;
}

bool CQGListBoxLayer::OnLButtonDown(unsigned /*flags*/, int x, int y)
{
    if (!HitRow(x, y))
        return false;
    // HitRow has stored the selection by now, so a command handler that calls GetSelection gets
    // the clicked row.
    if (GetScreen())
        GetScreen()->DispatchCommand(GetId());
    g_needsRedraw = true;
    return true;
}

bool CQGListBoxLayer::OnLButtonDblClk(unsigned /*flags*/, int x, int y)
{
    if (!HitRow(x, y))
        return false;
    if (GetScreen())
        GetScreen()->DispatchCommandDblClk(GetId());
    g_needsRedraw = true;
    return true;
}

void CQGListBoxLayer::OnMouseMove(unsigned /*flags*/, int x, int y)
{
    // A short list shows the hand only over the rows it has, not over the blank lines below them.
    const int rows = std::min(GetCount(), m_visibleRows);
    const int kind = (x > 1 && x < m_width - 2 && y < m_rowHeight * rows) ? CURSOR_HAND : CURSOR_ARROW;
    if (kind == GetCursorKind())
        return;
    SetCursorKind(kind);
    if (GetHost()) {
        // The kind is stored in any case, but the visible cursor changes only while this list is
        // the hovered layer.
        if (GetHost()->GetHoveredLayer() == this)
            GetHost()->SetCursor(kind);
        GetHost()->SetCursorLock(false);
    }
}

bool CQGListBoxLayer::OnCommand(int commandId)
{
    // A false return lets the screen offer the command to the next layer; that also happens when
    // an arrow is pressed at the end of its range.
    if (!m_scrollButtons)
        return false;
    const int count = GetCount();
    // The view moves down only while a row lies below it. With 5 visible, 1 pinned and 10 rows, a
    // first row of 5 gives 4 + 5 < 10 and moves to 6; there 4 + 6 is no longer below 10.
    if (commandId == m_upImageId && m_first > m_pinned) {
        --m_first;
        // A scrolled selection moves with its rows; a pinned one stays where it is.
        if (m_selected >= m_pinned && m_selected > 0)
            --m_selected;
    } else if (commandId == m_downImageId && m_visibleRows - m_pinned + m_first < count) {
        ++m_first;
        if (m_selected >= m_pinned && m_selected + 1 < count)
            ++m_selected;
    } else {
        return false;
    }
    g_needsRedraw = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

QGRect CQGListBoxLayer::GetIconCellRect(int index) const
{
    // No strip was set; returning here also avoids a division by zero.
    if (m_iconColumns <= 0)
        return QGRect{};
    // Cells are two pixels apart. With 4 columns of 16 by 16 cells, icon 6 is column 2, row 1, so
    // its cell runs from (36, 18) to (52, 34). An index past the last row takes its column from
    // row 0.
    int column = index % m_iconColumns;
    int row = index / m_iconColumns;
    if (row >= m_iconRows)
        row = 0;
    const int left = column * (m_iconWidth + 2);
    const int top = row * (m_iconHeight + 2);
    return QGRect{left, top, left + m_iconWidth, top + m_iconHeight};
}

int CQGListBoxLayer::DrawRowIcon(int margin, int y, int icon, int alpha)
{
    if (m_iconImageId < 0)
        return margin;
    // A row without an icon still gets the indented text position below, so all texts line up.
    // With a margin of 4 and icons 16 wide the text starts at 24.
    if (icon >= 0) {
        const QGRect cell = GetIconCellRect(icon);
        DrawImageById(m_iconImageId, margin, y + (m_rowHeight - m_iconHeight) / 2, &cell, nullptr, alpha, nullptr);
    }
    return m_iconWidth + 2 * margin;
}

int CQGListBoxLayer::SelectionDisplayRow() const
{
    if (m_selected < 0 || m_selected >= GetCount())
        return -1;
    if (m_selected < m_pinned)
        return m_selected;
    const int row = m_pinned + m_selected - m_first;
    return row >= m_pinned && row < m_visibleRows ? row : -1;
}

void CQGListBoxLayer::Draw()
{
    if (m_frame) {
        QGRect r = m_frameRect;
        // Each outline is the previous one moved a pixel up and left, which makes the bevel; the
        // separator lines step the same way.
        for (uint32_t colour : m_outlineColours) {
            DrawRectOutline(r, colour);
            r = QGRect{r.left - 1, r.top - 1, r.right - 1, r.bottom - 1};
        }
        if (m_scrollButtons) {
            const int x = m_separatorX;
            const int bottom = m_frameRect.bottom - 2;
            for (int i = 0; i < 3; ++i)
                DrawLine(m_outlineColours[i], x - i, m_frameRect.top - i, x - i, bottom);
        }
    }

    const bool enabled = IsEnabled() && IsParentEnabled();
    const int selectedRow = SelectionDisplayRow();
    // Filled before the rows are drawn, so that icon and text lie on top of it. A disabled list
    // shows no highlight.
    if (enabled && selectedRow >= 0) {
        const int top = selectedRow * m_rowHeight;
        FillRect(QGRect{0, top, m_width, top + m_rowHeight}, m_selectionColour);
    }

    const int alpha = enabled ? 255 : m_disabledAlpha;
    CQGLayerTextTarget target(this);
    const int count = GetCount();
    // Without a font the icons are still drawn and only the text is left out. The text gets the
    // width remaining to the right of its start.
    auto drawRow = [&](int displayRow, const CQGListBoxRow& row) {
        const int y = displayRow * m_rowHeight;
        const int x = DrawRowIcon(m_textMargin, y, row.icon, alpha);
        if (m_font)
            m_font->DrawText(&target, x, y + m_textY, ALIGN_LEFT, row.text.c_str(), m_width - x, alpha);
    };
    // One line counter runs through both loops, so pinned and scrolled rows together never exceed
    // the visible lines. No row appears twice, because the first scrolled row never drops below
    // the pinned count.
    int displayRow = 0;
    for (int i = 0; i < m_pinned && i < count && displayRow < m_visibleRows; ++i)
        drawRow(displayRow++, *m_rows[static_cast<size_t>(i)]);
    for (int i = m_first; i < count && displayRow < m_visibleRows; ++i)
        drawRow(displayRow++, *m_rows[static_cast<size_t>(i)]);
}

void CQGListBoxLayer::SetTextLook(CQGImageText* font, int margin, int textY, int disabledAlpha)
{
    // Only the pointer is kept, so the font has to outlive the list's drawing.
    m_font = font;
    m_textMargin = margin;
    m_textY = textY;
    m_disabledAlpha = disabledAlpha;
}

void CQGListBoxLayer::SetFrameColours(uint32_t outer, uint32_t middle, uint32_t inner)
{
    // Draw leaves out the outlines and the separator until this has been called.
    m_frame = true;
    m_outlineColours[0] = outer;
    m_outlineColours[1] = middle;
    m_outlineColours[2] = inner;
}
