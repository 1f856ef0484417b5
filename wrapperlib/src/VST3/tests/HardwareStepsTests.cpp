// The hardware commands' value arithmetic on its own: which of a pass's
// filter button values are applied, and list steps kept inside the list.

#include "wrapperlib/src/VST3/HardwareSteps.h"
#include "wrapperlib/src/VST3/IHardwareStepsPeer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{
namespace
{

// The two ids only have to differ. The filter id is passed to the function under test, so the
// number itself has no meaning.
constexpr std::uint32_t kFilters = 40;
constexpr std::uint32_t kOther = 41;

/** The value a filter button's step stands for (odd: a press). */
double ButtonValue(std::int32_t step)
{
    // Gives the middle of one of 128 equal ranges, so multiplying by 128 and rounding down returns
    // the step despite small rounding errors. Step 5 becomes 5.5 / 128 = 0.04296875.
    return (static_cast<double>(step) + 0.5) / 128.0;
}

// The flags in kept match the entries by position, one for each.
struct FilterPassCase
{
    const char* name;
    std::vector<HostValueInbox::Entry> entries;
    std::vector<bool> kept;
};

// In the first row the filter steps are 1, 2, 5 and 6. The last press is 5 and the last value is
// 6, so these two stay, while 1 and 2 are dropped and the other parameter passes untouched. In the
// second row step 7 is both last press and last value, so one entry stays.
TEST(HardwareStepsFilterPresses, OfTheFilterButtonsOnlyTheLastPressAndTheLastValueAreApplied)
{
    const std::vector<FilterPassCase> cases{
        {"presses and releases", {{kFilters, ButtonValue(1)}, {kOther, 0.3}, {kFilters, ButtonValue(2)},
                                  {kFilters, ButtonValue(5)}, {kFilters, ButtonValue(6)}},
         {false, true, false, true, true}},
        {"ending on a press", {{kFilters, ButtonValue(3)}, {kFilters, ButtonValue(4)}, {kFilters, ButtonValue(7)}},
         {false, false, true}},
        {"releases only", {{kFilters, ButtonValue(2)}, {kFilters, ButtonValue(4)}}, {false, true}},
        {"no filter values", {{kOther, 0.1}, {kOther, 0.2}}, {true, true}},
        {"an empty pass", {}, {}},
    };
    for (const FilterPassCase& c : cases)
        EXPECT_EQ(HardwareSteps::CoalesceFilterPresses(c.entries, kFilters), c.kept) << c.name;
    // Uses two presses of which the first would be dropped if the filter id were given.
    EXPECT_EQ(HardwareSteps::CoalesceFilterPresses({{kFilters, ButtonValue(1)}, {kFilters, ButtonValue(3)}}, std::nullopt),
              (std::vector<bool>{true, true}))
        << "without the filter parameter every entry goes in";
}

/** List parameters of given item counts, their values and the edits made. */
class FakeStepsPeer : public IHardwareStepsPeer
{
public:
    std::string CurrentControllerName() const override { return "Some Keyboard"; }
    std::uint8_t HostType() const override { return 0; }
    // at() throws for an id without a count, so a test must declare each list it steps through.
    std::size_t ItemCount(std::uint32_t id) const override { return mItems.at(id); }
    // Reading through operator[] gives 0 for an id that was never set.
    float Value(std::uint32_t id) override { return mValues[id]; }
    void SetValue(std::uint32_t id, float value) override { mValues[id] = value; }

    std::map<std::uint32_t, std::size_t> mItems;
    std::map<std::uint32_t, float> mValues;
};

// An index is stored as index / (count - 1). With five items 0.5 is index 2, so one step up gives
// 3 and 0.75. Ten more stop at 4 and 1.0, and ten back stop at 0, although the plain sum would be
// negative and the result is unsigned.
TEST(HardwareStepsLists, AStepStopsAtTheListsEndsAndOneItemStaysAtZero)
{
    FakeStepsPeer peer;
    HardwareSteps steps{peer};
    peer.mItems = {{1, 5}, {2, 1}};
    peer.mValues[1] = 0.5f;
    EXPECT_EQ(steps.StepListIndex(1, 1), 3u);
    EXPECT_FLOAT_EQ(peer.mValues[1], 0.75f);
    EXPECT_EQ(steps.StepListIndex(1, 10), 4u);
    EXPECT_FLOAT_EQ(peer.mValues[1], 1.0f);
    EXPECT_EQ(steps.StepListIndex(1, -10), 0u);
    EXPECT_FLOAT_EQ(peer.mValues[1], 0.0f);
    // With one item count - 1 is zero, so there is no scale to divide by. The stray 0.7 must be
    // replaced by 0.
    peer.mValues[2] = 0.7f;
    EXPECT_EQ(steps.StepListIndex(2, 1), 0u);
    EXPECT_FLOAT_EQ(peer.mValues[2], 0.0f);
}

} // namespace
} // namespace Corvane::WrapperLib
