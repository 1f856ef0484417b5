#pragma once

// The rulers' tests: GUI files built by the real UI builder (the sample
// widgets' fixture, whose viewers the zoom link tests connect to), one
// 1280 x 800 display for the press look-up, a recorder of pointer requests,
// and mouse events given in screen coordinates of the root.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"
#include "jucecorvanelib/src/widgets/rulers/RulerDisplays.h"
#include "jucecorvanelib/src/widgets/samples/tests/SampleWidgetTestSupport.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** One display, whatever the machine has. */
class OneDisplay : public RulerDisplays
{
public:
    std::optional<juce::Rectangle<int>> FindDisplay(juce::Point<int> screenPoint) const override
    {
        return area.contains(screenPoint) ? std::optional<juce::Rectangle<int>>(area) : std::nullopt;
    }
    juce::Rectangle<int> area{0, 0, 1280, 800};
};

/** Records pointer requests instead of moving the pointer. */
class PointerRecorder : public PointerControl
{
public:
    void SetUnboundedMovement(const juce::MouseEvent&, bool unbounded) override
    {
        calls.push_back(unbounded ? "unbounded" : "bounded");
    }
    void RestorePosition(DeclarativeUI::SmartComponent&, const juce::MouseEvent&, juce::Point<int> at) override
    {
        calls.push_back("restore " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    std::vector<std::string> calls;
};

class RulerTest : public SampleWidgetTest
{
protected:
    void SetUp() override
    {
        SampleWidgetTest::SetUp();
        RulerDisplays::Install(&display);
        PointerControl::Install(&pointer);
    }
    void TearDown() override
    {
        PointerControl::Install(nullptr);
        RulerDisplays::Install(nullptr);
        SampleWidgetTest::TearDown();
    }

    /** The event of a pointer at (x, y) of the root, pressed at the press
        point, relative to the component where it is now. */
    static juce::MouseEvent At(juce::Component& component, juce::Point<int> at, juce::Point<int> press)
    {
        const juce::Point<int> origin = component.getBounds().getPosition();
        DeclarativeUI::MouseState state;
        state.component = &component;
        state.x = static_cast<float>(at.x - origin.x);
        state.y = static_cast<float>(at.y - origin.y);
        state.downX = static_cast<float>(press.x - origin.x);
        state.downY = static_cast<float>(press.y - origin.y);
        return DeclarativeUI::MakeMouseEvent(state);
    }

    /** A press at the root point, then drags through the points. */
    template <typename Component>
    void Gesture(Component& component, juce::Point<int> press, const std::vector<juce::Point<int>>& moves)
    {
        component.mouseDown(At(component, press, press));
        for (const juce::Point<int> move : moves)
            component.mouseDrag(At(component, move, press));
    }

    OneDisplay display;
    PointerRecorder pointer;
};

} // namespace Corvane::JuceCorvaneLib::Test
