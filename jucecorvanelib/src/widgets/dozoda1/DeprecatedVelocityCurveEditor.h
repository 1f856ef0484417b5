#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedBasicCurveEditor.h"

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The older GUI files' "velocitycurveeditor": the legacy curve bound to
    parameters. Ids 0-127 report played velocities, shown as light lines
    that fade over 1.2 s; id 128 is the number of points (count / P); the
    rest are x, y pairs (y upwards), P of them, P being the maximum number
    of points. Reading never writes; every user edit writes the count and
    every pair. Message thread only. */
class DeprecatedVelocityCurveEditor : public DeprecatedBasicCurveEditor,
                                      public DeclarativeUI::IViewControlled,
                                      private juce::Timer
{
public:
    static constexpr std::size_t kNbDisplays = 128;
    static constexpr int kFullLevel = 20;
    static constexpr int kTickMs = 60;

    /** Throws CException for fewer than 129 ids or an odd number of pair ids. */
    DeprecatedVelocityCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                  const std::vector<int>& ids, bool firstXFixed, bool lastXFixed, int gapSize);
    ~DeprecatedVelocityCurveEditor() override;

    static std::unique_ptr<DeprecatedVelocityCurveEditor> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    /** Each point as (x, y) in 0…1, y upwards. */
    std::vector<std::pair<float, float>> GetPoints() const;
    void WriteParams();

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void MovePoint(int index, juce::Point<int> position) override;
    void OnPointPressed(int index, const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void timerCallback() override;

    int GetDisplayLevel(std::size_t k) const { return mDisplayLevels[k]; }
    bool IsFading() const { return isTimerRunning(); }
    int GetNbPairs() const { return static_cast<int>(mPointIds.size() / 2); }

private:
    float ValueOf(int paramId) const;

    std::vector<int> mDisplayIds;
    int mCountId = -1;
    std::vector<int> mPointIds;
    std::map<int, std::size_t> mPositions;
    std::array<int, kNbDisplays> mDisplayLevels{};
    std::array<float, kNbDisplays> mDisplayPositions{};
};

} // namespace Corvane::JuceCorvaneLib
