// Tutorial steps read from "screen" elements and written back: lists,
// texts, component states and zones, what the writer keeps and where.

#include "jucecorvanelib/src/Tutorials/Editor/StepController.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlFiles.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::TutoEditor::Test
{
namespace
{

/** "name a=v b=w" of the element. */
std::string Describe(const XmlNode& node)
{
    // The sizes are passed along because rapidxml names and values need not end in a zero.
    std::string text(node.name(), node.name_size());
    for (const XmlAttribute* a = node.first_attribute(); a != nullptr; a = a->next_attribute())
        text += " " + std::string(a->name(), a->name_size()) + "=" + std::string(a->value(), a->value_size());
    return text;
}

// Describes the direct child elements in document order, so a comparison checks their positions
// too. Comments and text nodes are skipped.
std::vector<std::string> Children(const XmlNode& node)
{
    std::vector<std::string> children;
    for (const XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            children.push_back(Describe(*child));
    return children;
}

// Holds a document and a step whose element lies in it. Read replaces both, so a reference from an
// earlier Read must not be used after the next one.
class StepControllerTest : public ::testing::Test
{
protected:
    /** Parses a document of one screen and reads it. */
    StepController& Read(const std::string& screen, TutoZoneSelection* overlay = nullptr)
    {
        document = ParseXmlString("<rootnode>" + screen + "</rootnode>", XmlParseMode::kKeepComments);
        step = std::make_unique<StepController>(0, document->RootNode()->first_node("screen"), overlay);
        return *step;
    }
    /** Writes the step back and describes its element. */
    std::string Write()
    {
        // Changes the document itself: a second call writes over an element that has already been
        // written once.
        step->WriteComponentsAndListeners(*document);
        return Describe(*step->element);
    }
    std::vector<std::string> WrittenChildren()
    {
        step->WriteComponentsAndListeners(*document);
        return Children(*step->element);
    }
    // Gives the overlay a scale for the next Read. The fixture owns the scale state, as the
    // overlay is handed a plain pointer.
    TutoZoneSelection& Overlay(float scale)
    {
        state = std::make_unique<JuceCorvaneLib::Test::ScaleState>(scale);
        overlay.SetScaleSource(state.get());
        return overlay;
    }
    // Members are destroyed in reverse order, so the scale state goes before the overlay; clearing
    // the source first keeps the overlay from pointing at a destroyed state.
    void TearDown() override { overlay.SetScaleSource(nullptr); }

    std::unique_ptr<XmlDocument> document;
    std::unique_ptr<StepController> step;
    TutoZoneSelection overlay{"Zones"};
    std::unique_ptr<JuceCorvaneLib::Test::ScaleState> state;
    Corvane::Test::CapturingLogSink log;
};

TEST_F(StepControllerTest, TheFocusListOfOlderFilesBecomesTheListenersOrTheComponents)
{
    // With a cond that is not empty, focus takes the place of the listeners: "X" is gone and "A;B"
    // is split at the semicolon.
    StepController& withCond = Read("<screen cond=\"next\" listeners=\"X\" focus=\"A;B\" title=\"T\"/>");
    EXPECT_EQ(withCond.listeners, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(withCond.title, "T");
    EXPECT_EQ(Write(), "screen cond=next listeners=A;B title=T") << "no \"focus\" once saved";

    EXPECT_EQ(Read("<screen cond=\"\" listeners=\"X\" focus=\"A\"/>").listeners, (std::vector<std::string>{"X"}))
        << "an empty cond ignores focus";
    // Without a cond the same list goes to the components instead. "A;;B" reads as three names,
    // the middle one empty, and is written as "A;B".
    StepController& noCond = Read("<screen components=\"X\" focus=\"A;;B\"/>");
    EXPECT_EQ(noCond.components, (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(Write(), "screen components=A;B") << "empty names are not written";
}

TEST_F(StepControllerTest, ListsAreWrittenInPlaceOrBeforeTheText)
{
    // An empty attribute reads as one empty name, not as no names, and is written back empty at
    // its old place.
    StepController& empty = Read("<screen cond=\"next\" components=\"\" title=\"T\"/>");
    EXPECT_EQ(empty.components, (std::vector<std::string>{""}));
    EXPECT_EQ(Write(), "screen cond=next components= title=T");

    // The element has neither list, so both are appended behind its last attribute, components
    // before listeners.
    StepController& added = Read("<screen cond=\"next\" title=\"T\" preset=\"p\"/>");
    added.components = {"Knob"};
    added.listeners = {"Button"};
    EXPECT_EQ(Write(), "screen cond=next title=T preset=p components=Knob listeners=Button");
}

TEST_F(StepControllerTest, TextsReadFromTheAttributeAndTheBodiesComeBackAsBodies)
{
    // The text attribute becomes the first substep, in the body style. Two of the four bodies
    // follow it; the one with an unknown style and the one without a style are not read.
    StepController& s = Read("<screen cond=\"next\" text=\"T\" title=\"Step\">"
                             "<body text=\"B\" style=\"header\" hide=\"${H}\"/><body path=\"i.png\" style=\"image\"/>"
                             "<body text=\"U\" style=\"loud\"/><body text=\"N\"/></screen>");
    ASSERT_EQ(s.substeps.size(), 3u);
    EXPECT_EQ(s.substeps[0].text, "T");
    EXPECT_EQ(s.substeps[0].kind, kTutoStyleBody);
    EXPECT_EQ(s.substeps[1].kind, kTutoStyleHeader);
    EXPECT_EQ(s.substeps[2].text, "i.png");
    EXPECT_TRUE(log.Contains("[StepController::StepController] Style not found : loud"));
    // Still the four bodies of the input: "T" has no element until the step is written.
    EXPECT_EQ(Children(*s.element).size(), 4u) << "reading takes only the text attribute out";

    // The bodies that were read are taken out and written again in substep order behind the ones
    // left alone, so "U" and "N" now come first.
    EXPECT_EQ(WrittenChildren(), (std::vector<std::string>{"body text=U style=loud", "body text=N",
                                                           "body text=T style=body", "body text=B style=header hide=${H}",
                                                           "body path=i.png style=image"}))
        << "bodies it could not read stay as they were";
    EXPECT_EQ(Describe(*s.element), "screen cond=next title=Step");
}

TEST_F(StepControllerTest, ComponentStatesAreTheOnlySignalsRewritten)
{
    // "K" has two signals, and the map keeps one state for a name, so SwitchOff replaces SwitchOn.
    // "Show" is not a slot the step knows; it is logged and its signal stays.
    StepController& s =
        Read("<screen cond=\"next\"><tooltip id=\"1\" text=\"t\"/><signal dest=\"K\" slot=\"SwitchOn\" value=\"0\"/>"
             "<other a=\"1\"/><signal dest=\"Pad\" slot=\"Show\" value=\"2\"/><body text=\"b\" style=\"body\"/>"
             "<signal dest=\"K\" slot=\"SwitchOff\" value=\"1\"/><zone x=\"1\" y=\"2\" w=\"3\" h=\"4\" hide=\"1\"/>"
             "</screen>");
    EXPECT_EQ(s.componentStates, (std::map<std::string, std::int32_t>{{"K", kSwitchOff}})) << "the last state";
    EXPECT_TRUE(log.Contains("[StepController::StepController] slot not found : Show"));
    // A state added in code is written like one that was read. The map is sorted by name, so A
    // comes before K.
    s.componentStates["A"] = kSwitchOn;

    // The states go in front of the body and take value 1 whichever slot they name. The zone gains
    // an empty id, placed before its hide.
    EXPECT_EQ(WrittenChildren(),
              (std::vector<std::string>{"tooltip id=1 text=t", "other a=1", "signal dest=Pad slot=Show value=2",
                                        "signal dest=A slot=SwitchOn value=1", "signal dest=K slot=SwitchOff value=1",
                                        "body text=b style=body", "zone x=1 y=2 w=3 h=4 id= hide=1"}));
    EXPECT_EQ(WrittenChildren().size(), 7u) << "a second save writes the same";
}

TEST_F(StepControllerTest, ZonesKeepTheirNumbersUnlessTheyWereMoved)
{
    // At scale 1.5, 5 to 15 becomes 7.5 to 22.5, held by whole pixels 7 to 23, hence width 16.
    // Going back, 16 / 1.5 is 10.67, written as 11. An unmoved zone must therefore keep its own
    // numbers, or a save would turn 10 into 11. After a drag of 3, x is 10 / 1.5 = 6.67, written
    // as 7.
    const struct
    {
        float scale;
        std::string zone;
        juce::Rectangle<int> scaled;
        int drag;
        std::string written;
    } cases[] = {
        {2.0f, "x=\"5\" y=\"5\" w=\"10\" h=\"10\"", {10, 10, 20, 20}, 0, "zone x=5 y=5 w=10 h=10 id="},
        {1.5f, "x=\"5\" y=\"5\" w=\"10\" h=\"10\"", {7, 7, 16, 16}, 0, "zone x=5 y=5 w=10 h=10 id="},
        {1.5f, "x=\"5\" y=\"5\" w=\"10\" h=\"10\"", {7, 7, 16, 16}, 3, "zone x=7 y=5 w=11 h=11 id="},
        {1.0f, "x=\"7\" y=\"-2\" w=\"1\" h=\"1\" id=\"4\" parent=\"Keyboard\"", {7, -2, 1, 1}, 0,
         "zone x=7 y=-2 w=1 h=1 id=4 parent=Keyboard offset-y=0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.zone + " at " + std::to_string(c.scale));
        // The overlay is passed in for its scale; the scaled rectangle is computed while the step
        // is read.
        StepController& s = Read("<screen><zone " + c.zone + "/></screen>", &Overlay(c.scale));
        ASSERT_EQ(s.zones.size(), 1u);
        EXPECT_EQ(s.zones[0].scaledRect, c.scaled);
        // A drag of 0 leaves the rectangle as it was read, which counts as not moved.
        s.zones[0].scaledRect.translate(c.drag, 0);
        EXPECT_EQ(WrittenChildren(), std::vector<std::string>{c.written});
    }
}

TEST_F(StepControllerTest, ABadZoneNumberThrowsAndAnIncompleteZoneIsKeptUnread)
{
    // As the tutorials read them: " 7px" is no 7.
    for (const char* x : {"abc", " 7px", "99999999999"})
        EXPECT_THROW(Read(std::string("<screen><zone x=\"") + x + "\" y=\"0\" w=\"1\" h=\"1\"/></screen>"), CException)
            << x;
    // The first zone has no h. It is skipped without an exception, unlike a number that cannot be
    // read.
    StepController& s = Read("<screen><zone x=\"1\" y=\"0\" w=\"1\"/><zone x=\"1\" y=\"0\" w=\"1\" h=\"2\"/></screen>");
    ASSERT_EQ(s.zones.size(), 1u);
    // With the read zone removed from the list, the writer drops its element but keeps the
    // incomplete one, which was never in the list.
    s.zones.clear();
    EXPECT_EQ(WrittenChildren(), std::vector<std::string>{"zone x=1 y=0 w=1"});
}

TEST_F(StepControllerTest, ANewStepHasItsOwnElementAndItsPreset)
{
    // The new element is made with this document, which therefore has to outlive the step.
    document = std::make_unique<XmlDocument>();
    CreateXmlDocumentRoot(document.get());
    step = std::make_unique<StepController>(3, *document, nullptr);
    EXPECT_EQ(step->title, "No Title");
    EXPECT_EQ(Describe(*step->element), "screen cond=next components= title=No Title");
    EXPECT_EQ(step->element->parent(), nullptr) << "the caller places it";

    // An empty path adds no preset attribute at all.
    step->SetPreloadedPreset("", *document);
    EXPECT_EQ(step->element->first_attribute("preset"), nullptr);
    // The second call replaces the value; the description below would show two preset attributes
    // if it added another.
    step->SetPreloadedPreset("/P/Tutorials/Intro_Step1", *document);
    step->SetPreloadedPreset("/P/Tutorials/Intro_Step2", *document);
    EXPECT_EQ(Describe(*step->element), "screen cond=next components= title=No Title preset=/P/Tutorials/Intro_Step2");
    EXPECT_EQ(step->preloadedPreset, "/P/Tutorials/Intro_Step2");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::TutoEditor::Test
