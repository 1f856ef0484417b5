// The undo history display and its list built by the UI builder over the
// plug-in's own undo history, with an injected clock and message queue.
#include "jucecorvanelib/src/Undo/IUndoSystemGetter.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplay.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplayList.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// One second in nanoseconds, the unit of the clock given to the history.
constexpr std::int64_t kSecond = 1'000'000'000;

// Lends out a history it does not own, so the history must outlive it. The const getter can return
// a mutable pointer because the member is a reference.
class HistoryGetter : public IUndoSystemGetter
{
public:
    explicit HistoryGetter(WrapperLib::UndoSystem& history) : mHistory(history) {}
    void AddListener(IUndoSystem::Listener* listener) override { mHistory.AddListener(listener); }
    void RemoveListener(IUndoSystem::Listener* listener) override { mHistory.RemoveListener(listener); }
    IUndoSystem* GetUndoSystem() const override { return &mHistory; }

private:
    WrapperLib::UndoSystem& mHistory;
};

/** As the plug-in's builder, it hands the widgets the history it reaches. */
class HistoryBuilder : public DeclarativeUI::Test::RecordingBuilder, public IUndoSystemGetter
{
public:
    HistoryBuilder(IPresetManager* presets, IMidiConfigManager* midi, DeclarativeUI::SmartComponent* root,
                   DeclarativeUI::Test::RecordingGenerator& generator, IUndoSystemGetter& getter)
        : RecordingBuilder(presets, midi, root, 0, generator), mGetter(getter)
    {
    }
    // Listeners go straight to the history behind the getter, and the builder keeps no list of its
    // own.
    void AddListener(IUndoSystem::Listener* listener) override { mGetter.AddListener(listener); }
    void RemoveListener(IUndoSystem::Listener* listener) override { mGetter.RemoveListener(listener); }
    IUndoSystem* GetUndoSystem() const override { return mGetter.GetUndoSystem(); }

private:
    IUndoSystemGetter& mGetter;
};

// Shared by the lists that List builds. It has no text-gradient, so a test gets the default one
// unless it adds the attribute.
const std::string kListStyle =
    "font=\"DejaVu Sans\" title-color=\"ff000001\" header-color=\"ff000002\" bar-color=\"ff000003\" "
    "fontsize-title=\"14\" fontsize=\"12\" scrollbar-width=\"8\" row-height=\"20\" bg-hover-color=\"ff00ff00\" "
    "bg-active-color=\"ff0000ff\" text-hover-color=\"ffffff00\" text-active-color=\"ffffffff\" "
    "text-color-grey=\"ff808080\" bg-color=\"ff000000\"";

class UndoDisplayTest : public UtilityBuildTest
{
protected:
    void SetUp() override
    {
        UtilityBuildTest::SetUp();
        // The lambda reads now at each call, so a test moves the history's time by changing that
        // member.
        history.SetClock([this] { return now; });
    }
    void TearDown() override
    {
        // The widgets must go while the history and its getter still exist. This class's members
        // are destroyed before the inherited root, which would otherwise keep widgets pointing at
        // a dead history.
        root.DeleteAllNamedChildren();
        UtilityBuildTest::TearDown();
    }
    bool BuildWith(const std::string& components)
    {
        // The widgets of the last build are deleted before the next line destroys the builder
        // through which they reach the history.
        root.DeleteAllNamedChildren();
        historyBuilder = std::make_unique<HistoryBuilder>(&undoPresets, &midi, &root, generator, getter);
        const std::string path =
            Write("gui_xml/main.xml", R"(<gui syntax_version="2"><components x="0" y="0" w="600" h="400">)" +
                                          components + "</components></gui>");
        return historyBuilder->BuildUI(path);
    }
    // By default the display gets its three buttons. A test passes other children to see what
    // happens when one is absent.
    static std::string Display(const std::string& attributes = {},
                               const std::string& children = "<button title=\"Undo\" x=\"0\" y=\"0\" w=\"20\" "
                                                             "h=\"20\"/><button title=\"Redo\" x=\"20\" y=\"0\" "
                                                             "w=\"20\" h=\"20\"/><button title=\"ShowHistory\" "
                                                             "x=\"40\" y=\"0\" w=\"20\" h=\"20\"/>")
    {
        return R"(<undosystemdisplay title="D" x="0" y="0" w="100" h="20" )" + attributes + ">" + children +
               "</undosystemdisplay>";
    }
    static std::string List(const std::string& attributes = {})
    {
        return R"(<undosystemdisplaylist title="L" check-bounds="0" x="0" y="40" w="300" h="200" )" + kListStyle +
               " " + attributes + "/>";
    }
    UndoSystemDisplay* BuildDisplay(const std::string& attributes = {})
    {
        // A failed build is reported here but does not stop the test, and the result may be null.
        // Callers therefore assert on it before going on. The list is built along with the
        // display.
        EXPECT_TRUE(BuildWith(Display(attributes) + List())) << historyBuilder->GetLastError();
        return dynamic_cast<UndoSystemDisplay*>(historyBuilder->FindComponent("D"));
    }
    UndoSystemDisplayList* ListWidget() const
    {
        return dynamic_cast<UndoSystemDisplayList*>(historyBuilder->FindComponent("L"));
    }
    Button& Child(const std::string& name) const
    {
        auto* button = dynamic_cast<Button*>(historyBuilder->FindComponent(name));
        // A reference cannot be null, so a missing button throws, and the test framework reports
        // that as a failure of the running test.
        if (button == nullptr)
            throw std::runtime_error("no button " + name);
        return *button;
    }
    /** One step of that name setting the knob to the value. */
    void Step(const std::string& name, int value)
    {
        // The clock moves a second before and after each step, so two steps are two seconds apart.
        // The tests count on each one staying a row of its own.
        now += kSecond;
        // The old value is captured by copy before the change, so undoing returns to it whatever
        // later steps do to the knob.
        const int from = knob;
        history.BeginTransaction(name, false);
        // The first function repeats the change and the second takes it back.
        history.AddLambdaChange(
            [this, value] {
                knob = value;
                return true;
            },
            [this, from] {
                knob = from;
                return true;
            },
            name);
        // The step itself sets the knob here, while the functions above serve later undo and redo.
        knob = value;
        history.EndTransaction(false);
        now += kSecond;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < ListWidget()->GetNbRows(); ++i)
            rows.push_back(ListWidget()->GetCellText(i, 0));
        return rows;
    }

    std::int64_t now = 10 * kSecond;
    int knob = 0;
    WrapperLib::UndoSystem history;
    HistoryGetter getter{history};
    std::unique_ptr<HistoryBuilder> historyBuilder;
};

TEST_F(UndoDisplayTest, AnEmptyHistoryOffersNothingAndListsTheInitialState)
{
    ASSERT_NE(BuildDisplay(), nullptr);
    EXPECT_FALSE(Child("Undo").isEnabled());
    EXPECT_FALSE(Child("Redo").isEnabled());
    EXPECT_EQ(Child("Undo").GetTooltipSettings().text, "Undo");
    EXPECT_EQ(Child("Redo").GetTooltipSettings().text, "Redo");
    ASSERT_NE(ListWidget(), nullptr);
    // Row 0 stands for the state before any step, so the list has one row more than the history
    // has steps, and the selected row equals the history's position.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Initial State"}));
    EXPECT_EQ(ListWidget()->GetSelection(), (std::vector<int>{0}));
}

TEST_F(UndoDisplayTest, TheButtonsNameTheStepsAndTakeThem)
{
    ASSERT_NE(BuildDisplay(), nullptr);
    Step("Cutoff", 1);
    Step("Resonance", 2);
    Step("Drive", 3);
    // Takes back Drive only: the position becomes 2, which is the Resonance row. The undone step
    // stays in the list, as it can still be redone.
    history.Undo();
    EXPECT_EQ(knob, 2);
    EXPECT_TRUE(Child("Undo").isEnabled());
    EXPECT_TRUE(Child("Redo").isEnabled());
    EXPECT_EQ(Child("Undo").GetTooltipSettings().text, "Undo \"Resonance\"");
    EXPECT_EQ(Child("Redo").GetTooltipSettings().text, "Redo \"Drive\"");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Initial State", "Cutoff", "Resonance", "Drive"}));
    EXPECT_EQ(ListWidget()->GetSelection(), (std::vector<int>{2}));

    UndoSystemDisplay& display = *dynamic_cast<UndoSystemDisplay*>(historyBuilder->FindComponent("D"));
    // The button is put in its pressed state by hand and the handler called directly. The handler
    // has to release the button again after the step.
    Child("Redo").SetToggleState(true);
    display.onSmartComponentClicked(&Child("Redo"), MouseAt(Child("Redo")));
    EXPECT_EQ(knob, 3);
    EXPECT_FALSE(Child("Redo").GetToggleState());
    // Drive was the last step, so after redoing it there is nothing ahead.
    EXPECT_FALSE(Child("Redo").isEnabled());
    display.onSmartComponentClicked(&Child("Undo"), MouseAt(Child("Undo")));
    EXPECT_EQ(knob, 2);
}

TEST_F(UndoDisplayTest, TooltipsAreCutToTheirMaximumLengthOnACharacterBoundary)
{
    struct Case
    {
        int maxLength;
        std::string text;
        std::string expected;
    };
    const std::string a200(200, 'a');
    const std::string a150(150, 'a');
    const std::string a149(149, 'a');
    // "é" is two bytes; here it spans bytes 146 and 147.
    const std::string accented = std::string(146, 'a') + "\xC3\xA9" + std::string(10, 'b');
    for (const Case& c : {Case{150, a200, std::string(147, 'a') + "..."}, Case{150, a150, std::string(147, 'a') + "..."},
                          Case{150, a149, a149}, Case{5, a200, "aaa..."}, Case{0, "Undo", "Undo..."},
                          Case{-4, "", "..."}, Case{150, accented, std::string(146, 'a') + "..."}})
    {
        // The limit is an attribute of the element, so each case builds the display anew.
        UndoSystemDisplay* display = BuildDisplay("tooltip-max-length=\"" + std::to_string(c.maxLength) + "\"");
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->LimitTooltip(c.text), c.expected) << c.maxLength << " " << c.text.size();
    }
}

TEST_F(UndoDisplayTest, SelectingOneRowMovesTheHistoryThere)
{
    ASSERT_NE(BuildDisplay(), nullptr);
    Step("Cutoff", 1);
    Step("Drive", 2);
    UndoSystemDisplayList& list = *ListWidget();
    // A selection of two rows names no single position, so the history stays at 2.
    list.SetSelection({0, 1}, false);
    EXPECT_EQ(history.GetPosition(), 2u);
    // Row 0 is two steps back: both are undone in one go, which returns the knob to 0 and leaves
    // nothing to undo.
    list.SetSelection({0}, false);
    EXPECT_EQ(knob, 0);
    EXPECT_EQ(history.GetPosition(), 0u);
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{0}));
    EXPECT_FALSE(Child("Undo").isEnabled());
}

TEST_F(UndoDisplayTest, AStepThatThrowsIsLoggedAndGoesNoFurther)
{
    Corvane::Test::CapturingLogSink log;
    ASSERT_NE(BuildDisplay(), nullptr);
    now += kSecond;
    history.BeginTransaction("Broken", false);
    // Repeating the step would work, but taking it back throws, so the failure comes up only when
    // the history moves backwards.
    history.AddLambdaChange([] { return true; }, []() -> bool { throw std::runtime_error("engine gone"); }, "Broken");
    history.EndTransaction(false);
    // Selecting row 0 undoes the step. The exception has to end in the log and not reach the
    // caller. The Undo button below is held to the same rule.
    EXPECT_NO_THROW(ListWidget()->SetSelection({0}, false));
    EXPECT_TRUE(log.Contains("engine gone"));
    UndoSystemDisplay& display = *dynamic_cast<UndoSystemDisplay*>(historyBuilder->FindComponent("D"));
    EXPECT_NO_THROW(display.onSmartComponentClicked(&Child("Undo"), MouseAt(Child("Undo"))));
}

TEST_F(UndoDisplayTest, OlderRowsAreDrawnDarker)
{
    ASSERT_NE(BuildDisplay(), nullptr);
    Step("A", 1);
    Step("B", 2);
    Step("C", 3);
    const juce::Colour base = juce::Colour::fromHSV(0.3f, 0.5f, 0.9f, 0.8f);
    // The factor rises evenly from 0.6 at the oldest row to 1 at the newest: 0.6 + 0.4 × row / 3.
    // For row 1 that is 0.7333, so a brightness of 0.9 becomes 0.66. Hue and alpha stay.
    const float expected[] = {0.6f, 0.7333333f, 0.8666667f, 1.0f};
    for (int row = 0; row < 4; ++row)
    {
        const juce::Colour colour = ListWidget()->GetRowTextColour(row, base);
        EXPECT_NEAR(colour.getBrightness(), 0.9f * expected[row], 0.01f) << row;
        EXPECT_NEAR(colour.getHue(), base.getHue(), 0.01f);
        EXPECT_EQ(colour.getAlpha(), base.getAlpha());
    }
    // The history keeps its three steps across this build, so row 0 is still the oldest. With a
    // gradient of 256 even that row keeps the base colour.
    ASSERT_TRUE(BuildWith(List("text-gradient=\"256\"")));
    EXPECT_EQ(ListWidget()->GetRowTextColour(0, base), base);
}

TEST_F(UndoDisplayTest, AMissingChildFailsTheBuild)
{
    // Both Redo and ShowHistory are absent here, and the message looked for is the one about Redo.
    EXPECT_FALSE(BuildWith(Display({}, "<button title=\"Undo\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>")));
    EXPECT_NE(historyBuilder->GetLastError().find("[SmartComponent] Mandatory child Redo not found"),
              std::string::npos);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
