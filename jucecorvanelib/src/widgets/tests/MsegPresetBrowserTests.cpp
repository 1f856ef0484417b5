// The "msegpresetbrowser" element built by the UI builder beside a real
// local preset manager over a temporary preset folder: scrolling through
// the slots, the target parameter, loads as one undo step on a recording
// history and on the plug-in's own history, load errors, and the build
// errors of incomplete GUI files.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/MsegPresetBrowser.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

constexpr int kLevel = 10;
constexpr int kOther = 11;
// The browser's param attribute names this parameter. Its value decides which of the manager's two
// blocks a preset is loaded into.
constexpr int kTarget = 12;

std::string PresetText(const std::string& level)
{
    // The id 0 counts within the block being loaded and is not a plug-in id. The same file can
    // therefore set Level or Other, depending on the target.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><protection flag=\"User\"/>"
           "<size nb-params=\"1\"/><param id=\"0\" value=\"" +
           level + "\"/></rootnode>";
}

// Tests fill this by position, as in Layout{5, 4}, and leave the rest at the defaults. Changing
// the order of the fields would silently change what those tests build.
struct Layout
{
    int buttons = 8;
    int slots = 4;
    std::string attributes = "scroll-step=\"3\"";
    bool left = true;
    bool right = true;
    bool linked = true;
};

/** Browser "W" with its buttons over slots 50 px apart; manager "LPM" with
    two targets (Level, Other) over the factory presets P1 … Pn. */
class MsegPresetBrowserTest : public UtilityBuildTest
{
protected:
    void SetUp() override
    {
        UtilityBuildTest::SetUp();
        names["Level"] = kLevel;
        names["Other"] = kOther;
        names["Target"] = kTarget;
        generator.params[kLevel].name = "Level";
        generator.params[kOther].name = "Other";
        generator.params[kTarget].name = "Target";
        generator.params[kTarget].items = {"0", "1", "2", "3"};
        // Among the four items this value stands for index 1. That is target 0 by default and
        // target 1 with index-at-zero.
        generator.params[kTarget].value = 0.25f;
    }

    static std::string Child(const std::string& name, int x)
    {
        // The "W_" prefix ties a part to the browser titled "W", and Part adds the same prefix
        // when it looks one up.
        return "<smartcomponent title=\"W_" + name + "\" x=\"" + std::to_string(x) +
               "\" y=\"0\" w=\"40\" h=\"30\"/>";
    }
    static std::string Popup()
    {
        return "<smartcomponent title=\"P\" x=\"0\" y=\"100\" w=\"400\" h=\"300\"><message-popup "
               "title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">" +
               PopupParts("MessagePopup") + "</message-popup></smartcomponent>";
    }
    bool BuildGui(const Layout& layout)
    {
        // A test may build several times. The earlier components are removed first and the builder
        // is replaced next, so pointers from an earlier build must not be used afterwards.
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&undoPresets, &midi, &root, 0, generator);
        recording->names = names;
        std::string children;
        if (layout.left)
            children += Child("ScrollLeft", 0);
        if (layout.right)
            children += Child("ScrollRight", 500);
        for (int k = 1; k <= layout.slots; ++k)
            children += Child("Slot" + std::to_string(k), 50 * k);
        // The preset buttons all start at x = 0, away from the slots at 50, 100 and so on. A
        // button found on a slot was therefore moved there by the browser.
        for (int k = 1; k <= layout.buttons; ++k)
            children += Child("Preset" + std::to_string(k), 0);
        const std::string components = "<msegpresetbrowser title=\"W\" x=\"0\" y=\"0\" w=\"600\" h=\"30\" "
                                       "param=\"Target\" " +
                                       layout.attributes + ">" + children + "</msegpresetbrowser>" + Popup();
        const std::string actions =
            std::string("<localpresetmanager title=\"LPM\" extension=\"lpr\" path=\"mseg\"") +
            (layout.linked ? " handler=\"W\"" : "") +
            "><controlled-block><controlled param=\"Level\"/></controlled-block>"
            "<controlled-block><controlled param=\"Other\"/></controlled-block></localpresetmanager>";
        const std::string path = Write("gui_xml/main.xml",
                                       R"(<gui syntax_version="2"><components x="0" y="0" w="600" h="400">)" +
                                           components + "</components><actions>" + actions + "</actions></gui>");
        return recording->BuildUI(path);
    }
    /** Writes presets P1 … Pn (levels 0.1, 0.2, …) where the manager keeps them. */
    void WritePresets(int n)
    {
        // The preset folder is known only from a manager that has been built, so a first GUI
        // without buttons is built just to ask for it. The folder must be empty at this point,
        // since the number of buttons has to match the number of presets.
        ASSERT_TRUE(BuildGui(Layout{0, 0})) << recording->GetLastError();
        auto* manager = dynamic_cast<MsegPresetBrowser&>(*recording->FindComponent("W")).manager;
        ASSERT_NE(manager, nullptr);
        factory = manager->GetFactoryFolder();
        for (int k = 1; k <= n; ++k)
        {
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before the next build reads it. The level is "0." plus the number, which is
            // 0.3 for P3 and holds up to nine presets.
            std::ofstream(factory / ("P" + std::to_string(k) + ".lpr"), std::ios::binary)
                << PresetText("0." + std::to_string(k));
        }
    }
    MsegPresetBrowser* Make(int presets, const Layout& layout = {})
    {
        WritePresets(presets);
        // The second build is the one under test and finds the presets that the first made
        // possible. A failure is only recorded here, and the caller's null check decides whether
        // to go on.
        EXPECT_TRUE(BuildGui(layout)) << recording->GetLastError();
        auto* browser = dynamic_cast<MsegPresetBrowser*>(recording->FindComponent("W"));
        if (browser != nullptr)
            browser->GetPresetLoadedSignal().connect([this] { ++loaded; });
        // Writes made while building are dropped, so later checks see only those caused by clicks.
        generator.values.clear();
        return browser;
    }
    std::string Failure(int presets, const Layout& layout)
    {
        WritePresets(presets);
        EXPECT_FALSE(BuildGui(layout));
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        // Removes what stands before the first " : ". The expected messages contain that separator
        // themselves, so only the first one is cut. A text without it is returned whole.
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    DeclarativeUI::SmartComponent& Part(const std::string& name) const
    {
        // There is no null check, so only parts that the current layout contains may be asked for.
        return *recording->FindComponent("W_" + name);
    }
    void Click(MsegPresetBrowser& browser, const std::string& name)
    {
        DeclarativeUI::SmartComponent& part = Part(name);
        // Calls the browser's handler directly, so a click also arrives when the part is disabled.
        // The scrolling tests use this to show that such a click changes nothing.
        browser.onSmartComponentClicked(&part, MouseAt(part));
    }
    /** The numbers of the visible preset buttons, each checked in its slot. */
    std::vector<int> Visible(int buttons, int slots)
    {
        std::vector<int> shown;
        for (int k = 1; k <= buttons; ++k)
        {
            DeclarativeUI::SmartComponent& button = Part("Preset" + std::to_string(k));
            if (!button.isVisible())
                continue;
            shown.push_back(k);
            // The n-th visible button must sit on slot n: when 4 to 7 are shown, Preset4 is on
            // Slot1. Surplus visible buttons are still returned, so that the caller's comparison
            // fails.
            const int slot = static_cast<int>(shown.size());
            if (slot <= slots)
            {
                EXPECT_EQ(button.getBounds(), Part("Slot" + std::to_string(slot)).getBounds()) << k;
            }
        }
        return shown;
    }
    MessagePopup* Messages() const { return dynamic_cast<MessagePopup*>(recording->FindComponent("MessagePopup")); }

    fs::path factory;
    // Counts the load signals over the whole test. Building again does not reset it.
    int loaded = 0;
};

TEST_F(MsegPresetBrowserTest, ScrollButtonsMoveByTheStepWithinThePresets)
{
    MsegPresetBrowser* browser = Make(8);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetSlotCount(), 4u);
    EXPECT_EQ(Visible(8, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(Part("ScrollLeft").isEnabled());
    EXPECT_TRUE(Part("ScrollRight").isEnabled());

    struct Step
    {
        const char* button;
        std::uint64_t first;
        bool leftOn, rightOn;
    };
    // With 8 presets over 4 slots the first visible one can be at most 4. In steps of 3 the
    // position goes from 0 to 3, then to 4 instead of 6, stays there, and returns to 1 and then 0.
    // Each button is enabled only while there is room on its side.
    const Step steps[] = {
        {"ScrollRight", 3, true, true}, {"ScrollRight", 4, true, false}, {"ScrollRight", 4, true, false},
        {"ScrollLeft", 1, true, true},  {"ScrollLeft", 0, false, true},  {"ScrollLeft", 0, false, true},
    };
    for (const Step& step : steps)
    {
        Click(*browser, step.button);
        EXPECT_EQ(browser->GetFirstVisible(), step.first) << step.button;
        EXPECT_EQ(Part("ScrollLeft").isEnabled(), step.leftOn) << step.first;
        EXPECT_EQ(Part("ScrollRight").isEnabled(), step.rightOn) << step.first;
    }
    // From 0 one step leads to 3, which shows the buttons 4 to 7.
    Click(*browser, "ScrollRight");
    EXPECT_EQ(Visible(8, 4), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_TRUE(recording->GetLastError().empty());
}

TEST_F(MsegPresetBrowserTest, NothingScrollsWhenAllPresetsFit)
{
    for (const int presets : {4, 3})
    {
        // The buttons must equal the presets in number or the build fails. Four fill the slots
        // exactly, and three leave one empty.
        MsegPresetBrowser* browser = Make(presets, Layout{presets, 4});
        ASSERT_NE(browser, nullptr) << presets;
        EXPECT_FALSE(Part("ScrollLeft").isEnabled()) << presets;
        EXPECT_FALSE(Part("ScrollRight").isEnabled()) << presets;
        Click(*browser, "ScrollRight");
        EXPECT_EQ(browser->GetFirstVisible(), 0u) << presets;
        EXPECT_EQ(Visible(presets, 4).size(), static_cast<std::size_t>(presets));
        // Make first builds a GUI without buttons, which succeeds only while the folder holds no
        // presets. The files are therefore removed before the next round.
        for (const auto& file : fs::directory_iterator(factory))
            fs::remove(file.path());
    }
}

TEST_F(MsegPresetBrowserTest, APresetLoadsIntoTheTargetTheParameterSelects)
{
    struct Case
    {
        std::string attributes;
        int written;
    };
    // The parameter keeps the same value in both rounds. Only the attribute changes, and it moves
    // the target from Level to Other.
    for (const Case& c : {Case{"", kLevel}, Case{"index-at-zero=\"1\"", kOther}})
    {
        MsegPresetBrowser* browser = Make(8, Layout{8, 4, c.attributes});
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->GetTarget(), c.written == kLevel ? 0 : 1) << "target value 1";
        Click(*browser, "Preset3");
        ASSERT_FALSE(generator.values.empty()) << c.attributes;
        // The last write is the one from the preset: P3 holds 0.3, written to the selected target.
        EXPECT_EQ(generator.values.back().paramId, c.written) << c.attributes;
        EXPECT_FLOAT_EQ(generator.values.back().value, 0.3f);
        EXPECT_EQ(loaded, 1);
        loaded = 0;
        for (const auto& file : fs::directory_iterator(factory))
            fs::remove(file.path());
    }
}

TEST_F(MsegPresetBrowserTest, ALoadIsOneUndoStepOpenedOnlyWhenNoneIsOpen)
{
    MsegPresetBrowser* browser = Make(8);
    ASSERT_NE(browser, nullptr);
    undo.events.clear();
    Click(*browser, "Preset1");
    ASSERT_GE(undo.events.size(), 3u);
    // The order matters: the step is opened first, the "change " entry follows at once, and the
    // end comes after everything else.
    EXPECT_EQ(undo.events.front(), "begin MSEG Envelope : Preset Load");
    EXPECT_EQ(undo.events[1], "change ");
    EXPECT_EQ(undo.events.back(), "end");
    EXPECT_EQ(std::count(undo.events.begin(), undo.events.end(), "begin MSEG Envelope : Preset Load"), 1);
    EXPECT_EQ(loaded, 1);

    undo.events.clear();
    // Pretends that a step is already open. The load then joins it, adding neither a begin nor a
    // "change " entry, and is still announced.
    undo.open = true;
    Click(*browser, "Preset2");
    EXPECT_EQ(std::count(undo.events.begin(), undo.events.end(), "begin MSEG Envelope : Preset Load"), 0);
    EXPECT_EQ(std::count(undo.events.begin(), undo.events.end(), "change "), 0);
    EXPECT_EQ(loaded, 2);
}

TEST_F(MsegPresetBrowserTest, AFailedLoadShowsTheManagersErrorAndStillClosesTheStep)
{
    MsegPresetBrowser* browser = Make(8);
    ASSERT_NE(browser, nullptr);
    // Removed after the build, so the button is still there and the load fails only on the click.
    fs::remove(factory / "P2.lpr");
    undo.events.clear();
    Click(*browser, "Preset2");
    EXPECT_EQ(loaded, 0);
    ASSERT_NE(Messages(), nullptr);
    EXPECT_TRUE(Messages()->isVisible());
    ASSERT_NE(Messages()->GetMessageComponent(), nullptr);
    // The popup shows the manager's own error text. The next line rules out that the two are equal
    // only because both are empty.
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), browser->manager->GetErrorText());
    EXPECT_FALSE(browser->manager->GetErrorText().empty());
    ASSERT_NE(Messages()->GetButtonSlot(0).button, nullptr);
    EXPECT_TRUE(Messages()->GetButtonSlot(0).button->isVisible());
    ASSERT_FALSE(undo.events.empty());
    EXPECT_EQ(undo.events.front(), "begin MSEG Envelope : Preset Load");
    // The step is closed on the failing path too, although no load was announced.
    EXPECT_EQ(undo.events.back(), "end");
}

TEST_F(MsegPresetBrowserTest, UndoAndRedoOfALoadAnnounceItAgain)
{
    WrapperLib::UndoSystem history;
    // Replaces the recording history with the plug-in's own, before Make so that the browser is
    // built over it.
    undoPresets.undo = &history;
    MsegPresetBrowser* browser = Make(8);
    ASSERT_NE(browser, nullptr);
    Click(*browser, "Preset1");
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    // Undo and redo each announce a load again, so the count goes from 1 to 2 and then to 3.
    EXPECT_EQ(loaded, 2);
    history.Redo();
    EXPECT_EQ(loaded, 3);
    // The history is a local of this test, so the fixture's own one is put back before it is
    // destroyed.
    undoPresets.undo = &undo;
}

TEST_F(MsegPresetBrowserTest, IncompleteGuiFilesFailTheBuild)
{
    struct Case
    {
        int presets;
        Layout layout;
        const char* message;
    };
    // Each case breaks one thing: five buttons for six presets, then no link to the manager, no
    // left button and no right button. In the last three the counts agree, so the build gets past
    // that check.
    const Case cases[] = {
        {6, Layout{5, 4}, "Mseg Preset Browser : Number of buttons and presets don't match."},
        {4, Layout{4, 4, "", true, true, false}, "Mseg Preset Browser : no manager linked."},
        {4, Layout{4, 4, "", false, true}, "Mseg Preset Browser : No left scroll button defined"},
        {4, Layout{4, 4, "", true, false}, "Mseg Preset Browser : No right scroll button defined"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Failure(c.presets, c.layout), c.message);
        // Failure writes its presets through the same first build without buttons, so the folder
        // has to be empty again for the next case.
        for (const auto& file : fs::directory_iterator(factory))
            fs::remove(file.path());
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
