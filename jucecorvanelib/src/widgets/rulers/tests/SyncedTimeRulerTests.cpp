// The tempo-synced rulers: the grid levels and labels as numbers, the three
// forms "syncedtimeruler" builds, their parameters and their errors.

#include "jucecorvanelib/src/widgets/rulers/SyncableTimeRuler.h"
#include "jucecorvanelib/src/widgets/rulers/SyncedTimeRulerControlled.h"
#include "jucecorvanelib/src/widgets/rulers/tests/RulerTestSupport.h"

#include <tuple>
#include <typeinfo>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Levels = SyncedTimeRuler::LevelSet;

// The first argument is the step's index and the second the steps per bar. Level 0 is a bar, 1 a
// beat, and higher levels are finer. With 8 steps per bar a beat is 2 steps, so step 2 is a beat,
// step 16 opens a bar and the odd steps get level 2. With 32, step 2 is a sixteenth (level 3) and
// step 1 lies between two of them (level 4).
TEST(SyncedGridTest, StepLevelsFollowTheSubdivision)
{
    for (const int i : {1, 3, 5, 7, 9})
        EXPECT_EQ(SyncedTimeRuler::GetTickLevel(i, 8), 2) << i;
    EXPECT_EQ(SyncedTimeRuler::GetTickLevel(2, 8), 1);
    EXPECT_EQ(SyncedTimeRuler::GetTickLevel(16, 8), 0);
    EXPECT_EQ(SyncedTimeRuler::GetTickLevel(1, 12), 3);
    EXPECT_EQ(SyncedTimeRuler::GetTickLevel(1, 32), 4);
    EXPECT_EQ(SyncedTimeRuler::GetTickLevel(2, 32), 3);
    EXPECT_EQ(SyncedTimeRuler::GetTickLevel(3, 24), 4);
    EXPECT_EQ(SyncedTimeRuler::GetTickLevel(4, 24), 3);
    for (const int i : {1, 2, 3})
    {
        EXPECT_EQ(SyncedTimeRuler::GetTickLevel(i, 4), 1) << i;
        EXPECT_EQ(SyncedTimeRuler::GetTickLevel(i, 6), 1) << i;
    }
}

TEST(SyncedGridTest, LabelsAreBarBeatAndSubdivision)
{
    // Each case is a step index, the steps per bar and the label, all parts counted from 1. Step 5
    // of 16 is one step into the second beat: "1.2.2". With 32 steps a subdivision is 2 steps
    // wide, so step 10 (8 + 2) is also "1.2.2" and step 9 falls between labels. With 24, step 14
    // is 2 * 6 + 2, hence "1.3.2". An empty text means no label, which covers each step tested of
    // a 5-step bar.
    const std::vector<std::tuple<int, int, std::string>> cases{
        {0, 16, "1"},   {4, 16, "1.2"},   {5, 16, "1.2.2"}, {17, 16, "2.1.2"}, {3, 6, ""},    {6, 6, "2"},
        {5, 4, "2.2"},  {3, 8, ""},       {6, 8, "1.4"},    {4, 12, "1.2.2"},  {10, 32, "1.2.2"}, {9, 32, ""},
        {8, 32, "1.2"}, {14, 24, "1.3.2"}, {0, 5, ""},      {3, 5, ""},
    };
    for (const auto& [i, t, text] : cases)
        EXPECT_EQ(SyncedTimeRuler::GetLabelText(i, t), text) << i << " at " << t;
}

TEST(SyncedGridTest, LevelsShowWhileTheyStaySpacedOut)
{
    EXPECT_EQ(SyncedTimeRuler::ComputeTickLevels(64, 16, 800), (Levels{true, true, false, false, false}))
        << "16 beats fit in 560 px, 64 sixteenths do not";
    // The ticks of a level share 70 % of the width, 2800 px here, and 64 sixteenths now fit. The
    // flag of level 2 stays off because a 16-step grid goes from beats straight to level 3; the
    // 8-step grid below is the one that sets it.
    EXPECT_EQ(SyncedTimeRuler::ComputeTickLevels(64, 16, 4000), (Levels{true, true, false, true, false}));
    EXPECT_EQ(SyncedTimeRuler::ComputeTickLevels(64, 32, 4000), (Levels{true, true, false, true, true}));
    EXPECT_EQ(SyncedTimeRuler::ComputeTickLevels(16, 8, 800), (Levels{true, true, true, false, false}));
    EXPECT_EQ(SyncedTimeRuler::ComputeTickLevels(64, 16, 100), (Levels{true, false, false, false, false}));
    // Below 4 steps per bar a beat is less than one step, so neither ticks nor labels have a level
    // to show. Zero and negative counts must give the same empty set.
    for (const int t : {3, 2, 0, -1})
    {
        EXPECT_EQ(SyncedTimeRuler::ComputeTickLevels(64, t, 800), Levels{}) << t;
        EXPECT_EQ(SyncedTimeRuler::ComputeLabelLevels(64, t, 800, 64.0f, 30, 40), Levels{}) << t;
    }
    EXPECT_EQ(SyncedTimeRuler::ComputeLabelLevels(64, 16, 800, 64.0f, 30, 40), (Levels{true, false, false, false, false}))
        << "16 beat labels of 30 px do not fit in 240 px";
    // One bar on 4000 px: finer labels share 30 % of the width, 1200 px, and 16 labels of 30 px
    // need only 480.
    EXPECT_EQ(SyncedTimeRuler::ComputeLabelLevels(16, 16, 4000, 16.0f, 30, 40), (Levels{true, true, false, true, false}));
}

TEST(SyncedGridTest, EveryFourthBarStaysLabelledWhenBarsAreTooDense)
{
    // 192 steps of 16 make 12 bars, which need 360 px of labels. An empty level set does not mean
    // an unlabelled ruler: ForEachLabel then falls back to every fourth bar, steps 0, 64 and 128,
    // labelled 1, 5 and 9.
    const Levels labels = SyncedTimeRuler::ComputeLabelLevels(192, 16, 400, 192.0f, 30, 40);
    EXPECT_EQ(labels, Levels{}) << "12 bar labels of 30 px exceed 340 px";
    std::vector<std::string> drawn;
    SyncedTimeRuler::ForEachLabel(192.0f, 16, labels, [&](int, const std::string& text) { drawn.push_back(text); });
    EXPECT_EQ(drawn, (std::vector<std::string>{"1", "5", "9"}));
}

class SyncedRulerTest : public RulerTest
{
protected:
    void SetUp() override
    {
        RulerTest::SetUp();
        auto& rate = generator.params[kRate];
        rate.name = "Rate";
        rate.items = {"1/32", "1/16T", "1/16", "1/8T", "1/8", "1/4T", "1/4", "Off"};
        names["Rate"] = kRate;
        auto& sync = generator.params[kSync];
        sync.name = "Sync";
        sync.items = {"Off", "On"};
        names["Sync"] = kSync;
        generator.params[kOther].name = "Other";
        names["Other"] = kOther;
    }
    // Builds one synced ruler with a 20 px band in a height of 40 and looks it up as the type R.
    // It returns null when the build is refused. The children argument carries the nested elements
    // with which the switchable form names its parameters.
    template <typename R>
    R* Ruler(const std::string& attributes, const std::string& children = {})
    {
        if (!BuildGui(R"(<syncedtimeruler title="S" x="0" y="0" w="400" h="40" ruler_height="20" )" + attributes + ">" +
                      children + "</syncedtimeruler>"))
            return nullptr;
        return Get<R>("S");
    }
    // Sets the normalised value to the middle of the item's slot, so rounding cannot pick a
    // neighbour: index 6 of 8 gives 6.5 / 8 = 0.8125. The parameter needs items, and only the
    // model changes; a ruler follows once UpdateViewFromModel is called with the id.
    void SetIndex(int id, int index)
    {
        auto& param = generator.params[id];
        param.value = (static_cast<float>(index) + 0.5f) / static_cast<float>(param.items.size());
    }
    juce::Image Paint(TimeRuler& ruler)
    {
        juce::Image image(juce::Image::ARGB, ruler.getWidth(), ruler.getHeight(), true);
        juce::Graphics g(image);
        ruler.Draw(g);
        return image;
    }
    // True when each pixel above row band has exactly the given colour and each one below is still
    // transparent. One tick or label pixel is enough to make it false.
    static bool OnlyTheBand(const juce::Image& image, int band, juce::Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y) != (y < band ? colour : juce::Colour()))
                    return false;
        return true;
    }
    // Walks the size of the first image, so both images are expected to have the same size.
    static bool Same(const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    }

    static constexpr int kRate = 4;
    static constexpr int kSync = 5;
    static constexpr int kOther = 6;
    static constexpr const char* kColours = R"(bg-color="FF0000FF" fg-color="FFFFFFFF" )";
};

TEST_F(SyncedRulerTest, ThePlainRulerCountsStepsOfItsResolution)
{
    auto* ruler = Ruler<SyncedTimeRuler>(R"(length="64" resolution="16" )");
    ASSERT_NE(ruler, nullptr) << Message();
    // Compares the exact type, because a lookup by base class would accept a derived ruler too.
    EXPECT_EQ(typeid(*ruler), typeid(SyncedTimeRuler));
    EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 64.0f);
    EXPECT_EQ(ruler->GetMaxZoom(), 64);
    EXPECT_EQ(ruler->GetTicksPerBar(), 16);
    // 64 steps of 16 make 4 bars and 16 beats. The ticks of a level may use 70 % of 400 px, so
    // only the bars remain.
    EXPECT_EQ(ruler->GetTickLevels(), (Levels{true, false, false, false, false})) << "16 beats exceed 280 px";

    // Zooming widens the ruler, and the finer levels appear.
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.125, 0.0);
    // Showing an eighth means zoom 8, hence 8 * 400 = 3200 px. The share for ticks grows to 2240
    // px, enough for the beats and the sixteenths.
    EXPECT_EQ(ruler->getWidth(), 3200);
    EXPECT_EQ(ruler->GetTickLevels(), (Levels{true, true, false, true, false}));

    ruler = Ruler<SyncedTimeRuler>(R"(length="64" resolution="16" max-synced-zoom="4" )");
    ASSERT_NE(ruler, nullptr) << Message();
    EXPECT_EQ(ruler->GetMaxZoom(), 4);
    ruler = Ruler<SyncedTimeRuler>(R"(length="64" resolution="16" max-synced-zoom="-2" )");
    ASSERT_NE(ruler, nullptr) << Message();
    EXPECT_EQ(ruler->GetMaxZoom(), 1) << "the zoom limit is at least 1";
    EXPECT_EQ(Ruler<SyncedTimeRuler>(R"(length="64" resolution="16" max-synced-zoom=" +4x" )"), nullptr)
        << "a text that is not wholly a number refuses the file";
}

TEST_F(SyncedRulerTest, AGridBelowFourStepsPerBarDrawsOnlyTheBand)
{
    auto* ruler = Ruler<SyncedTimeRuler>(std::string(kColours) + R"(length="64" resolution="2" )");
    ASSERT_NE(ruler, nullptr) << Message();
    EXPECT_TRUE(OnlyTheBand(Paint(*ruler), 20, juce::Colours::blue));

    ruler = Ruler<SyncedTimeRuler>(std::string(kColours) + R"(length="8" resolution="4" )");
    ASSERT_NE(ruler, nullptr) << Message();
    const juce::Image grid = Paint(*ruler);
    // Two bars of 4 beats share 400 px, so a beat falls every 50 px and x = 25 lies midway between
    // two ticks. Row 39 is below the band, where the tick is drawn over transparency; the check on
    // red leaves room for blending instead of asking for exact white.
    for (const int x : {0, 50, 100})
    {
        EXPECT_EQ(grid.getPixelAt(x, 0), juce::Colours::white) << "bar and beat ticks span the height " << x;
        EXPECT_EQ(grid.getPixelAt(x, 39).getAlpha(), 255) << "the level's alpha over the tick " << x;
        EXPECT_GT(grid.getPixelAt(x, 39).getRed(), 250) << x;
    }
    EXPECT_EQ(grid.getPixelAt(25, 15), juce::Colours::blue);
    EXPECT_EQ(grid.getPixelAt(25, 30), juce::Colour()) << "no tick between beats";
}

TEST_F(SyncedRulerTest, TheControlledRulerTakesItsGridFromTheRate)
{
    SetIndex(kRate, 0);
    auto* ruler = Ruler<SyncedTimeRulerControlled>(std::string(kColours) + R"(length="8" param="Rate" max-synced-zoom="4" )");
    ASSERT_NE(ruler, nullptr) << Message();
    EXPECT_EQ(ruler->GetTicksPerBar(), 32);
    EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 8.0f);
    EXPECT_EQ(ruler->GetMaxZoom(), 4);

    // Index 6 is "1/4". The length keeps its musical span: 8 steps of 1/32 are a quarter of a bar,
    // which is one step at 4 per bar. The maximum time therefore drops from 8 to 1.
    SetIndex(kRate, 6);
    ruler->UpdateViewFromModel(kRate);
    EXPECT_EQ(ruler->GetTicksPerBar(), 4);
    EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 1.0f);
    EXPECT_EQ(ruler->GetMaxZoom(), 32) << "a change brings the limit back to 32";

    SetIndex(kRate, 7);
    ruler->UpdateViewFromModel(kRate);
    // "Off" leaves nothing to count, so the maximum time is 0 and only the band is painted.
    EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 0.0f);
    EXPECT_TRUE(OnlyTheBand(Paint(*ruler), 20, juce::Colours::blue));

    // A choice longer than the table shows no grid past its end.
    generator.params[kRate].items.resize(10, "x");
    SetIndex(kRate, 9);
    ruler->UpdateViewFromModel(kRate);
    EXPECT_EQ(ruler->GetTicksPerBar(), -1);
    EXPECT_TRUE(OnlyTheBand(Paint(*ruler), 20, juce::Colours::blue));
}

TEST_F(SyncedRulerTest, TheSwitchableRulerFollowsItsFirstParameterOnly)
{
    const std::string params = R"(<multiple_params param="Sync"/><multiple_params param="Other"/>)";
    auto* ruler = Ruler<SyncableTimeRuler>(std::string(kColours) + R"(length="8" resolution="16" )", params);
    ASSERT_NE(ruler, nullptr) << Message();
    EXPECT_FALSE(ruler->IsSynced());
    // Sync is already on in the model when the update for Other arrives. The ruler must not read
    // its switch then; it changes state only on the update for Sync itself.
    SetIndex(kSync, 1);
    ruler->UpdateViewFromModel(kOther);
    EXPECT_FALSE(ruler->IsSynced());
    ruler->UpdateViewFromModel(kSync);
    EXPECT_TRUE(ruler->DrawsSyncedGrid());
    SetIndex(kSync, 0);
    ruler->UpdateViewFromModel(kSync);
    EXPECT_FALSE(ruler->IsSynced());

    // Without a resolution the synced state keeps the plain labels 0 .. length.
    ruler = Ruler<SyncableTimeRuler>(std::string(kColours) + R"(length="8" )", params);
    ASSERT_NE(ruler, nullptr) << Message();
    SetIndex(kSync, 1);
    ruler->UpdateViewFromModel(kSync);
    EXPECT_TRUE(ruler->IsSynced());
    EXPECT_FALSE(ruler->DrawsSyncedGrid());
    // The synced ruler is painted before the next GUI is built, and only its image is kept for the
    // comparison with a plain ruler of the same size, colours and range.
    const juce::Image synced = Paint(*ruler);
    ASSERT_TRUE(BuildGui(R"(<timeruler title="T" x="0" y="0" w="400" h="40" ruler_height="20" max_time="8" )" +
                         std::string(kColours) + "/>"))
        << Message();
    EXPECT_TRUE(Same(synced, Paint(*Get<TimeRuler>("T"))));
}

TEST_F(SyncedRulerTest, BadElementsStopTheBuildWithTheirText)
{
    // Each element leaves out one required attribute and keeps the others, so the expected text
    // can only come from the one that is absent.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"(<syncedtimeruler title="S" x="0" y="0" w="400" h="40" length="8" resolution="4"/>)",
         "Time Ruler - undefined ruler height"},
        {R"(<syncedtimeruler title="S" x="0" y="0" w="400" h="40" ruler_height="20" resolution="4"/>)",
         "Synced Time Ruler - undefined length"},
        {R"(<syncedtimeruler title="S" x="0" y="0" w="400" h="40" ruler_height="20" length="8"/>)",
         "Synced Time Ruler - undefined resolution"},
    };
    for (const auto& [element, text] : cases)
    {
        EXPECT_FALSE(BuildGui(element));
        EXPECT_NE(recording->GetLastError().find(text), std::string::npos) << recording->GetLastError();
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
