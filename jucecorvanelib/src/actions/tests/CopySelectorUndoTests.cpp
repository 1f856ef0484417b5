// The copy selector over the plug-in's own undo history (its merge window
// on an injected clock): each paste is one step of its own.

#include "jucecorvanelib/src/actions/tests/CopySelectorTestSupport.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
constexpr std::int64_t kMs = 1'000'000;

class CopyRowOverTheHistory : public CopyRow
{
protected:
    void SetUp() override
    {
        CopyRow::SetUp();
        history.SetClock([this] { return now; });
        presets = &historyPresets;
    }
    /** A paste from the source icon to the destination: the destination's
        click opens the paste, whose receiver writes the value as the
        plug-in's controller records a change, and "PasteDone" closes it. */
    void Paste(int source, int destination, int& target, int value)
    {
        Click(Icon(source));
        Flag(destination);
        Click(Icon(destination));
        now += kMs;
        const int before = target;
        target = value;
        history.AddLambdaChange([&target, value] { return (target = value, true); },
                                [&target, before] { return (target = before, true); }, "write");
        now += kMs;
        CallSlot<void()>(Selector(), "PasteDone");
    }

    WrapperLib::UndoSystem history;
    UndoPresetManager historyPresets{&history};
    std::int64_t now = 0;
};

TEST_F(CopyRowOverTheHistory, UndoTakesBackOnlyTheLastOfTwoQuickPastes)
{
    ASSERT_TRUE(BuildRow()) << BuildMessage();
    int first = 0;
    int second = 0;
    Paste(2, 3, first, 3);
    // Well inside the history's merge window.
    now += 5 * kMs;
    Paste(1, 5, second, 5);
    ASSERT_EQ(history.GetTransactionCount(), 2u);
    EXPECT_EQ(history.GetTransactionName(1), "Paste step 3");
    EXPECT_EQ(history.GetTransactionName(2), "Paste step 5");

    history.Undo();
    EXPECT_EQ(second, 0) << "the second paste is undone";
    EXPECT_EQ(first, 3) << "the first one stays";
    EXPECT_EQ(history.GetPosition(), 1u);
    history.Redo();
    EXPECT_EQ(second, 5);
    EXPECT_EQ(first, 3);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
