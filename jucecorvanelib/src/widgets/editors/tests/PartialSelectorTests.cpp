// The partial selector built from GUI snippets over 3 partials and their 10
// parameters: looks from image files per state, dim and priority groups,
// hover, the list's selection written back, and blinking tick by tick.
#include "jucecorvanelib/src/widgets/editors/PartialSelector.h"
#include "jucecorvanelib/src/widgets/editors/tests/EditorTestSupport.h"

#include <boost/any.hpp>

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds a partial selector with three item components and checks how parameter values, hover,
// clicks and timer ticks change the items' looks. SetUp registers the parameters and writes one
// small image per partial and state; Build() turns them into a selector and records its status
// signal. Set() goes from parameter to view, and the click test goes from view to recorded writes.
// Look() reads a pixel back to learn which image an item shows. Build() or BuildGui must succeed
// before Set(), Item() or Look(), since these dereference the widgets they find by name.
constexpr int kActiveId = 1;
// Each group takes three consecutive ids, one per partial, so the id is the group's first id plus
// the partial's index. The ranges must not overlap, because the parameter table is keyed by id.
constexpr int kSelectedId = 2; // 2..4
constexpr int kDimId = 5;      // 5..7
constexpr int kPriorityId = 8; // 8..10

// Every suffix has its own colour, so one pixel tells which file is shown. The colours are opaque
// and PNG is lossless, which lets Look() compare them exactly.
const std::map<std::string, juce::uint32> kSuffixColours = {
    {"_def", 0xFF101010u}, {"_sel", 0xFF202020u}, {"_dis", 0xFF303030u}, {"_act", 0xFF404040u}};

std::string PngBytes(juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, 4, 4, true);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    return std::string(static_cast<const char*>(stream.getData()), stream.getDataSize());
}

class PartialSelectorTest : public EditorBuilderTest
{
protected:
    void SetUp() override
    {
        EditorBuilderTest::SetUp();
        // Four values serve three partials: index 0 means no partial and index i means partial i -
        // 1.
        AddParam(kActiveId, "Active", 4);
        for (int i = 0; i < 3; ++i)
        {
            AddParam(kSelectedId + i, "Sel" + std::to_string(i), 2);
            AddParam(kDimId + i, "Dim" + std::to_string(i), 2);
            AddParam(kPriorityId + i, "Prio" + std::to_string(i), 2);
        }
        // Writes twelve files, 1_def.png to 3_act.png. They all share one folder, so each pass
        // stores the same path in mImageFolder.
        for (int i = 1; i <= 3; ++i)
            for (const auto& [suffix, colour] : kSuffixColours)
                mImageFolder = juce::File(Write("img/" + std::to_string(i) + suffix + ".png",
                                                PngBytes(juce::Colour(colour))))
                                   .getParentDirectory()
                                   .getFullPathName()
                                   .toStdString();
    }
    PartialSelector& Build(const std::string& attributes = {})
    {
        std::vector<std::pair<std::string, std::string>> params = {{"Active", "Active"}};
        // Role titles and parameter names are the same strings here, for example Sel0 bound to
        // Sel0.
        for (const char* group : {"Sel", "Dim", "Prio"})
            for (int i = 0; i < 3; ++i)
                params.emplace_back(group + std::to_string(i), group + std::to_string(i));
        std::string items = ParamChildren(params);
        // Item titles count from 1 while partial indexes count from 0, so Item(0) looks up
        // P_Item_1.
        for (int i = 1; i <= 3; ++i)
            items += "<smartcomponent title=\"P_Item_" + std::to_string(i) + "\" x=\"" + std::to_string(i * 30) +
                     "\" y=\"0\" w=\"30\" h=\"30\"/>";
        // EXPECT is used since the ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(BuildGui("<partialselector title=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"30\" nb-partial=\"3\" "
                             "partial-img-path=\"" + mImageFolder +
                             "\" partial-default-img=\"_def\" partial-selected-img=\"_sel\" "
                             "partial-disabled-img=\"_dis\" partial-active-img=\"_act\" " +
                             attributes + ">" + items + "</partialselector>"))
            << Error();
        PartialSelector& selector = *Find<PartialSelector>("P");
        DeclarativeUI::SignalSlotEntry entry;
        EXPECT_TRUE(selector.GetSignal("PartialSelect_ItemStatus", entry));
        // The cast has to name the signal's exact signature; boost::any_cast throws bad_any_cast
        // for any other type.
        auto* signal = boost::any_cast<boost::signals2::signal<void(int, int)>*>(entry.holder);
        // The connection is made after the build, so statuses emitted while the snippet is being
        // built are not recorded.
        mConnection = signal->connect([this](int index, int status) { statuses.emplace_back(index, status); });
        return selector;
    }
    DeclarativeUI::SmartComponent& Item(int index) { return *Find<DeclarativeUI::SmartComponent>("P_Item_" + std::to_string(index + 1)); }
    /** The suffix whose colour the item's background image has. */
    std::string Look(int index)
    {
        // "none" means the item has no background image at all, and "?" means it has one whose
        // colour belongs to no known suffix.
        const juce::Image image = Item(index).GetImage("bg-image");
        if (!image.isValid())
            return "none";
        for (const auto& [suffix, colour] : kSuffixColours)
            if (image.getPixelAt(1, 1).getARGB() == colour)
                return suffix;
        return "?";
    }
    std::string Looks() { return Look(0) + Look(1) + Look(2); }
    void Set(int id, float value)
    {
        // The value is stored first because the refresh reads it; storing alone would leave the
        // view unchanged.
        generator.params[id].value = value;
        Find<PartialSelector>("P")->UpdateViewFromModel(id);
    }

    // Index and status pairs in the order emitted. Nothing but a test clears them, so a test that
    // checks exact contents clears them after its setup.
    std::vector<std::pair<int, int>> statuses;

private:
    std::string mImageFolder;
    // Disconnects when it is reassigned or destroyed. Being declared after statuses, it is
    // destroyed before the vector that its callback appends to.
    boost::signals2::scoped_connection mConnection;
};

TEST_F(PartialSelectorTest, DimAndPriorityFlagsDisableItems)
{
    PartialSelector& selector = Build();
    Set(kActiveId, 0.1f); // index 0: no partial active
    EXPECT_EQ(Looks(), "_def_def_def");
    for (const auto& [index, status] : statuses)
        EXPECT_NE(status, PartialSelector::kActive) << index;

    // Partial 0 gets priority and keeps its default look, while partials 1 and 2 turn disabled
    // without any dim flag of their own.
    Set(kPriorityId, 1.0f);
    EXPECT_TRUE(selector.HasAnyPriority());
    EXPECT_EQ(Looks(), "_def_dis_dis") << "a priority partial disables the others";

    Set(kPriorityId, 0.0f);
    // On a two-value parameter 0.5 already reads as the second value, so this switches the dim
    // flag of partial 1 on.
    Set(kDimId + 1, 0.5f);
    EXPECT_EQ(Looks(), "_def_dis_def");

    // The dim flag of partial 1 is still set at this point, so the check below also shows that the
    // active look wins over the disabled one.
    Set(kActiveId, 0.6f); // index 2: partial 1
    EXPECT_EQ(Look(1), "_act");
    Set(kSelectedId + 2, 1.0f);
    EXPECT_EQ(Look(2), "_sel");
}

TEST_F(PartialSelectorTest, HoverReportsNormalItemsOnly)
{
    PartialSelector& selector = Build();
    Set(kDimId + 1, 1.0f);
    statuses.clear();
    selector.onSmartComponentMouseEnter(&Item(0), MouseOn(Item(0), 5, 5));
    selector.onSmartComponentMouseEnter(&Item(1), MouseOn(Item(1), 5, 5));
    // Entering the normal item 0 reports status 2; the dimmed item 1 reports 0 and keeps its
    // disabled image. Leaving item 0 reports 0 again.
    EXPECT_THAT(statuses, ElementsAre(std::make_pair(0, 2), std::make_pair(1, 0)));
    EXPECT_EQ(Look(1), "_dis");
    selector.onSmartComponentMouseExit(&Item(0), MouseOn(Item(0), 5, 5));
    EXPECT_EQ(statuses.back(), std::make_pair(0, 0));
}

TEST_F(PartialSelectorTest, ClickingAnItemWritesTheActivePartialAndTheSelectedFlags)
{
    Build("allow-multiple-selection=\"0\"");
    // Drops the writes made during the build, so that only those caused by the click are counted.
    generator.values.clear();
    DeclarativeUI::SmartComponent& item = Item(1);
    item.mouseDown(MouseOn(item, 5, 5, 5, 5));
    item.mouseUp(MouseOn(item, 5, 5, 5, 5));
    const auto active = WritesTo(kActiveId);
    ASSERT_EQ(active.size(), 1u);
    // Item 1 is index 2 of the four Active values, and a write is scaled as index / (count - 1),
    // hence 2 / 3.
    EXPECT_FLOAT_EQ(active[0].value, 2.0f / 3.0f);
    std::vector<float> flags;
    // at(0) throws when a flag was not written, so this also requires the click to write the flags
    // of the unselected partials.
    for (int i = 0; i < 3; ++i)
        flags.push_back(WritesTo(kSelectedId + i).at(0).value);
    EXPECT_EQ(flags, (std::vector<float>{0.0f, 1.0f, 0.0f}));
}

TEST_F(PartialSelectorTest, BlinkAlternatesTheImageThenRestoresIt)
{
    PartialSelector& selector = Build();
    Set(kActiveId, 0.1f);
    selector.Blink(12, 800, 200);
    EXPECT_FALSE(selector.isTimerRunning()) << "only items 0 to 11 blink";
    selector.Blink(1, 800, 200);
    ASSERT_TRUE(selector.isTimerRunning());
    EXPECT_EQ(selector.getTimerInterval(), 200);
    selector.Blink(2, 900, 300);
    EXPECT_EQ(selector.getTimerInterval(), 200) << "a running timer keeps its period";
    selector.Blink(2, 0, 300);
    std::vector<std::string> looks;
    for (int tick = 0; tick < 5; ++tick)
    {
        // Ticks are called by hand, so the test needs no message loop and does not depend on real
        // time.
        selector.timerCallback();
        looks.push_back(Look(1));
    }
    // 800 at a period of 200 gives four blinking ticks, disabled and active in turn; the fifth
    // restores the default image and stops the timer.
    EXPECT_THAT(looks, ElementsAre("_dis", "_act", "_dis", "_act", "_def"));
    EXPECT_FALSE(selector.isTimerRunning()) << "no counter left";
}

TEST_F(PartialSelectorTest, ColourModePaintsItemBackgrounds)
{
    // The snippet is assembled here because Build() always adds the image attributes, and this
    // test needs a selector with colours alone.
    std::vector<std::pair<std::string, std::string>> params = {{"Active", "Active"}};
    for (const char* group : {"Sel", "Dim", "Prio"})
        for (int i = 0; i < 3; ++i)
            params.emplace_back(group + std::to_string(i), group + std::to_string(i));
    std::string items = ParamChildren(params);
    for (int i = 1; i <= 3; ++i)
        items += "<smartcomponent title=\"P_Item_" + std::to_string(i) + "\" x=\"" + std::to_string(i * 30) +
                 "\" y=\"0\" w=\"30\" h=\"30\"/>";
    ASSERT_TRUE(BuildGui("<partialselector title=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"30\" nb-partial=\"3\" "
                         "partial-default-color=\"FF000001\" partial-selected-color=\"FF000002\" "
                         "partial-hover-color=\"FF000003\" partial-active-color=\"FF000004\">" +
                         items + "</partialselector>"))
        << Error();
    PartialSelector& selector = *Find<PartialSelector>("P");
    const auto background = [&](int i) { return Item(i).GetBackground().GetInheritedColour().getARGB(); };
    // Each item is put into a different state, so one build covers the active, selected and hover
    // colours. Leaving item 2 then brings back the default colour.
    Set(kActiveId, 0.3f); // index 1: partial 0
    Set(kSelectedId + 1, 1.0f);
    selector.onSmartComponentMouseEnter(&Item(2), MouseOn(Item(2), 5, 5));
    EXPECT_EQ(background(0), 0xFF000004u);
    EXPECT_EQ(background(1), 0xFF000002u);
    EXPECT_EQ(background(2), 0xFF000003u);
    selector.onSmartComponentMouseExit(&Item(2), MouseOn(Item(2), 5, 5));
    EXPECT_EQ(background(2), 0xFF000001u);
}

TEST_F(PartialSelectorTest, ImageModeNeedsADefaultSuffix)
{
    // The snippet binds no parameters and has no item components either, yet the missing suffix is
    // the error reported.
    EXPECT_FALSE(BuildGui("<partialselector title=\"P\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" nb-partial=\"1\" "
                          "partial-img-path=\"img\"/>"));
    EXPECT_THAT(Error(), HasSubstr("Partial Editor - Missing default image suffix"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
