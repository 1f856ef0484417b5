// The widget factory and the generic attributes, shared components, actions
// and declared connections, included files and skins, and a built GUI
// painted into an image.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/TagHash.h"
#include "jucecorvanelib/src/widgets/TextTooltipManager.h"

#include "basictools/xml/XmlFiles.h"

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Fires a void signal of an object by name. */
void Fire(Signals& owner, const std::string& name)
{
    // The assertion leaves only this helper, not the calling test. An unknown name is reported
    // under that name, the cast below is not reached, and the test goes on with its own checks.
    SignalSlotEntry entry;
    ASSERT_TRUE(owner.GetSignal(name, entry)) << name;
    (*boost::any_cast<boost::signals2::signal<void()>*>(entry.holder))();
}

// A file that can't be opened gives an empty string instead of an exception, so the caller's
// comparison is what fails.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/** Reads the protected excluded region of a component. */
struct RegionMember : SmartComponent
{
    // The derived class may name the protected member, but the pointer gets the type of the class
    // that declares it. It can therefore be applied to a plain SmartComponent without a cast.
    static constexpr auto kRegion = &RegionMember::mExcludedRegion;
};

// -- Factory ----------------------------------------------------------------------

TEST(TagHashTest, IsTheSignedByteDjb2)
{
    // Each step multiplies by 33 and adds the character: 5381, 177680, 5863550, 193497261,
    // 6385409711. The last value needs 33 bits, so this also fails if the hash is cut to 32.
    EXPECT_EQ(TagHash("knob"), 0x17c999eafull);
    // With no characters the seed comes back unchanged.
    EXPECT_EQ(TagHash(""), 5381u);
    // Bytes above 127 count as negative.
    EXPECT_EQ(TagHash("\xE9"), 5381u * 33u - 23u);
}

TEST(TagRegistryTest, SecondRowOfOneHashStopsNamingBothTags)
{
    TagRegistry<int> registry("Widget");
    registry.Register("knob", 1);
    try
    {
        // The hash is passed in directly, so two different names collide without a real pair of
        // colliding tags having to be found.
        registry.RegisterHash(TagHash("knob"), "other-knob", 2);
        // Without this line the test would pass when the second registration is accepted, because
        // the checks in the handler would never run.
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_EQ(e.Message(), "Widget tags knob and other-knob share the hash 0x17c999eaf");
    }
    registry.Freeze();
    // Freezing closes the registry: even a new tag with a free hash is refused afterwards.
    EXPECT_THROW(registry.Register("late", 3), CException);
    // The refused second row must not have replaced the first, so the creator is still 1 and not
    // 2.
    EXPECT_EQ(registry.Find(TagHash("knob"))->creator, 1);
}

TEST_F(BuilderTest, GenericTagAndUsedTags)
{
    ASSERT_TRUE(Build(Gui("<component title=\"a\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
                          "<component component=\"own_children_widget\" title=\"k\" x=\"0\" y=\"0\" w=\"5\" h=\"5\">"
                          "<label title=\"never\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></component>"),
                      UIBuilder::kDumpUsedComponents))
        << Error();
    // The comparison of typeid demands the exact class; a dynamic_cast would also accept any class
    // derived from SmartComponent.
    EXPECT_EQ(typeid(*Find("a")), typeid(SmartComponent));
    EXPECT_NE(dynamic_cast<OwnChildrenWidget*>(Find("k")), nullptr);
    EXPECT_EQ(Find("never"), nullptr) << "a widget that reads its own children gets none built";
    EXPECT_EQ(Find("a")->GetDebugFlags(), UIBuilder::kDumpUsedComponents);
    // The tag without a component attribute is counted as smartcomponent. The list does not follow
    // the document, where that tag comes first, and the label that was never built is missing from
    // it.
    EXPECT_EQ(ReadText(Resources::GetInstance().GetUserDataFolder() + "usedcomponents_main.csv"),
              "own_children_widget,smartcomponent,");
}

// One faulty piece of GUI and the error it must end in. The message is compared as a whole, so
// spacing and a trailing newline count.
struct ErrorCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* label;
    std::string components;
    std::string message;
};

class ComponentErrorTest : public BuilderTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ComponentErrorTest, EndsTheBuild)
{
    // The style T is present in all cases but used by just one: it supplies a title, and the build
    // must still insist on a title written on the tag itself.
    EXPECT_FALSE(Build(Gui(GetParam().components, "<predefined-styles><predefined-style title=\"T\" title2=\"x\"/>"
                                                   "</predefined-styles>")));
    EXPECT_EQ(Message(), GetParam().message);
}

// The bounds case is the smallest possible overrun: x 50 plus width 51 gives a right edge of 101
// in a parent 100 wide. The case without a size lacks both width and height, and the height is the
// one reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentErrorTest,
    ::testing::Values(
        ErrorCase{"EmptyGenericTag", "<component component=\"\" title=\"a\"/>",
                  "Use of generic component tag <component/> but \" component\" attribute is left empty."},
        ErrorCase{"TitleOnlyInTheStyle", "<label predefined-style=\"T\"/>",
                  "label: Attribute (title) required not defined. Parent: root"},
        ErrorCase{"UnknownTagOneLevelDown",
                  "<label title=\"p\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"><foo title=\"x\"/></label>",
                  "[XML]     (1) Node not existing foo title = x"},
        ErrorCase{"NoSizeAtAll", "<label title=\"n\" x=\"0\" y=\"0\"/>",
                  "Height is negative or null for component n (h=0.000000)"},
        ErrorCase{"OnePixelBeyondTheParent",
                  "<label title=\"p\" x=\"0\" y=\"0\" w=\"100\" h=\"50\">"
                  "<label title=\"c\" x=\"50\" y=\"0\" w=\"51\" h=\"5\"/></label>",
                  "Horizontal Bounds Failure: c (x:50.000000,w:51.000000,right:101.000000) Parent : p (w:100)\n"},
        ErrorCase{"UnknownDrawable",
                  "<label title=\"t\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"><graphics><rect title=\"r\"/></graphics></label>",
                  "Unknown drawable type : rect for drawable r"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.label; });

TEST_F(BuilderTest, GeometryFromImagesFillAndSiblings)
{
    // The picture is twice as wide as high, which is what the "scale" width below is worked out
    // from.
    juce::Image image(juce::Image::ARGB, 200, 100, true);
    juce::PNGImageFormat png;
    std::filesystem::create_directories(mFolder / "images");
    {
        // The inner scope closes the stream, so the buffered bytes are on disk before the builder
        // loads the picture. The folder has to exist before the stream opens the file.
        juce::FileOutputStream out(juce::File(mFolder / "images/bg.png"));
        png.writeImageToStream(image, out);
    }
    ASSERT_TRUE(Build(Gui("<label title=\"img\" x=\"0\" y=\"0\" bg-image=\"images/bg.png\" w=\"scale\" h=\"40\"/>"
                          "<label title=\"centred\" center-x=\"100\" y=\"0\" w=\"FILL\" h=\"5\"/>"
                          "<label title=\"filled\" x=\"100\" y=\"0\" w=\"FILL\" h=\"5\"/>"
                          "<label title=\"edge\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" check-bounds=\"1\"/>")))
        << Error();
    // The height of 40 is 0.4 of the picture's 100, so the width becomes 0.4 of 200, that is 80.
    EXPECT_EQ(Find("img")->getWidth(), 80);
    // Both FILL labels come out 200 wide, but for different stretches: this one lies from 0 to 200
    // around its centre at 100, the next from 100 to 300.
    EXPECT_EQ(Find("centred")->getBounds(), juce::Rectangle<int>(0, 0, 200, 5));
    EXPECT_EQ(Find("filled")->getWidth(), 200);
    EXPECT_EQ(Find("edge")->GetDeclaredBounds(), juce::Rectangle<int>(0, 0, 300, 200));
}

TEST_F(BuilderTest, ExcludedRegionAsFractions)
{
    ASSERT_TRUE(Build(Gui("<label title=\"h\" x=\"0\" y=\"0\" w=\"100\" h=\"50\" excluded-region=\"c,c,20,10\" "
                          "tooltip=\"tip\"/>")))
        << Error();
    // The region is kept as fractions of the size; the clip path shows it.
    const std::array<float, 4>& region = (*Find("h")).*RegionMember::kRegion;
    // A "c" centres the region: (100 - 20) / 2 = 40 of 100 across and (50 - 10) / 2 = 20 of 50
    // down, both 0.4. The size gives 20 / 100 and 10 / 50, both 0.2.
    EXPECT_FLOAT_EQ(region[0], 0.4f);
    EXPECT_FLOAT_EQ(region[1], 0.4f);
    EXPECT_FLOAT_EQ(region[2], 0.2f);
    EXPECT_FLOAT_EQ(region[3], 0.2f);
    EXPECT_EQ(Find("h")->GetTooltipSettings().text, "tip");
    // The label sets only the tooltip's text, so this is the delay used when none is given.
    EXPECT_EQ(Find("h")->GetTooltipSettings().delayMs, 350);
}

// -- Shared components, actions, connections -----------------------------------------

TEST_F(BuilderTest, SharedComponentsSection)
{
    // The order decides: a messagemanager after a text_tooltip is refused, while the next build
    // has them the other way round and succeeds.
    EXPECT_FALSE(Build(Gui({}, "<sharedcomponents><text_tooltip/><messagemanager/></sharedcomponents>")));
    EXPECT_EQ(Message(), "Can't have both \"text_tooltip\" and \"messagemanager\".");

    // Dropping the builder makes the next build start afresh; without the reset it would go on
    // with the same one, as the last build of this test does.
    builder.reset();
    // The unknown tag foo is in the section on purpose: unlike an unknown tag among the
    // components, it doesn't end the build.
    ASSERT_TRUE(Build(Gui("<label title=\"tipped\" x=\"0\" y=\"0\" w=\"5\" h=\"5\" tooltip=\"hello\"/>",
                          "<sharedcomponents><messagemanager/><text_tooltip/><foo/><dialog_midi_assign/>"
                          "</sharedcomponents>")))
        << Error();
    SmartComponent* first = Find("Message Manager");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParentComponent(), &root);
    const auto* tooltips = dynamic_cast<const TextTooltipManager*>(builder->GetContext().textTooltipManager);
    ASSERT_NE(tooltips, nullptr);
    // The registry is keyed by component, and the label must have entered it through its tooltip
    // attribute alone.
    EXPECT_EQ(tooltips->GetRegistry().count(Find("tipped")), 1u);
    EXPECT_NE(tooltips->GetDisplay(), first) << "the later text_tooltip shows in a bubble";

    // A second build on the same builder registers the new message manager.
    ASSERT_TRUE(Build(Gui({}, "<sharedcomponents><messagemanager/></sharedcomponents>"))) << Error();
    // The context must point to the component of the newest build; a pointer kept from the build
    // before would differ from what Find returns.
    EXPECT_EQ(Find("Message Manager"), builder->GetContext().messageManagerComponent);
}

TEST_F(BuilderTest, ActionNamesAreUniqueAcrossComponentsAndActions)
{
    const std::string label = "<label title=\"X\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>";
    // A component and an action of one name clash, since connections look up their ends by name in
    // both groups.
    EXPECT_FALSE(Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">" + label +
                       "</components><actions><silent_action title=\"X\"/></actions></gui>"));
    EXPECT_EQ(Message(), "Name already used for component X.");
    builder.reset();
    // The same name twice among the actions is caught with a message of its own, even though no
    // component uses it.
    EXPECT_FALSE(Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\"/><actions>"
                       "<silent_action title=\"Y\"/><silent_action title=\"Y\"/></actions></gui>"));
    EXPECT_EQ(Message(), "ComponentListener Y already found.");
    builder.reset();
    EXPECT_FALSE(Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\"/><actions>"
                       "<nothing title=\"Z\"/></actions></gui>"));
    EXPECT_EQ(Message(), "Actions - Node not existing nothing title = Z");
}

TEST_F(BuilderTest, TabbedGroupControllersAndDefaultIndex)
{
    ASSERT_TRUE(Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
                      "<label title=\"a\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/><label title=\"b\" x=\"0\" y=\"0\" w=\"5\" "
                      "h=\"5\"/></components><actions><fake_tabbed_group title=\"g\"><controller component=\"a,b\"/>"
                      "<controller component=\"b\"/><controller component=\"a\"/><default idx=\"2\"/>"
                      "</fake_tabbed_group>"
                      "</actions></gui>"))
        << Error();
    auto* group = dynamic_cast<FakeTabbedGroup*>(builder->FindAction("g"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->controllers.size(), 3u);
    // One controller may name several components, separated by commas, and they are kept in the
    // order written.
    EXPECT_EQ(group->controllers[0], (std::vector<SmartComponent*>{Find("a"), Find("b")}));
    // The default leads to exactly one selection during the build, with the index handed on as
    // written.
    EXPECT_EQ(group->selections, (std::vector<std::pair<int, bool>>{{2, false}}));
}

// Shared ground for the connection tests: a fixed set of named components and actions, to which
// each test adds just the connections it is about.
class ConnectionTest : public BuilderTest
{
protected:
    /** Builds sources S and T, labels Knob1, Knob2, BigKnob and Other,
        actions A, B, C and a sample memory m, with the given actions. */
    bool BuildWith(const std::string& actions, int slotIndex = 0)
    {
        // The builder is made here, before Build runs, because the slot index has to be set when
        // it is created.
        MakeBuilder(slotIndex);
        std::string labels;
        for (const char* name : {"S", "Knob1", "Knob2", "BigKnob", "Other"})
            labels += std::string("<label title=\"") + name + "\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>";
        return Build("<gui syntax_version=\"2\"><sharedcomponents><multi_sample_memory title=\"m\" memory-index=\"1\"/>"
                     "</sharedcomponents><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">" +
                     labels +
                     "</components><actions><counting_action title=\"A\"/><counting_action title=\"B\"/>"
                     "<counting_action title=\"C\"/>" +
                     actions + "</actions></gui>");
    }
    // The name must belong to an action of the last build, as the result is dereferenced at once.
    // An action of another class makes the reference cast throw.
    CountingAction& Action(const std::string& name) { return dynamic_cast<CountingAction&>(*builder->FindAction(name)); }
};

TEST_F(ConnectionTest, ConnectReachesANameFamily)
{
    // With subname set, dest is matched as a part of the name: it is found at the start of Knob1
    // and Knob2 and at the end of BigKnob, but not in Other.
    ASSERT_TRUE(BuildWith("<connect src=\"S\" signal=\"MouseDownVoid\" dest=\"Knob\" subname=\"1\" "
                          "slot=\"SetDisabledVoid\"/>"))
        << Error();
    Fire(*Find("S"), "MouseDownVoid");
    for (const char* name : {"Knob1", "Knob2", "BigKnob"})
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
    EXPECT_TRUE(Find("Other")->isEnabled());
}

TEST_F(ConnectionTest, StarReachesEveryComponent)
{
    ASSERT_TRUE(BuildWith("<connect src=\"S\" signal=\"MouseDownVoid\" dest=\"*\" slot=\"SetDisabledVoid\"/>"))
        << Error();
    Fire(*Find("S"), "MouseDownVoid");
    // The star leaves out neither the source S itself nor the view component, which the test's own
    // XML doesn't declare.
    for (const char* name : {"S", "Knob1", "Other", "View Component"})
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
}

TEST_F(ConnectionTest, MultiConnectPairs)
{
    // Each source is joined to each destination: A to B, A to C, B to B and B to C. Firing A and B
    // once each therefore gives four counts.
    ASSERT_TRUE(BuildWith("<multi_connect signal=\"Fire\" slot=\"Count\"><src name=\"A\"/><src name=\"B\"/>"
                          "<dest name=\"B\"/><dest name=\"C\"/></multi_connect>"))
        << Error();
    Action("A").fire();
    Action("B").fire();
    EXPECT_EQ(Action("B").count + Action("C").count, 4);

    builder.reset();
    // Turning self_connection off drops only the pair B to B, so the same two signals now give
    // three counts.
    ASSERT_TRUE(BuildWith("<multi_connect signal=\"Fire\" slot=\"Count\" self_connection=\"0\"><src name=\"A\"/>"
                          "<src name=\"B\"/><dest name=\"B\"/><dest name=\"C\"/></multi_connect>"))
        << Error();
    Action("A").fire();
    Action("B").fire();
    EXPECT_EQ(Action("B").count + Action("C").count, 3);
}

TEST_F(ConnectionTest, SampleMemoryIsASourceOnly)
{
    ASSERT_TRUE(BuildWith("<connect src=\"m\" signal=\"Fire\" dest=\"A\" slot=\"Count\"/>")) << Error();
    auto& memory = dynamic_cast<FakeSampleMemory&>(*builder->GetContext().sampleMemories.front());
    // The connection was made on the memory's owner object, so that is where the signal is fired.
    memory.Owner().fire();
    EXPECT_EQ(Action("A").count, 1);

    builder.reset();
    // The memory exists here as before, but a destination is searched for only among components
    // and actions, so its name isn't found.
    EXPECT_FALSE(BuildWith("<connect src=\"A\" signal=\"Fire\" dest=\"m\" slot=\"Count\"/>"));
    EXPECT_EQ(Message(), "'m' not found in components and actions.");
}

TEST_F(ConnectionTest, Failures)
{
    // In the first case x, y and both signal names match nothing that was built, yet the error is
    // about the item node. The children of a multi_connect are thus checked before any name is
    // looked up.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<multi_connect signal=\"a\" slot=\"b\"><src name=\"x\"/><item name=\"y\"/></multi_connect>",
         "[multi_connect] Unknown node item, or missing name attribute"},
        {"<connect src=\"S\" signal=\"MouseDownVoid\" dest=\"Other\" slot=\"SetHeight\"/>",
         "Cannot connect signal MouseDownVoid from component  (S) to slot SetHeight for component (Other)"}};
    for (const auto& [actions, message] : cases)
    {
        builder.reset();
        EXPECT_FALSE(BuildWith(actions));
        EXPECT_EQ(Message(), message);
    }
}

TEST_F(ConnectionTest, SlotBuildSkipsConnectionsFromMainEditorComponents)
{
    // No component Tutorial is declared, so the build can succeed only if the connection is passed
    // over. The final argument makes this a build for slot 1 instead of the default 0.
    EXPECT_TRUE(BuildWith("<connect src=\"Tutorial\" signal=\"Fire\" dest=\"A\" slot=\"Count\"/>", 1)) << Error();
}

// -- Included files, skins, mode files -------------------------------------------------

TEST_F(BuilderTest, ComponentFileIsWrappedOnlyWhenItsComponentsHaveAttributes)
{
    // The attributes on the components node make the difference: here they give the file a size of
    // its own, so a component W is created around its label.
    Write("gui_xml/wrapped.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"50\" h=\"50\">"
                                 "<label title=\"w1\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/></components></gui>");
    Write("gui_xml/flat.xml", "<gui syntax_version=\"2\"><components>"
                              "<label title=\"f1\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/></components></gui>");
    ASSERT_TRUE(Build(Gui("<xmlfile_component title=\"W\" filename=\"gui_xml/wrapped.xml\"/>"
                          "<xmlfile_component title=\"F\" filename=\"gui_xml/flat.xml\"/>")))
        << Error();
    ASSERT_NE(Find("W"), nullptr);
    EXPECT_EQ(Find("w1")->getParentComponent(), Find("W"));
    // Without those attributes no component is made for the file: its title F stays unknown and
    // the label becomes a direct child of the root.
    EXPECT_EQ(Find("F"), nullptr);
    EXPECT_EQ(Find("f1")->getParentComponent(), &root);

    builder.reset();
    EXPECT_FALSE(Build(Gui("<xmlfile_component title=\"T\" filename=\"gui_xml/flat.xml\"><x/></xmlfile_component>")));
    EXPECT_EQ(Message(), "XML File component T Should not have children");
}

TEST_F(BuilderTest, SkinsAndTheStoredSkin)
{
    // Four files are written but two skins are expected: a_sub belongs to a as its subskin, and
    // old has no syntax_version. Writing b before a shows that the list isn't in order of
    // creation.
    Write("gui_xml/skins/b.xml", "<gui syntax_version=\"2\"><skin/></gui>");
    Write("gui_xml/skins/a.xml", "<gui syntax_version=\"2\"><skin display-name=\"Ay\"><subskin filename=\"a_sub\"/>"
                                 "</skin></gui>");
    Write("gui_xml/skins/a_sub.xml", "<gui syntax_version=\"2\"><skin/></gui>");
    Write("gui_xml/skins/old.xml", "<gui><skin/></gui>");
    // The stored value names a subskin, and the current skin must then be the skin that owns it,
    // a.
    presetManager.values[{"__SKIN__", 0}] = "a_sub";
    ASSERT_TRUE(Build(Gui({}))) << Error();
    const auto& skins = builder->GetContext().skins;
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins[0].id, "a");
    EXPECT_EQ(skins[0].displayName, "Ay");
    EXPECT_EQ(skins[1].id, "b");
    EXPECT_EQ(builder->GetContext().currentSkin, "a");

    // This value is neither a skin nor a subskin; the build fails and doesn't fall back to the
    // first skin.
    presetManager.values[{"__SKIN__", 0}] = "zz";
    builder.reset();
    EXPECT_FALSE(Build(Gui({})));
    EXPECT_EQ(Message(), "[UIBuilder] Default value for __SKIN__ macro is not a valid skin (zz)");
}

TEST_F(BuilderTest, ModeFileIsPresentWhenItExistsEvenEmpty)
{
    // Checked before the file is written, so the later success can only come from the file itself.
    EXPECT_FALSE(UIBuilder::IsModeFilePresent("debug"));
    Write("shared/Corvane/debugmode.txt", "");
    EXPECT_TRUE(UIBuilder::IsModeFilePresent("debug"));
    EXPECT_FALSE(UIBuilder::IsModeFilePresent("nks2"));
}

// -- A built GUI, painted ------------------------------------------------------------------

TEST_F(BuilderTest, BuiltLabelsPaintWhereTheyWereDeclared)
{
    // B gives neither a size nor a y. Colours are written with alpha first, so A is opaque red and
    // B opaque blue.
    ASSERT_TRUE(Build(Gui("<label title=\"A\" x=\"10\" y=\"10\" w=\"100\" h=\"40\" bg-color=\"#FFFF0000\"/>"
                          "<label title=\"B\" offset-x=\"10\" bg-color=\"#FF0000FF\"/>")))
        << Error();
    // B takes y and size from its sibling A, and its x is A's right edge plus the offset: 10 + 100
    // + 10 = 120.
    EXPECT_EQ(Find("B")->getBounds(), juce::Rectangle<int>(120, 10, 100, 40));
    juce::Image image(juce::Image::ARGB, 300, 200, true);
    juce::Graphics g(image);
    // Paints the whole tree straight into the image, so no window is needed.
    root.paintEntireComponent(g, true);
    // Both points lie well inside their labels, A spanning 10 to 110 and B 120 to 220 across, so
    // edges and rounding can't affect the colour.
    EXPECT_EQ(image.getPixelAt(50, 30).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(image.getPixelAt(170, 30).getARGB(), 0xFF0000FFu);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
