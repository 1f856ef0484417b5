// The source editor's Refresh: the knob grid (or, while a drag moves inside
// the editor, the knobs moved in place), the knobs' bindings and colours.
#include "jucecorvanelib/src/widgets/modulation/SourceEditorBase.h"

#include "jucecorvanelib/src/widgets/modulation/IndicatorColour.h"
#include "jucecorvanelib/src/widgets/modulation/SidechainDropZone.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::SoftKnob;

namespace
{
void Rebind(DeclarativeUI::ISlider& slider, std::uint32_t paramId)
{
    // The id is set before the view update, which is asked for that same id, so the knob is
    // refreshed for the parameter it has just been given.
    slider.SetParamIdForIndex(0, static_cast<int>(paramId));
    slider.UpdateViewFromModel(static_cast<int>(paramId));
}
} // namespace

// Truncates towards zero, so scaling a sum can differ from summing scaled parts: at a scale of
// 1.5, 15 + 15 gives 22 + 22 = 44, not 45. The layout below therefore adds up values that are
// already scaled, as the knobs are sized that way.
int SourceEditorBase::Scaled(int pixels) const
{
    return static_cast<int>(static_cast<float>(pixels) * GetScale());
}

void SourceEditorBase::SetKnobColour(bool bright, juce::Colour colour, SoftKnob& knob)
{
    const juce::Colour c = bright ? colour : colour.withAlpha(kDimmedAlpha);
    SetIndicatorColour(knob, c);
    knob.SetBorderColour(c);
}

// Covers the amount knob and the strip for a sidechain knob beneath it. The zone shows only during
// a drag over the editor and for an entry without a sidechain; otherwise it is still moved and
// given its row source, but stays hidden.
void SourceEditorBase::PlaceDropZone(const SourceEntry& entry, SidechainDropZone& zone, int x, int y)
{
    zone.setBounds(x, y, Scaled(knobSize), Scaled(knobSize) + Scaled(sidechainKnobSize));
    zone.SetRowSource(entry.source);
    const bool shown = dragOver && !entry.hasSidechain;
    zone.setVisible(shown);
    zone.GetBadge().setVisible(shown);
    if (!srcColours.empty() && draggedSource < srcColours.size())
        zone.GetBadge().SetBorderColour(srcColours[draggedSource]);
    zone.Repaint();
}

// Binds and places the widgets of entry j with their top left corner at x, y. While a drag moves
// inside the editor the drop zone is left alone here, because Refresh then pairs zones with
// positions by another index. An entry beyond the last amount knob gets no knob.
void SourceEditorBase::PlaceEntry(std::size_t j, int x, int y)
{
    const SourceEntry& entry = mEntries[j];
    if (HasEqualRowLists() && !dragInEditor && !entry.isTemporary && j < mDropZones.size())
        PlaceDropZone(entry, *mDropZones[j], x, y);
    if (j >= mAmountKnobs.size())
        return;
    const int knob = Scaled(knobSize);
    const int sidechainKnob = Scaled(sidechainKnobSize);
    SoftKnob& amount = *mAmountKnobs[j];
    amount.setBounds(x, y, knob, knob);
    Rebind(amount, entry.amountId);
    amount.setVisible(true);
    if (!srcTooltips.empty())
        amount.mTooltipText = GetSourceTooltip(entry.source) + ": @";
    // While a temporary routing is in place only the temporary entry may be bright; the others are
    // dimmed even if they are activated.
    const bool bright = IsRoutingActivated(entry.source, mOwnerIndex) && (!temporaryRouting.ok || entry.isTemporary);
    SetKnobColour(bright, entry.sourceColour, amount);

    if (j >= mSidechainKnobs.size())
        return;
    SoftKnob& sidechain = *mSidechainKnobs[j];
    if (!entry.hasSidechain)
    {
        sidechain.setVisible(false);
        return;
    }
    // Centred under the amount knob: with sizes 40 and 20 it starts 10 pixels to the right of x.
    sidechain.setBounds(x + (knob - sidechainKnob) / 2, y + knob, sidechainKnob, sidechainKnob);
    Rebind(sidechain, entry.sidechainAmountId);
    sidechain.setVisible(true);
    SetKnobColour(bright && IsSidechainActivated(entry.source, mOwnerIndex), entry.sidechainColour, sidechain);
    if (!srcTooltips.empty())
        sidechain.mTooltipText = GetSourceTooltip(entry.sidechainSource) + " SC: @";
}

// Clears the drag flag even if the row lists are not equal. The loop checks only the amount knobs'
// bound and relies on equal lists for the other two. Knobs turn bright whatever their activation
// state, until PlaceEntry colours them again.
void SourceEditorBase::RestoreKnobColours()
{
    dragInEditor = false;
    if (!HasEqualRowLists())
        return;
    for (std::size_t i = 0; i < mEntries.size() && i < mAmountKnobs.size(); ++i)
    {
        mDropZones[i]->setVisible(false);
        SetKnobColour(true, mEntries[i].sourceColour, *mAmountKnobs[i]);
        SetKnobColour(true, mEntries[i].sidechainColour, *mSidechainKnobs[i]);
    }
}

void SourceEditorBase::Refresh()
{
    std::vector<SmartComponent*> placeholders;
    std::copy_if(mPlaceholders.begin(), mPlaceholders.end(), std::back_inserter(placeholders),
                 [](SmartComponent* p) { return p->isVisible(); });
    if ((mAmountKnobs.empty() && placeholders.empty()) || disabled)
        return;
    RebuildEntries();
    if (mEntries.empty() && placeholders.empty())
    {
        if (isVisible())
            Hide();
        return;
    }

    const auto n = static_cast<std::uint8_t>(mEntries.size());
    const auto items = static_cast<std::uint8_t>(n + placeholders.size());
    // At least 1, because it is used as a divisor and a modulus below.
    const int maxPerRow = std::max<int>(1, maxKnobPerRow);
    const int perRow = std::min<int>(maxPerRow, items);
    // Rounds up: 7 items at 4 per row give 6 / 4 + 1 = 2 rows.
    const int rows = (items - 1) / maxPerRow + 1;
    const int knob = Scaled(knobSize);
    const int space = Scaled(spaceBetweenKnobs);
    const int gridMargin = Scaled(margin);
    const int sidechainKnob = Scaled(sidechainKnobSize);
    const int gridWidth = perRow * knob + (perRow + 1) * space + 2 * gridMargin;
    auto colX = [&](int k) { return (k % maxPerRow) * (knob + space) + gridMargin + space; };
    const bool singleTemporary = (n == 1 && temporaryRouting.ok) || (n == 0 && !temporaryRouting.ok);
    const bool equal = HasEqualRowLists();

    if (dragInEditor && equal && !singleTemporary)
    {
        // The drag moves towards a drop zone: the knobs stay where they are.
        std::size_t c = 0;
        // Finds the first knob whose binding no longer matches its entry, which is where an entry
        // has dropped out. With knobs bound to A, B, C and entries A, C, c is 1. On the next
        // Refresh the bindings match again, c equals n and no position shifts.
        while (c < n && c < mAmountKnobs.size() &&
               mAmountKnobs[c]->GetParamIdFromIdx(0) == static_cast<int>(mEntries[c].amountId))
            ++c;
        if (c < n && c < mAmountKnobs.size())
        {
            mAmountKnobs[c]->setVisible(false);
            mDropZones[c]->setVisible(false);
        }
        if (n < mDropZones.size())
        {
            mAmountKnobs[n]->setVisible(false);
            mDropZones[n]->setVisible(false);
        }
        // From c on, entry j takes the position of knob j + 1, so C moves knob 1 to where knob 2
        // stood and the gap left by B remains. The order must ascend: knob j + 1 is read before
        // its own turn moves it.
        for (std::size_t j = 0; j < n; ++j)
        {
            const std::size_t r = j < c ? j : j + 1;
            if (r >= mAmountKnobs.size() || j >= mAmountKnobs.size())
                continue;
            const juce::Point<int> at = mAmountKnobs[r]->getPosition();
            PlaceEntry(j, at.x, at.y);
            const SourceEntry& entry = mEntries[j];
            const bool previewed = temporarySidechain.ok && entry.hasSidechain &&
                                   entry.sidechainSourceId == temporarySidechain.id;
            if (previewed || !entry.hasSidechain)
                PlaceDropZone(entry, *mDropZones[r], at.x, at.y);
            // Replaces the colours PlaceEntry chose: in this drag brightness marks the entries
            // without a sidechain, not the activated ones.
            const bool bright = !previewed && !entry.hasSidechain;
            SetKnobColour(bright, entry.sourceColour, *mAmountKnobs[j]);
            SetKnobColour(bright, entry.sidechainColour, *mSidechainKnobs[j]);
        }
        Show();
        return;
    }

    std::vector<bool> rowHasSidechain(static_cast<std::size_t>(rows), false);
    if (equal)
        for (std::size_t i = 0; i < n; ++i)
            if (mEntries[i].hasSidechain)
                rowHasSidechain[i / static_cast<std::size_t>(perRow)] = true;
    // Drop zones reach down into the sidechain strip, so while a drag is over the editor rows
    // without a sidechain need that height too.
    const bool everyRowReserves = dragOver && equal;
    auto sidechainRowsAbove = [&](int k) {
        if (everyRowReserves)
            return k;
        return static_cast<int>(std::count(rowHasSidechain.begin(), rowHasSidechain.begin() + k, true));
    };
    const int sidechainRows = everyRowReserves && !singleTemporary
                                  ? rows
                                  : static_cast<int>(std::count(rowHasSidechain.begin(), rowHasSidechain.end(), true));
    const int gridHeight = rows * knob + (rows + 1) * space + sidechainRows * sidechainKnob + 2 * gridMargin;
    mBgMarginPx = mBackground != nullptr ? Scaled(bgMargin) : 0;
    const int width = gridWidth + 2 * mBgMarginPx;
    const int height = gridHeight + 2 * mBgMarginPx;

    const juce::Component* parent = getParentComponent();
    // Centres the grid on the owner: an owner at 100 with width 40 and a grid of 189 give 100 -
    // 149 / 2 = 26, less the background margin.
    int x = mOwnerBounds.getX() - (gridWidth - mOwnerBounds.getWidth()) / 2 - mBgMarginPx;
    if (x < 0)
        x = 0;
    else if (parent != nullptr)
        x = std::min(x, parent->getWidth() - width);
    const int y0 = mOwnerBounds.getBottom() - mBgMarginPx;
    // Opens below the owner, or above it if the bottom would pass the parent's edge. Either way
    // the editor overlaps the owner by one pixel, so no gap lies between them.
    const int y = parent != nullptr && y0 + height > parent->getHeight() ? mOwnerBounds.getY() - height + 1 : y0 - 1;
    setBounds(x, y, width, height);
    if (mBackground != nullptr)
        mBackground->setBounds(mBgMarginPx, mBgMarginPx, gridWidth, gridHeight);

    // Counts the items in an unfinished last row, such as 3 for 7 items at 4 per row. A single
    // short row counts as 0, since gridWidth has already shrunk to fit it.
    const int last = items < maxPerRow ? 0 : items % maxPerRow;
    auto placeItem = [&](int i, int px, int py) {
        if (i < n)
            PlaceEntry(static_cast<std::size_t>(i), px, py);
        else
            placeholders[static_cast<std::size_t>(i - n)]->setBounds(px, py, knob, knob);
    };
    auto rowY = [&](int i) {
        const int row = i / maxPerRow;
        return row * (knob + space) + gridMargin + space + sidechainRowsAbove(row) * sidechainKnob;
    };
    for (int i = 0; i < items - last; ++i)
        placeItem(i, colX(i % maxPerRow), rowY(i));
    // Centres the last row. For 3 items in 4 columns it starts at column 1 and moves back half a
    // cell; for 2 items it starts at column 1 with no shift, because the free columns split
    // evenly.
    const int startColumn = (maxPerRow - last + 1) / 2;
    const int shift = (last + maxPerRow) % 2 == 1 ? (knob + space) / 2 : 0;
    for (int k = 0; k < last; ++k)
    {
        const int i = items - last + k;
        placeItem(i, colX(startColumn + k) - shift, rowY(i));
    }

    for (std::size_t r = n; r < mAmountKnobs.size(); ++r)
    {
        mAmountKnobs[r]->setVisible(false);
        if (equal)
            mDropZones[r]->setVisible(false);
    }
    for (std::size_t r = n; r < mSidechainKnobs.size(); ++r)
        mSidechainKnobs[r]->setVisible(false);
    Show();
}

} // namespace Corvane::JuceCorvaneLib
