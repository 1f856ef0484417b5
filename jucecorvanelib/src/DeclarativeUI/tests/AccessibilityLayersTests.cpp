// Accessibility layers declared in GUI files: the layer tree with its
// references, the components' accessibility texts and shortcuts, and the
// declaration errors.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayersManager.h"

#include "testsupport/ExceptionMessage.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Three labels that don't overlap, for the layers to refer to by title.
const char* const kLabels = "<label title=\"A\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
                            "<label title=\"B\" x=\"10\" y=\"0\" w=\"5\" h=\"5\"/>"
                            "<label title=\"C\" x=\"20\" y=\"0\" w=\"5\" h=\"5\"/>";

// Puts the layers in the actions, after the components they name.
std::string WithLayers(const std::string& layers)
{
    return "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">" + std::string(kLabels) +
           "</components><actions>" + layers + "</actions></gui>";
}

// Builds GUI files through the base fixture and reads the layers back from the builder's manager.
// The manager belongs to the builder, so its layers must be fetched again after each new build.
class AccessibilityLayersTest : public BuilderTest
{
protected:
    AccessibilityLayersManager& Manager() { return builder->GetAccessibilityLayersManager(); }

    /** Names of the layer's sub-layers and components, nested. */
    std::string Describe(AccessibilityLayer* layer)
    {
        if (layer == nullptr)
            return "null";
        // Children come before sub-layers whatever their order in the file, and each entry is
        // followed by a space. Main Layer holding A and a sub-layer Side with C reads "Main
        // Layer(A Side(C ) )".
        std::string text = layer->GetName() + "(";
        for (SmartComponent* c : layer->GetChildren())
            text += c->getName().toStdString() + " ";
        for (AccessibilityLayer* sub : layer->GetSubLayers())
            text += Describe(sub) + " ";
        return text + ")";
    }
};

// Builds the same two elements in both orders and compares the trees as text, since the first
// builder's layers are gone by the second pass.
TEST_F(AccessibilityLayersTest, LayerReferencedBeforeOrAfterItsDeclarationGivesTheSameTree)
{
    const std::string declaration =
        "<accessibilitylayer title=\"Side\" keep-focus=\"1\"><smartcomponent title=\"C\"/></accessibilitylayer>";
    // The inner element has a title and no content, so it refers to Side instead of declaring it.
    const std::string main = "<accessibilitylayer title=\"Main Layer\"><smartcomponent title=\"A\"/>"
                             "<accessibilitylayer title=\"Side\"/></accessibilitylayer>";
    std::string trees[2];
    for (int i = 0; i < 2; ++i)
    {
        // Drops the previous builder, so the second pass cannot find Side left over from the
        // first.
        builder.reset();
        ASSERT_TRUE(Build(WithLayers(i == 0 ? declaration + main : main + declaration))) << Error();
        trees[i] = Describe(Manager().GetMainLayer());
        ASSERT_NE(Manager().GetLayer("Side"), nullptr);
        EXPECT_TRUE(Manager().GetLayer("Side")->KeepsFocus());
        EXPECT_EQ(Manager().GetLayer("Side")->GetParentLayer(), Manager().GetMainLayer());
    }
    EXPECT_EQ(trees[0], "Main Layer(A Side(C ) )");
    EXPECT_EQ(trees[0], trees[1]);
    EXPECT_EQ(Find("C")->GetAccessibilityLayer(), Manager().GetLayer("Side"));
    // Joining a layer is what makes the label accept keyboard focus.
    EXPECT_TRUE(Find("C")->getWantsKeyboardFocus());
    // A layer can also be found by its title among the builder's actions.
    EXPECT_EQ(builder->FindAction("Side"), Manager().GetLayer("Side"));
}

// Bee is referenced first but declared last, so the expected order can only come from the
// references.
TEST_F(AccessibilityLayersTest, SiblingsKeepTheOrderOfTheirReferences)
{
    ASSERT_TRUE(Build(WithLayers("<accessibilitylayer title=\"Main Layer\"><accessibilitylayer title=\"Bee\"/>"
                                 "<accessibilitylayer title=\"Ant\"/></accessibilitylayer>"
                                 "<accessibilitylayer title=\"Ant\"><smartcomponent title=\"A\"/></accessibilitylayer>"
                                 "<accessibilitylayer title=\"Bee\"><smartcomponent title=\"B\"/>"
                                 "</accessibilitylayer>")))
        << Error();
    EXPECT_EQ(Describe(Manager().GetMainLayer()), "Main Layer(Bee(B ) Ant(A ) )");
    // Main Layer has no components of its own here, so the search goes down into the sub-layers:
    // the first one gives B, the last one A.
    EXPECT_EQ(Manager().GetFirstOrLastComponent(true), Find("B"));
    EXPECT_EQ(Manager().GetFirstOrLastComponent(false), Find("A"));

    // Tab from B leaves Bee for Ant; Shift+Tab from A comes back.
    Manager().GetLayer("Bee")->onSmartComponentFocusGained(Find("B"));
    // The layer starts from its current child, which the focus callback above has set. B is Bee's
    // only child, so the step goes up to Main Layer and down into Ant.
    EXPECT_EQ(Manager().GetLayer("Bee")->GetNextComponent(true), Find("A"));
    Manager().GetLayer("Ant")->onSmartComponentFocusGained(Find("A"));
    EXPECT_EQ(Manager().GetLayer("Ant")->GetNextComponent(false), Find("B"));
}

// The build succeeds, yet a layer not reachable from one titled "Main Layer" cannot be looked up,
// and its component is not attached to it.
TEST_F(AccessibilityLayersTest, WithoutMainLayerNothingIsFirst)
{
    ASSERT_TRUE(Build(WithLayers("<accessibilitylayer title=\"Other\"><smartcomponent title=\"A\"/>"
                                 "</accessibilitylayer>")))
        << Error();
    EXPECT_EQ(Manager().GetMainLayer(), nullptr);
    EXPECT_EQ(Manager().GetFirstOrLastComponent(true), nullptr);
    EXPECT_EQ(Manager().GetLayer("Other"), nullptr);
    EXPECT_EQ(Find("A")->GetAccessibilityLayer(), nullptr);
}

TEST_F(AccessibilityLayersTest, ComponentsGetTheirTextsAndShortcuts)
{
    ASSERT_TRUE(Build(WithLayers(
        "<accessibilitylayer title=\"Main Layer\">"
        "<smartcomponent title=\"A\" name=\"Menu\" description=\"Main menu\" help=\"Opens the menu\" shortcut=\"Alt+M\"/>"
        "<smartcomponent title=\"B\" shortcut=\"Ctrl+S\"/>"
        "<smartcomponent title=\"C\" shortcut=\"Shift+Ctrl+S\"/></accessibilitylayer>")))
        << Error();
    EXPECT_EQ(Find("A")->getTitle(), "Menu");
    EXPECT_EQ(Find("A")->getDescription(), "Main menu");
    // The shortcut is put in front of the declared help text, with the spaces around the dot as
    // written here.
    EXPECT_EQ(Find("A")->getHelpText(), "Shortcut: Alt+M . Opens the menu");

    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys ctrlShift(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
    // Letter case doesn't matter in the lookup: the declared "Ctrl+S" is found with 'S', and
    // "Alt+M" below with 'm'.
    EXPECT_EQ(Manager().FindComponentForKey(juce::KeyPress('S', ctrl, 0)), Find("B"));
    EXPECT_EQ(Manager().FindComponentForKey(juce::KeyPress('m', juce::ModifierKeys::altModifier, 0)), Find("A"));
    // Written Shift before Ctrl, it never matches a key press.
    EXPECT_EQ(Manager().FindComponentForKey(juce::KeyPress('S', ctrlShift, 0)), nullptr);
    // The shortcut that no key press matches still counts as registered.
    EXPECT_EQ(Manager().GetShortcuts().size(), 3u);
}

// Each case breaks one rule and must fail the build. Messages are compared whole, so the trailing
// spaces in the first two are part of the expectation.
TEST_F(AccessibilityLayersTest, DeclarationErrors)
{
    // The first pair collides because the key letter is compared without case, while the message
    // quotes the second shortcut as it was written.
    const std::pair<const char*, const char*> cases[] = {
        {"<accessibilitylayer title=\"Main Layer\"><smartcomponent title=\"A\" shortcut=\"Ctrl+S\"/>"
         "<smartcomponent title=\"B\" shortcut=\"Ctrl+s\"/></accessibilitylayer>",
         "[AccessibilityLayersManager] The shortcut Ctrl+s is already used "},
        {"<accessibilitylayer title=\"Main Layer\"><foo/></accessibilitylayer>",
         "[AccessibilityLayersManager] Unknown node foo "},
        {"<accessibilitylayer title=\"Main Layer\"><smartcomponent/></accessibilitylayer>",
         "Attribute (title) required not defined"},
        {"<accessibilitylayer title=\"Main Layer\"><smartcomponent title=\"Z\"/></accessibilitylayer>",
         "[AccessibilityLayer] The component Z, child of the accessibility layer Main Layer has not been found."},
        {"<accessibilitylayer title=\"Main Layer\"><smartcomponent title=\"A\"/><smartcomponent title=\"A\"/>"
         "</accessibilitylayer>",
         "[AccessibilityLayer] The component A is already a child of Main Layer"},
    };
    for (const auto& [layers, message] : cases)
    {
        // Each case starts without a builder, so no layer or shortcut from the previous one can
        // cause the error.
        builder.reset();
        EXPECT_FALSE(Build(WithLayers(layers)));
        EXPECT_EQ(Message(), message) << layers;
    }
}

// The root is not declared among the file's labels, but its name resolves like theirs.
TEST_F(AccessibilityLayersTest, RootComponentCanBeAChild)
{
    ASSERT_TRUE(Build(WithLayers("<accessibilitylayer title=\"Main Layer\"><smartcomponent title=\"root\"/>"
                                 "</accessibilitylayer>")))
        << Error();
    EXPECT_EQ(Manager().GetFirstOrLastComponent(true), &root);
    // The root belongs to the fixture and not to the built tree, so its link to the layer is
    // cleared by hand before teardown.
    root.SetAccessibilityLayer(nullptr);
}

TEST(AccessibilityShortcutText, ParsingAndKeyPressTexts)
{
    // Bad shortcut texts and key codes are logged and not thrown, so the test captures the log.
    Corvane::Test::CapturingLogSink sink;
    std::int32_t modifiers = 0;
    std::int32_t key = 0;
    AccessibilityLayersManager::ParseShortcut("Ctrl+Shift+S", modifiers, key);
    // The sums fit one bit for each modifier. All three give 7 further down, so Alt adds 4 to the
    // 3 of Ctrl and Shift; Cmd with Alt gives 6, which leaves 2 for Cmd.
    EXPECT_EQ(modifiers, 3);
    // The key is stored in lower case even when written as a capital.
    EXPECT_EQ(key, 's');
    AccessibilityLayersManager::ParseShortcut("Cmd+Alt+x", modifiers, key);
    EXPECT_EQ(modifiers, 6);
    AccessibilityLayersManager::ParseShortcut("F5+Ctrl", modifiers, key);
    EXPECT_TRUE(sink.Contains("F5 : invalid token while parsing F5+Ctrl as a shorcut string"));

    // Only the key is lowered; the modifier keeps its capital.
    EXPECT_EQ(AccessibilityLayersManager::NormaliseShortcutKey("Ctrl+S"), "Ctrl+s");
    EXPECT_EQ(AccessibilityLayersManager::NormaliseShortcutKey(""), "");
    // Modifiers come out in the fixed order Ctrl, Shift, Alt. A key press is turned into text this
    // way, so a shortcut declared in another order finds no match.
    EXPECT_EQ(AccessibilityLayersManager::MakeShortcutString(7, 'Q'), "Ctrl+Shift+Alt+q");
    // Key code 0 gives an empty string as well as the log entry checked below.
    EXPECT_EQ(AccessibilityLayersManager::MakeShortcutString(0, 0), "");
    EXPECT_TRUE(sink.Contains("0 : Invalid key code, cannot create a shortcut string"));
}

// A shortcut that cannot be parsed neither fails the build nor is dropped: it is kept under its
// text.
TEST_F(AccessibilityLayersTest, UnparsedShortcutIsStillRegistered)
{
    ASSERT_TRUE(Build(WithLayers("<accessibilitylayer title=\"Main Layer\"><smartcomponent title=\"A\" "
                                 "shortcut=\"F5+Ctrl\"/></accessibilitylayer>")))
        << Error();
    EXPECT_EQ(Manager().GetShortcuts().count("F5+Ctrl"), 1u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Layers linked by hand: Main(M1) over Panel(A, B, C) and Deep(), whose
    only sub-layer Inner holds D. */
class LayerWalkTest : public ::testing::Test
{
protected:
    // Gives Main the sub-layers Panel and Deep, in that order. The order of the Link calls
    // matters, because a walk that leaves one layer goes on with its neighbour in this list.
    void SetUp() override
    {
        for (auto* child : {&m1, &a, &b, &c, &d})
            root.addAndMakeVisible(child);
        main.AddChild(&m1, 0);
        // The current size as the index appends, so Panel holds A, B, C.
        for (auto* child : {&a, &b, &c})
            panel.AddChild(child, static_cast<int>(panel.GetChildren().size()));
        inner.AddChild(&d, 0);
        Link(panel, main);
        Link(deep, main);
        Link(inner, deep);
    }
    // Both directions are needed: the parent pointer takes a walk up and the sub-layer list takes
    // it down again. The layers are members of the fixture, so these raw pointers stay valid
    // throughout a test.
    static void Link(AccessibilityLayer& child, AccessibilityLayer& parent)
    {
        child.SetParentLayer(&parent);
        parent.SubLayers().push_back(&child);
    }

    // Members are destroyed in reverse order, so the layers go before the components they point
    // to.
    SmartComponent root{"root"};
    SmartComponent m1{"M1"}, a{"A"}, b{"B"}, c{"C"}, d{"D"};
    AccessibilityLayer main{"Main Layer", nullptr, false, 0, "", {}};
    AccessibilityLayer panel{"Panel", nullptr, false, 0, "Main Layer", {}};
    AccessibilityLayer deep{"Deep", nullptr, false, 1, "Main Layer", {}};
    AccessibilityLayer inner{"Inner", nullptr, false, 0, "Deep", {}};
};

// The walk has no focus system behind it: each step is set up by calling the focus callback, then
// asking for the neighbour.
TEST_F(LayerWalkTest, TabWalksChildrenThenTheNextLayerDescendingIntoNestedOnes)
{
    panel.onSmartComponentFocusGained(&a);
    EXPECT_EQ(panel.GetNextComponent(true), &b);
    // C is Panel's last child, so the next step has to leave the layer.
    panel.onSmartComponentFocusGained(&c);
    // Panel is done: Main moves on to Deep, whose sub-layer gives D.
    EXPECT_EQ(panel.GetNextComponent(true), &d);
    inner.onSmartComponentFocusGained(&d);
    // Backward, Main's current child is M1 itself (adding it to the empty
    // layer left it there), so Main steps back to the previous layer's last.
    EXPECT_EQ(inner.GetNextComponent(false), &c);
}

// Inserting in front of the current child shifts its index, and the layer must follow the
// component and not the number.
TEST_F(LayerWalkTest, AddingAChildKeepsTheCurrentOne)
{
    panel.onSmartComponentFocusGained(&b);
    SmartComponent before{"Before"}, after{"After"};
    root.addAndMakeVisible(before);
    root.addAndMakeVisible(after);
    // Panel becomes Before, A, B, C, which moves B from index 1 to 2. Index 4 then equals the size
    // and appends After.
    panel.AddChild(&before, 0);
    panel.AddChild(&after, 4);
    EXPECT_EQ(panel.GetNextComponent(true), &c) << "B is still the current child";
    EXPECT_EQ(panel.GetNextComponent(false), &a);

    SmartComponent only{"Only"};
    root.addAndMakeVisible(only);
    AccessibilityLayer empty{"Empty", nullptr, false, 0, "", {}};
    empty.AddChild(&only, 0);
    // Being added to an empty layer made Only the current child, without any focus callback.
    EXPECT_EQ(empty.GetNextComponent(false), nullptr) << "nothing before the only child";
    // The added components are locals and die before the fixture's Panel, so they must be taken
    // out or Panel would keep dangling pointers.
    panel.onSmartComponentDeleted(&before);
    panel.onSmartComponentDeleted(&after);
    empty.onSmartComponentDeleted(&only);
}

TEST_F(LayerWalkTest, AddingAndLosingChildren)
{
    // A null child and an index past the end are refused with false; Panel has three children, so
    // 5 is out of range. A duplicate is treated as a mistake and throws instead.
    EXPECT_FALSE(panel.AddChild(nullptr, 0));
    EXPECT_FALSE(panel.AddChild(&m1, 5));
    EXPECT_EQ(Corvane::Test::MessageOf([&] { panel.AddChild(&a, 0); }),
              "[AccessibilityLayer] The component A is already a child of Panel");
    EXPECT_EQ(b.GetAccessibilityLayer(), &panel);
    EXPECT_TRUE(b.getWantsKeyboardFocus());

    // Only the callback runs and b itself lives on, which lets the lines below check what the
    // layer undid on it: the keyboard focus and the link set by AddChild.
    panel.onSmartComponentDeleted(&b);
    EXPECT_EQ(panel.GetChildren(), (std::vector<SmartComponent*>{&a, &c}));
    EXPECT_FALSE(b.getWantsKeyboardFocus());
    EXPECT_EQ(b.GetAccessibilityLayer(), nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
