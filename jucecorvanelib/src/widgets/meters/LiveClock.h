#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <deque>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A dial whose needle shows its parameter, one turn for 0..1, with a trail
    fading over the last 16 positions; a falling value counts as a wrap so
    the trail keeps sweeping forwards. */
class LiveClock : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::size_t kHistory = 16;

    LiveClock(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              const std::vector<int>& paramIds);

    /** The "liveclock" element. Throws CException. */
    static std::unique_ptr<LiveClock> Create(XmlNode& node, const std::string& name,
                                             DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;

    /** Angles in radians, newest first. */
    const std::deque<float>& GetHistory() const { return mHistory; }

private:
    std::deque<float> mHistory;
};

} // namespace Corvane::JuceCorvaneLib
