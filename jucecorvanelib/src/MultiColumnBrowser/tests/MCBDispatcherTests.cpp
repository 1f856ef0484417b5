// The dispatcher built from GUI files over two stub browsers: switching the
// active browser by index, name, click and bound parameter, relaying slots
// and name signals, and hiding the group.

#include "MCBBrowserTestSupport.h"

#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/stl/StlUtils.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** One folder "F" of the leaves its "leaves" attribute lists. */
class StubBrowser : public IMCBBrowser
{
public:
    StubBrowser(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
        : IMCBBrowser(node, name, builder)
    {
        // Leaf names are split at semicolons, so "b;c" gives the two leaves b and c.
        leaves = stlutils::Split(XMLUtils::GetAttributeOr("leaves", &node, nullptr, ""), ";");
    }
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
    {
        return std::make_unique<StubBrowser>(node, name, builder);
    }
    // Builds the tree from the top down. AddChild takes ownership and returns a plain pointer,
    // which stays valid while the leaves are added, and the finished tree is handed over in the
    // last step.
    void CreateDataTree() override
    {
        auto root = std::make_unique<MCBTreeNode>("", false);
        root->SetDepth(-1);
        MCBTreeNode* folder = root->AddChild(std::make_unique<MCBTreeNode>("F", "F/", false));
        for (const std::string& leaf : leaves)
            folder->AddChild(std::make_unique<MCBTreeNode>(leaf, true));
        SetDataTree(std::move(root));
    }
    // The null check covers a call before the tree exists. The first leaf is what a test finds
    // selected after a show, for example b out of "b;c".
    MCBTreeNode* GetInitialNode() override { return GetDataTree() != nullptr ? GetDataTree()->FirstLeaf() : nullptr; }
    // The stub never removes anything and has nowhere to save a selection, so tests can step
    // through nodes without side effects.
    bool RemoveNodeData(MCBTreeNode*) override { return false; }
    void SaveSelection() override {}

    std::vector<std::string> leaves;
};

// Before any build of the program: the factory takes no tags after one.
const bool kStubRegistered = [] {
    DeclarativeUI::UIBuilder::GetWidgetFactory().Register("teststubbrowser", WidgetRow(&StubBrowser::Create));
    return true;
}();

class MCBDispatcherTest : public MCBBrowserTest
{
protected:
    void SetUp() override
    {
        // Stops the set-up if the stub tag was not registered, since every GUI built here depends
        // on it.
        ASSERT_TRUE(kStubRegistered);
        MCBBrowserTest::SetUp();
    }

    // All inner titles start with the name of the stub, so several stubs can stand in one GUI
    // without clashing, and list-template and item-template refer to exactly these titles.
    static std::string Stub(const std::string& name, const std::string& leaves)
    {
        return "<teststubbrowser title=\"" + name + "\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" leaves=\"" + leaves +
               "\" list-template=\"" + name + " LT\" item-template=\"" + name + " IT\" animation-duration-ms=\"0\">"
               "<MCBBrowsertextitem title=\"" + name + " IT\" x=\"0\" y=\"0\" w=\"100\" h=\"20\" list-names=\"none\"/>"
               "<MCBBrowserlistcontainer title=\"" + name + " L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/>"
               "<MCBBrowserlistcontainer title=\"" + name + " LT\" x=\"100\" y=\"0\" w=\"100\" h=\"200\"/>"
               "</teststubbrowser>";
    }

    MCBDispatcher* MakeDispatcher(const std::string& attributes, const std::string& children)
    {
        const std::string gui = "<MCBDispatcher title=\"D\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" " + attributes + ">" +
                                children + "</MCBDispatcher>";
        // Clears whatever the base fixture or an earlier call built, then starts with a new
        // builder.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        if (!Build(DeclarativeUI::Test::Gui(gui)))
            return nullptr;
        auto* dispatcher = dynamic_cast<MCBDispatcher*>(Find("D"));
        // Listening starts after the build. Tests still empty the log with Take before the step
        // they check, so that just the signals of that step are compared.
        if (dispatcher != nullptr)
            for (const char* signal : {"ActiveBrowserChanged", "ItemNameChanged"})
                log.Listen(*dispatcher, signal);
        return dispatcher;
    }

    // Looks a slot up by name and calls it without arguments, as a connected signal would. A
    // missing slot fails the test and returns from here before the unfilled entry is used.
    static void Run(DeclarativeUI::SmartComponent& component, const std::string& slot)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(component.GetSlot(slot, entry)) << slot;
        DeclarativeUI::SignalConnector::SlotFunction<void()>(entry)();
    }
    // The same for slots that take an int, such as the browser index.
    static void RunInt(DeclarativeUI::SmartComponent& component, const std::string& slot, int value)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(component.GetSlot(slot, entry)) << slot;
        DeclarativeUI::SignalConnector::SlotFunction<void(int)>(entry)(value);
    }
    // Collects each browser's own visible flag in declaration order, which is also the order of
    // the indexes.
    static std::vector<bool> Visibility(const MCBDispatcher& dispatcher)
    {
        std::vector<bool> visible;
        for (IMCBBrowser* browser : dispatcher.GetBrowsers())
            visible.push_back(browser->isVisible());
        return visible;
    }

    // Made anew for each test. Messages of the build land in it too, so tests call Clear before
    // the step whose messages they count.
    Corvane::Test::CapturingLogSink logSink;
};

TEST_F(MCBDispatcherTest, TheIndexSlotSwitchesOnceAndAnInvalidIndexLeavesNoActiveBrowser)
{
    MCBDispatcher* dispatcher = MakeDispatcher("default-browser=\"B1\"", Stub("B1", "a") + Stub("B2", "b"));
    ASSERT_NE(dispatcher, nullptr) << Error();
    ASSERT_EQ(dispatcher->GetBrowsers().size(), 2u);
    EXPECT_EQ(dispatcher->GetActiveBrowser(), dispatcher->GetBrowsers()[0]);
    EXPECT_EQ(Visibility(*dispatcher), (std::vector<bool>{true, false}));
    log.Take();
    // Browser 0 is already active, so nothing is signalled and nothing changes.
    RunInt(*dispatcher, "ChangeActiveBrowserIndex", 0);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(Visibility(*dispatcher), (std::vector<bool>{true, false}));
    RunInt(*dispatcher, "ChangeActiveBrowserIndex", 1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ActiveBrowserChanged:1"}));
    EXPECT_EQ(Visibility(*dispatcher), (std::vector<bool>{false, true}));
    // An index outside the group is not ignored: both browsers are hidden and the signal still
    // goes out, carrying -1.
    RunInt(*dispatcher, "ChangeActiveBrowserIndex", -1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ActiveBrowserChanged:-1"}));
    EXPECT_EQ(Visibility(*dispatcher), (std::vector<bool>{false, false}));
    logSink.Clear();
    // Each of the three slots needs an active browser and logs one message without it, which gives
    // three equal lines.
    for (const char* slot : {"OpenBrowser", "Next", "RefreshData"})
        Run(*dispatcher, slot);
    EXPECT_EQ(logSink.Messages(), (std::vector<std::string>(3, "D has no active browser.")));
    // The key is reported as not handled, so it can go on to other components.
    EXPECT_FALSE(dispatcher->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
}

TEST_F(MCBDispatcherTest, WithoutBrowsersTheSlotsDoNothingSilently)
{
    // The only child is a plain component, so the group has no browsers at all. Unlike a group
    // with none active, this case logs nothing.
    MCBDispatcher* dispatcher = MakeDispatcher("", "<smartcomponent title=\"S\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>");
    ASSERT_NE(dispatcher, nullptr) << Error();
    logSink.Clear();
    Run(*dispatcher, "Next");
    Run(*dispatcher, "CloseBrowser");
    EXPECT_TRUE(logSink.Messages().empty());
    EXPECT_FALSE(dispatcher->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
}

TEST_F(MCBDispatcherTest, ClicksSwitchByNameAndOnlyTheActiveBrowsersSignalsAreRelayed)
{
    MCBDispatcher* dispatcher =
        MakeDispatcher("default-browser=\"First\"", Stub("First", "a") + Stub("Second", "b") + Stub("Other", "c"));
    ASSERT_NE(dispatcher, nullptr) << Error();
    IMCBBrowser* second = dispatcher->GetBrowsers()[1];
    IMCBBrowser* other = dispatcher->GetBrowsers()[2];
    log.Take();
    // The click is resolved to the browser's place in the group: Second is at index 1, and that is
    // the number signalled.
    dispatcher->OnBrowserClicked(*second);
    EXPECT_EQ(dispatcher->GetActiveBrowser(), second);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ActiveBrowserChanged:1"}));
    dispatcher->OnBrowserClicked(*second);
    EXPECT_TRUE(log.Take().empty()) << "a click on the active browser changes nothing";
    log.Take();
    // Both browsers send the same signal with different text, so the log shows whose was passed
    // on. Other is not active and stays unheard.
    second->EmitNameSignal("ItemNameChanged", "from second");
    other->EmitNameSignal("ItemNameChanged", "from other");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ItemNameChanged:from second"}));
    logSink.Clear();
    // A signal name the dispatcher does not have is logged under the dispatcher's name, not the
    // browser's.
    dispatcher->OnBrowserSignal(*second, "Bogus", "x");
    EXPECT_TRUE(logSink.Contains("Signal not found for browser D : Bogus"));
}

TEST_F(MCBDispatcherTest, EveryBrowserHearsTheGuiRootButAHiddenOneNeverActivatesItself)
{
    MCBDispatcher* dispatcher =
        MakeDispatcher("default-browser=\"First\"", Stub("First", "a") + Stub("Second", "b") + Stub("Other", "c"));
    ASSERT_NE(dispatcher, nullptr) << Error();
    // Each browser, hidden ones included, watches the GUI root for mouse events.
    for (IMCBBrowser* browser : dispatcher->GetBrowsers())
        EXPECT_EQ(browser->GetWatchedComponents().count(&root), 1u) << browser->getName();
    IMCBBrowser* first = dispatcher->GetBrowsers()[0];
    log.Take();
    // All three browsers hear this click. If a hidden one took it as a click on itself, the
    // dispatcher would switch to it.
    root.mouseDown(EventOn(root));
    root.mouseUp(EventOn(root));
    EXPECT_EQ(dispatcher->GetActiveBrowser(), first);
    EXPECT_TRUE(log.Take().empty()) << "a click on the background switches no browser";
}

TEST_F(MCBDispatcherTest, TheBoundSelectedItemActivatesTheBrowserHoldingItOnce)
{
    // The parameter must be in the table before the build, because param="3" binds the dispatcher
    // to it.
    table.params[3] = Data("selected", 256);
    MCBDispatcher* dispatcher = MakeDispatcher("param=\"3\"", Stub("B1", "a") + Stub("B2", "b;c"));
    ASSERT_NE(dispatcher, nullptr) << Error();
    // Gives each browser its data tree, also the inactive ones: the search for the item has to
    // look into all of them, and the next step reads the tree of the second.
    for (IMCBBrowser* browser : dispatcher->GetBrowsers())
        browser->RefreshData();
    log.Take();
    MCBTreeNode* leaf = dispatcher->GetBrowsers()[1]->GetDataTree()->FindLeafByName("c");
    ASSERT_NE(leaf, nullptr);
    // The parameter holds the full path of the leaf, not its bare name. Writing the text does not
    // notify anyone, so the update is triggered by hand.
    table.params[3].dataText = leaf->GetFullPath(false);
    dispatcher->UpdateViewFromModel(3);
    EXPECT_EQ(dispatcher->GetActiveBrowser(), dispatcher->GetBrowsers()[1]);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ActiveBrowserChanged:1"}));
    // The same value again finds its browser already active and sends no second signal.
    dispatcher->UpdateViewFromModel(3);
    EXPECT_TRUE(log.Take().empty());
    // A path that no browser holds leaves the active browser as it is, unlike an invalid index,
    // which clears it.
    table.params[3].dataText = "F/missing";
    dispatcher->UpdateViewFromModel(3);
    EXPECT_EQ(dispatcher->GetActiveBrowser(), dispatcher->GetBrowsers()[1]);
}

TEST_F(MCBDispatcherTest, ClosingHidesTheGroupAndNextStepsTheActiveBrowser)
{
    MCBDispatcher* dispatcher = MakeDispatcher("default-browser=\"B2\"", Stub("B1", "a") + Stub("B2", "b;c"));
    ASSERT_NE(dispatcher, nullptr) << Error();
    IMCBBrowser* active = dispatcher->GetBrowsers()[1];
    dispatcher->Show();
    EXPECT_TRUE(dispatcher->isVisible());
    // Showing the dispatcher also makes the active browser select its initial node, the first leaf
    // b.
    ASSERT_NE(active->GetSelectedNode(), nullptr);
    EXPECT_EQ(active->GetSelectedNode()->GetName(), "b");
    // The slot of the dispatcher is passed on to the active browser, which steps from b to c.
    Run(*dispatcher, "Next");
    ASSERT_NE(active->GetSelectedNode(), nullptr);
    EXPECT_EQ(active->GetSelectedNode()->GetName(), "c");
    Run(*dispatcher, "CloseBrowser");
    EXPECT_FALSE(dispatcher->isVisible());
    // isVisible reads a component's own flag, not that of its parents. The browser therefore stays
    // marked as visible inside the hidden group and appears again when the group is shown.
    EXPECT_TRUE(active->isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
