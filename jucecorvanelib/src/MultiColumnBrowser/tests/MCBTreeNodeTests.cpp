/*
 * Exercises MCBTreeNode and MCBFileBrowserTreeNode on small trees: path lookup and creation, the
 * name index, attaching and removing, searches, stepping and relocation. Trees mostly come from
 * MakeTree, whose root sits at depth -1 so that top-level nodes land in column 0, and Describe
 * turns a result back into text. Tests that change the structure often end with ExpectConsistent,
 * which walks the tree for links that a change could leave stale. Node pointers are taken before a
 * change and compared after it, which shows that nodes keep their identity.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowserTreeNode.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"
#include "jucecorvanelib/src/MultiColumnBrowser/tests/MCBTreeFixtures.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{
namespace
{

using MCBFixtures::Describe;
using MCBFixtures::F;
using MCBFixtures::L;
using MCBFixtures::MakeTree;

// Checks the invariants every operation keeps: parents, indexes, depths and
// a name index that always reaches a current child of that name.
void ExpectConsistent(const MCBTreeNode& node)
{
    std::uint64_t index = 0;
    for (const auto& child : node.GetChildren())
    {
        ASSERT_TRUE(child);
        EXPECT_EQ(child->GetParent(), &node);
        // The index must equal the list position, counted from 0, so a removal or sort that skips
        // renumbering shows up here.
        EXPECT_EQ(child->GetIndexInParent(), index++);
        EXPECT_EQ(child->GetDepth(), node.GetDepth() + 1);
        // Namesakes share one key, so the lookup may answer with another child than this one;
        // hence only its name and parent are compared, not the pointer.
        MCBTreeNode* keyed = node.GetChildByName(child->GetName());
        ASSERT_NE(keyed, nullptr) << child->GetName();
        EXPECT_EQ(keyed->GetName(), child->GetName());
        EXPECT_EQ(keyed->GetParent(), &node);
        ExpectConsistent(*child);
    }
}

TEST(MCBTreeNode, PathTextsSkipEmptyPartsAndEmptyNamesTheStartNode)
{
    auto root = MakeTree({F("a", {F("b", {L("c")})})});
    MCBTreeNode* b = root->GetChild(0)->GetChild(0);
    for (const char* text : {"a//b/", "/a/b/", "a/b", "a/b//"})
        EXPECT_EQ(root->FindByPath(text), b) << text;
    EXPECT_EQ(root->FindByPath(""), root.get());
    EXPECT_EQ(root->FindByPath("/"), root.get());
    EXPECT_EQ(root->FindByPath("a/x"), nullptr);
}

TEST(MCBTreeNode, FindOrCreatePathMakesFoldersOneColumnDeeperEach)
{
    auto root = MakeTree({});
    MCBTreeNode* z = root->FindOrCreatePath("x/y/z");
    ASSERT_NE(z, nullptr);
    MCBTreeNode* x = root->FindByPath("x");
    MCBTreeNode* y = root->FindByPath("x/y");
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->GetDepth(), 0);
    EXPECT_EQ(y->GetDepth(), 1);
    EXPECT_EQ(z->GetDepth(), 2);
    EXPECT_FALSE(x->IsLeaf() || y->IsLeaf() || z->IsLeaf());
    // A second call finds the existing chain and returns the same node instead of building
    // namesakes.
    EXPECT_EQ(root->FindOrCreatePath("x/y/z"), z);
    EXPECT_EQ(Describe(*root), "x{y{z{}}}");
}

TEST(MCBTreeNode, NameIndexFollowsTheLaterOfTwoNamesakesAndFallsBackWhenItGoes)
{
    auto root = MakeTree({L("Pad"), L("Keys"), L("Pad")});
    MCBTreeNode* first = root->GetChild(0);
    MCBTreeNode* later = root->GetChild(2);
    EXPECT_EQ(root->FindByPath("Pad"), later);
    root->RemoveChildAt(2);
    // Removing the key's holder must not lose the name while a namesake is still attached.
    EXPECT_EQ(root->FindByPath("Pad"), first);
    ExpectConsistent(*root);

    // Removing the earlier one keeps the key on the one that stays.
    auto other = MakeTree({L("Pad"), L("Pad")});
    MCBTreeNode* stays = other->GetChild(1);
    other->RemoveChildAt(0);
    EXPECT_EQ(other->FindByPath("Pad"), stays);
    // The survivor had moved from index 1 to 0; with it the last Pad goes, so the lookup must give
    // null rather than a dangling pointer.
    other->RemoveChildAt(0);
    EXPECT_EQ(other->FindByPath("Pad"), nullptr);
}

TEST(MCBTreeNode, NameIndexKeepsAttachOrderAcrossSortsAndLateAppends)
{
    auto root = MakeTree({});
    MCBTreeNode* a1 = root->AddChild(std::make_unique<MCBTreeNode>("a", true));
    root->AddChild(std::make_unique<MCBTreeNode>("b", true));
    MCBTreeNode* a2 = root->AddChild(std::make_unique<MCBTreeNode>("a", true));
    // Reversed before any lookup: the key still goes to the later attached.
    root->SortChildren([](const MCBTreeNode& x, const MCBTreeNode& y) {
        // Compares the positions held before the sort, so a1, b, a2 at 0, 1, 2 comes out as a2, b,
        // a1.
        return *x.GetIndexInParent() > *y.GetIndexInParent();
    });
    ASSERT_EQ(root->GetChild(0), a2);
    ASSERT_EQ(root->GetChild(2), a1);
    EXPECT_EQ(root->GetChildByName("a"), a2);

    MCBTreeNode* a3 = root->AddChild(std::make_unique<MCBTreeNode>("a", true));
    EXPECT_EQ(root->GetChildByName("a"), a3) << "appended after a lookup";
    // The list is a2, b, a1, a3, so index 3 is a3. Of the two left, a2 was attached later but a1
    // stands later in the list, and after a removal list order decides.
    root->RemoveChildAt(3);
    EXPECT_EQ(root->GetChildByName("a"), a1) << "the key falls back to the last in list order";
    ExpectConsistent(*root);

    // A large group filled without lookups answers like one filled with them.
    MCBTreeNode* group = root->AddChild(std::make_unique<MCBTreeNode>("group", false));
    group->ReserveChildren(1000);
    std::vector<MCBTreeNode*> added;
    for (int i = 0; i < 1000; ++i)
        added.push_back(group->AddChild(std::make_unique<MCBTreeNode>("n" + std::to_string(i % 300), true)));
    for (std::size_t k = 0; k < 300; ++k)
    {
        // Index of the last child with this name. For k = 99 it is 99 + 300 * (900 / 300) = 999;
        // for k = 100 it is 100 + 300 * (899 / 300) = 700, as the division truncates.
        const std::size_t last = k + 300 * ((999 - k) / 300);
        EXPECT_EQ(group->GetChildByName("n" + std::to_string(k)), added[last]) << k;
    }
    ExpectConsistent(*group);
}

TEST(MCBTreeNode, RemovingAMiddleChildRenumbersTheRest)
{
    auto root = MakeTree({L("a"), L("b"), L("c")});
    root->RemoveChildAt(1);
    EXPECT_EQ(Describe(*root), "a, c");
    ExpectConsistent(*root);
    // Index 5 is past the end of the two children left, and the call changes nothing.
    root->RemoveChildAt(5);
    EXPECT_EQ(Describe(*root), "a, c");
}

TEST(MCBTreeNode, AddingToALeafReportsTheAssertionAndStillAttaches)
{
    ::Corvane::Test::CapturingLogSink log;
    MCBTreeNode leaf("leaf", true);
    // Assertions throw while errors are logged; the child is attached first.
    try
    {
        leaf.AddChild(std::make_unique<MCBTreeNode>("child", true));
    }
    catch (const std::logic_error&)
    {
    }
    EXPECT_EQ(leaf.GetChildCount(), 1u);
    EXPECT_EQ(leaf.GetChildByName("child"), leaf.GetChild(0));
    const auto lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("| gui | error | assert fail  => !IsLeaf()"), std::string::npos) << lines.front();
    EXPECT_TRUE(log.Contains("MCBTreeNode::AddChild: node cannot be a leaf (dangles the unique_ptr)"));
}

TEST(MCBTreeNode, AttachingShiftsTheDepthOfAWholeSubtree)
{
    auto root = MakeTree({F("top")});
    auto moved = std::make_unique<MCBTreeNode>("m", false);
    // A depth far from the final one: below top, m must go from 7 to 1, and k, attached to it
    // earlier, must follow to 2.
    moved->SetDepth(7);
    moved->AddChild(std::make_unique<MCBTreeNode>("k", true));
    root->GetChild(0)->AddChild(std::move(moved));
    ExpectConsistent(*root);
    EXPECT_EQ(root->FindByPath("top/m/k")->GetDepth(), 2);
}

TEST(MCBTreeNode, IndexPathsAndTopLevelAncestors)
{
    auto root = MakeTree({L("a"), F("b", {L("c"), F("d", {L("e")})})});
    MCBTreeNode* e = root->FindByPath("b/d/e");
    // One list position per level from the top down: b is 1, d is 1 within b, e is 0 within d. The
    // root has no position, so its own path is empty.
    EXPECT_EQ(e->GetIndexPath(), (std::vector<std::uint64_t>{1, 1, 0}));
    EXPECT_EQ(e->GetTopLevelAncestor(), root->FindByPath("b"));
    EXPECT_EQ(root->FindByPath("a")->GetTopLevelAncestor(), root->FindByPath("a"));
    EXPECT_TRUE(root->GetIndexPath().empty());
}

TEST(MCBTreeNode, SearchesVisitInPreOrder)
{
    auto root = MakeTree({F("f", {L("x"), F("g", {L("y")})}), L("y")});
    EXPECT_EQ(root->FirstLeaf(), root->FindByPath("f/x"));
    // Pre-order enters f and g before going on to the root's second child, so the nested y is
    // found ahead of the top-level one.
    EXPECT_EQ(root->FindLeafByName("y"), root->FindByPath("f/g/y"));
    std::vector<MCBTreeNode*> leaves;
    root->CollectLeaves(leaves);
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_EQ(leaves[2], root->GetChild(1));
    std::vector<MCBTreeNode*> folders;
    root->FindAllIf(folders, [](MCBTreeNode* node) { return !node->IsLeaf(); });
    EXPECT_EQ(folders.size(), 2u);
    EXPECT_FALSE(root->AnyOf([](MCBTreeNode* node) { return node->GetName() == "none"; }));
    EXPECT_EQ(MCBTreeNode::CollectLeavesOf({root->GetChild(1), root->FindByPath("f/g")}).size(), 2u);
}

TEST(MCBTreeNode, RemoveEmptyChildrenDropsEmptyFoldersButKeepsLeaves)
{
    auto root = MakeTree({F("empty"), L("leaf"), F("full", {L("x")})});
    // A leaf has no children either, so emptiness alone must not decide what is dropped.
    root->RemoveEmptyChildren();
    EXPECT_EQ(Describe(*root), "leaf, full{x}");
    ExpectConsistent(*root);
}

struct StepCase
{
    const char* from;
    bool forward;
    bool wrap;
    const char* expected; // "" for null
};

class MCBTreeNodeSteps : public ::testing::TestWithParam<StepCase>
{
};

// root: A{a1, a2}, E{}, B{b1, b2}, C{c1}
TEST_P(MCBTreeNodeSteps, StepsToTheNextSelectableNodeOfTheColumn)
{
    auto root = MakeTree({F("A", {L("a1"), L("a2")}), F("E"), F("B", {L("b1"), L("b2")}), F("C", {L("c1")})});
    const StepCase& c = GetParam();
    MCBTreeNode* from = root->FindByPath(c.from);
    ASSERT_NE(from, nullptr);
    MCBTreeNode* to = c.forward ? from->StepForward(c.wrap) : from->StepBackward(c.wrap);
    if (std::string(c.expected).empty())
        EXPECT_EQ(to, nullptr);
    else
        EXPECT_EQ(to, root->FindByPath(c.expected)) << (to ? std::string(to->GetName()) : "null");
}

// Without wrap, a step that runs out of its folder carries on in the neighbouring non-empty one
// and goes round at the ends of the column; with wrap it stays among its siblings. From A/a2
// forward, E is skipped as empty and B/b1 comes next, while wrap gives A/a1. From C/c1 no folder
// follows, so the step starts again at A/a1.
INSTANTIATE_TEST_SUITE_P(Cases, MCBTreeNodeSteps,
                         ::testing::Values(StepCase{"A/a1", true, false, "A/a2"},
                                           // past the folder's end: the next non-empty folder's first leaf
                                           StepCase{"A/a2", true, false, "B/b1"},
                                           StepCase{"A/a2", true, true, "A/a1"},
                                           // an empty folder is not selectable
                                           StepCase{"A", true, false, "B"},
                                           StepCase{"B", false, false, "A"},
                                           StepCase{"B/b1", false, false, "A/a2"},
                                           StepCase{"B/b1", false, true, "B/b2"},
                                           // the very end of column 0 falls back to its first child
                                           StepCase{"C", true, false, "A"},
                                           // and the very start to its last
                                           StepCase{"A", false, false, "C"},
                                           StepCase{"C/c1", true, false, "A/a1"}));

TEST(MCBTreeNode, StepBackFromTheFirstEntryGivesTheLastChildOfItsParent)
{
    auto root = MakeTree({L("a"), L("b"), L("c")});
    EXPECT_EQ(root->GetChild(0)->StepBackward(false), root->GetChild(2));
    EXPECT_EQ(root->StepForward(false), nullptr);
}

TEST(MCBTreeNode, StepRepeatsAndDescendsToALeaf)
{
    auto root = MakeTree({F("A", {L("a1")}), F("B", {F("B1", {L("x"), L("y")})}), L("z")});
    MCBTreeNode* a = root->FindByPath("A");
    // The numbers are the count of steps and the direction; the last flag asks to go down to a
    // leaf. One step from A reaches B, and going down passes through B1 to x.
    EXPECT_EQ(MCBTreeNode::Step(a, 1, 1, false, true), root->FindByPath("B/B1/x"));
    EXPECT_EQ(MCBTreeNode::Step(a, 1, 1, false, false), root->FindByPath("B"));
    EXPECT_EQ(MCBTreeNode::Step(a, 2, 1, false, false), root->FindByPath("z"));
    // Going backward, the descent takes the last leaf, so B yields y and not x.
    EXPECT_EQ(MCBTreeNode::Step(root->FindByPath("z"), 1, -1, false, true), root->FindByPath("B/B1/y"));
}

TEST(MCBTreeNode, RelocationCanNotMoveANodeIntoItsOwnSubtree)
{
    auto root = MakeTree({F("Synth", {L("a")})});
    // The destination Synth/Old lies inside Synth, the node to be moved. Carrying that out would
    // leave Synth owned by its own descendant and cut off from the root, so the call gives null
    // and Synth stays in place.
    EXPECT_EQ(MCBTreeNode::RelocateChild(root.get(), root.get(), "Synth/Old", "Synth"), nullptr);
    EXPECT_NE(root->FindByPath("Synth/a"), nullptr);
    ExpectConsistent(*root);
}

TEST(MCBTreeNode, RelocatedChildrenJoinTheSourcePathAndStopFullPaths)
{
    auto root = MakeTree({F("Src", {L("a")})});
    MCBTreeNode* src = root->FindByPath("Src");
    src->path = "lib";
    MCBTreeNode* moved = MCBTreeNode::RelocateChild(root.get(), src, "Dst/Sub", "a");
    ASSERT_NE(moved, nullptr);
    // The node leaves Src, so the path of Src is joined in front of its own; hasAbsolutePath then
    // keeps Dst and Sub out of the full path.
    EXPECT_EQ(moved->path.generic_u8string(), "lib/a");
    EXPECT_TRUE(moved->hasAbsolutePath);
    EXPECT_EQ(moved->GetDepth(), 2);
    EXPECT_EQ(root->FindByPath("Dst/Sub/a"), moved);
    EXPECT_EQ(src->GetChildByName("a"), nullptr);
}

TEST(MCBFileBrowserTreeNode, ShowsTheStemAndJoinsPathsUpToAnAbsoluteOne)
{
    MCBFileBrowserTreeNode root("", "", false);
    root.SetDepth(-1);
    auto* top = static_cast<MCBFileBrowserTreeNode*>(
        root.AddChild(std::make_unique<MCBFileBrowserTreeNode>("Factory", "/data/Factory", false)));
    // Joining goes upward from the file and stops at this node, so nothing above it is added.
    top->hasAbsolutePath = true;
    auto* sub = top->AddChild(std::make_unique<MCBFileBrowserTreeNode>("Pads", "Pads", false));
    auto* file = sub->AddChild(std::make_unique<MCBFileBrowserTreeNode>("Warm Pad.tpreset", "Warm Pad.tpreset", true));
    EXPECT_EQ(file->GetDisplayName(), "Warm Pad");
    EXPECT_EQ(file->GetName(), "Warm Pad.tpreset");
    EXPECT_EQ(file->GetFullPath(false), "/data/Factory/Pads/Warm Pad.tpreset");
    EXPECT_EQ(file->GetFullPath(true), "/data/Factory/Pads");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
