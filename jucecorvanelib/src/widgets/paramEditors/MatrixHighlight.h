#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The frame of a matrix of switches ("matrixhighlight"): its children are
    the rows; it draws grid lines through the cell centres and, while the
    mouse is over the matrix, the row and the column under it, which the
    rows report as their listener. Message thread only. */
class MatrixHighlight : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    MatrixHighlight(const std::string& name, int columnCount, juce::Colour gridColour, juce::Colour highlightColour);

    static std::unique_ptr<MatrixHighlight> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* line, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* line, const juce::MouseEvent& e) override;
    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* line, const juce::MouseEvent& e) override;

    int GetHoveredColumn() const { return mHoveredColumn; }
    int GetHoveredRow() const { return mHoveredRow; }
    bool IsMatrixHovered() const { return mHovered; }
    const std::vector<int>& GetColumnPositions() const { return mColumnPositions; }
    const std::vector<int>& GetRowPositions() const { return mRowPositions; }

private:
    int mColumnCount;
    juce::Colour mGridColour;
    juce::Colour mHighlightColour;
    int mHoveredColumn = 0;
    int mHoveredRow = 0;
    bool mHovered = false;
    float mColumnStep = 0.0f;
    int mFirstLineX = 0;
    int mHalfCell = 0;
    int mCellSize = 0;
    std::vector<int> mColumnPositions;
    std::vector<int> mRowPositions;
};

} // namespace Corvane::JuceCorvaneLib
