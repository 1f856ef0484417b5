/*
 * Exercises the configuration on its own, without a manager: how entries are assigned, released,
 * replaced, copied and given ranges. Controllers, RPNs and NRPNs are looked up by number and
 * channel, while a parameter index leads back from a parameter to its controllers and has to
 * follow each change. Ranges go in as fractions from 0 to 1 and are stored as integers, so values
 * read back can differ slightly from those given. Several tests set a flag on an entry first,
 * because flags decide what a later assign, unassign or copy may change.
 */
#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib
{
namespace
{

TEST(MidiAssignmentConfig, RangesAreStoredWithSevenAndFourteenBits)
{
    MidiAssignmentConfig config;
    config.AssignController(10, 0, 5, false, false);
    config.SetControllerMinMax(10, 0, 0.5f, 0.5f);
    // 0.5 * 127 = 63.5 is stored as 64 and reads back as 64 / 127 = 0.503937.
    EXPECT_EQ(config.GetCCTable().at(10).min, 64);
    EXPECT_NEAR(config.GetControllerMin(10, 0), 0.503937f, 1e-6f);

    config.AssignRPN(7, 2, 6, false, false);
    config.SetRPNMinMax(7, 2, 0.5f, 1.0f, false);
    const auto& rpn = config.GetRPNTable(false).at(MidiAssignmentConfig::RPNKey(7, 2));
    // 0.5 * 16383 = 8191.5 is stored as 8192.
    EXPECT_EQ(rpn.min, 8192);
    EXPECT_FLOAT_EQ(config.GetRPNMinMax(7, 2, false).first, 8192.0f / 16383.0f);
    EXPECT_EQ(config.GetParamForRPN(7, 2), std::make_pair(true, 6));
    // RPNs and NRPNs have separate tables, so the same number and channel can be free in one and
    // taken in the other.
    EXPECT_EQ(config.GetParamForNRPN(7, 2), std::make_pair(false, -1));
}

TEST(MidiAssignmentConfig, LookupOfMissingUnassignedAndIgnoredEntries)
{
    MidiAssignmentConfig config;
    const MidiAssignmentInfo none = config.GetAssignment(3, 0);
    // A missing entry reports parameter 0, which could also be a real id, so callers must test
    // found and not the id.
    EXPECT_EQ(none.paramId, 0);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.min, 0.0f);
    EXPECT_EQ(none.max, 1.0f);
    EXPECT_EQ(none.takeoverMode, 0);

    config.AssignController(3, 0, 11, false, false);
    config.SetControllerEditable(3, 0, true);
    config.UnassignController(3, 0);
    // Unassigning keeps an editable entry with parameter -1 and its flags, but still removes the
    // parameter from the index.
    const MidiAssignmentInfo editable = config.GetAssignment(3, 0);
    EXPECT_TRUE(editable.found);
    EXPECT_EQ(editable.paramId, -1);
    EXPECT_TRUE(config.GetParamIndex().empty());

    // An entry assigned with the fourth argument true is left as it is by UnassignController.
    config.AssignController(4, 0, 12, true, false);
    config.UnassignController(4, 0);
    EXPECT_EQ(config.GetParamForController(4, 0), 12);

    config.AssignController(5, 0, 13, false, false);
    config.UnassignController(5, 0);
    EXPECT_FALSE(config.HasController(5, 0));
}

TEST(MidiAssignmentConfig, SecondControllerReleasesTheFirstUnlessNonExclusive)
{
    struct Case
    {
        bool firstNonExclusive;
        bool secondNonExclusive;
        bool firstKept;
    };
    // One non-exclusive entry of the two is enough for both controllers to keep the parameter.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}})
    {
        MidiAssignmentConfig config;
        config.AssignController(1, 0, 7, false, false);
        config.SetControllerNonExclusive(1, 0, c.firstNonExclusive);
        if (c.secondNonExclusive)
        {
            // The flag lives on the entry, so the entry exists before the learn.
            config.AssignController(2, 0, 99, false, false);
            config.SetControllerNonExclusive(2, 0, true);
        }
        config.AssignController(2, 0, 7, false, false);
        EXPECT_EQ(config.GetParamForController(1, 0) == 7, c.firstKept) << c.firstNonExclusive << c.secondNonExclusive;
        EXPECT_EQ(config.GetParamForController(2, 0), 7);
        // The index holds one item for each controller of a parameter, so a shared parameter
        // counts twice.
        EXPECT_EQ(config.GetParamIndex().count(7), c.firstKept ? 2u : 1u);
        // Moving controller 2 to parameter 7 must also take its former parameter out of the index.
        EXPECT_EQ(config.GetParamIndex().count(99), 0u);
    }
}

TEST(MidiAssignmentConfig, ReassigningAControllerMovesItToTheNewParameter)
{
    MidiAssignmentConfig config;
    config.AssignController(1, 3, 7, false, false);
    config.SetControllerTakeover(1, 3, kTakeoverHook);
    config.SetControllerMinMax(1, 3, 0.2f, 0.8f);
    config.AssignController(1, 3, 8, false, true);
    EXPECT_EQ(config.GetParamForController(1, 3), 8);
    EXPECT_EQ(config.GetParamIndex().count(7), 0u);
    const MidiAssignmentInfo info = config.GetAssignment(1, 3);
    // The range 0.2 to 0.8 belonged to the assignment to parameter 7 and does not pass to
    // parameter 8.
    EXPECT_EQ(info.min, 0.0f);
    EXPECT_EQ(info.max, 1.0f);
    EXPECT_TRUE(info.onlyIfChanged);
    EXPECT_EQ(info.takeoverMode, kTakeoverNone); // a new entry: the old one was removed
}

TEST(MidiAssignmentConfig, CopyEditableAssignmentsTakesOnlyTheUsersPart)
{
    MidiAssignmentConfig product;
    product.AssignController(20, 0, 1, false, false);
    product.SetControllerEditable(20, 0, true);
    product.SetControllerTakeover(20, 0, kTakeoverScale);
    product.AssignController(21, 0, 2, false, false); // not editable: untouched
    product.AssignRPN(5, 0, 3, true, true);
    product.SetRPNEditable(5, 0, true, true);

    MidiAssignmentConfig user;
    user.AssignController(20, 0, 40, false, false);
    user.SetControllerMinMax(20, 0, 0.25f, 0.75f);
    user.SetControllerRelative(20, 0, true);
    user.AssignController(21, 0, 41, false, false);
    user.AssignRPN(5, 0, 42, false, true);

    // For an editable entry the parameter, range and relative flag come from the user; the
    // takeover mode and sendByAction stay the product's.
    product.CopyEditableAssignmentsFrom(user);
    const MidiAssignmentInfo info = product.GetAssignment(20, 0);
    EXPECT_EQ(info.paramId, 40);
    // 0.25 * 127 = 31.75 is stored as 32, so the test compares quantised values.
    EXPECT_EQ(product.GetCCTable().at(20).min, MidiAssignmentConfig::QuantiseCC(0.25f));
    EXPECT_TRUE(info.relative);
    EXPECT_EQ(info.takeoverMode, kTakeoverScale);
    EXPECT_EQ(product.GetParamForController(21, 0), 2);
    EXPECT_EQ(product.GetParamForNRPN(5, 0).second, 42);
    EXPECT_TRUE(product.GetRPNTable(true).at(5).sendByAction);

    MidiAssignmentConfig empty;
    product.CopyEditableAssignmentsFrom(empty);
    // For controllers, a source without the entry clears the parameter of an editable one.
    EXPECT_EQ(product.GetParamForController(20, 0), -1);
    EXPECT_EQ(product.GetParamForNRPN(5, 0).second, 42); // no source entry: kept
}

TEST(MidiAssignmentConfig, NamesAreCutTo127Characters)
{
    MidiAssignmentConfig config;
    config.SetNameAndFactory(std::string(200, 'x'), true);
    EXPECT_EQ(config.GetName().size(), 127u);
    EXPECT_TRUE(config.IsFactory());
    const MidiAssignmentConfig copy = config;
    EXPECT_EQ(copy.GetName(), config.GetName());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
