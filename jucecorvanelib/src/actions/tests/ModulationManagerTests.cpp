// The modulation manager on GUI files: source buttons are real parameter
// buttons, destination displays and per-source widgets are stubs that keep
// what the manager told them; timers are called directly.

#include "jucecorvanelib/src/actions/ModulationManager.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"

#include "basictools/log/CLog.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Gives each widget two entries: the parameter of the "param" attribute and a second one that
// starts unbound at -1. The manager can later bind the second entry to the activation, or to
// whichever entry a source declares.
std::vector<int> IdsOf(XmlNode& node, const std::string& name, UIBuilder& builder)
{
    const ParametersAttributes attributes(node, name, builder.GetContext(), "param");
    return {attributes.paramIndex, -1};
}

/** A parameter-bound widget ("modview") that emits its id-carrying signal. */
class ModView : public SmartComponent, public IViewControlled
{
public:
    ModView(const std::string& name, IParameterControllerGenerator* generator, const std::vector<int>& ids)
        : SmartComponent(name), IViewControlled(generator, ids, this)
    {
        // The hit carries the name of the widget, so a call passed on to a whole group shows which
        // members it reached and in which order.
        RegisterSlot<void(int)>("Hit", std::function<void(int)>([this](int v) {
                                    Hits().push_back(getName().toStdString() + " " + std::to_string(v));
                                }));
        // Only the address of the member is handed over, so the signal has to live inside the
        // widget and last as long as its registration.
        RegisterSignal("Fire", &fire);
    }
    static std::vector<std::string>& Hits()
    {
        // One list for all widgets, kept from test to test. A test that reads it clears it first.
        static std::vector<std::string> hits;
        return hits;
    }
    boost::signals2::signal<void(int)> fire;
    void UpdateViewFromModel(int) override {}
    int Bound(int entry) const { return GetParam(static_cast<std::size_t>(entry)).paramId; }
    void Emit(float value) { EmitValueChangedWithParamId(Bound(0), value); }
};

/** A destination display ("moddest"): amount at entry 0, activation at 1. */
class ModDest : public ModView, public ModulationManagerDest
{
public:
    using ModView::ModView;
    // These indices count the entries made by IdsOf. They tell the manager which entry to rebind
    // to the amount of a pair and which to its activation.
    int GetAmountParamIndex() const override { return 0; }
    int GetActivatedParamIndex() const override { return 1; }
    int GetAssignedParamIndex() const override { return -1; }
    void SetDestinationIndex(int index) override { destinationIndices.push_back(index); }
    // An amount of 0.5 means no modulation. The fixture starts all amounts there, and a pair
    // counts as assigned once its amount differs from it.
    float GetNeutralAmount() const override { return 0.5f; }
    void SetAssignMode(bool on) override { assignModes.push_back(on); }

    std::vector<int> destinationIndices;
    std::vector<bool> assignModes;
};

/** Answers the next menu and keeps what it was shown. */
struct MenuAnswer
{
    MenuAnswer()
    {
        // The runner is shared by the whole process and holds this object's address. The
        // destructor therefore takes it out again, and two of these objects at once would replace
        // each other's runner.
        MenuRunner::SetRunner([this](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback cb) {
            items.clear();
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            {
                const auto& item = it.getItem();
                // Each entry becomes one line of text: "-" for a separator, "#Modulators" for a
                // section header, "1 Remove LFO2" for an item with its id, and " (off)" at the end
                // of a disabled one.
                items.push_back(item.isSeparator ? std::string("-")
                                                 : (item.isSectionHeader ? "#" : std::to_string(item.itemID) + " ") +
                                                       item.text.toStdString() + (item.isEnabled ? "" : " (off)"));
            }
            callback = std::move(cb);
        });
    }
    ~MenuAnswer() { MenuRunner::SetRunner({}); }
    void Answer(int choice)
    {
        // The callback is moved out and the field cleared before the call. A second Answer then
        // does nothing, and a menu opened from inside the callback can leave its own callback
        // here.
        auto cb = std::move(callback);
        callback = nullptr;
        if (cb)
            cb(choice);
    }
    std::vector<std::string> items;
    MenuRunner::Callback callback;
};

// Each family is a block of twelve parameters, one for each pair, starting at its own hundred.
// Within a block the id is first + destination * 4 + source, so the amount of source 1 on
// destination 2 is 100 + 8 + 1 = 109.
constexpr int kFirstAmount = 100;
constexpr int kFirstActivated = 200;
constexpr int kFirstSidechain = 300;
constexpr int kFirstScAmount = 400;
constexpr int kFirstScActivated = 500;
constexpr int kSources = 4;
constexpr int kDestinations = 3;

std::string Param(const std::string& title, int id)
{
    return "<multiple_params title=\"" + title + "\" param=\"" + std::to_string(id) + "\"/>";
}

class ModulationManagerTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        // The widget factory is shared by all tests of the process, so the two tags are registered
        // once, by whichever test of this fixture runs first.
        static const bool registered = [] {
            auto& widgets = UIBuilder::GetWidgetFactory();
            widgets.Register("modview", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                return std::make_unique<ModView>(name, builder.GetContext().controllerGenerator,
                                                 IdsOf(node, name, builder));
            });
            widgets.Register("moddest", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                return std::make_unique<ModDest>(name, builder.GetContext().controllerGenerator,
                                                 IdsOf(node, name, builder));
            });
            return true;
        }();
        (void)registered;
        // Item 0 stands for no selection in both selectors. Source s is therefore item s + 1 of
        // five and destination d item d + 1 of four, and "LFO2" is the name of source 1.
        generator.params[1] = DiscreteParam("src", {"None", "LFO1", "LFO2", "Env1", "Env2"});
        generator.params[2] = DiscreteParam("dst", {"None", "D0", "D1", "D2"});
        for (int i = 0; i < kSources * kDestinations; ++i)
        {
            // No pair is assigned at the start: amounts are neutral and activations on. A test
            // makes an assignment just by moving an amount before it builds.
            generator.params[kFirstAmount + i].value = 0.5f;
            generator.params[kFirstActivated + i].value = 1.0f;
            generator.params[kFirstSidechain + i] = DiscreteParam("sc", {"none", "s0", "s1", "s2", "s3"});
            generator.params[kFirstScAmount + i].value = 0.5f;
            generator.params[kFirstScActivated + i].value = 1.0f;
            generator.mappings[kFirstScAmount + i] = WrapperLib::ParamValueMapping();
        }
    }

    /** The four sources, three destinations with their select buttons and all families. */
    static std::string Components(bool extraTitle = false)
    {
        std::string text;
        for (int s = 0; s < kSources; ++s)
        {
            const std::string i = std::to_string(s);
            text += "<buttoncontrolled title=\"B" + i + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" param=\"1\"/>";
            // All four widgets of a source start on the plain amount of that source. A binding to
            // any other id later on must come from the manager.
            for (const char* family : {"A", "SC", "SA", "AC"})
                text += "<modview title=\"" + std::string(family) + i + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" param=\"" +
                        std::to_string(kFirstAmount + s) + "\"/>";
        }
        for (int d = 0; d < kDestinations + (extraTitle ? 1 : 0); ++d)
        {
            const std::string i = std::to_string(d);
            text += "<moddest title=\"T" + i + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" param=\"" +
                    std::to_string(kFirstAmount) + "\"/>";
            text += "<buttoncontrolled title=\"S" + i + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" param=\"2\"/>";
        }
        // X is on the source selector and is no destination display. It serves as a title that has
        // to be refused and as a plain member of a group.
        text += "<modview title=\"X\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" param=\"1\"/>";
        return text;
    }

    // The flags leave out whole families, so a test can see what the manager does where there is
    // no activation or sidechain to write.
    static std::string Params(bool sidechains = true, bool activated = true)
    {
        std::string text = Param("first-amount", kFirstAmount) + Param("current-mod-src", 1) +
                           Param("current-mod-dest", 2);
        if (activated)
            text += Param("first-activated", kFirstActivated);
        if (sidechains)
            text += Param("first-sidechain", kFirstSidechain) + Param("first-sidechain-amount", kFirstScAmount) +
                    Param("first-sidechain-activated", kFirstScActivated);
        return text;
    }

    static std::string Sources(const std::string& extra = {})
    {
        std::string text;
        for (int s = 0; s < kSources; ++s)
        {
            const std::string i = std::to_string(s);
            // Groups alternate, so sources 0 and 2 are in group 1 and sources 1 and 3 in group 2.
            // The extra attributes go to source 1 alone, which leaves the others as a comparison.
            text += "<src title=\"B" + i + "\" amount=\"A" + i + "\" sidechain=\"SC" + i + "\" sc-amount=\"SA" + i +
                    "\" activated=\"AC" + i + "\" group=\"" + std::to_string(s % 2 + 1) + "\"" +
                    (s == 1 ? extra : std::string()) + "/>";
        }
        return text;
    }

    static std::string Dests()
    {
        // T0 belongs to both source groups, T1 and T2 to group 3, which none of the sources is in.
        // Only T2 allows a single source.
        return "<dest title=\"T0\" select=\"S0\" group=\"1,2\"/><dest title=\"T1\" select=\"S1\" group=\"3\"/>"
               "<dest title=\"T2\" select=\"S2\" group=\"3\" only-one-src=\"1\"/>";
    }

    bool Build(const std::string& attributes = {}, const std::string& body = Params() + Sources() + Dests(),
               bool extraTitle = false)
    {
        // The manager is always built with a recorder that logs its focus and hover signals, as in
        // "focused 3". The recorder and its connections are part of the actions, so each build
        // starts with a new one.
        return BuildActions("<modulationmanager title=\"M\"" + attributes + ">" + body +
                                "</modulationmanager><recorder title=\"R\"/>"
                                "<connect src=\"M\" signal=\"FocusedSrc\" dest=\"R\" slot=\"Log_focused\"/>"
                                "<connect src=\"M\" signal=\"HoveredDest\" dest=\"R\" slot=\"Log_hovered\"/>",
                            {}, Components(extraTitle));
    }
    void Connect(const std::string& signal, const std::string& slot)
    {
        // The assertion ends only this helper, not the test that called it. The failure is still
        // reported with the name of the signal.
        ASSERT_TRUE(SignalConnector(&Manager(), &Rec()).Connect(signal, slot)) << signal;
    }

    ModulationManager& Manager() { return Action<ModulationManager>("M"); }
    Recorder& Rec() { return Action<Recorder>("R"); }
    ModDest& Dest(int d) { return dynamic_cast<ModDest&>(Component("T" + std::to_string(d))); }
    ModView& View(const std::string& name) { return dynamic_cast<ModView&>(Component(name)); }
    juce::Colour ColourOf(const std::string& name)
    {
        return Component(name).GetBackground().GetInheritedColour();
    }
    void Select(int paramId, int value, int count)
    {
        // Turns an item number into the normalised value of a selector: item 3 of 5 gives 3 / 4 =
        // 0.75, which is source 2. Count includes the empty item 0.
        Outside(Manager(), paramId, static_cast<float>(value) / static_cast<float>(count - 1));
    }
    float Value(int id) { return generator.params[id].value; }
};

TEST_F(ModulationManagerTest, ConstructionFaultsStopTheBuild)
{
    struct Case
    {
        std::string attributes;
        std::string body;
        std::string message;
    };
    // The cases reuse the good nodes and replace only the part that is to fail, so that nothing
    // else in the markup can stop the build.
    const std::string sources = Sources();
    const std::string dests = Dests();
    const std::vector<Case> cases = {
        {"", Param("first-amount", 100) + sources + dests,
         "M: ModulationManager requires at least 2 parameters: first mod amount and current mod src"},
        {"", Param("first-amount", 100) + Param("current-mod-src", 1) + "<src/><src/><src/>" + dests,
         "M: modulationmanager has 3 sources, but the param for current mod source has 5 discrete values. It should "
         "have 4 values. (counting the value 0 for no src)"},
        {"", Params() + "<src title=\"S0\"/>" + "<src/><src/><src/>" + dests,
         "M: src 0: component S0 should be a buttoncontrolled connected to the current-mod-src param."},
        {" src-color-assigned=\"#00FFFFFF\"", Params() + sources + dests,
         "Cannot use transparentwhite colour for attribute src-color-assigned on component modulationmanageras it is "
         "the default value"},
        {"", Params() + sources + "<dest title=\"T0\"><dest title=\"T1\"/></dest>",
         "[ModulationManager]M: <dest/> nodes should either have attibutes or child nodes, but not both."},
        {"", Params() + sources + "<dest title=\"T0\" group=\"1,2,3,4\"/>",
         "M: dests are currently limited to 3 groups maximum."},
        {"", Params() + sources + "<dest title=\"T0\" select=\"T0\"/>",
         "M: Component T0 already used in another select or in a title"},
        {"", Params() + sources + "<dest select=\"S0\"/><dest title=\"S0\"/>",
         "M: title Component S0 already used in another select or in another title"},
        {"", Params() + sources + "<dest title=\"X\"/>", "M: Component X doesn't have a parameter for modulation amount."},
        {"", Param("current-mod-src", 1) + Param("current-mod-dest", 2) + sources + dests,
         "M: Missing required parameter ."},
        {"", Params() + "<src title=\"B0\" amount=\"T9\"/>", "[M] Mandatory component T9 not found."},
    };
    for (const Case& c : cases)
    {
        // A build that succeeds would fail the first check, and one that stops for another reason
        // the second. The message is repeated in the output to name the case.
        EXPECT_FALSE(Build(c.attributes, c.body)) << c.message;
        EXPECT_TRUE(FailedWith(c.message)) << c.message;
    }
}

TEST_F(ModulationManagerTest, StyleDestinationsBesideOwnOnesAreAmbiguous)
{
    // Destinations take their index from their order. With some nodes in the style and others in
    // the manager there is no single order, so the mix is refused.
    const std::string style = "<predefined-styles><predefined-style title=\"mm\"><dest title=\"T2\"/></predefined-style></predefined-styles>";
    const std::string actions = "<modulationmanager title=\"M\" predefined-style=\"mm\">" + Params() + Sources() +
                                "<dest title=\"T0\"/><dest title=\"T1\"/></modulationmanager>";
    const std::string path = Write("gui_xml/actions.xml", "<gui syntax_version=\"2\"><constants/>" + style +
                                                              "<components x=\"0\" y=\"0\" w=\"300\" h=\"200\">" +
                                                              Components() + "</components><actions>" + actions +
                                                              "</actions></gui>");
    // This repeats the build by hand, because the helper has no place for a style section in the
    // file. The old builder goes before the components, and a new one is made on the emptied root.
    recording.reset();
    root.DeleteAllNamedChildren();
    recording = std::make_unique<RecordingBuilder>(presets, &midi, &root, 0, *parameters);
    EXPECT_FALSE(recording->BuildUI(path));
    EXPECT_TRUE(FailedWith("M: can't have dest nodes in the predefined-style if there are dests in the "
                           "modulationmanager node. (the order would be ambiguous)"));
}

TEST_F(ModulationManagerTest, DestinationDisplaysLearnTheirIndexAndSourceButtonsTheirOnValue)
{
    ASSERT_TRUE(Build({}, Params() + Sources() + "<dest title=\"T0;T3\" select=\"S0\"/><dest title=\"T1\"/>"
                                                 "<dest><dest title=\"T2\"/></dest>",
                      true))
        << BuildMessage();
    // T0 and T3 stand in one title, separated by a semicolon, and so are two displays of
    // destination 0. T2 is nested in an outer node and still gets index 2, the third place in
    // reading order.
    EXPECT_EQ(std::vector<int>{0}, Dest(0).destinationIndices);
    EXPECT_EQ(std::vector<int>{0}, Dest(3).destinationIndices);
    EXPECT_EQ(std::vector<int>{2}, Dest(2).destinationIndices);
    // The value a button writes when it is switched on is its item in the selector: 0.25 for B0 up
    // to 1.0 for B3. S0 selects item 1 of the items 0 to 3, hence one third.
    for (int s = 0; s < kSources; ++s)
        EXPECT_FLOAT_EQ((s + 1) / 4.0f, dynamic_cast<ButtonControlled&>(Component("B" + std::to_string(s))).onValue);
    EXPECT_FLOAT_EQ(1.0f / 3.0f, dynamic_cast<ButtonControlled&>(Component("S0")).onValue);
}

TEST_F(ModulationManagerTest, PairArithmeticAndAmountDecoding)
{
    ASSERT_TRUE(Build(" src-color-assigned=\"#FF00FF00\" src-color-default=\"#FF000000\"")) << BuildMessage();
    ModulationManager& manager = Manager();
    // 109 is 100 + 2 * 4 + 1. A family that is not declared (-1), a source past 3 or a destination
    // past 2 gives -1 instead of the id of some neighbouring pair.
    EXPECT_EQ(109, manager.GetParamIndex(kFirstAmount, 1, 2));
    EXPECT_EQ(-1, manager.GetParamIndex(-1, 1, 2));
    EXPECT_EQ(-1, manager.GetParamIndex(kFirstAmount, 4, 0));
    EXPECT_EQ(-1, manager.GetParamIndex(kFirstAmount, 0, 3));

    // The amounts have the ids 100 to 111. The ids on either side belong to no pair and must not
    // colour a button.
    for (int id : {99, 112})
    {
        CallSlot<void(int, float)>(manager, "SrcAmountChanged", id, 0.9f);
        EXPECT_EQ(juce::Colour(0xFF000000), ColourOf("B1")) << id;
    }
    // 109 - 100 = 9, which is source 1 on destination 2, so only B1 changes. The same id at 0.5 is
    // neutral and brings the default colour back.
    CallSlot<void(int, float)>(manager, "SrcAmountChanged", 109, 0.9f);
    EXPECT_EQ(juce::Colour(0xFF00FF00), ColourOf("B1"));
    EXPECT_EQ(juce::Colour(0xFF000000), ColourOf("B0"));
    CallSlot<void(int, float)>(manager, "SrcAmountChanged", 109, 0.5f);
    EXPECT_EQ(juce::Colour(0xFF000000), ColourOf("B1"));
}

TEST_F(ModulationManagerTest, SourceAndDestinationModesExcludeEachOther)
{
    // Set before the build, so the manager has to pick the current destination up from the
    // parameter when it is made.
    generator.params[2].value = 1.0f / 3.0f; // destination 0 current
    ASSERT_TRUE(Build()) << BuildMessage();
    ModulationManager& manager = Manager();
    EXPECT_EQ(0, manager.GetCurrentDestination());
    EXPECT_EQ(-1, manager.GetCurrentSource());
    for (int d = 0; d < kDestinations; ++d)
        EXPECT_FALSE(Dest(d).assignModes.back());

    Rec().calls.clear();
    Select(1, 3, 5); // source 2
    // Choosing a source clears the destination selector. From then on the displays show the pairs
    // of this source, so at most one of the two modes is active.
    EXPECT_EQ(2, manager.GetCurrentSource());
    EXPECT_FLOAT_EQ(0.0f, Value(2));
    for (int d = 0; d < kDestinations; ++d)
    {
        // For source 2 the three displays move to the amounts 102, 106 and 110, and their second
        // entry to the activations 202, 206 and 210.
        EXPECT_EQ(manager.GetParamIndex(kFirstAmount, 2, d), Dest(d).Bound(0));
        EXPECT_EQ(manager.GetParamIndex(kFirstActivated, 2, d), Dest(d).Bound(1));
        EXPECT_TRUE(Dest(d).assignModes.back());
    }
    // The signal carries the item number, which is the source plus one, so that 0 is free to mean
    // none.
    EXPECT_EQ(std::vector<std::string>{"focused 3"}, Rec().calls);

    Rec().calls.clear();
    Select(2, 2, 4); // destination 1
    EXPECT_FLOAT_EQ(0.0f, Value(1));
    EXPECT_EQ(1, manager.GetCurrentDestination());
    for (int s = 0; s < kSources; ++s)
    {
        const std::string i = std::to_string(s);
        // The other mode works the other way round: the widgets of each source move to destination
        // 1. A0 to A3 get the amounts 104 to 107, and the other families the same offsets in their
        // own blocks.
        EXPECT_EQ(manager.GetParamIndex(kFirstAmount, s, 1), View("A" + i).Bound(0));
        EXPECT_EQ(manager.GetParamIndex(kFirstSidechain, s, 1), View("SC" + i).Bound(0));
        EXPECT_EQ(manager.GetParamIndex(kFirstScAmount, s, 1), View("SA" + i).Bound(0));
        EXPECT_EQ(manager.GetParamIndex(kFirstActivated, s, 1), View("AC" + i).Bound(0));
    }
    EXPECT_EQ(std::vector<std::string>{"hovered 0"}, Rec().calls);

    Select(1, 1, 5);
    // The slot sets the selector to 0. The test then reports that change to the manager itself,
    // and only after that are the cleared source and the assign modes checked.
    CallSlot<void()>(manager, "UnselectModSrc");
    EXPECT_FLOAT_EQ(0.0f, Value(1));
    Outside(manager, 1, 0.0f);
    EXPECT_EQ(-1, manager.GetCurrentSource());
    for (int d = 0; d < kDestinations; ++d)
        EXPECT_FALSE(Dest(d).assignModes.back());
}

TEST_F(ModulationManagerTest, SidechainAmountWidgetsRebindTheirDeclaredEntry)
{
    ASSERT_TRUE(Build({}, Params() + Sources(" sc-amount-param-index=\"1\"") + Dests())) << BuildMessage();
    Select(2, 2, 4);
    // Destination 1 and source 1 give 400 + 4 + 1 = 405, put in entry 1 as the attribute asks.
    // Entry 0 keeps the 101 it was built with. Source 0 has no such attribute and is bound at
    // entry 0, to 404.
    EXPECT_EQ(kFirstScAmount + kSources + 1, View("SA1").Bound(1));
    EXPECT_EQ(kFirstAmount + 1, View("SA1").Bound(0)); // as built
    EXPECT_EQ(kFirstScAmount + kSources, View("SA0").Bound(0));
}

TEST_F(ModulationManagerTest, GroupsAndLocksRestrictRouting)
{
    // Source 1 may go only to group 2: destination 0 (groups 1,2) yes, destination 1 (3) no,
    // destination 2 (3) yes because its amount there is already set.
    generator.params[kFirstAmount + 2 * kSources + 1].value = 0.8f;
    ASSERT_TRUE(Build({}, Params() + Sources(" only-assign-to-groups=\"2\"") + Dests())) << BuildMessage();
    Select(1, 2, 5);
    EXPECT_EQ((std::vector<bool>{true, false, true}),
              (std::vector<bool>{Dest(0).assignModes.back(), Dest(1).assignModes.back(), Dest(2).assignModes.back()}));
    Select(2, 2, 4);
    // The same limit seen from the destination. Destination 1 is only in group 3, so the widgets
    // of source 1 are disabled there while those of source 0 stay usable. Destination 0 is in
    // group 2 as well and enables them again.
    EXPECT_FALSE(Component("A1").isEnabled());
    EXPECT_FALSE(Component("SC1").isEnabled());
    EXPECT_TRUE(Component("A0").isEnabled());
    Select(2, 1, 4);
    EXPECT_TRUE(Component("A1").isEnabled());

    // A locked source keeps the destinations it already modulates.
    generator.params[kFirstAmount + 1].value = 0.7f;
    ASSERT_TRUE(Build()) << BuildMessage();
    Select(1, 2, 5);
    // The arguments are the source and the state. Only the pair with destination 0 has an amount
    // away from 0.5, so only that one stays open under the lock. The displays change at once,
    // without a new selection.
    CallSlot<void(int, int)>(Manager(), "LockSrc", 1, 1);
    EXPECT_TRUE(Dest(0).assignModes.back());
    EXPECT_FALSE(Dest(1).assignModes.back());
    CallSlot<void(int, int)>(Manager(), "LockSrc", 1, 0);
    EXPECT_TRUE(Dest(1).assignModes.back());
}

TEST_F(ModulationManagerTest, AssignedSignalsCountSidechainSources)
{
    struct Case
    {
        float sidechainPlain;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{0.3f, "1 1 0 0 1"}, {0.0f, "1 1 0 0 0"}})
    {
        // Pair (0, 0) assigned, its sidechain selector points at source 3.
        generator.params[kFirstAmount].value = 0.9f;
        // 0.8 has to be read as the last of the five items, "s3". The two cases differ only in the
        // plain sidechain amount: at 0.3 source 3 counts as assigned through the sidechain, at 0.0
        // it does not.
        generator.params[kFirstSidechain].value = 4.0f / 5.0f;
        generator.params[kFirstScAmount].value = c.sidechainPlain;
        ASSERT_TRUE(Build(" signal-assigned-to-dst=\"1\"")) << BuildMessage();
        Connect("SrcAssignedToCurrentDst", "IntInt");
        Connect("AtLeastOneSrcAssignedToCurrentDst", "Int");
        Rec().calls.clear();
        Select(2, 1, 4);
        std::vector<std::string> calls;
        // Keeps calls that begin with "Int", which covers both connected slots and drops the focus
        // and hover entries.
        for (const std::string& call : Rec().calls)
            if (call.rfind("Int", 0) == 0)
                calls.push_back(call);
        // "Int(at least one)" then "IntInt(assigned,source)" per source.
        std::string assigned = calls.size() == 5 ? calls[0].substr(4, 1) : "?";
        // Five calls are expected, one for the destination and one for each source. The flag is
        // the character after "Int(" in the first and after "IntInt(" in the others. The first
        // case thus reads "1 1 0 0 1": at least one, then source 0 and source 3.
        for (std::size_t i = 1; i < calls.size(); ++i)
            assigned += " " + calls[i].substr(7, 1);
        EXPECT_EQ(c.expected, assigned) << ::testing::PrintToString(calls);
    }
}

TEST_F(ModulationManagerTest, NoDestinationSignalsEverySourceUnassigned)
{
    ASSERT_TRUE(Build(" signal-assigned-to-dst=\"1\" src-color-assigned=\"#FF00FF00\"")) << BuildMessage();
    Connect("SrcAssignedToCurrentDst", "IntInt");
    Connect("AtLeastOneSrcAssignedToCurrentDst", "Int");
    Rec().calls.clear();
    // -1 stands for no destination and is signalled as 0. Each source is reported as unassigned,
    // while the signal for at least one source is not sent at all.
    Manager().ShowDestinationOnSources(-1);
    EXPECT_EQ((std::vector<std::string>{"hovered 0", "IntInt(0,0)", "IntInt(0,1)", "IntInt(0,2)", "IntInt(0,3)"}),
              Rec().calls);
    // Only the assigned colour given: the others get the unset colour.
    EXPECT_EQ(juce::Colour(0x00FFFFFFu), ColourOf("B2"));
}

TEST_F(ModulationManagerTest, HoverPreviewsAfterTheDelay)
{
    ASSERT_TRUE(Build(" hover-on-src=\"1\"")) << BuildMessage();
    ModulationManager& manager = Manager();
    // The event names B2 throughout. The component that counts is passed as a separate argument,
    // so the same event can serve for the other widgets too.
    const juce::MouseEvent event = MakeMouseEvent({1.0f, 1.0f, &Component("B2")});
    manager.onSmartComponentMouseEnter(&Component("B2"), event);
    EXPECT_TRUE(manager.isTimerRunning(ModulationManager::kSourceFocusTimer));
    manager.onSmartComponentMouseExit(&Component("B2"), event);
    // Leaving also goes through the timer, so the preview ends after the delay and not at once.
    EXPECT_TRUE(manager.isTimerRunning(ModulationManager::kSourceFocusTimer));
    Rec().calls.clear();
    // Called directly, so the test need not wait for the delay. The pointer has already left B2 by
    // then, so what is shown is no source, signalled as 0.
    manager.timerCallback(ModulationManager::kSourceFocusTimer);
    EXPECT_FALSE(manager.isTimerRunning(ModulationManager::kSourceFocusTimer));
    EXPECT_EQ((std::vector<std::string>{"focused 0", "focused 0"}), Rec().calls);

    // A source hovered from elsewhere is shown the same way.
    CallSlot<void(int)>(manager, "SetCurrentSrcHovered", 3);
    EXPECT_TRUE(manager.isTimerRunning(ModulationManager::kSourceFocusTimer));
    manager.timerCallback(ModulationManager::kSourceFocusTimer);
    // The slot takes the source index itself, not the item number: 3 is source 3, and its pair
    // with destination 1 is 100 + 4 + 3 = 107.
    EXPECT_EQ(manager.GetParamIndex(kFirstAmount, 3, 1), Dest(1).Bound(0));

    // Destination 1 current: hovering a title starts nothing; hovering an amount shows one pair.
    Select(2, 2, 4);
    manager.onSmartComponentMouseEnter(&Component("T2"), event);
    EXPECT_FALSE(manager.isTimerRunning(ModulationManager::kDestinationViewTimer));
    // The pair preview rebinds a single display. T1 moves to the pair of source 2 and destination
    // 1, id 106, while T0 keeps what it had.
    const int before = Dest(0).Bound(0);
    manager.onSmartComponentMouseEnter(&Component("A2"), event);
    EXPECT_TRUE(manager.isTimerRunning(ModulationManager::kPairFocusTimer));
    manager.timerCallback(ModulationManager::kPairFocusTimer);
    EXPECT_EQ(manager.GetParamIndex(kFirstAmount, 2, 1), Dest(1).Bound(0));
    EXPECT_EQ(before, Dest(0).Bound(0));
}

TEST_F(ModulationManagerTest, ClickOnAnOnlyOneSourceTitleClearsTheOtherSources)
{
    // All four sources are assigned to destination 2, at the ids 108 to 111. The click keeps the
    // current source 1 at 109 and sets the other three back to the neutral 0.5.
    for (int s = 0; s < kSources; ++s)
        generator.params[kFirstAmount + 2 * kSources + s].value = 0.9f;
    ASSERT_TRUE(Build()) << BuildMessage();
    Select(1, 2, 5); // source 1
    generator.values.clear();
    Click(Component("T2"));
    EXPECT_FLOAT_EQ(0.5f, Value(kFirstAmount + 8));
    EXPECT_FLOAT_EQ(0.9f, Value(kFirstAmount + 9));
    EXPECT_FLOAT_EQ(0.5f, Value(kFirstAmount + 10));
    EXPECT_FLOAT_EQ(0.5f, Value(kFirstAmount + 11));
    for (const ValueWrite& write : generator.values)
        EXPECT_FALSE(write.notify) << write.paramId;
    // Titles without the flag are not cleared.
    Click(Component("T0"));
    // Still the three writes of the first click, so clicking T0 added none.
    EXPECT_EQ(3u, generator.values.size());
}

class ModulationManagerMenuTest : public ModulationManagerTest
{
protected:
    void RightClickSelect(int d)
    {
        SmartComponent& c = Component("S" + std::to_string(d));
        MouseState state{2.0f, 2.0f, &c};
        state.mods = juce::ModifierKeys::rightButtonModifier;
        const juce::MouseEvent right = MakeMouseEvent(state);
        // The click goes straight to the manager with the right button set, past the button's own
        // handling, so the selector does not change.
        Manager().onSmartComponentClicked(&c, right);
    }
    // Exists before SetUp runs and until the test has ended, so any menu opened in between lands
    // here and not on the screen.
    MenuAnswer menu;
};

TEST_F(ModulationManagerMenuTest, ListsAssignedSourcesAndRemovesThem)
{
    // Sources 1 and 3 are assigned to destination 0, with amounts on either side of 0.5. Their
    // other values are moved too, where a reset has to be seen.
    generator.params[kFirstAmount + 1].value = 0.9f;
    generator.params[kFirstAmount + 3].value = 0.2f;
    generator.params[kFirstActivated + 3].value = 0.0f;
    generator.params[kFirstSidechain + 1].value = 0.5f;
    generator.params[kFirstScActivated + 1].value = 0.0f;
    generator.params[kFirstScActivated + 3].value = 0.0f;
    ASSERT_TRUE(Build(" allow-rm-popup=\"1\"")) << BuildMessage();
    RightClickSelect(0);
    // The names are those of the source items. The ids run on through the whole menu, so with two
    // sources "Remove All" has the id 5, and the id of each general entry depends on how many
    // sources are listed.
    EXPECT_EQ((std::vector<std::string>{"#Modulators", "1 Remove LFO2", "2 Remove Env2", "-", "3 Mute All",
                                        "4 Unmute All", "5 Remove All"}),
              menu.items);
    // A0 is unbound by hand as a probe. It gets its id back only if the manager shows the
    // destination again after the answer.
    View("A0").SetParamIdForIndex(0, -1);
    menu.Answer(5);
    for (int s : {1, 3})
    {
        // Removing clears the pair in all families: amount to neutral, both activations to on, and
        // the sidechain selector to "none".
        EXPECT_FLOAT_EQ(0.5f, Value(kFirstAmount + s));
        EXPECT_FLOAT_EQ(1.0f, Value(kFirstActivated + s));
        EXPECT_FLOAT_EQ(0.0f, Value(kFirstSidechain + s));
        EXPECT_FLOAT_EQ(0.5f, Value(kFirstScAmount + s));
        EXPECT_FLOAT_EQ(1.0f, Value(kFirstScActivated + s));
    }
    EXPECT_EQ(kFirstAmount, View("A0").Bound(0)); // destination 0 shown again
}

TEST_F(ModulationManagerMenuTest, SingleSourceMuteAndEmptyMenus)
{
    generator.params[kFirstAmount + 1].value = 0.9f;
    ASSERT_TRUE(Build(" allow-rm-popup=\"1\"", Params(true, false) + Sources() + Dests())) << BuildMessage();
    RightClickSelect(0);
    // With one source there is no "Remove All", which the single entry already covers. "Mute All"
    // therefore moves up to the id 2.
    EXPECT_EQ((std::vector<std::string>{"#Modulators", "1 Remove LFO2", "-", "2 Mute All", "3 Unmute All"}),
              menu.items);
    generator.values.clear();
    View("A0").SetParamIdForIndex(0, -1);
    menu.Answer(2); // no activation family: nothing written, still refreshed
    EXPECT_TRUE(generator.values.empty());
    EXPECT_EQ(kFirstAmount, View("A0").Bound(0));

    RightClickSelect(1);
    EXPECT_EQ(std::vector<std::string>{"1 No modulation assigned (off)"}, menu.items);

    // Dismissed: nothing, not even a refresh.
    RightClickSelect(0);
    View("A0").SetParamIdForIndex(0, -1);
    // 0 is what a popup menu reports when it is closed without a choice. The probe stays unbound,
    // so nothing was refreshed.
    menu.Answer(0);
    EXPECT_EQ(-1, View("A0").Bound(0));
    EXPECT_TRUE(generator.values.empty());

    // A left click opens nothing.
    menu.items.clear();
    Manager().onSmartComponentClicked(&Component("S0"), MakeMouseEvent({2.0f, 2.0f, &Component("S0")}));
    EXPECT_TRUE(menu.items.empty());
}

TEST_F(ModulationManagerMenuTest, NoMenuWithoutTheAttribute)
{
    generator.params[kFirstAmount + 1].value = 0.9f;
    ASSERT_TRUE(Build()) << BuildMessage();
    RightClickSelect(0);
    EXPECT_TRUE(menu.items.empty());
    EXPECT_FALSE(menu.callback);
}

TEST_F(ModulationManagerMenuTest, AnswerAfterTheManagerIsGoneDoesNothing)
{
    generator.params[kFirstAmount + 1].value = 0.9f;
    ASSERT_TRUE(Build(" allow-rm-popup=\"1\"")) << BuildMessage();
    RightClickSelect(0);
    ASSERT_TRUE(menu.callback);
    generator.values.clear();
    // The callback is still held by the menu when the manager goes. It must check that the manager
    // exists before it touches it, since a real menu can be answered that late too.
    recording.reset();
    root.DeleteAllNamedChildren();
    menu.Answer(1);
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(ModulationManagerTest, GroupSlotsAndSignals)
{
    const std::string misc = "<misc title=\"R2\" group=\"1\"/>";
    const auto build = [&](const std::string& nodes) {
        return BuildActions("<recorder title=\"R2\"/><recorder title=\"R3\"/><modulationmanager title=\"M\">" +
                                Params() + Sources() + Dests() + misc + nodes +
                                "</modulationmanager><recorder title=\"R\"/>",
                            {}, Components());
    };
    // Members must be components: a recorder action is not one.
    EXPECT_FALSE(build({}));
    EXPECT_TRUE(FailedWith("[M] Mandatory component R2 not found.")) << BuildMessage();

    struct Case
    {
        std::string node;
        std::string message;
    };
    // The first three are refused for the spelling of their attributes, and "or" in lower case is
    // one of them. The fourth passes that check and fails when it is connected, as the members
    // have no slot of that name. The last has a group without members, which a signal does not
    // accept.
    const std::vector<Case> cases = {
        {"<slot title=\"All\" transfer-to-group=\"1\" slot=\"Nope\" type=\"double\"/>",
         "M: slot \"type\" must be \"string\", \"int\" or \"void\"."},
        {"<signal title=\"Any\" from-group=\"1\" signal=\"S\" type=\"int\" combine=\"or\"/>",
         "M: signal \"combine\" method must be \"Or\" or \"And\"."},
        {"<signal title=\"Any\" from-group=\"1\" signal=\"S\" type=\"float\" combine=\"or\"/>",
         "M: signal \"type\" only supports \"int\"."},
        {"<slot title=\"All\" transfer-to-group=\"1\" slot=\"Nope\" type=\"int\"/>", "failed to connect"},
        {"<signal title=\"Any\" from-group=\"9\" signal=\"S\" type=\"int\" combine=\"Or\"/>",
         "slot Or requires"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildActions("<modulationmanager title=\"M\">" + Params() + Sources() + Dests() + c.node +
                                      "</modulationmanager>",
                                  {}, Components()))
            << c.node;
        EXPECT_NE(std::string::npos, BuildMessage().find(c.message)) << BuildMessage();
    }

    // Members of the groups, misc members in reading order.
    ASSERT_TRUE(BuildActions("<modulationmanager title=\"M\">" + Params() + Sources() + Dests() +
                                 "<misc title=\"AC0,AC1\" group=\"5\"/><misc title=\"X\" group=\"5\"/>"
                                 "<slot title=\"All\" transfer-to-group=\"2+3\" slot=\"Hit\" type=\"int\"/>"
                                 "<signal title=\"Any\" from-group=\"5\" signal=\"Fire\" type=\"int\" combine=\"Or\"/>"
                                 "</modulationmanager><recorder title=\"R\"/>"
                                 "<connect src=\"M\" signal=\"Any\" dest=\"R\" slot=\"Int\"/>",
                             {}, Components()))
        << BuildMessage();
    ModView::Hits().clear();
    // The target "2+3" is worked out as a sum and reaches group 5. Its members are called in the
    // order they were read, with the list "AC0,AC1" before X.
    CallSlot<void(int)>(Manager(), "All", 7);
    EXPECT_EQ((std::vector<std::string>{"AC0 7", "AC1 7", "X 7"}), ModView::Hits());
    Action<Recorder>("R").ints.clear();
    // One member with a value other than 0 is enough for "Or", and the result is 1 rather than the
    // 3 that was sent. Only the last value is checked, so earlier signals do not matter.
    View("AC1").fire(3);
    ASSERT_FALSE(Action<Recorder>("R").ints.empty());
    EXPECT_EQ(1, Action<Recorder>("R").ints.back());

    // An empty group gives a slot that does nothing.
    ASSERT_TRUE(BuildActions("<modulationmanager title=\"M\">" + Params() + Sources() + Dests() +
                                 "<slot title=\"None\" transfer-to-group=\"9\" slot=\"X\" type=\"int\"/>"
                                 "</modulationmanager>",
                             {}, Components()))
        << BuildMessage();
    // No member has to offer the slot "X" here, so the build succeeds and the call must return
    // without effect. For a signal the same empty group stops the build.
    CallSlot<void(int)>(Manager(), "None", 4);
}

TEST_F(ModulationManagerTest, DeletedComponentsAreForgotten)
{
    ASSERT_TRUE(Build(" hover-on-src=\"1\" src-color-assigned=\"#FF00FF00\"")) << BuildMessage();
    ModulationManager& manager = Manager();
    const std::size_t titles = manager.destinations.size();
    root.DeleteNamedChild(&Component("T1"));
    // With its display gone, destination 1 has nothing to ask for a neutral amount and falls back
    // to 0.5.
    EXPECT_FLOAT_EQ(0.5f, manager.GetNeutral(1));
    EXPECT_EQ(titles - 1, manager.destinations.size());
    // The entry is emptied but keeps its place, so destination 2 does not move down to index 1 and
    // its parameter ids stay right.
    EXPECT_EQ(nullptr, manager.destinationByIndex[1]);
    const std::size_t selects = manager.selects.size();
    root.DeleteNamedChild(&Component("S0"));
    EXPECT_EQ(selects - 1, manager.selects.size());
    const std::size_t buttons = manager.sourceButtons.size();
    root.DeleteNamedChild(&Component("B0"));
    EXPECT_EQ(buttons - 1, manager.sourceButtons.size());
    // Widgets the manager does not watch are skipped once gone.
    root.DeleteNamedChild(&Component("SC2"));
    root.DeleteNamedChild(&Component("SA2"));
    // Goes through destination 0, whose select button is deleted, and on to destination 2. Both
    // pass over source 2 with two of its widgets missing, and the remaining A2 must still be bound
    // to 110.
    Select(2, 1, 4);
    Select(2, 3, 4);
    EXPECT_EQ(manager.GetParamIndex(kFirstAmount, 2, 2), View("A2").Bound(0));
}

TEST_F(ModulationManagerTest, ADeletedTitleIsForgottenWhateverReactsToThePointer)
{
    // T1 takes many sources; without hover-on-src its pointer is not watched.
    for (const char* attributes : {" hover-on-src=\"0\"", " hover-on-src=\"1\""})
    {
        ASSERT_TRUE(Build(attributes)) << BuildMessage();
        ModulationManager& manager = Manager();
        const std::size_t titles = manager.destinations.size();
        root.DeleteNamedChild(&Component("T1"));
        EXPECT_EQ(titles - 1, manager.destinations.size()) << attributes;
        EXPECT_EQ(nullptr, manager.destinationByIndex[1]) << attributes;
        // Showing a source goes through all displays, so a pointer kept to the deleted T1 would be
        // used here.
        Select(1, 3, 5); // source 2: shown on every destination left
        EXPECT_EQ(2, manager.GetCurrentSource()) << attributes;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
