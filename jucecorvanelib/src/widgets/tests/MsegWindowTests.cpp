// The "multisegment" editor in a desktop window inside the test's own
// virtual X server: the edited point's X and Y parameters move it only while
// the editor is showing.

#include "jucecorvanelib/src/widgets/tests/MsegTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Editor = BasicMultiPointEnvelopEditor;

// Puts the fixture's root component on the desktop, since the edited point's parameters act only
// on an editor that is showing. JUCE is started once for the whole suite, while each test adds and
// removes its own window.
class MsegOnScreen : public ::testing::Test, public MsegFixture
{
protected:
    static void SetUpTestSuite()
    {
        // The display must be ready before the initialiser starts JUCE, which connects to it.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }
    // Closes the window while JUCE is still running and before the fixture destroys the root.
    void TearDown() override { root.removeFromDesktop(); }

    Editor& Show(const std::string& attributes, const std::vector<float>& xs, const std::vector<float>& ys)
    {
        Declare(8, {"EnvelopLastActivePointIndex", "Env Edited Point", "Env Edited X", "Env Edited Y", "Env Bipolar"});
        SetPoints(xs, ys);
        Editor& editor = Make("segment-color=\"ffff0000\" " + attributes);
        // The editor is built first, so the window opens over a complete component tree.
        root.addToDesktop(0);
        root.setVisible(true);
        EXPECT_TRUE(editor.isShowing()) << "the editor needs a window";
        return editor;
    }
    /** The writes to the id, in order. */
    std::vector<float> WritesTo(int id) const
    {
        // Keeps each write in order, so a test can also prove that there was just one.
        std::vector<float> values;
        for (const ValueWrite& write : generator.values)
            if (write.paramId == id)
                values.push_back(write.value);
        return values;
    }

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(MsegOnScreen, AnEditedXOutsideItsNeighboursIsWrittenBackThenClamped)
{
    Editor& editor = Show("", {0.0f, 0.3f, 0.6f, 1.0f}, {0.0f, 0.3f, 0.6f, 1.0f});
    editor.SetEditedPoint(2, false);
    EXPECT_FLOAT_EQ(LastWrite(Id("Env Edited X")), 0.6f) << "a showing editor publishes the edited point";
    EXPECT_FLOAT_EQ(LastWrite(Id("Env Edited Y")), 0.6f);
    TakeWrites();

    // The neighbours lie at 0.3 and 1. The old 0.6 is written back once, then the point stops at
    // 0.3, which is pixel 240 of 800.
    Change(editor, "Env Edited X", 0.1f);
    EXPECT_EQ(WritesTo(Id("Env Edited X")), std::vector<float>{0.6f});
    EXPECT_FLOAT_EQ(editor.GetX(2), 0.3f);
    EXPECT_FLOAT_EQ(LastWrite(XId(2)), 0.3f);
    EXPECT_EQ(editor.Cx(2), 240);
}

TEST_F(MsegOnScreen, RelativeRatesTakeTheEditedXUnclamped)
{
    Editor& editor = Show("using-rates=\"1\" x-relative=\"1\"", {0.0f, 0.3f, 0.6f, 1.0f}, {0.0f, 0.3f, 0.6f, 1.0f});
    editor.SetEditedPoint(2, false);
    TakeWrites();
    // The same 0.1 now stands although the point before is at 0.3, and nothing is written back.
    Change(editor, "Env Edited X", 0.1f);
    EXPECT_TRUE(WritesTo(Id("Env Edited X")).empty());
    EXPECT_FLOAT_EQ(editor.GetX(2), 0.1f);
}

TEST_F(MsegOnScreen, AnEditedYOfAPinnedEndStaysAtItsRest)
{
    Editor& editor = Show("zero-first-last=\"1\"", {0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.0f});
    editor.SetEditedPoint(2, false);
    // The last point ignores 0.8 and stays at 0, while the middle point below accepts it and
    // writes its own Y parameter.
    Change(editor, "Env Edited Y", 0.8f);
    EXPECT_FLOAT_EQ(editor.GetY(2), 0.0f);
    editor.SetEditedPoint(1, false);
    Change(editor, "Env Edited Y", 0.8f);
    EXPECT_FLOAT_EQ(editor.GetY(1), 0.8f);
    EXPECT_FLOAT_EQ(LastWrite(YId(1)), 0.8f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
