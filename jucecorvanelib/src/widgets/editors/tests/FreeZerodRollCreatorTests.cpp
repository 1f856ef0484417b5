// The free zerod roll's creators: the grid's checks of rows, lowest note and
// track length, the values and roles each widget is built with.
#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"
#include "jucecorvanelib/src/widgets/editors/tests/EditorTestSupport.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeVelocityRoll.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRoll.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollRangeDisplay.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ::testing::EndsWith;
using Roll = FreeZerodRoll<1024>;
using Lane = FreeVelocityRoll<1024>;
using Strip = FreeZerodRollRangeDisplay<1024>;

// Builds grid, lane and strip widgets from short XML snippets and checks either the widget's
// getters or the builder's last error. The constructor fills the parameter table before a test
// builds anything, because BuildGui copies the parameter names into the new builder. BuildRoll
// wraps the attributes under test in a fixed grid element, while the lane and strip test calls
// BuildGui directly. Each build discards the builder and widgets of the one before, so a widget
// pointer has to be looked up again afterwards.
class FreeZerodRollCreatorTest : public EditorBuilderTest
{
protected:
    FreeZerodRollCreatorTest()
    {
        // The grid holds its notes in one whole stored block.
        FakeParam& notes = AddParam(1, "Notes");
        // AddParam sets only name, items, value and mapping, so the block's flag, size and bytes
        // are filled in through the returned reference. The byte vector is kept exactly dataSize
        // long.
        notes.data = true;
        notes.dataSize = 12292;
        notes.bytes.assign(12292, 0);
    }
    bool BuildRoll(const std::string& attributes)
    {
        // The attributes go inside the opening tag, so an empty string builds the grid with its
        // defaults. Only the Data role is bound; a grid builds with its other roles left open.
        return BuildGui("<freepianoroll title=\"R\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" " + attributes + ">" +
                        ParamChildren({{"Data", "Notes"}}) + "</freepianoroll>");
    }
};

struct GridCase
{
    std::string attributes;
    std::string error; // empty: built
};

TEST_F(FreeZerodRollCreatorTest, GridChecksRowsLowestNoteAndTrackLength)
{
    // Lowest note plus row count may reach 128 but not pass it: 104 + 24 = 128 builds, 105 + 24 =
    // 129 does not. A negative track length and a zero one are refused with different messages.
    const std::vector<GridCase> cases = {
        {"rows-count=\"128\" min-midi-note=\"1\"", "Minimum midi note should be smaller than 128 - 128"},
        {"rows-count=\"128\" min-midi-note=\"0\"", ""},
        {"rows-count=\"0\"", "Number of rows should be between 1 and 128 to be a valid zerod roll"},
        {"rows-count=\"129\"", "Number of rows should be between 1 and 128 to be a valid zerod roll"},
        {"rows-count=\"24\" min-midi-note=\"104\"", ""},
        {"rows-count=\"24\" min-midi-note=\"105\"", "Minimum midi note should be smaller than 128 - 24"},
        {"rows-count=\"24\" min-midi-note=\"-1\"", "Minimum midi note should positive or null"},
        {"track-max-length=\"-1\"", "Track length note should positive or null"},
        {"track-max-length=\"0\"", "Track length should be strictly positive"},
    };
    for (const GridCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        const bool built = BuildRoll(c.attributes);
        EXPECT_EQ(built, c.error.empty());
        // Only the end of the error is compared, so any text the builder puts in front of the
        // message does not matter.
        if (!c.error.empty())
            EXPECT_THAT(Error(), EndsWith(c.error));
        else
            EXPECT_NE(Find<Roll>("R"), nullptr);
    }
}

TEST_F(FreeZerodRollCreatorTest, GridGetsItsValuesRolesAndAttributeReading)
{
    ASSERT_TRUE(BuildRoll("rows-count=\"24\" min-midi-note=\"48\" track-max-length=\"16\" notes-color=\"FF112233\""))
        << Error();
    const Roll* roll = Find<Roll>("R");
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->GetRows(), 24);
    EXPECT_EQ(roll->GetMinMidiNote(), 48);
    EXPECT_EQ(roll->GetTrackMaxLength(), 16);
    EXPECT_EQ(roll->colours.notes, juce::Colour(0xFF112233u)) << "the grid's own attributes are read";
    const std::vector<std::string> roles = {"IsRunning", "CurentPosition", "Data", "TrackLength", "Scale", "ScaleMode"};
    // The size is asserted first because begin() + 6 on a shorter list would run past its end.
    ASSERT_GE(roll->GetTitles().size(), roles.size());
    EXPECT_EQ(std::vector<std::string>(roll->GetTitles().begin(), roll->GetTitles().begin() + 6), roles);
    // The ids are indexed like the titles: Data is the third title, so slot 2 holds 1, the id the
    // constructor gave to Notes.
    EXPECT_EQ(roll->ids[2], 1) << "the data role bound by its title";

    ASSERT_TRUE(BuildRoll("")) << Error();
    // The second build replaced the first widget, so the pointer is fetched anew before the
    // defaults are read.
    roll = Find<Roll>("R");
    EXPECT_EQ(roll->GetRows(), 128);
    EXPECT_EQ(roll->GetMinMidiNote(), 0);
    EXPECT_EQ(roll->GetTrackMaxLength(), 32);
}

TEST_F(FreeZerodRollCreatorTest, LaneAndStripFollowTheirGridAndPassTheLengthUnchecked)
{
    // No widget named R exists in this snippet; both widgets still build and simply keep the name.
    ASSERT_TRUE(BuildGui("<freevelocityroll title=\"L\" x=\"0\" y=\"0\" w=\"400\" h=\"50\" free-zerod-roll=\"R\" "
                         "track-max-length=\"16\" notes-height=\"12\"/>"
                         "<freepianoroll-rangedisplay title=\"D\" x=\"0\" y=\"60\" w=\"400\" h=\"10\" "
                         "free-zerod-roll=\"R\" track-max-length=\"16\" nb-notes=\"7\"/>"))
        << Error();
    const Lane* lane = Find<Lane>("L");
    const Strip* strip = Find<Strip>("D");
    ASSERT_NE(lane, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(lane->GetRollName(), "R");
    EXPECT_EQ(lane->GetTrackMaxLength(), 16);
    EXPECT_FLOAT_EQ(lane->settings.notesHeight, 12.f) << "the lane's own attributes are read";
    ASSERT_GE(lane->GetTitles().size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lane->GetTitles().begin(), lane->GetTitles().begin() + 3),
              (std::vector<std::string>{"IsRunning", "CurentPosition", "TrackLength"}));
    EXPECT_EQ(strip->GetRollName(), "R");
    EXPECT_EQ(strip->GetTrackMaxLength(), 16);
    // The capacity comes from the template argument of the Strip alias, not from an attribute.
    EXPECT_EQ(Strip::kCapacity, 1024u);

    // The creators pass a negative length on; the widgets refuse it.
    for (const std::string tag : {"freevelocityroll", "freepianoroll-rangedisplay"})
    {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(BuildGui("<" + tag + " title=\"X\" x=\"0\" y=\"0\" w=\"400\" h=\"50\" track-max-length=\"-1\"/>"));
        EXPECT_THAT(Error(), EndsWith("Track length should be strictly positive"));
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
