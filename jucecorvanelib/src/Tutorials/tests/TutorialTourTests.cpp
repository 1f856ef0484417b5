// The welcome and update tours offered when a GUI with a tutorial action
// has been built: which one is due, the popup, and what Yes does.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/Tutorials/tests/TutorialTestSupport.h"

#include "jucecorvanelib/src/dialogs/MessagePopup.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Stands in for the preset toolbar: only its "TutoClicked" signal. */
class TutoClickedSource : public ISmartComponentListener, public Signals
{
public:
    explicit TutoClickedSource(const std::string& name) : ISmartComponentListener(name)
    {
        // Registered under the name by which the tutorial action reaches the toolbar's signal; the
        // tests listen on the same member to count its emissions.
        RegisterSignal("TutoClicked", &clicked);
    }
    boost::signals2::signal<void()> clicked;
};

[[maybe_unused]] const bool kSourceRegistered = [] {
    UIBuilder::GetActionFactory().Register("tuto_clicked_source", [](XmlNode&, const std::string& name, UIBuilder&) {
        return std::make_unique<TutoClickedSource>(name);
    });
    return true;
}();

// The parts carry the popup's own title as a prefix. Button titles count from 1, whereas
// GetButtonSlot in the tests counts from 0.
const std::string kTourPopup =
    "<message-popup title=\"First Start MessagePopup\" x=\"0\" y=\"0\" w=\"200\" h=\"100\">"
    "<smartcomponent title=\"First Start MessagePopup Title\" x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>"
    "<smartcomponent title=\"First Start MessagePopup Title Icon\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>"
    "<smartcomponent title=\"First Start MessagePopup Message\" x=\"0\" y=\"20\" w=\"200\" h=\"50\"/>"
    "<button title=\"First Start MessagePopup Buttons 1\" x=\"0\" y=\"70\" w=\"60\" h=\"30\"/>"
    "<button title=\"First Start MessagePopup Buttons 2\" x=\"70\" y=\"70\" w=\"60\" h=\"30\"/>"
    "<button title=\"First Start MessagePopup Buttons 3\" x=\"140\" y=\"70\" w=\"60\" h=\"30\"/>"
    "</message-popup>";
// Part of every build in this fixture, unlike the popup, which a test can leave out.
const std::string kTourMain = "<label title=\"Tutorial_Main\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>"
                          "<label title=\"Tutorial_Title\" x=\"0\" y=\"0\" w=\"100\" h=\"20\"/>"
                          "<zoomablecomponent title=\"Tuto Text Viewport\" x=\"0\" y=\"20\" w=\"100\" h=\"80\" "
                          "attached_comp=\"TextBox\"><label title=\"TextBox\" x=\"0\" y=\"0\" w=\"100\" "
                          "h=\"80\"/></zoomablecomponent>";

// The tour is decided while the GUI is built, so stored preferences, the restored state and the
// tutorial files all have to be in place before Build is called.
class TutorialTour : public TutorialTest
{
protected:
    // An empty popup argument builds a GUI without the message popup.
    bool Build(const std::string& attributes = {}, const std::string& popup = kTourPopup)
    {
        // Each build counts its own clicks, so a test can build twice and still expect small fixed
        // numbers.
        clicks = 0;
        const bool built =
            BuildActions("<tuto_clicked_source title=\"ToolbarPreset\"/><tuto_action title=\"Tutorial\" " +
                             attributes + "/>",
                         {}, kTourMain + popup);
        // Connected only after success, since a failed build may have no such source to look up.
        // Clicks emitted during the build itself are therefore not counted.
        if (built)
            Action<TutoClickedSource>("ToolbarPreset").clicked.connect([this] { ++clicks; });
        return built;
    }
    // The cast to a reference throws std::bad_cast if the component with this title is of another
    // type.
    MessagePopup& Popup() { return dynamic_cast<MessagePopup&>(Component("First Start MessagePopup")); }
    TutorialAction& Tutorial() { return Action<TutorialAction>("Tutorial"); }
    void Restored()
    {
        PresetDataId identity;
        identity.restoredFromHostState = true;
        tutorialPresets.SetCurrentPreset(PresetData(identity));
    }
    // An absent name reads as 0 and is inserted by the lookup. A later build would then take it
    // for a stored value, so read after building.
    float Preference(const std::string& name) { return tutorialPresets.preferences[{name, 0}]; }
    void WriteNewsTutorial()
    {
        // This file sorts before the news one, so the news tutorial isn't at index 0 and can't be
        // confused with simply starting the first.
        WriteTutorial("a.xml", Screen());
        WriteTutorial("news.xml", Screen("is-news-tuto=\"true\""));
    }

    int clicks = 0;
};

// Both tours are due here: the attribute asks for the welcome, and a news tutorial exists with no
// stored mark for it. Offering one uses up both, so the user doesn't get the second popup at the
// next start.
TEST_F(TutorialTour, WelcomeIsOfferedOnceAndYesOnlyOpensTheList)
{
    WriteNewsTutorial();
    ASSERT_TRUE(Build("launch-first-time=\"1\"")) << BuildMessage();
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleText(), "Welcome") << "the welcome wins over the update";
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(),
              "Hello! Thank you for installing this Corvane plugin. \n Would you like to take a quick tour of some "
              "of its features?");
    EXPECT_EQ(Popup().GetTitleIcon()->GetText(), "\xEE\xA4\x80");
    // Sized to its message first, then centred in the 300 x 200 editor.
    const juce::Rectangle<int> bounds = Popup().getBounds();
    // The expected position follows the popup's final size, since fitting the message may change
    // the 200 x 100 from the XML. A width of 200, for instance, would give x = 50.
    EXPECT_EQ(bounds.getX(), (300 - bounds.getWidth()) / 2);
    EXPECT_EQ(bounds.getY(), (200 - bounds.getHeight()) / 2);
    EXPECT_FLOAT_EQ(Preference("StartTutoOnLaunch"), 0.0f);
    EXPECT_FLOAT_EQ(Preference("StartNewsTuto"), 3.0f);
    // The 1 stored at creation is written without saving and doesn't count; the two saves are the
    // marks 0 and 3 set by the offer.
    EXPECT_EQ(tutorialPresets.saves, 2) << "both saved at once";

    EXPECT_EQ(Popup().GetButtonSlot(1).button->GetText(), "No");
    EXPECT_EQ(Popup().GetButtonSlot(0).button->GetText(), "Yes");
    // Calling the slot's callback stands for pressing Yes, and the click count shows that it
    // emitted the toolbar's signal.
    ASSERT_TRUE(Popup().GetButtonSlot(0).callback());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Tutorial().GetCurrentTutoIndex(), -1) << "the welcome starts no tutorial";

    // The preferences belong to the fixture and outlast the first build. The stored 0 now wins
    // over the attribute's 1, and the news mark is already 3.
    ASSERT_TRUE(Build("launch-first-time=\"1\"")) << BuildMessage();
    EXPECT_FALSE(Popup().isVisible()) << "not at the next opening";
}

TEST_F(TutorialTour, UpdateTourAfterARestoredStateStartsTheNewsTutorial)
{
    WriteNewsTutorial();
    // A restored state rules out the welcome although the attribute asks for it, which leaves the
    // update tour as the one due.
    Restored();
    ASSERT_TRUE(Build("launch-first-time=\"1\"")) << BuildMessage();
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleText(), "Thank You For Updating!");
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(),
              "Hello! This update brings exciting new features and improvements to enhance your musical "
              "adventures. \n Would you like a quick tour of the latest features? ");
    // The welcome was never shown, yet its mark is cleared too, so it won't follow the update tour
    // later.
    EXPECT_FLOAT_EQ(Preference("StartTutoOnLaunch"), 0.0f);
    ASSERT_TRUE(Popup().GetButtonSlot(0).callback());
    EXPECT_EQ(clicks, 1);
    // Yes does more here than for the welcome: besides emitting the signal, it makes the news
    // tutorial the current one.
    EXPECT_EQ(Tutorial().GetCurrentTutoIndex(), Tutorial().GetTutoIdFromName("news"));
}

// One situation in which no tour may be offered, with the stored state to prepare for it.
struct NoTourCase
{
    const char* what;
    std::string attributes;
    bool news;
    float newsPreference; // below 0: absent
    // Has a default so that only the row about lost preferences needs to name it.
    bool keptPreferences = true;
};

TEST_F(TutorialTour, NothingIsOfferedWhenNeitherIsDue)
{
    const std::vector<NoTourCase> cases = {
        {"update already offered", "", true, 3.0f},
        {"update offered, 3.5 truncates to 3", "", true, 3.5f},
        {"no news tutorial, no welcome", "", false, -1.0f},
        {"welcome switched off", "launch-first-time=\"0\"", false, -1.0f},
        // Without a data folder the mark that they were offered is lost:
        // they would come back at every start.
        {"both due, preferences not kept", "launch-first-time=\"1\"", true, -1.0f, false},
    };
    for (const NoTourCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Leftovers would decide the next row: a stored launch value beats the attribute, and a
        // remaining news file would make the update due in the rows that want none.
        tutorialPresets.preferences.clear();
        tutorialPresets.keepsPreferences = c.keptPreferences;
        // A negative number leaves the entry absent, which is different from storing 0 because
        // absence itself is a state under test.
        if (c.newsPreference >= 0.0f)
            tutorialPresets.preferences[{"StartNewsTuto", 0}] = c.newsPreference;
        std::filesystem::remove_all(TutorialFolder());
        if (c.news)
            WriteNewsTutorial();
        // No popup at all: not needed when nothing is due.
        ASSERT_TRUE(Build(c.attributes, "")) << BuildMessage();
        // The counter isn't reset between rows, so this covers every build so far. The successful
        // build is a check as well, since a due tour without a popup makes it fail.
        EXPECT_EQ(tutorialPresets.saves, 0);
    }
}

TEST_F(TutorialTour, MissingPopupFailsTheBuildOnlyWhenATourIsDue)
{
    EXPECT_FALSE(Build("launch-first-time=\"1\"", ""));
    EXPECT_TRUE(FailedWith("Mandatory component First Start MessagePopup not found")) << BuildMessage();
    // The 1 was stored when the action was created. A build that fails for want of the popup
    // doesn't clear it, so the welcome isn't lost.
    EXPECT_FLOAT_EQ(Preference("StartTutoOnLaunch"), 1.0f) << "still pending";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
