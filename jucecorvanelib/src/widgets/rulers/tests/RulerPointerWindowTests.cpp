// The time ruler on a desktop window inside the test's own virtual X
// server, with the real display look-up and pointer: a press that hides
// the pointer makes its movement unbounded, and the release ends that and
// puts the pointer back where it was pressed.

#include "jucecorvanelib/src/widgets/rulers/TimeRuler.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

TEST(RulerPointerWindowTest, AHiddenPointerIsUnboundedWhileDraggingAndPutBackOnRelease)
{
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI gui;
    ASSERT_FALSE(juce::Desktop::getInstance().getDisplays().displays.isEmpty()) << "the virtual server's screen";

    juce::Component window;
    window.setBounds(100, 100, 400, 40);
    TimeRuler ruler("R", 10.0f, 40, 1.0f);
    window.addAndMakeVisible(ruler);
    ruler.setBounds(0, 0, 400, 40);
    ruler.UpdateAfterChildrenLoading();
    TimeRuler::Options options;
    options.displayMouse = false;
    ruler.SetOptions(options);
    window.addToDesktop(0);
    window.setVisible(true);
    juce::ComponentPeer* peer = window.getPeer();
    ASSERT_NE(peer, nullptr);

    const juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
    std::int64_t time = 0;
    const auto send = [&](juce::Point<float> at, juce::ModifierKeys mods) {
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               ++time);
    };
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    send({50.0f, 10.0f}, {});
    send({50.0f, 10.0f}, left);
    EXPECT_TRUE(source.isUnboundedMouseMovementEnabled());
    send({50.0f, 40.0f}, left);
    send({50.0f, 60.0f}, left);
    EXPECT_GT(ruler.GetZoom(), 1.0f) << "the drag zoomed";
    send({50.0f, 60.0f}, {});
    EXPECT_FALSE(source.isUnboundedMouseMovementEnabled());
    const juce::Point<float> put = source.getScreenPosition();
    EXPECT_NEAR(put.x, 150.0f, 1.0f);
    EXPECT_NEAR(put.y, 110.0f, 1.0f);
    window.removeFromDesktop();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
