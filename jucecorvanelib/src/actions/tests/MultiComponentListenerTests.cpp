// The first-visible listener built from GUI files: the position it signals,
// silence when nothing is visible or after a deletion, duplicates, legacy
// array copies and its build errors.

#include "jucecorvanelib/src/actions/MultiComponentListener.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The three labels share one rectangle, so visibility and title are the only things that tell them
// apart in these tests.
const char* const kPages = "<label title=\"p0\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/><label title=\"p1\" x=\"0\" y=\"0\" "
                           "w=\"9\" h=\"9\"/><label title=\"p2\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>";

// Every test builds a listener M whose sendfirstvisible signal feeds the Int slot of the recorder
// R. The tests toggle labels through Show and read the positions received from Sent().
class FirstVisible : public ActionTest
{
protected:
    // Puts the given children inside the listener node. A failed build returns false before R is
    // looked up; after a good one the list is emptied, so a test counts only the signals it causes
    // itself.
    bool BuildListener(const std::string& children, const std::string& constants = {})
    {
        if (!BuildActions("<multicomponentlistener title=\"M\">" + children +
                              "</multicomponentlistener><recorder title=\"R\"/><connect src=\"M\" "
                              "signal=\"sendfirstvisible\" dest=\"R\" slot=\"Int\"/>",
                          constants, kPages))
            return false;
        Sent().clear();
        return true;
    }
    std::vector<int>& Sent() { return Action<Recorder>("R").ints; }
    void Show(const std::string& name, bool on) { Component(name).setVisible(on); }
};

TEST_F(FirstVisible, SignalsThePositionOfTheFirstVisibleComponentOnEveryChange)
{
    ASSERT_TRUE(BuildListener("<smartcomponent title=\"p0\"/><smartcomponent title=\"p1\"/><smartcomponent "
                              "title=\"p2\"/>"))
        << recording->GetLastError();
    Show("p0", false);
    Show("p2", false);
    Sent().clear();
    Show("p0", false);
    Show("p2", false);
    EXPECT_EQ(Sent(), (std::vector<int>{1, 1}));
    Show("p2", true);
    EXPECT_EQ(Sent().back(), 1);
    // With p0 already hidden, hiding p1 leaves p2 as the first visible and sends 2. Hiding p2 then
    // leaves none and sends nothing, so exactly one value is expected.
    Sent().clear();
    Show("p1", false);
    Show("p2", false);
    EXPECT_EQ(Sent(), (std::vector<int>{2})) << "nothing once none is visible";
    Show("p0", true);
    EXPECT_EQ(Sent().back(), 0);
}

// The list p1, p0, p1 keeps all three entries, so duplicates still count towards positions. Once
// p0 is hidden, p1 is visible at positions 0 and 2, and the lower one is sent.
TEST_F(FirstVisible, DuplicatesAreWatchedOnceAndTheFirstPositionWins)
{
    ASSERT_TRUE(BuildListener("<smartcomponent title=\"p1\"/><smartcomponent title=\"p0\"/><smartcomponent "
                              "title=\"p1\"/>"))
        << recording->GetLastError();
    EXPECT_EQ(Action<MultiComponentListener>("M").GetComponents().size(), 3u);
    Show("p0", false);
    EXPECT_EQ(Sent(), (std::vector<int>{0}));
}

// The replace node counts N down from 2 to 0, which expands the single child into p2, p1, p0. That
// order matters because the signalled number is an index into this list.
TEST_F(FirstVisible, ArrayCopiesAreWatchedInTheirOrder)
{
    ASSERT_TRUE(BuildListener("<replace src=\"N\" from=\"2\" to=\"0\"/><smartcomponent title=\"p${N}\"/>",
                              "<string name=\"N\" value=\"0\"/>"))
        << recording->GetLastError();
    const auto& watched = Action<MultiComponentListener>("M").GetComponents();
    ASSERT_EQ(watched.size(), 3u);
    EXPECT_EQ(watched[0], &Component("p2"));
    EXPECT_EQ(watched[2], &Component("p0"));
}

// Losing one watched component ends the signalling altogether: changes to the surviving p1 send
// nothing either, and the deletion itself is silent too.
TEST_F(FirstVisible, DeletionSilencesTheListener)
{
    ASSERT_TRUE(BuildListener("<smartcomponent title=\"p0\"/><smartcomponent title=\"p1\"/>"))
        << recording->GetLastError();
    root.DeleteNamedChild(&Component("p0"));
    Show("p1", false);
    Show("p1", true);
    EXPECT_TRUE(Sent().empty());
}

// Three separate refusals: a child that is not a known node, a child without its title, and a
// title that matches none of the labels in kPages.
TEST_F(FirstVisible, BuildErrors)
{
    EXPECT_FALSE(BuildListener("<foo/>"));
    EXPECT_TRUE(FailedWith("[MultiComponentListener] Unknown node foo"));
    EXPECT_FALSE(BuildListener("<smartcomponent/>"));
    EXPECT_TRUE(FailedWith("Attribute (title) required not defined"));
    EXPECT_FALSE(BuildListener("<smartcomponent title=\"x\"/>"));
    EXPECT_TRUE(FailedWith("The component x has not been found."));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
