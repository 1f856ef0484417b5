// The unison and polyphony constrainer built from GUI files: lowering,
// remembering and restoring the polyphony, the items it disables, preset
// loads, the voice list and the build errors.

#include "jucecorvanelib/src/actions/UnisonPolyConstrainer.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Checks how the constrainer keeps the Poly voice count within what the unison count leaves room
// for. The fixture registers four parameters, builds the element from text beside a recorder, and
// routes the DisableItem signal to that recorder. Tests edit parameters and judge two results: the
// parameter writes taken by TakeWrites and the item flags taken by Disabled. Reading either result
// empties it, so a test drains both before the step it wants to judge.
constexpr int kPolyMode = 71;
constexpr int kUnison = 72;
constexpr int kPoly = 73;
constexpr int kUnisonMode = 74;
const std::string kFour = "<multiple_params param=\"PolyMode\"/><multiple_params param=\"Unison\"/>"
                          "<multiple_params param=\"Poly\"/><multiple_params param=\"UnisonMode\"/>";

float ItemOf(int index, int count)
{
    // Aims at the middle of the item's range, so rounding cannot tip the value into a neighbour:
    // item 2 of 4 gives 0.625, and 4 × 0.625 = 2.5 truncates to 2.
    return (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
}

class UnisonPolyphony : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        // PolyMode and UnisonMode start at 1, so the limit applies without further setup; setting
        // UnisonMode to 0 lifts it.
        Param(kPolyMode, "PolyMode", 1.0f);
        Param(kUnison, "Unison", 0.0f, {"1", "2", "3", "64"});
        Param(kPoly, "Poly", 0.0f, {"1", "2", "3", "4", "5", "6", "7", "8", "16", "32"});
        Param(kUnisonMode, "UnisonMode", 1.0f);
    }
    UnisonPolyConstrainer& Build(const std::string& attributes = {}, const std::string& params = kFour)
    {
        // Throwing on a failed build ends the test with the build's own error text, before a
        // reference to the missing action is asked for.
        if (!BuildActions("<recorder title=\"r\"/><unisonpolyconstrainer title=\"U\" " + attributes + ">" + params +
                          "</unisonpolyconstrainer><connect src=\"U\" signal=\"DisableItem\" dest=\"r\" "
                          "slot=\"IntInt\"/>"))
            throw std::runtime_error(recording->GetLastError());
        return Action<UnisonPolyConstrainer>("U");
    }
    void Unison(UnisonPolyConstrainer& u, int item) { Edit(u, kUnison, ItemOf(item, 4)); }
    // The count must match the number of items registered for Poly, or the value lands on another
    // item; the test with three items passes 3.
    void Polyphony(UnisonPolyConstrainer& u, int item, int count = 10) { Edit(u, kPoly, ItemOf(item, count)); }
    /** The items disabled by the last evaluation, and how many items it told. */
    std::pair<std::vector<int>, std::size_t> Disabled()
    {
        auto& calls = Action<Recorder>("r").calls;
        std::vector<int> disabled;
        for (const std::string& call : calls)
        {
            int item = 0;
            int flag = 0;
            // An entry of another form still counts as told but adds no item; flag 0 means the
            // item was told to be enabled.
            if (std::sscanf(call.c_str(), "IntInt(%d,%d)", &item, &flag) == 2 && flag == 1)
                disabled.push_back(item);
        }
        const std::size_t told = calls.size();
        calls.clear();
        return {disabled, told};
    }
};

TEST_F(UnisonPolyphony, UnisonLowersThePolyphonyAndGivesItBack)
{
    UnisonPolyConstrainer& u = Build();
    Polyphony(u, 8);
    Disabled();
    TakeWrites();
    // Item 2 is 3 voices a note. 32 / 3 leaves room for 10 voices, and the largest listed count
    // within that is 8, item 7 of 10, written as 7 / 9 = 0.777778. Items 8 and 9, the counts 16
    // and 32, become disabled.
    Unison(u, 2);
    EXPECT_EQ(TakeWrites(), (Writes{"73=0.777778"})) << "8 voices of 16 at 3 voices a note";
    EXPECT_EQ(Disabled(), std::make_pair(std::vector<int>{8, 9}, std::size_t{10}));
    Unison(u, 0);
    EXPECT_EQ(TakeWrites(), (Writes{"73=0.888889"})) << "16 again";
    EXPECT_EQ(Disabled(), std::make_pair(std::vector<int>{}, std::size_t{10}));

    // A new choice by the user replaces the remembered 16, so the later restore must give 32, item
    // 9, written as 9 / 9 = 1.
    Polyphony(u, 9);
    Unison(u, 1);
    EXPECT_EQ(TakeWrites(), (Writes{"73=0.888889"})) << "32 lowered to 16";
    EXPECT_EQ(Disabled().first, (std::vector<int>{9}));
    Edit(u, kUnisonMode, 0.0f);
    EXPECT_EQ(TakeWrites(), (Writes{"73=1"})) << "unison mode off restores 32";
}

TEST_F(UnisonPolyphony, NothingIsRestoredBeforeThePolyphonyReported)
{
    UnisonPolyConstrainer& u = Build();
    // Poly was never edited here and stands at one voice, which fits beside 3 unison voices, so
    // neither raising nor dropping the unison count may write it.
    Unison(u, 2);
    Unison(u, 0);
    EXPECT_EQ(TakeWrites(), Writes{});
}

TEST_F(UnisonPolyphony, WhileLoadingOnlyTheStateFollows)
{
    UnisonPolyConstrainer& u = Build();
    Polyphony(u, 8);
    Disabled();
    TakeWrites();
    loading.busyLoading = true;
    Unison(u, 2);
    EXPECT_EQ(TakeWrites(), Writes{});
    EXPECT_EQ(Disabled().second, 0u);
    loading.busyLoading = false;
    // PolyMode is already 1, so this edit changes no value; it only triggers an evaluation, which
    // then uses the 3 unison voices.
    Edit(u, kPolyMode, 1.0f);
    EXPECT_EQ(TakeWrites(), (Writes{"73=0.777778"})) << "the unison count taken while loading applies";
}

TEST_F(UnisonPolyphony, TheVoiceListIsSortedAndAHugeUnisonStillAllowsOneNote)
{
    // Registers Poly again with three items, to match the three counts in poly-voices.
    Param(kPoly, "Poly", 0.0f, {"2", "4", "8"});
    UnisonPolyConstrainer& u = Build("poly-voices=\"4,2,8\"");
    Polyphony(u, 2, 3);
    Unison(u, 1);
    EXPECT_EQ(TakeWrites(), (Writes{"73=0.5"})) << "8 / 2 allows 4, the middle of 2, 4, 8";
    Disabled();
    // Item 3 is 64 voices a note, more than the largest count of 8. The lowest item stays enabled
    // and is selected, so the polyphony never runs out of choices.
    Unison(u, 3);
    EXPECT_EQ(TakeWrites(), (Writes{"73=0"}));
    EXPECT_EQ(Disabled().first, (std::vector<int>{1, 2}));
}

TEST_F(UnisonPolyphony, BuildErrorsStopTheBuild)
{
    struct Case
    {
        std::vector<std::string> unisonItems;
        std::string attributes;
        std::string params;
        std::string message;
    };
    const Case cases[] = {
        {{"1", "x"}, "", kFour,
         "[UnisonPolyConstrainer] Error converting unison voices parameter list to number, ensure strings can be "
         "cast to integers."},
        {{"0", "2"}, "", kFour, "[UnisonPolyConstrainer] Unison voices and poly-voices must be at least 1."},
        {{"1", "2"}, "poly-voices=\"1,0\"", kFour,
         "[UnisonPolyConstrainer] Unison voices and poly-voices must be at least 1."},
        {{"1", "2"}, "poly-voices=\"1,x\"", kFour, "Unknown constant: x in expression:"},
        {{}, "", kFour, "[UnisonPolyConstrainer] Unison voices parameter must be discrete."},
        {{"1", "2"}, "", kFour.substr(0, kFour.rfind("<multiple_params")),
         "[UnisonPolyConstrainer] expects 4 parameters, got 3"},
        {{"1", "2"}, "poly-voices=\"1,2,4\"", kFour, "IViewControlled - The parameter Poly"},
    };
    for (const Case& c : cases)
    {
        // Unison is registered anew for each case because its item names are part of what the
        // build checks; an empty list makes it not discrete.
        Param(kUnison, "Unison", 0.0f, c.unisonItems);
        EXPECT_FALSE(BuildActions("<unisonpolyconstrainer title=\"U\" " + c.attributes + ">" + c.params +
                                  "</unisonpolyconstrainer>"))
            << c.message;
        EXPECT_TRUE(FailedWith(c.message));
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
