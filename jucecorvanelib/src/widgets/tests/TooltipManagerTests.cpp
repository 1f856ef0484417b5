// The tooltip manager's registry: registration once, help on entering,
// and forgetting deleted and unregistered components.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"

#include "jucecorvanelib/src/widgets/TooltipManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Runs the manager without a tooltip window: Display notes the source's name in place of opening
// anything, and hides are counted.
class RecordingTooltips : public TooltipManager<SmartComponent>
{
public:
    RecordingTooltips() : TooltipManager<SmartComponent>(nullptr) {}
    void Display(SmartComponent* source) override { shown.push_back(source->getName().toStdString()); }
    void HideTooltip(int delayMs) override
    {
        // The base still does its own hiding. The qualified name is needed, as a plain call would
        // come back to this override.
        TooltipManager::HideTooltip(delayMs);
        ++hidden;
    }
    std::vector<std::string> shown;
    int hidden = 0;
};

TEST(TooltipManagerTest, RegistersOnceShowsRegisteredComponentsAndForgetsDeletedOnes)
{
    RecordingTooltips tooltips;
    EXPECT_TRUE(tooltips.GetRegistry().empty());
    auto registered = std::make_unique<SmartComponent>("knob");
    SmartComponent other("other");
    tooltips.Register(registered.get(), registered.get());
    // The same pair a second time must add neither a registry entry nor a second watch.
    tooltips.Register(registered.get(), registered.get());
    EXPECT_EQ(tooltips.GetRegistry().size(), 1u);
    EXPECT_EQ(tooltips.GetWatchedComponents().size(), 1u);

    // Listening is set up by hand, so the manager does receive this component's events and has to
    // ignore them because it is not in the registry.
    other.AddListener(&tooltips);
    other.mouseEnter(EventOn(other));
    EXPECT_TRUE(tooltips.shown.empty()) << "not registered";
    registered->mouseEnter(EventOn(*registered));
    EXPECT_EQ(tooltips.shown, std::vector<std::string>{"knob"});
    EXPECT_EQ(tooltips.GetCurrent(), registered.get());

    // No Unregister comes first: the deletion alone must clear the entry and the current component
    // and hide the tooltip once.
    registered.reset();
    EXPECT_TRUE(tooltips.GetRegistry().empty());
    EXPECT_EQ(tooltips.GetCurrent(), nullptr);
    EXPECT_EQ(tooltips.hidden, 1);
}

TEST(TooltipManagerTest, AnUnregisteredComponentIsForgottenWhileItLives)
{
    RecordingTooltips tooltips;
    SmartComponent knob("knob");
    tooltips.Register(&knob, &knob);
    knob.mouseEnter(EventOn(knob));
    tooltips.Unregister(&knob);
    EXPECT_TRUE(tooltips.GetRegistry().empty());
    EXPECT_EQ(tooltips.GetCurrent(), nullptr);
    EXPECT_EQ(tooltips.hidden, 1) << "the shown tooltip goes";
    EXPECT_TRUE(tooltips.GetWatchedComponents().empty()) << "no longer listening";
    // The size stays at 1 from the first entering, so this second one displayed nothing.
    knob.mouseEnter(EventOn(knob));
    EXPECT_EQ(tooltips.shown.size(), 1u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
