#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** One row of a matrix of switches ("matrixline"): bit i of its integer
    parameter is the cell of column i, drawn from "img-on" or "img-off" and
    toggled by a click. Columns outside the mask are neither drawn nor
    clickable. Reports its mouse moves to its listeners (the highlight).
    Message thread only. */
class MatrixLine : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kMaxColumns = 24;

    MatrixLine(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
               int mask, int columnCount, bool mouseToParent);

    /** Throws CException when a cell image cannot be found. */
    static std::unique_ptr<MatrixLine> Create(XmlNode& node, const std::string& name,
                                              DeclarativeUI::UIBuilder& builder);
    /** The "mask" text with its automatic base, cut to 24 bits and then to
        the low columnCount bits; 0 for a text that is no number. */
    static int ParseMask(const std::string& text, int columnCount);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    /** The column a click at x falls in; may lie outside the columns. */
    int ColumnAt(int x) const;
    int GetMask() const { return mMask; }
    int GetColumnCount() const { return mColumnCount; }
    float GetColumnStep() const { return mColumnStep; }

private:
    /** The parameter's plain integer (a list's item index): its normalised
        value would hold only the first cell. */
    int ReadBits() const;
    void WriteBits(int bits);

    int mMask;
    int mColumnCount;
    bool mMouseToParent;
    float mColumnStep = 0.0f;
    int mCellSize = 0;
    int mHalfCell = 0;
};

} // namespace Corvane::JuceCorvaneLib
