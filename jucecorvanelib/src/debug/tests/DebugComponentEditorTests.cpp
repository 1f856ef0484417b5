// The component editor base: rows found by exact name, rows evaluated as
// expressions, and the listener it keeps on the edited component.

#include "jucecorvanelib/src/debug/DebugComponentEditor.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Debug::Test
{
namespace
{

// OnComponentChanged is the hook the base class calls when its selection changes. Counting the
// calls shows that replacing a with b and then clearing the selection each reach the subclass
// exactly once.
class CountingEditor : public DebugComponentEditor
{
public:
    using DebugComponentEditor::DebugComponentEditor;
    void OnComponentChanged() override { ++changes; }
    int changes = 0;
};

class DebugComponentEditorTest : public ::testing::Test
{
protected:
    // Add the row first: FindRow returns null for an unknown name, and the result is dereferenced
    // here without a check.
    void Type(const std::string& row, const std::string& text) { editor.FindRow(row)->SetValueText(text); }

    CountingEditor editor{"Editor"};
};

TEST_F(DebugComponentEditorTest, EvaluatesRowsTruncatingTowardZero)
{
    editor.AddRow("x");
    editor.AddRow("X");
    struct Case
    {
        std::string text;
        std::int32_t value;
    };
    // -7/2 is -3.5 and must come out as -3, where rounding down would give -4. A row with no text
    // counts as 0 and does not throw.
    for (const Case& c : {Case{"2*(3+4)", 14}, Case{"7/2", 3}, Case{"-7/2", -3}, Case{"", 0}})
    {
        Type("x", c.text);
        EXPECT_EQ(editor.EvaluateRow("x"), c.value) << c.text;
    }
    // Row x still holds the last case's empty text, worth 0, so a lookup that ignored case and
    // stopped at x would not return 5.
    Type("X", "5");
    EXPECT_EQ(editor.EvaluateRow("X"), 5) << "row names are case-sensitive";
    EXPECT_EQ(editor.EvaluateRow("missing"), 0);
    EXPECT_EQ(editor.FindRow("missing"), nullptr);
}

TEST_F(DebugComponentEditorTest, AnUnevaluableRowThrowsWithTheCaretUnderTheFault)
{
    editor.AddRow("x");
    Type("x", "1$");
    try
    {
        editor.EvaluateRow("x");
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        const std::string message = e.Message();
        EXPECT_NE(message.find("Unknown character or missing operator"), std::string::npos) << message;
        // Starting at size() - 2 skips a newline that ends the message, so the search finds the
        // one before the last line. In "1$" the fault is at index 1, hence the caret in column 1.
        const auto lastLine = message.substr(message.rfind('\n', message.size() - 2) + 1);
        EXPECT_EQ(lastLine.find('^'), 1u) << message;
    }
}

TEST_F(DebugComponentEditorTest, WatchesOnlyTheCurrentComponentAndLeavesItWhenDestroyed)
{
    DeclarativeUI::SmartComponent a("A");
    DeclarativeUI::SmartComponent b("B");
    {
        CountingEditor watcher("Watcher");
        watcher.SetComponent(&a);
        watcher.SetComponent(&b);
        EXPECT_EQ(watcher.GetEditedComponent(), &b);
        EXPECT_EQ(watcher.GetWatchedComponents().count(&a), 0u);
        EXPECT_EQ(watcher.GetWatchedComponents().count(&b), 1u);
        watcher.SetComponent(nullptr);
        EXPECT_TRUE(watcher.GetWatchedComponents().empty());
        EXPECT_EQ(watcher.changes, 3);
        // Selecting a again makes the editor go out of scope while it is still watching a
        // component. The resize below would call into a destroyed listener if the destructor had
        // not removed itself.
        watcher.SetComponent(&a);
    }
    // The editor is gone; a component that outlives it must not call it.
    a.setBounds(1, 2, 3, 4);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Debug::Test
