// The tutorial list built from GUI XML beside its engine: the layout with
// default and hidden-category styles, the host's routing tutorial, clicks
// that start and move through tutorials, and a list without an engine.

#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Tutorials/tests/TutorialTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The list looks these parts up by title when it is built, and a missing one fails the build, so
// the titles must match exactly.
const std::string kTextBox = "<smartcomponent title=\"tuto_TextBox\" x=\"0\" y=\"0\" w=\"200\" h=\"40\">"
                             "<label title=\"tuto_TextBox_Steps\" x=\"0\" y=\"0\" w=\"40\" h=\"20\"/>"
                             "<button title=\"tuto_TextBox_Next\" text=\"Next\" x=\"50\" y=\"0\" w=\"40\" h=\"20\"/>"
                             "<button title=\"tuto_TextBox_Prev\" text=\"Back\" x=\"100\" y=\"0\" w=\"40\" h=\"20\"/>"
                             "<button title=\"tuto_TextBox_Close\" x=\"150\" y=\"0\" w=\"40\" h=\"20\"/>"
                             "</smartcomponent>";

// The engine's other panels, so that its steps can run.
const std::string kEnginePanels =
    "<label title=\"Tutorial_Main\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>"
    "<label title=\"Tutorial_Title\" x=\"0\" y=\"0\" w=\"100\" h=\"20\"/>"
    "<zoomablecomponent title=\"Tuto Text Viewport\" x=\"0\" y=\"20\" w=\"100\" h=\"80\" attached_comp=\"TextBox\">"
    "<label title=\"TextBox\" x=\"0\" y=\"0\" w=\"100\" h=\"80\"/></zoomablecomponent>"
    "<tuto_text_display title=\"Tutorial_TextDisplay\" x=\"0\" y=\"0\" w=\"100\" h=\"50\"/>"
    "<tuto_focus_component title=\"Tutorial_Focus\" x=\"0\" y=\"0\" w=\"300\" h=\"200\"/>";

// A plain single click built by hand, without position or modifier keys. It is handed directly to
// the list's click handler, so no window or real mouse is involved.
juce::MouseEvent Click(juce::Component& component)
{
    return {juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
            &component, &component, juce::Time(), {}, juce::Time(), 1, false};
}

// Builds the list, its text box and the engine together, with a host parameter that tests can
// switch.
class TutoListTest : public TutorialTest
{
protected:
    void SetUp() override
    {
        // The base fixture sets up first; the parameter is added on top of what it prepares.
        TutorialTest::SetUp();
        names = {{"Host", 1}};
        // The parameter's value is an index into these host names: 0 is the first, 1 the second.
        generator.params[1] = DiscreteParam("Host", {"Ableton Live 11 Suite", "Bitwig Studio"});
    }

    /** The list "Tuto_List" 240 wide with its style elements, the text box,
        and the engine unless withoutEngine. */
    TutoListComponent* Build(const std::string& styles = {}, bool withoutEngine = false)
    {
        const std::string list = "<tuto-list title=\"Tuto_List\" x=\"0\" y=\"0\" w=\"240\" h=\"10\">" + styles +
                                 "</tuto-list>";
        // Returns null when the build fails. Without the engine the panels are still created, so
        // only the missing action makes the difference.
        if (!BuildActions(withoutEngine ? "" : "<tuto_action title=\"Tutorial\" param=\"Host\"/>", {},
                          list + kTextBox + kEnginePanels))
            return nullptr;
        return dynamic_cast<TutoListComponent*>(&Component("Tuto_List"));
    }
    static std::vector<std::string> ButtonNames(const TutoListComponent& list, const std::string& category)
    {
        std::vector<std::string> names;
        for (Button* button : list.GetButtons(category))
            names.push_back(button->getName().toStdString());
        return names;
    }
    // Changing the value alone does not reach the engine, so the action is told about parameter 1
    // explicitly. The engine must have been built before this is called.
    void SetHost(int index)
    {
        generator.params[1].value = static_cast<float>(index);
        Action<TutorialAction>("Tutorial").UpdateViewFromModel(1);
    }
};

// Neither file names a category, so both tutorials land in "Main Panel", whose header is hidden.
// The numbers in the file names set the order and are left out of the button texts.
TEST_F(TutoListTest, DefaultStylesStackTitleAndButtonsWithGaps)
{
    WriteTutorial("01_Basics.xml", Screen());
    WriteTutorial("02_Filters.xml", Screen());
    TutoListComponent* list = Build();
    ASSERT_NE(list, nullptr) << BuildMessage();
    // The list has to find the very action that was built beside it, not merely some engine.
    ASSERT_EQ(list->GetEngine(), &Action<TutorialAction>("Tutorial"));
    // Taken from the text box's own Next button, whose text is set in the XML above.
    EXPECT_EQ(list->GetSavedNextText(), "Next");

    SmartComponent* title = list->GetTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Explore The Instrument");
    const std::vector<Button*> buttons = list->GetButtons("Main Panel");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetText(), "Basics");
    EXPECT_EQ(buttons[1]->GetText(), "Filters");
    EXPECT_EQ(buttons[0]->GetOffTextColour(), juce::Colour(0xFFFFFFFF));
    EXPECT_FLOAT_EQ(buttons[0]->GetTextDrawable().GetInheritedFontSize(), 26.0f);

    EXPECT_EQ(title->getBounds().getPosition(), juce::Point<int>(0, 0)) << "no inset";
    EXPECT_GT(title->getHeight(), 0);
    // The title and the buttons are stacked with a gap of 8 between neighbours; the hidden header
    // takes no room.
    EXPECT_EQ(buttons[0]->getY(), title->getBottom() + 8);
    EXPECT_EQ(buttons[1]->getY(), buttons[0]->getBottom() + 8);
    EXPECT_EQ(buttons[0]->getWidth(), 240);
    EXPECT_FALSE(list->GetHeader("Main Panel")->isVisible()) << "categories are hidden without a category";
    // Below the last button come its own gap of 8 and twice the header gap of 8 that ends a
    // category, 24 in all. The height of 10 in the XML is replaced.
    EXPECT_EQ(list->getHeight(), buttons[1]->getBottom() + 8 + 2 * 8) << "the category ends with its gap";
}

TEST_F(TutoListTest, HeadersAndStylesFollowTheElements)
{
    WriteTutorial("a.xml", "<category title=\"Sound\"/>" + Screen());
    WriteTutorial("b.xml", "<category title=\"Mod\"/>" + Screen());
    // The header and body get different offsets, 10 and 5 against 12 and 3, so each position below
    // shows which style it came from.
    TutoListComponent* list =
        Build("<header font=\"DejaVu Sans\" fontsize=\"20\" text-color=\"FF00FF00\" text-y=\"5\" text-x=\"10\"/>"
              "<body font=\"DejaVu Sans\" fontsize=\"14\" text-color=\"FF0000FF\" text-y=\"3\" text-x=\"12\"/>");
    ASSERT_NE(list, nullptr) << BuildMessage();
    SmartComponent* sound = list->GetHeader("Sound");
    SmartComponent* mod = list->GetHeader("Mod");
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(mod, nullptr);
    EXPECT_TRUE(sound->isVisible());
    EXPECT_EQ(sound->GetText(), "Sound");
    EXPECT_EQ(sound->getX(), 10);
    const Button* a = list->GetButtons("Sound").at(0);
    EXPECT_EQ(a->getX(), 12);
    EXPECT_EQ(a->getY(), sound->getBottom() + 5);
    EXPECT_EQ(a->GetOffTextColour(), juce::Colour(0xFF0000FF));
    // An alpha of 204 is 80 percent of 255: hovering dims the text but keeps its colour.
    EXPECT_EQ(a->GetHoverTextColour(), juce::Colour(0xFF0000FF).withAlpha(static_cast<juce::uint8>(204)));
    // That is 3 for the body and 10 for the header, so the next header starts 13 below the last
    // button.
    EXPECT_EQ(mod->getY(), a->getBottom() + 3 + 2 * 5) << "body gap, then twice the header gap";

    // The body element here lacks text-x. A style element may be left out entirely, but one that
    // is present must be complete.
    EXPECT_EQ(Build("<body font=\"DejaVu Sans\" fontsize=\"14\" text-color=\"FF0000FF\" text-y=\"3\"/>"), nullptr);
    EXPECT_TRUE(FailedWith("body: Attribute (text-x) required not defined")) << BuildMessage();
}

// One round of the routing test: the tutorial files in the help category, the host index to set,
// where a negative one means that none is set, and the buttons that should remain.
struct RoutingCase
{
    std::vector<std::string> files;
    int host;
    std::vector<std::string> shown; ///< empty: the category goes
};

// A tutorial is offered when its name matches the beginning of the host's longer name; if none
// does, the generic one takes its place. With neither, the category disappears together with its
// header.
TEST_F(TutoListTest, RoutingHelpOffersTheHostsTutorialOrTheGenericOne)
{
    const std::vector<RoutingCase> cases = {
        {{"Ableton Live", "Unknown Host"}, 0, {"Ableton Live"}},
        {{"Ableton Live", "Unknown Host"}, 1, {"Unknown Host"}},
        {{"Ableton Live", "Unknown Host"}, -1, {"Unknown Host"}},
        {{"Cakewalk"}, 0, {}},
    };
    for (const RoutingCase& c : cases)
    {
        SCOPED_TRACE(c.files.size() + c.host);
        // Files of the previous round would otherwise still be offered, so the folder is emptied
        // first.
        std::filesystem::remove_all(TutorialFolder());
        // This tutorial is in another category and must stay listed in every round, which shows
        // that only the routing category is filtered.
        WriteTutorial("0.xml", "<category title=\"Basics\"/>" + Screen());
        for (const std::string& file : c.files)
            WriteTutorial(file + ".xml", "<category title=\"Routing Help\"/>" + Screen());
        TutoListComponent* list = Build();
        ASSERT_NE(list, nullptr) << BuildMessage();
        // Set after Build, because each round creates a new engine that has to receive the change.
        if (c.host >= 0)
            SetHost(c.host);
        EXPECT_EQ(ButtonNames(*list, "Routing Help"), c.shown);
        EXPECT_EQ(list->GetHeader("Routing Help") != nullptr, !c.shown.empty());
        // The button's name is the file name without its extension.
        EXPECT_EQ(ButtonNames(*list, "Basics"), (std::vector<std::string>{"0"}));
    }
}

TEST_F(TutoListTest, ClicksStartMoveAndCloseTheTutorial)
{
    // Three screens, so that Next has a step to go to and does not end the tutorial.
    WriteTutorial("t.xml", Screen() + Screen() + Screen());
    TutoListComponent* list = Build();
    ASSERT_NE(list, nullptr) << BuildMessage();
    TutorialAction& engine = Action<TutorialAction>("Tutorial");
    Button* start = list->GetButtons("Main Panel").at(0);

    // The list handles the clicks of its own buttons and of the text box's buttons in the same
    // handler and tells them apart by the component passed in.
    list->onSmartComponentClicked(start, Click(*start));
    EXPECT_EQ(engine.GetCurrentTutoIndex(), 0);
    list->onSmartComponentClicked(list->GetNextButton(), Click(*list->GetNextButton()));
    EXPECT_EQ(engine.GetStepIndex(), 1u);
    list->onSmartComponentClicked(list->GetPreviousButton(), Click(*list->GetPreviousButton()));
    EXPECT_EQ(engine.GetStepIndex(), 0u);
    list->onSmartComponentClicked(list->GetCloseButton(), Click(*list->GetCloseButton()));
    // An index of -1 means that no tutorial is running.
    EXPECT_EQ(engine.GetCurrentTutoIndex(), -1);
}

TEST_F(TutoListTest, WithoutEngineTheListStaysEmptyAndOnePixelHigh)
{
    WriteTutorial("t.xml", Screen());
    // A missing engine is logged but does not fail the build, unlike missing parts of the text
    // box.
    TutoListComponent* list = Build({}, true);
    ASSERT_NE(list, nullptr) << BuildMessage();
    EXPECT_EQ(list->GetEngine(), nullptr);
    EXPECT_TRUE(log.Contains("Tutorial not found"));
    list->LayoutList();
    // With nothing to lay out the height goes to 1, not 0, and no title is created.
    EXPECT_EQ(list->getHeight(), 1);
    EXPECT_EQ(list->GetTitle(), nullptr);
}

TEST_F(TutoListTest, MissingTextBoxPartsFailTheBuild)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tuto_TextBox_Steps", "tuto_TextBox_Steps in gui-tuto.xml not found ."},
        {"tuto_TextBox_Next", "mTuto_TextBox_Next in gui-tuto.xml not found ."},
    };
    for (const auto& [part, message] : cases)
    {
        SCOPED_TRACE(part);
        std::string box = kTextBox;
        // Renames only the first match, which is the part's title, so that the lookup fails for
        // this part while the rest of the box stays intact.
        box.replace(box.find(part), part.size(), "Other");
        EXPECT_FALSE(BuildActions("<tuto_action title=\"Tutorial\"/>", {},
                                  "<tuto-list title=\"Tuto_List\" x=\"0\" y=\"0\" w=\"240\" h=\"10\"/>" + box));
        // The message is searched for as a part of the whole text, but its spelling and spacing
        // must match exactly.
        EXPECT_NE(BuildMessage().find(message), std::string::npos) << BuildMessage();
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
