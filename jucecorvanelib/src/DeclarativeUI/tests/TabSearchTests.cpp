// The Tab search through fake accessibility layers, on a root placed on a
// desktop window (the toolkit gives accessibility handlers, showing state and
// keyboard focus only to components with a peer).

#include "jucecorvanelib/src/DeclarativeUI/IAccessibilityLayer.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** One layer walking its components in a ring; the first component is the
    manager's first. Focus calls move the position and are recorded. */
class RingLayer : public IAccessibilityLayer, public IAccessibilityLayersManager
{
public:
    // The object is both the layer and its own manager, so a search that asks either interface
    // reads the same ring and position.
    RingLayer() : IAccessibilityLayer("ring") {}

    SmartComponent* GetNextComponent(bool forward) override
    {
        if (components.empty())
            return nullptr;
        const int n = static_cast<int>(components.size());
        // Adding n - 1 is one step back without a negative remainder: with four components, going
        // back from 0 gives (0 + 3) % 4 = 3.
        position = (position + (forward ? 1 : n - 1)) % n;
        return components[static_cast<std::size_t>(position)];
    }
    IAccessibilityLayersManager* GetManager() override { return this; }
    SmartComponent* GetFirstOrLastComponent(bool first) override
    {
        return components.empty() ? nullptr : (first ? components.front() : components.back());
    }
    SmartComponent* FindComponentForKey(const juce::KeyPress&) override { return nullptr; }
    // The search reports a component it passes over through this call. Moving the position there
    // lets the next GetNextComponent() go on from it; a component outside the ring is recorded but
    // leaves the position alone.
    void onSmartComponentFocusGained(SmartComponent* component) override
    {
        passedOver.push_back(component);
        for (std::size_t i = 0; i < components.size(); ++i)
            if (components[i] == component)
                position = static_cast<int>(i);
    }

    std::vector<SmartComponent*> components;
    std::vector<SmartComponent*> passedOver;
    int position = 0;
};

class TabSearchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be prepared before the toolkit's GUI starts on the next line.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        root = std::make_unique<SmartComponent>("RootWindow");
        root->setBounds(0, 0, 300, 100);
        for (const char* name : {"a", "b", "c", "d"})
        {
            auto* c = new SmartComponent(name);
            // The ring's size before the push sets the place: x is 0, 60, 120 and 180.
            c->setBounds(static_cast<int>(layer.components.size()) * 60, 0, 50, 50);
            root->addAndMakeVisible(c);
            root->AddNamedChild(c);
            c->SetAccessibilityLayer(&layer);
            layer.components.push_back(c);
        }
        root->addToDesktop(0);
        root->setVisible(true);
    }
    void TearDown() override
    {
        root->removeFromDesktop();
        root.reset();
    }
    SmartComponent& At(std::size_t i) { return *layer.components[i]; }
    bool Tab(std::size_t from)
    {
        // Puts the ring on the component that receives the key, so that layer and search start
        // from the same place.
        layer.position = static_cast<int>(from);
        return At(from).keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
    }

    // Declared before the root and so destroyed after it: the components hold this layer's
    // address.
    RingLayer layer;
    std::unique_ptr<SmartComponent> root;

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(TabSearchTest, AHiddenNextComponentIsPassedOverAndBecomesTheLayersPosition)
{
    ASSERT_TRUE(At(0).isShowing()) << "the root needs a window";
    At(1).setVisible(false);
    EXPECT_TRUE(Tab(0));
    EXPECT_EQ(layer.passedOver, std::vector<SmartComponent*>{&At(1)});
    EXPECT_TRUE(At(2).hasKeyboardFocus(false));
}

TEST_F(TabSearchTest, WithoutAPassingComponentTheSearchEndsAndTheFirstTakesTheFocus)
{
    for (std::size_t i : {1u, 2u, 3u})
        At(i).setVisible(false);
    // Called without Tab(), so the ring still stands at 0 while the search starts from component
    // 2.
    EXPECT_EQ(SmartComponent::FindNextFocusableComponent(&At(2), true), nullptr) << "ends after one round";
    layer.passedOver.clear();
    EXPECT_TRUE(Tab(0));
    EXPECT_TRUE(At(0).hasKeyboardFocus(false)) << "the only passing component keeps the focus";

    At(0).setVisible(false);
    layer.passedOver.clear();
    EXPECT_EQ(SmartComponent::FindNextFocusableComponent(&At(0), false), nullptr);
    // Three reports in a ring of four: the round ends on coming back to its start, which is not
    // reported.
    EXPECT_EQ(layer.passedOver.size(), 3u);
}

TEST_F(TabSearchTest, DisabledComponentsPassOnlyWhenInsideADisabledParentAndReacting)
{
    // Disabled itself, under an enabled root: reacting when disabled does not help here, and the
    // focus goes on to component 2.
    At(1).setEnabled(false);
    At(1).SetReactWhenDisabled(true);
    EXPECT_TRUE(Tab(0));
    EXPECT_TRUE(At(2).hasKeyboardFocus(false)) << "a disabled component never passes";

    auto* holder = new SmartComponent("holder");
    holder->setBounds(0, 60, 50, 30);
    root->addAndMakeVisible(holder);
    root->AddNamedChild(holder);
    auto* inner = new SmartComponent("inner");
    inner->setBounds(0, 0, 20, 20);
    holder->addAndMakeVisible(inner);
    holder->AddNamedChild(inner);
    inner->SetAccessibilityLayer(&layer);
    // The new ring puts inner at index 1, so At(1) now means inner, while At(0) and At(2) keep
    // their components.
    layer.components = {&At(0), inner, &At(2)};
    // Inner is disabled only through its parent; its own enabled flag stays set.
    holder->setEnabled(false);

    layer.position = 0;
    EXPECT_EQ(SmartComponent::FindNextFocusableComponent(layer.components[0], true), layer.components[2]);
    inner->SetReactWhenDisabled(true);
    // The search before this one moved the ring, so it is set back to make inner the next
    // component again.
    layer.position = 0;
    EXPECT_EQ(SmartComponent::FindNextFocusableComponent(layer.components[0], true), inner);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
