// The matrix frame: its geometry from the first row, the hovered row and
// column reported by the rows, and the grid and highlight drawing.
#include "jucecorvanelib/src/widgets/paramEditors/MatrixHighlight.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/paramEditors/MatrixLine.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Draws a grid over rows of switches and highlights the row and column under the mouse. Create
// reads the column count and the two colours from the node. Once the children are loaded,
// UpdateChildrenBounds derives the column centres and row tops from their bounds, and must run
// again whenever the layout changes. The rows report mouse moves through the listener methods,
// which turn the pointer position into a hovered cell, and Draw paints from that stored state.
std::unique_ptr<MatrixHighlight> MatrixHighlight::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    // A column per cell of its matrix lines.
    const int columns = XMLUtils::GetAttribute<int>("columns", &node, nullptr, 0, context.GetDoubleConstants(),
                                                    MatrixLine::kMaxColumns);
    const auto colour = [&](const char* key) {
        const XmlAttribute* attribute = XMLUtils::FindAttribute(key, &node, nullptr);
        // A missing colour becomes fully transparent, so its lines are drawn but not seen.
        return attribute == nullptr ? juce::Colour(0u) : ZColour::GetColourFromAttribute(attribute, context);
    };
    return std::make_unique<MatrixHighlight>(name, columns, colour("color"), colour("hl-color"));
}

// A negative count becomes 0, and with no columns Draw paints nothing. The position vector is
// sized from mColumnCount, which therefore has to stay declared before it.
MatrixHighlight::MatrixHighlight(const std::string& name, int columnCount, juce::Colour gridColour,
                                 juce::Colour highlightColour)
    : SmartComponent(name),
      ISmartComponentListener(name),
      mColumnCount(std::max(columnCount, 0)),
      mGridColour(gridColour),
      mHighlightColour(highlightColour),
      mColumnPositions(static_cast<std::size_t>(mColumnCount), 0)
{
}

void MatrixHighlight::mouseEnter(const juce::MouseEvent& e)
{
    mHovered = true;
    Repaint();
    SmartComponent::mouseEnter(e);
}

void MatrixHighlight::mouseExit(const juce::MouseEvent& e)
{
    mHovered = false;
    Repaint();
    SmartComponent::mouseExit(e);
}

void MatrixHighlight::UpdateAfterChildrenLoading()
{
    // Sized here because the rows do not exist at construction.
    mRowPositions.assign(GetNamedChildCount(), 0);
    UpdateChildrenBounds();
}

void MatrixHighlight::UpdateChildrenBounds()
{
    // The base class goes first, since the code below reads the children's bounds.
    SmartComponent::UpdateChildrenBounds();
    const SmartComponent* first = GetNamedChildCount() == 0 ? nullptr : GetNamedChildAt(0);
    if (first == nullptr)
        return;
    mFirstLineX = first->getX();
    mCellSize = first->getHeight();
    mHalfCell = mCellSize / 2;
    // One column has no spacing: the row's width keeps it alone.
    mColumnStep = mColumnCount >= 2 ? static_cast<float>(first->getWidth() - first->getHeight()) /
                                          static_cast<float>(mColumnCount - 1)
                                    : static_cast<float>(std::max(first->getWidth(), 1));
    mRowPositions.resize(GetNamedChildCount());
    for (std::size_t i = 0; i < mRowPositions.size(); ++i)
        if (const SmartComponent* row = GetNamedChildAt(i))
            mRowPositions[i] = row->getY();
    // Each centre is computed from its index, not from its neighbour, so the loss from cutting to
    // whole pixels does not add up across the row.
    for (std::size_t i = 0; i < mColumnPositions.size(); ++i)
        mColumnPositions[i] =
            mCellSize / 2 + static_cast<int>(static_cast<float>(i) * mColumnStep) + mFirstLineX;
}

void MatrixHighlight::onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&)
{
    // JUCE sends the frame a mouseExit when the pointer moves onto a child, so the row's enter has
    // to set the flag again.
    mHovered = true;
}

void MatrixHighlight::onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&)
{
    mHovered = false;
}

void MatrixHighlight::onSmartComponentMouseMove(SmartComponent* line, const juce::MouseEvent& e)
{
    if (line == nullptr)
        return;
    // The row is kept as its top y in pixels, not as an index; Draw adds half a cell to reach the
    // centre.
    const int row = line->getY();
    // Column positions are in this component's coordinates.
    const int x = e.getEventRelativeTo(this).x;
    // Half a step on either side makes neighbouring columns meet. With centres 20 and 80 the reach
    // is 30, so x = 50 fits both and the first, column 0, wins. Beyond the outer columns the
    // result stays -1.
    const int reach = juce::roundToInt(mColumnStep / 2.0f);
    int column = -1;
    for (std::size_t i = 0; i < mColumnPositions.size(); ++i)
        if (std::abs(mColumnPositions[i] - x) <= reach)
        {
            column = static_cast<int>(i);
            break;
        }
    // Repaints on a change of cell, not on each mouse move.
    if (column != mHoveredColumn || row != mHoveredRow)
    {
        mHoveredColumn = column;
        mHoveredRow = row;
        Repaint();
    }
    SmartComponent::mouseMove(e);
}

void MatrixHighlight::Draw(juce::Graphics& g)
{
    if (mColumnPositions.empty() || mRowPositions.empty())
        return;
    const float w = static_cast<float>(getWidth());
    // Line thickness follows the height: 200 pixels give a 1 pixel grid line and a 2 pixel
    // highlight.
    const float t = static_cast<float>(getHeight()) * 0.005f;
    // The vertical lines end at the centre of the last row, which relies on the last child being
    // the lowest.
    const float bottom = static_cast<float>(mRowPositions.back() + mHalfCell);
    const float middle = static_cast<float>(mCellSize / 2);
    g.setColour(mGridColour);
    for (const int x : mColumnPositions)
        g.drawLine(static_cast<float>(x), 0.0f, static_cast<float>(x), bottom, t);
    for (const int y : mRowPositions)
        g.drawLine(0.0f, static_cast<float>(y) + middle, w, static_cast<float>(y) + middle, t);
    // When the mouse is away the highlight is still drawn, but in a fully transparent colour.
    g.setColour(mHovered ? mHighlightColour : juce::Colours::white.withAlpha(0.0f));
    // A hovered column of -1 skips the vertical line, while the row line below is drawn
    // regardless.
    if (mHoveredColumn >= 0 && mHoveredColumn < static_cast<int>(mColumnPositions.size()))
    {
        const float x = static_cast<float>(mColumnPositions[static_cast<std::size_t>(mHoveredColumn)]);
        g.drawLine(x, 0.0f, x, bottom, 2.0f * t);
    }
    const float y = static_cast<float>(mHoveredRow) + middle;
    g.drawLine(0.0f, y, w, y, 2.0f * t);
}

} // namespace Corvane::JuceCorvaneLib
