/*
 * Checks MCBTreeRules on small trees: a test sets the rule fields it needs, writes any rule files
 * into a temporary folder, runs Apply or one of the other operations and compares the outcome. The
 * fixture points resourcesFolder at that folder, so rule files are named relative to it, and
 * captures the log so that messages about bad input can be matched.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeRules.h"
#include "jucecorvanelib/src/MultiColumnBrowser/tests/MCBTreeFixtures.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib
{
namespace
{

using MCBFixtures::Describe;
using MCBFixtures::F;
using MCBFixtures::L;
using MCBFixtures::MakeTree;

class MCBTreeRulesTest : public ::testing::Test
{
protected:
    MCBTreeRulesTest() { rules.resourcesFolder = resources.Path() + "/"; }

    std::string Write(const std::string& name, const std::string& content)
    {
        return resources.WriteFile(name, content);
    }

    ::Corvane::Test::TempFolder resources;
    ::Corvane::Test::CapturingLogSink log;
    MCBTreeRules rules;
};

TEST_F(MCBTreeRulesTest, GroupingSplitsLeafNamesIntoSortedGroupsAfterTheOtherChildren)
{
    auto root = MakeTree({L("Lead - Saw"), L("Bass"), L("Pad - Warm"), L("Lead - Square")});
    rules.groupDelimiter = " - ";
    rules.Apply(*root);
    // Bass has no delimiter and stays a leaf ahead of the groups; "Lead - Saw" splits into the
    // folder Lead and the leaf Saw.
    EXPECT_EQ(Describe(*root), "Bass, Lead{Saw, Square}, Pad{Warm}");
    EXPECT_EQ(root->FindByPath("Lead/Square")->GetDepth(), 1);
    EXPECT_EQ(root->FindByPath("Lead/Square")->GetIndexInParent(), 1u);
}

TEST_F(MCBTreeRulesTest, GroupingBesideALeafOfTheGroupsNameLosesNothing)
{
    auto root = MakeTree({L("Lead - Saw"), L("Lead"), L("Lead - Square")});
    rules.groupDelimiter = " - ";
    rules.Apply(*root);
    EXPECT_EQ(Describe(*root), "Lead, Lead{Saw, Square}");
    EXPECT_TRUE(root->GetChild(0)->IsLeaf());
    // The leaf Lead stays a leaf and a folder of the same name is made beside it, so the path
    // lookup has to reach that folder rather than the leaf.
    EXPECT_EQ(root->FindByPath("Lead/Saw"), root->GetChild(1)->GetChild(0));
}

TEST_F(MCBTreeRulesTest, GroupingRegroupsNewGroupsAndJoinsAnExistingFoldersPath)
{
    auto root = MakeTree({F("Lead", {L("Old")}), L("Lead - Mono - A")});
    root->FindByPath("Lead")->path = "leads";
    rules.groupDelimiter = " - ";
    rules.Apply(*root);
    // "Lead - Mono - A" first joins the existing Lead as "Mono - A", which is then split again
    // into Mono and A.
    EXPECT_EQ(Describe(*root), "Lead{Old, Mono{A}}");
    // Lead's own path moves down into its earlier child and is cleared on Lead, so it no longer
    // applies to what joins later.
    EXPECT_EQ(root->FindByPath("Lead/Old")->path.generic_u8string(), "leads/Old");
    EXPECT_TRUE(root->FindByPath("Lead")->path.empty());
    EXPECT_EQ(root->FindByPath("Lead/Mono/A")->GetDepth(), 2);
}

TEST_F(MCBTreeRulesTest, RelocationLinesGroupBySourceAndSkipIllFormedOnes)
{
    rules.relocationFile = "lists/reorder.txt";
    // A line reads pattern, source, destination. The second has too few parts and is logged and
    // skipped; the third has one too many, which is ignored.
    const std::string path = Write("lists/reorder.txt", "Pads;Synth;Keys\nPads;Synth\nBells;Synth;Keys;extra\n");
    const auto groups = rules.ReadRelocationRules();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].source, "Synth");
    EXPECT_EQ(groups[0].rules, (std::vector<MCBTreeNode::Rule>{{"Pads", "Keys"}, {"Bells", "Keys"}}));
    EXPECT_TRUE(log.Contains("File " + path + " has an ill-formed line: Pads;Synth"));
}

TEST_F(MCBTreeRulesTest, PrefixLinesNeedExactlyThreePartsAndRunsOfSeparatorsCountOnce)
{
    rules.regroupFile = "regroup.txt";
    // Here a fourth part makes the line ill-formed, unlike in a relocation file. The doubled
    // separator in the second line counts once, leaving A, B, C.
    const std::string path = Write("regroup.txt", "A;B;C;D\nA;;B;C\n");
    const auto groups = rules.ReadRegroupRules();
    EXPECT_TRUE(log.Contains("File " + path + " has an ill-formed line: A;B;C;D"));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].source, "A");
    EXPECT_EQ(groups[0].rules, (std::vector<MCBTreeNode::Rule>{{"B", "C"}}));
}

TEST_F(MCBTreeRulesTest, PrefixRulesMoveAndRenameButKeepANameEqualToThePrefix)
{
    auto root = MakeTree({F("src", {L("Bass_Deep"), L("Bass"), L("Lead")})});
    rules.regroupFile = "regroup.txt";
    Write("regroup.txt", "src;dst;Bass\n");
    rules.Apply(*root);
    // Bass_Deep loses the prefix and the underscore after it. Bass would be left with an empty
    // name, so it moves unchanged; Lead doesn't match and stays.
    EXPECT_EQ(Describe(*root), "src{Lead}, dst{Deep, Bass}");
    EXPECT_EQ(root->FindByPath("dst/Deep"), root->FindByPath("dst")->GetChild(0));
    EXPECT_EQ(root->FindByPath("dst/Bass_Deep"), nullptr);
}

TEST_F(MCBTreeRulesTest, AFolderPatternMovesEveryChildAndTheEmptiedFolderGoes)
{
    auto root = MakeTree({F("Folder", {L("a"), F("b", {L("c")})}), F("Keep", {L("k")})});
    rules.relocationFile = "reorder.txt";
    Write("reorder.txt", "Folder/*;##ROOT;Moved/Here\n");
    rules.Apply(*root);
    EXPECT_EQ(Describe(*root), "Keep{k}, Moved{Here{a, b{c}}}");
    EXPECT_EQ(root->FindByPath("Moved/Here/b/c")->GetDepth(), 3);
}

TEST_F(MCBTreeRulesTest, LegacyDestinationRemovesTheEntryUnlessLegacyIsHidden)
{
    rules.relocationFile = "reorder.txt";
    Write("reorder.txt", "Old;##ROOT;##LEGACY\n");
    {
        auto root = MakeTree({L("Old"), L("New")});
        rules.Apply(*root);
        EXPECT_EQ(Describe(*root), "New");
    }
    // With hideLegacy the line is dropped on reading, so no rule is left to remove Old.
    rules.hideLegacy = true;
    EXPECT_TRUE(rules.ReadRelocationRules().empty());
    auto root = MakeTree({L("Old"), L("New")});
    rules.Apply(*root);
    EXPECT_EQ(Describe(*root), "Old, New");
}

TEST_F(MCBTreeRulesTest, UnlistedTopLevelNodesMoveIntoTheCategory)
{
    rules.unlistedFile = "listed.txt";
    rules.unlistedCategory = "Other";
    // The first line ends in a carriage return and a newline; if the carriage return stayed on,
    // Pads wouldn't match its node and would land in Other.
    Write("listed.txt", "Pads\r\nKeys\n");
    auto root = MakeTree({F("Pads", {L("p")}), F("Misc", {L("m")}), L("Solo"), F("Keys", {L("k")})});
    rules.Apply(*root);
    EXPECT_EQ(Describe(*root), "Pads{p}, Keys{k}, Other{Misc{m}, Solo}");
}

TEST_F(MCBTreeRulesTest, AMissingUnlistedFileIsLoggedAndMovesEveryTopNode)
{
    rules.unlistedFile = "absent.txt";
    rules.unlistedCategory = "Other";
    auto root = MakeTree({F("Pads", {L("p")}), L("Solo")});
    rules.Apply(*root);
    EXPECT_TRUE(log.Contains("Unable to open file: " + resources.Path() + "/absent.txt"));
    EXPECT_EQ(Describe(*root), "Other{Pads{p}, Solo}");
}

TEST_F(MCBTreeRulesTest, TheDefaultPathIsMadeOnceAndMarked)
{
    rules.defaultPath = "Favourites//Default";
    auto root = MakeTree({F("Favourites", {L("x")})});
    rules.EnsureDefaultPath(*root);
    rules.EnsureDefaultPath(*root);
    // The doubled slash adds no empty level, and the second call finds the node that the first one
    // made.
    EXPECT_EQ(Describe(*root), "Favourites{x, Default}");
    MCBTreeNode* node = root->FindByPath("Favourites/Default");
    EXPECT_TRUE(node->IsLeaf());
    EXPECT_TRUE(node->isDefault);
    EXPECT_FALSE(root->FindByPath("Favourites")->isDefault);
}

TEST_F(MCBTreeRulesTest, RandomCandidatesAreTheLineNamingTheSelectedTopLevelNode)
{
    rules.randomRestrictionFile = "random.txt";
    Write("random.txt", "Pads;Keys\nBass;Lead;Missing\n");
    auto root = MakeTree({F("Pads", {L("p")}), F("Keys", {L("k")}), F("Bass", {L("b")}), F("Lead", {L("l")})});
    // The selected leaf l stands for its top-level node Lead, which picks the second line. Missing
    // names no node and is left out.
    const auto candidates = rules.ReadRandomCandidates(*root, root->FindByPath("Lead/l"));
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], root->FindByPath("Bass"));
    EXPECT_EQ(candidates[1], root->FindByPath("Lead"));
    EXPECT_TRUE(rules.ReadRandomCandidates(*root, nullptr).empty());
    rules.randomRestrictionFile = "random2.txt";
    Write("random2.txt", "Pads;Keys\n");
    EXPECT_TRUE(rules.ReadRandomCandidates(*root, root->FindByPath("Lead/l")).empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
