// Layouts on component trees in memory (scale 1): stretching on container
// resizes, gaps closed by hidden items, minimum lengths, user resizes inside a
// fixed container, keep-ratio items; and the configuration errors of GUI
// files.

#include "jucecorvanelib/src/actions/Layout.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** A container of given size whose items i0, i1 ... are laid side by side. */
class LayoutTree
{
public:
    /** Without declared, the items are made as code makes them: no declared
        bounds. */
    LayoutTree(int width, int height, const std::vector<int>& lengths, bool horizontal = true, bool declared = true)
    {
        // The container gets its size before a layout exists, so the starting bounds are exactly
        // those asked for.
        container.setBounds(0, 0, width, height);
        // Running edge along the main axis: lengths 100, 100, 40 put the items at 0, 100 and 200.
        int position = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i)
        {
            // The item is handed to the container below and isn't deleted here. The items vector
            // merely borrows the pointer, so a test that deletes an item must also erase it from
            // the vector.
            auto* item = new SmartComponent("i" + std::to_string(i));
            if (horizontal)
                item->setBounds(position, 0, lengths[i], height);
            else
                item->setBounds(0, position, width, lengths[i]);
            // Copies the starting bounds into the declared ones. Leaving this out gives an item
            // that has real bounds but no declared size to fall back on.
            if (declared)
                item->SetDeclaredBounds(item->getBounds());
            position += lengths[i];
            // Both calls are needed: this one makes the item a visible JUCE child, which matters
            // because hidden items don't count in the row, and the next one registers it under its
            // name so that DeleteNamedChild can find it.
            container.addAndMakeVisible(*item);
            container.AddNamedChild(item);
            items.push_back(item);
        }
    }
    /** A layout of every item with the row's settings; edit lets a case change items first. */
    Layout& MakeLayout(bool horizontal, const std::function<void(LayoutAttributes&)>& edit = {})
    {
        LayoutAttributes attributes;
        attributes.container = &container;
        attributes.horizontal = horizontal;
        for (SmartComponent* item : items)
        {
            LayoutItem entry;
            entry.component = item;
            // The length is measured along the layout's axis: an item of 100 by 40 has length 100
            // in a row and 40 in a column. The horizontal flag has to agree with the one given to
            // the constructor.
            entry.length = static_cast<float>(horizontal ? item->getWidth() : item->getHeight());
            attributes.items.push_back(entry);
        }
        // Must run before the attributes are moved into the layout; changes made afterwards would
        // not reach it.
        if (edit)
            edit(attributes);
        // A second call would replace the layout and leave earlier returned references dangling.
        layout = std::make_unique<Layout>("L", std::move(attributes));
        // The tree is made without a GUI builder, so the call that tells an action the GUI is
        // complete is made by hand.
        layout->onAllGUILoaded();
        return *layout;
    }
    // Reads the live components, in the order the items were added and with hidden ones included.
    std::vector<int> Xs() const
    {
        std::vector<int> xs;
        for (const SmartComponent* item : items)
            xs.push_back(item->getX());
        return xs;
    }
    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (const SmartComponent* item : items)
            widths.push_back(item->getWidth());
        return widths;
    }

    // Members are destroyed in reverse order, so the layout goes first, while the container and
    // the items it refers to still exist. Keep the container declared before the layout.
    SmartComponent container{"C"};
    std::vector<SmartComponent*> items;
    std::unique_ptr<Layout> layout;
};

TEST(Layouts, RowStretchesItsItemsWhenTheContainerGrows)
{
    LayoutTree tree(300, 40, {100, 100, 100});
    tree.MakeLayout(true);
    // The container grows by 360 / 300 = 1.2, so each length of 100 becomes 120 and the left edges
    // move to 0, 120 and 240.
    tree.container.setSize(360, 40);
    EXPECT_EQ(tree.Widths(), (std::vector<int>{120, 120, 120}));
    EXPECT_EQ(tree.Xs(), (std::vector<int>{0, 120, 240}));
    for (const SmartComponent* item : tree.items)
        EXPECT_EQ(item->getHeight(), 40) << "the cross size fills the container";
    EXPECT_EQ(tree.container.getWidth(), 360);

    // 301 doesn't divide by three: equal shares would be 100.33. The test fixes the sum and not
    // the single widths, so it doesn't matter which item gets the odd pixel.
    tree.container.setSize(301, 40);
    EXPECT_EQ(tree.Widths()[0] + tree.Widths()[1] + tree.Widths()[2], 301) << "rounding carries over, nothing is lost";
}

TEST(Layouts, HidingAnItemClosesTheGapAndShrinksTheContainer)
{
    LayoutTree tree(300, 40, {100, 100, 100});
    tree.MakeLayout(true);
    // Changing visibility is enough to trigger a new layout. Item 2 moves from 200 to 100, and the
    // container drops to the 200 pixels still in use instead of stretching the remaining items.
    tree.items[1]->setVisible(false);
    EXPECT_EQ(tree.items[2]->getX(), 100);
    EXPECT_EQ(tree.container.getWidth(), 200);
    // The hidden item has kept its length of 100, so showing it restores the first arrangement.
    tree.items[1]->setVisible(true);
    EXPECT_EQ(tree.items[2]->getX(), 200);
    EXPECT_EQ(tree.container.getWidth(), 300);
}

TEST(Layouts, ColumnStacksHeights)
{
    LayoutTree tree(50, 90, {30, 30, 30}, false);
    tree.MakeLayout(false);
    // The column works like the row with the axes swapped: the first 30 pixels vanish, the others
    // move up to 0 and 30, and the height falls from 90 to 60.
    tree.items[0]->setVisible(false);
    EXPECT_EQ(tree.items[1]->getY(), 0);
    EXPECT_EQ(tree.items[2]->getY(), 30);
    EXPECT_EQ(tree.container.getHeight(), 60);
}

TEST(Layouts, MinimumLengthHoldsInATooSmallContainer)
{
    LayoutTree tree(200, 40, {100, 100});
    // In a container of 60, equal shares would be 30 each, below the minimum of 50. The first item
    // holds its minimum and the second has to give way.
    tree.MakeLayout(true, [](LayoutAttributes& attributes) { attributes.items[0].min = 50; });
    tree.container.setSize(60, 40);
    EXPECT_GE(tree.items[0]->getWidth(), 50);
    EXPECT_LT(tree.items[1]->getWidth(), 50);
}

TEST(Layouts, UserResizeInsideAFixedContainerTakesFromTheOthersInProportion)
{
    LayoutTree tree(300, 40, {100, 100, 100});
    // With a fixed width the container can't grow to absorb a user's resize, so the difference has
    // to come from the other items.
    tree.MakeLayout(true, [](LayoutAttributes& attributes) { attributes.fixedWidth = 300; });
    // Taking 160 of the 300 leaves 140. The other two had equal lengths, so they get 70 each and
    // start at 160 and 230.
    tree.items[0]->setSize(160, 40);
    EXPECT_EQ(tree.Widths(), (std::vector<int>{160, 70, 70}));
    EXPECT_EQ(tree.Xs(), (std::vector<int>{0, 160, 230}));
    EXPECT_EQ(tree.container.getWidth(), 300);

    tree.items[0]->setSize(500, 40);
    EXPECT_EQ(tree.items[0]->getWidth(), 299) << "at most the total less one";
}

TEST(Layouts, FixedItemsKeepTheirLengthAndKeepRatioItemsFollowTheCrossSize)
{
    LayoutTree tree(300, 40, {100, 100, 40});
    // The third item measures 40 by 40. When the cross size doubles to 80 its length follows to
    // 80, the first stays at 100, and the free item takes the remaining 220.
    tree.MakeLayout(true, [](LayoutAttributes& attributes) {
        attributes.items[0].fixed = true;
        attributes.items[2].keepRatio = true;
    });
    tree.container.setSize(400, 80);
    EXPECT_EQ(tree.items[0]->getWidth(), 100);
    EXPECT_EQ(tree.items[2]->getWidth(), 80) << "a square item stays square";
    EXPECT_EQ(tree.items[1]->getWidth(), 400 - 100 - 80);
}

TEST(Layouts, AFixedItemMadeInCodeKeepsItsLength)
{
    // The last argument leaves the declared bounds unset, so the fixed length of 100 has to come
    // from the layout item itself. The other two share the remaining 300, 150 each.
    LayoutTree tree(300, 40, {100, 100, 100}, true, false);
    tree.MakeLayout(true, [](LayoutAttributes& attributes) { attributes.items[0].fixed = true; });
    tree.container.setSize(400, 40);
    EXPECT_EQ(tree.Widths(), (std::vector<int>{100, 150, 150}));
}

TEST(Layouts, KeepRatioItemOfAContainerWithoutCrossSizeKeepsItsLength)
{
    LayoutTree tree(300, 40, {100, 100});
    Layout& layout = tree.MakeLayout(true, [](LayoutAttributes& attributes) { attributes.items[1].keepRatio = true; });
    // A cross size of 0 leaves no usable ratio between length and height. The item must keep its
    // 100 and must not pick up an infinite or undefined length, which would spread to the
    // positions after it.
    tree.container.setSize(300, 0);
    const float length = layout.GetItems()[1].length;
    EXPECT_TRUE(std::isfinite(length));
    EXPECT_EQ(length, 100.0f);
}

TEST(Layouts, ResizeEndOutsideTheItemsAndADeletedItemLeaveEverythingAlone)
{
    LayoutTree tree(300, 40, {100, 100, 100});
    Layout& layout = tree.MakeLayout(true);
    // The slot is looked up by name and cast back to its signature, the way a signal connection
    // would reach it. Index 7 lies outside the three items, so the call must change nothing.
    SignalSlotEntry entry;
    ASSERT_TRUE(layout.GetSlot("resize-end", entry));
    SignalConnector::SlotFunction<void(int)>(entry)(7);
    EXPECT_EQ(tree.Xs(), (std::vector<int>{0, 100, 200}));

    tree.container.DeleteNamedChild(tree.items[0]);
    // The pointer dangles after the deletion, and Xs would read through it.
    tree.items.erase(tree.items.begin());
    EXPECT_EQ(layout.GetContainer(), nullptr) << "inert once an item is gone";
    tree.container.setSize(500, 40);
    // A live layout would have moved the two remaining items to 0 and stretched them over the 500
    // pixels. Unchanged edges show that it no longer reacts.
    EXPECT_EQ(tree.Xs(), (std::vector<int>{100, 200}));
}

using LayoutFiles = ActionTest;

TEST_F(LayoutFiles, BuildsFromAGuiFileAndStretchesOnTheFirstLayout)
{
    // The container is declared 200 wide, but its items need just 50 + 40, so the first layout
    // brings it down to 90.
    ASSERT_TRUE(BuildActions("<layout title=\"L\" component=\"C\" horizontal=\"1\"><smartcomponent title=\"a\"/>"
                             "<smartcomponent title=\"b\" fixed-width=\"1\"/></layout>",
                             {},
                             "<label title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\"><label title=\"a\" x=\"0\" y=\"0\" "
                             "w=\"50\" h=\"30\"/><label title=\"b\" x=\"50\" y=\"0\" w=\"40\" h=\"30\"/></label>"))
        << recording->GetLastError();
    EXPECT_EQ(Component("C").getWidth(), 90) << "the container fits its items";
    // The fixed item b keeps 40, so a gets 150 - 40 = 110 and b starts where a ends.
    Component("C").setSize(150, 30);
    EXPECT_EQ(Component("a").getWidth(), 110);
    EXPECT_EQ(Component("b").getWidth(), 40);
    EXPECT_EQ(Component("b").getX(), 110);
}

TEST_F(LayoutFiles, TabbedGroupPageChangesLayTheRowOutAgain)
{
    // The group's default page 0 shows a and hides b, which is why the container first measures
    // 50, the length of a alone.
    ASSERT_TRUE(BuildActions("<tabbed_group title=\"T\"><controller control=\"t0\" component=\"a\"/><controller "
                             "control=\"t1\" component=\"b\"/><default idx=\"0\"/></tabbed_group><layout "
                             "title=\"L\" component=\"C\" horizontal=\"1\" tabbed-group=\"T\"><smartcomponent "
                             "title=\"a\"/><smartcomponent title=\"b\"/></layout>",
                             {},
                             "<label title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\"><label title=\"a\" x=\"0\" y=\"0\" "
                             "w=\"50\" h=\"30\"/><label title=\"b\" x=\"50\" y=\"0\" w=\"40\" h=\"30\"/></label><tab "
                             "title=\"t0\" x=\"0\" y=\"40\" w=\"9\" h=\"9\"/><tab title=\"t1\" x=\"10\" y=\"40\" "
                             "w=\"9\" h=\"9\"/>"))
        << recording->GetLastError();
    EXPECT_EQ(Component("C").getWidth(), 50) << "only the shown page counts";
    // Page 1 swaps the two: b is now the one visible item, so it moves from 50 to 0 and the
    // container takes its 40. The new layout comes from the page change; the test resizes nothing.
    CallSlot<void(int)>(Action<TabbedGroup>("T"), "SetActive", 1);
    EXPECT_EQ(Component("b").getX(), 0);
    EXPECT_EQ(Component("C").getWidth(), 40);
}

TEST_F(LayoutFiles, ConfigurationErrorsStopTheBuild)
{
    struct Case
    {
        std::string layout;
        std::string message;
    };
    // The cases cover keep-ratio combined with a fixed or a minimum length, width attributes in a
    // column and height attributes in a row, unknown nodes, names that can't be found and a child
    // without a title.
    const Case cases[] = {
        {"<layout title=\"L\" component=\"C\" horizontal=\"1\"><smartcomponent title=\"a\" fixed-length=\"1\" "
         "keep-ratio=\"1\"/></layout>",
         "Layout item  a: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {"<layout title=\"L\" component=\"C\"><smartcomponent title=\"a\" min-length=\"3\" keep-ratio=\"1\"/></layout>",
         "Layout item  a: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {"<layout title=\"L\" component=\"C\"><smartcomponent title=\"g\"/></layout>",
         "The layout child component g has not been found. Must be a DIRECT child of layout component C"},
        {"<layout title=\"L\" component=\"C\"><smartcomponent title=\"a\" fixed-width=\"1\"/></layout>",
         "Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length instead of fixed-width "
         "or fixed-height."},
        {"<layout title=\"L\" component=\"C\" horizontal=\"1\"><smartcomponent title=\"a\" min-height=\"3\"/></layout>",
         "Can't have items with min-height in an horizontal layout. Prefer to use min-length instead of min-width or "
         "min-height."},
        {"<layout title=\"L\" component=\"C\"><foo/></layout>", "[LAYOUT] Unknown node foo"},
        {"<layout title=\"L\" component=\"nowhere\"/>", "The layout component nowhere has not been found."},
        {"<layout title=\"L\" tabbed-group=\"C\"/>", "The layout component C has not been found."},
        {"<layout title=\"L\" component=\"C\"><smartcomponent/></layout>", "Attribute (title) required not defined"},
    };
    // The label g sits inside a, so it exists in the GUI but is a grandchild of C. That is what
    // makes the direct-child case fail.
    const std::string components = "<label title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\"><label title=\"a\" x=\"0\" "
                                   "y=\"0\" w=\"50\" h=\"30\"><label title=\"g\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
                                   "</label></label>";
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildActions(c.layout, {}, components)) << c.layout;
        EXPECT_TRUE(FailedWith(c.message)) << c.layout;
    }
}

TEST_F(LayoutFiles, MinWidthReadsTheLeadingNumberAndOnlyWithoutMaxLength)
{
    const std::string components = "<label title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\"><label title=\"a\" x=\"0\" "
                                   "y=\"0\" w=\"50\" h=\"30\"/></label>";
    struct Case
    {
        const char* attributes;
        int min;
    };
    // Both cases give the same min-width; adding max-length leaves the minimum at 0.
    const Case cases[] = {{"min-width=\"40\"", 40}, {"min-width=\"40\" max-length=\"90\"", 0}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(BuildActions(std::string("<layout title=\"L\" component=\"C\" horizontal=\"1\"><smartcomponent "
                                             "title=\"a\" ") +
                                     c.attributes + "/></layout>",
                                 {}, components))
            << recording->GetLastError();
        EXPECT_EQ(Action<Layout>("L").GetItems()[0].min, c.min) << c.attributes;
    }
    // A valid expression that is not a plain integer is no longer cut to its leading number.
    for (const char* width : {"W", "2*20"})
    {
        // W is defined as 40 and 2*20 comes to 40 as well, so both have a valid value. They are
        // still refused, because min-width takes a plain whole number and not an expression.
        EXPECT_FALSE(BuildActions(std::string("<layout title=\"L\" component=\"C\" horizontal=\"1\"><smartcomponent "
                                              "title=\"a\" min-width=\"") +
                                      width + "\"/></layout>",
                                  "<double name=\"W\" value=\"40\"/>", components));
        EXPECT_EQ(BuildMessage(), std::string("attribute min-width is not a whole number from -2147483648 to "
                                              "2147483647: \"") +
                                      width + "\"");
    }
}

TEST_F(LayoutFiles, IgnoredWhenHostedLeavesTheComponentsAlone)
{
    const std::string components = "<label title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\"><label title=\"a\" x=\"0\" "
                                   "y=\"0\" w=\"50\" h=\"30\"/></label>";
    // The hosted flag has to be set after the builder is made and before it builds, so this test
    // writes the GUI file and runs the builder itself. The earlier builder and the components
    // under the root are cleared first.
    recording.reset();
    const std::string layout = "<layout title=\"L\" component=\"C\" horizontal=\"1\" ignore-if-hosted=\"1\">"
                               "<smartcomponent title=\"a\"/></layout>";
    const std::string path = Write("gui_xml/hosted.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" "
                                                         "w=\"300\" h=\"200\">" +
                                                             components + "</components><actions>" + layout +
                                                             "</actions></gui>");
    root.DeleteAllNamedChildren();
    recording = std::make_unique<RecordingBuilder>(&presetManager, &midi, &root, 0, generator);
    recording->SetHosted(true);
    ASSERT_TRUE(recording->BuildUI(path)) << recording->GetLastError();
    EXPECT_EQ(Action<Layout>("L").GetContainer(), nullptr);
    // An active layout would have shrunk the container to the 50 pixels of its one item.
    EXPECT_EQ(Component("C").getWidth(), 200);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
