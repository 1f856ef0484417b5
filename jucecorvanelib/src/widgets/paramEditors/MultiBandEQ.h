#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/paramEditors/Band.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The combined response of a parametric equaliser ("multibandeq"): the
    product of its "band" children's analog magnitudes on a 10 Hz – 30 kHz
    log axis, with a grid, a gradient fill and one draggable point per band
    (drag: frequency and gain; right drag or wheel: Q; double click: 0 dB).
    "EditedBand" selects the band last pressed, "Scale" scales the drawing.
    Message thread only.

    Sources: MultiBandEQ.cpp (creation, layout, parameters, editing),
    MultiBandEQDrawing.cpp (drawing). */
class MultiBandEQ : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::IViewControlledWithParamList,
                    public DraggablePoint::Owner,
                    public Band::Owner
{
public:
    static constexpr float kMinFrequency = 10.0f;
    static constexpr float kMaxFrequency = 30000.0f;
    static constexpr float kLogMin = 1.0f;
    static constexpr float kLogSpan = 3.4771214f;
    enum Title : int
    {
        kEditedBand = 0,
        kScale = 1
    };

    MultiBandEQ(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                DeclarativeUI::ParamListInfo info);
    ~MultiBandEQ() override;

    /** Reads the element and its "band" children; throws CException. */
    static std::unique_ptr<MultiBandEQ> Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder);

    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    void OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;
    void OnPointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    void OnPointMouseWheel(DraggablePoint& point, int index, const juce::MouseEvent& event,
                           const juce::MouseWheelDetails& wheel) override;
    void BandChanged(Band& band, int index) override;

    /** The curve from the bands' responses, in pixel rows before scaling. */
    void ComputeCurve();
    /** Marks the point of the edited band selected, and only it. */
    void UpdateSelection();

    /** Hexadecimal ARGB texts; throw std::invalid_argument or std::out_of_range. */
    void SetPointsColor(const std::string& text);
    void SetAlphaColor(const std::string& text);

    std::size_t GetBandCount() const { return mBands.size(); }
    Band& GetBand(std::size_t index) const { return *mBands[index]; }
    DraggablePoint& GetPoint(std::size_t index) const { return *mPoints[index]; }
    const std::vector<float>& GetColumnFrequencies() const { return mColumnFrequencies; }
    const std::vector<float>& GetCurve() const { return mCurve; }
    const std::vector<int>& GetMajorColumns() const { return mMajorColumns; }
    const std::vector<int>& GetMinorColumns() const { return mMinorColumns; }
    /** The curve's level in dB at a column. */
    float CurveDbAt(std::size_t column) const;

    juce::Colour gridColour{0xFF000000u};
    juce::Colour fillColour{0x00FFFFFFu};
    float lineThickness = 2.0f;
    float prettyAlphaAmount = 0.4f;

private:
    void AddBand(std::unique_ptr<Band> band);
    void PlacePoint(std::size_t index);
    float ScaleValue() const;
    bool HasTitle(int title) const { return ids[static_cast<std::size_t>(title)] != -1; }

    std::vector<std::unique_ptr<Band>> mBands;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<float> mColumnFrequencies;
    std::vector<float> mCurve;
    std::vector<int> mMajorColumns;
    std::vector<int> mMinorColumns;
    WrapperLib::ParamValueMapping mDisplayGain;
    float mLastRightY = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
