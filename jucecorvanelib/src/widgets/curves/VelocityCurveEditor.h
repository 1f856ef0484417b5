#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"

#include <juce_events/juce_events.h>

#include <array>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The free curve stored in parameters ("velocitycurveeditor"): ids 0 … 127
    show played velocities as fading lines, id 128 holds the point count,
    the others the points' (x, y) pairs on a 1/127 grid, x from the left, y
    from the bottom. Follows parameter changes; every edit writes the whole
    curve back, without gestures. GUI thread only. */
class VelocityCurveEditor : public BasicCurveEditor, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static constexpr int kNbDisplays = 128;
    static constexpr int kFadeTicks = 20;
    static constexpr int kTickMs = 60;

    /** Throws CException for fewer than 129 ids or an odd number of
        coordinate ids. */
    VelocityCurveEditor(const std::string& name, const BasicCurveEditorAttributes& attributes,
                        DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);
    ~VelocityCurveEditor() override;
    static std::unique_ptr<VelocityCurveEditor> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder);

    void WritePointsToParameters();

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;
    void OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    int GetNbPairs() const { return static_cast<int>(mCoordinateIds.size() / 2); }
    int GetDisplayCounter(int i) const { return mCounters[static_cast<std::size_t>(i)]; }
    bool IsFading() const { return isTimerRunning(); }

private:
    float ValueOf(int paramId) const;
    void PlaceFromPair(int point);
    void RebuildFromCount(int count);

    std::vector<int> mDisplayIds;
    int mCountId = -1;
    std::vector<int> mCoordinateIds;
    /** Parameter id → position in the declared list. */
    std::unordered_map<int, std::size_t> mPositions;
    std::array<int, kNbDisplays> mCounters{};
    std::array<float, kNbDisplays> mValues{};
};

} // namespace Corvane::JuceCorvaneLib
