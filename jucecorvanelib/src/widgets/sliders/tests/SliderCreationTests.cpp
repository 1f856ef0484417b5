// How a slider composition is built from its element: the parameter list the
// view and the features receive, the order of every step, what a failed
// creation leaves behind, and the names a composition answers.
#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/IMidiConfigManager.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/widgets/sliders/Highlightable.h"
#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "testsupport/ExceptionMessage.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

/** What the creator did, in order, as the fakes below saw it. */
struct Journal
{
    // Entries are appended in call order, so comparing the whole vector with a literal list checks
    // the order of the steps and also that none was added or dropped.
    std::vector<std::string> lines;
    /** The feature whose constructor, SetAttributes or model update throws. */
    std::string failingConstructor;
    // Matched against a feature's name: "B" makes only feature B throw, and the empty default
    // matches none of A, B and C.
    std::string failingAttributes;
    std::string failingUpdate;
    // Lets the view ask, while it reads its attributes, whether it is already registered. While
    // this is null the view reports itself as not listed.
    ParamTooltipManager* tooltips = nullptr;
    // Raised by the controller's constructor and lowered by its destructor, so zero at the end
    // means that no controller outlived its slider.
    int liveControllers = 0;
    /** What each feature was given and saw in SetAttributes. */
    std::map<std::string, std::vector<int>> ids;
    // Index i belongs to index i of ids, because both are copied from the same
    // ParametersAttributes.
    std::map<std::string, std::vector<std::string>> titles;
    std::map<std::string, const ISlider*> sliderSeen;

    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// The views are constructed by the composer, which has no way to hand them a journal, so the fakes
// reach it through this global. They use it without a null check, destructors included: any slider
// must be destroyed before TearDown sets it back to null. Sliders held as locals of a test body
// meet this.
Journal* gJournal = nullptr;

// Does nothing but keep the count of live controllers; construction and destruction have to stay
// paired here for the leak checks to mean anything.
class JournalController : public SliderController
{
public:
    explicit JournalController(SliderGenerator& generator) : SliderController(generator)
    {
        ++gJournal->liveControllers;
    }
    ~JournalController() override { --gJournal->liveControllers; }
};

class JournalGenerator : public SliderGenerator
{
public:
    // The journal line is written before the controller exists, so the entry marks the request.
    // The id and the view are filled in here by hand, after construction.
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        gJournal->Add("controller " + std::to_string(paramId));
        auto controller = std::make_unique<JournalController>(*this);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }
};

/** Records the learn-state reads, which come with each controller binding. */
class JournalMidiConfig : public IMidiConfigManager
{
public:
    bool CheckConfig(int, int) const override { return true; }
    // The empty list means that no MIDI controller is assigned; only the moment of the call
    // matters to the tests.
    ControllerList GetControllersAssignedToParam(std::int32_t paramId, bool, bool) const override
    {
        gJournal->Add("midi " + std::to_string(paramId));
        return {};
    }
};

// Its entries are written in the constructor and destructor bodies. The ISlider base is therefore
// already built when "view" appears, which is why "controller 3" comes before it, and still intact
// when "~view" appears.
class JournalView : public ISlider
{
public:
    JournalView(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
                const std::vector<int>& ids)
        : ISlider(name, settings, generator, ids)
    {
        gJournal->Add("view");
    }
    ~JournalView() override { gJournal->Add("~view"); }
    // The suffix "(listed)" depends on whether this object is a key of the tooltip registry at the
    // time of the call. That turns the order "register first, read attributes second" into
    // something a string comparison can check.
    void SetViewAttributes(XmlNode&, SShared&) override
    {
        const bool listed = gJournal->tooltips != nullptr && gJournal->tooltips->GetRegistry().count(this) != 0;
        gJournal->Add(listed ? "view attributes (listed)" : "view attributes");
    }
    // The entry is written before the base call, so whatever the base method triggers is listed
    // after it.
    void UpdateViewFromModel(int paramId) override
    {
        gJournal->Add("update view " + std::to_string(paramId));
        ISlider::UpdateViewFromModel(paramId);
    }
    std::string GetViewName() const override { return "journal"; }
};

class JournalFeature : public SliderFeature
{
public:
    // The check comes before the journal line, and C++ runs no destructor for an object whose
    // constructor threw. A refusing feature thus leaves neither its name nor its "~" line in the
    // journal.
    explicit JournalFeature(std::string name) : mName(std::move(name))
    {
        if (gJournal->failingConstructor == mName)
            CORVANE_THROW(mName + " refuses");
        gJournal->Add(mName);
    }
    ~JournalFeature() override { gJournal->Add("~" + mName); }
    // Everything is recorded before the possible throw, so a test can still read what a refusing
    // feature was given. GetSlider is called here and not in the constructor, which receives no
    // slider.
    void SetAttributes(XmlNode&, const std::string&, SShared&, const ParametersAttributes& params) override
    {
        gJournal->Add("attributes " + mName);
        gJournal->ids[mName] = params.paramIndices;
        gJournal->titles[mName] = params.entries;
        gJournal->sliderSeen[mName] = &GetSlider();
        if (gJournal->failingAttributes == mName)
            CORVANE_THROW(mName + " refuses");
    }
    // As in SetAttributes, the entry precedes the throw, so the journal shows how far the update
    // got.
    void UpdateViewFromModel(int paramId) override
    {
        gJournal->Add("update " + mName + " " + std::to_string(paramId));
        if (gJournal->failingUpdate == mName)
            CORVANE_THROW(mName + " refuses");
    }

private:
    std::string mName;
};

// Display does nothing, so no tooltip is shown during a test, while the registry inherited from
// the manager stays the real one and can be inspected.
class QuietTooltips : public ParamTooltipManager
{
public:
    QuietTooltips() : ParamTooltipManager(nullptr) {}
    void Display(IViewControlled*) override {}
};

// The feature array has four slots and the last is empty; the count 3 limits the composition to
// the first three. Their order is the order in which the features are constructed.
constexpr SliderTag kJournalTag{"journal", "Journal", {"JournalA", "JournalB", "JournalC", {}}, 3};

/** Compositions of a recording view with the recording features A, B, C,
    over parameters resolved from the names A = 3, B = 5, C = 7. */
class SliderCreation : public ::testing::Test
{
protected:
    // The journal has to be in place before a test creates its first slider, since the fakes write
    // to it from their constructors.
    void SetUp() override
    {
        gJournal = &journal;
        journal.tooltips = &tooltips;
        context.SetSyntaxVersion(2);
        context.controllerGenerator = &generator;
        context.paramTooltipManager = &tooltips;
        // An unknown name answers -1. The lookup compares the name alone and ignores the first
        // argument and the flag.
        context.paramIdResolver = [](std::string_view, std::string_view name, bool&) {
            static const std::map<std::string_view, int> kIds{{"A", 3}, {"B", 5}, {"C", 7}};
            const auto found = kIds.find(name);
            return found == kIds.end() ? -1 : found->second;
        };
        // Views and features are registered with static functions of SliderComposer, so they are
        // shared by the whole process and outlive this fixture unless TearDown removes them.
        SliderComposer::RegisterViewClass<JournalView>(
            "journal", []() -> const AttributesDescription& { return ISlider::SliderAttributesDescription(); });
        // The factory captures the name by value, because it is called long after the loop
        // variable is gone.
        for (const std::string name : {"A", "B", "C"})
            SliderComposer::RegisterFeature(
                "Journal" + name, [name] { return std::make_unique<JournalFeature>(name); }, nullptr);
    }
    // Takes back the registrations of SetUp, so that other tests in the process do not find
    // factories whose products would write to a null journal.
    void TearDown() override
    {
        SliderComposer::UnregisterView("journal");
        for (const std::string name : {"A", "B", "C"})
            SliderComposer::UnregisterFeature("Journal" + name);
        gJournal = nullptr;
    }

    // Calls the composer directly with a view name and a tag, so the element's own name and a
    // "type" attribute play no part in the choice. The default tag is the one with the three
    // recording features.
    std::unique_ptr<ISlider> Create(const std::string& xml, const std::string& view = "journal",
                                    const SliderTag* tag = &kJournalTag)
    {
        // The fixture keeps each document until the end of the test, so the node passed to the
        // composer does not dangle while the slider lives, nor after a creation that throws.
        documents.push_back(std::make_unique<XmlText>(xml));
        return SliderComposer::Create(view, tag, &midi, documents.back()->Root(), "K", context);
    }

    // Reads the slider's own bindings instead of the list handed to the features, which lets a
    // test compare the two independently.
    static std::vector<int> BoundIds(const ISlider& slider)
    {
        std::vector<int> ids;
        for (std::size_t i = 0; i < slider.GetParamCount(); ++i)
            ids.push_back(slider.GetParam(i).paramId);
        return ids;
    }

    /** The lines from the first one equal to from on. */
    std::vector<std::string> LinesFrom(const std::string& from) const
    {
        // If the line is missing, the search ends at end() and the result is empty, so the
        // comparison in the test fails with a readable difference.
        const auto start = std::find(journal.lines.begin(), journal.lines.end(), from);
        return {start, journal.lines.end()};
    }

    Journal journal;
    JournalGenerator generator;
    JournalMidiConfig midi;
    QuietTooltips tooltips;
    // Holds pointers to generator and tooltips. Both are declared above it, so they are destroyed
    // after it.
    SShared context;
    std::vector<std::unique_ptr<XmlText>> documents;
};

TEST_F(SliderCreation, MainParameterComesFirstWithAnEmptyTitle)
{
    struct Case
    {
        const char* xml;
        std::vector<int> ids;
        std::vector<std::string> titles;
    };
    // The main parameter goes in front with an empty title unless the first listed one is the
    // same: A with the list A, B gives 3, 5 and keeps the title "a". Only the first entry counts
    // for this. With the list B, A the main parameter is still put in front and A appears twice,
    // as 3, 5, 3. Without a main parameter the first listed one takes its place, so B, C gives 5,
    // 7.
    const std::vector<Case> cases{
        {R"(<slider param="A"/>)", {3}, {""}},
        {R"(<slider param="A"><multiple_params param="B" title="secondary"/>
             <multiple_params param="C" title="feedback"/></slider>)",
         {3, 5, 7},
         {"", "secondary", "feedback"}},
        {R"(<slider param="A"><multiple_params param="A" title="a"/><multiple_params param="B" title="b"/></slider>)",
         {3, 5},
         {"a", "b"}},
        {R"(<slider param="A"><multiple_params param="B" title="b"/><multiple_params param="A" title="a"/></slider>)",
         {3, 5, 3},
         {"", "b", "a"}},
        {R"(<slider><multiple_params param="B" title="b"/><multiple_params param="C" title="c"/></slider>)",
         {5, 7},
         {"b", "c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        const auto slider = Create(c.xml);
        EXPECT_EQ(BoundIds(*slider), c.ids);
        EXPECT_EQ(slider->GetMainParamId(), c.ids.front());
        // The first and the last feature stand for the tag's whole list: a list altered on its way
        // between them would show up in C. Each creation overwrites the entries of the previous
        // case.
        for (const std::string name : {"A", "C"})
        {
            EXPECT_EQ(journal.ids[name], c.ids);
            EXPECT_EQ(journal.titles[name], c.titles) << "titles stay aligned with their ids";
        }
    }
}

TEST_F(SliderCreation, ParameterErrorsStopTheCreation)
{
    // Without any parameter the list holds the single id -1. The creation gets past the attributes
    // of the last feature before it fails for want of a controller, hence the entries found for C
    // below.
    EXPECT_EQ(MessageOf([&] { Create("<slider/>"); }),
              "IViewControlled: does not have a IParameterController at index 0");
    EXPECT_EQ(journal.ids["C"], std::vector<int>{-1}) << "the placeholder reached the features";
    EXPECT_EQ(journal.titles["C"], std::vector<std::string>{""});
    EXPECT_TRUE(tooltips.GetRegistry().empty());

    // In strict mode the -1 that the resolver answers for "nope" is an error in itself. It is
    // raised before the first controller, so the journal, emptied here of the previous attempt,
    // must stay empty.
    context.strict = true;
    journal.lines.clear();
    EXPECT_EQ(MessageOf([&] { Create(R"(<slider param="nope"/>)"); }), "Param id not found nope");
    EXPECT_TRUE(journal.lines.empty()) << "nothing was built";
}

TEST_F(SliderCreation, StepsRunInOrderAndDestructionReversesConstruction)
{
    // The macro parameter adds a second controller, 7, which is requested only after the features
    // have been constructed. Its id is not among the updates at the end of the list: those run for
    // parameter 3 alone.
    const std::string xml = R"(<slider param="A" macro-param-id="C"/>)";
    auto slider = Create(xml);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "controller 3", "view", "A", "B", "C",  // view, then features in tag order
                                 "controller 7",                         // the macro parameter of ApplyTo
                                 "midi 3",                               // learn state bound to the manager
                                 "view attributes (listed)",             // after the tooltip registration
                                 "attributes A", "attributes B", "attributes C", "update view 3", "update A 3",
                                 "update B 3", "update C 3"}));
    EXPECT_EQ(journal.sliderSeen["A"], slider.get());
    EXPECT_EQ(journal.sliderSeen["C"], slider.get());
    EXPECT_EQ(&slider->GetFeature(2).GetSlider(), slider.get());
    EXPECT_EQ(slider->GetTypeName(), "journal");

    // The features go last to first, and before the body of ~JournalView runs, so a feature's
    // destructor still has a complete view behind it.
    const std::vector<std::string> destroyed{"~C", "~B", "~A", "~view"};
    slider.reset();
    EXPECT_EQ(LinesFrom("~C"), destroyed);

    journal.lines.clear();
    // Deleting through a base pointer is only defined if that base has a virtual destructor. This
    // block and the next check that ownership may be passed on as either base type and that the
    // same destruction order results.
    IViewControlled* asBinding = Create(xml).release();
    delete asBinding;
    EXPECT_EQ(LinesFrom("~C"), destroyed);

    journal.lines.clear();
    ZDrawable* asDrawable = Create(xml).release();
    delete asDrawable;
    EXPECT_EQ(LinesFrom("~C"), destroyed);
    EXPECT_EQ(journal.liveControllers, 0);
}

TEST_F(SliderCreation, AFailedCreationLeavesNothingBehind)
{
    // B fails while the features are being constructed: A has to be taken down again, C is never
    // made, and the view goes last. The list starts at "view", which leaves out the earlier
    // "controller 3" entry.
    journal.failingConstructor = "B";
    EXPECT_EQ(MessageOf([&] { Create(R"(<slider param="A"/>)"); }), "B refuses");
    EXPECT_EQ(LinesFrom("view"), (std::vector<std::string>{"view", "A", "~A", "~view"}));
    EXPECT_TRUE(tooltips.GetRegistry().empty());
    EXPECT_EQ(journal.liveControllers, 0);
    journal.failingConstructor.clear();

    // Pointers to members pick the string to set, so one loop covers both late failures. By then
    // the composition is complete and the view is in the tooltip registry, so the cleanup has to
    // remove that entry as well as destroy the view and all three features.
    for (const auto failing : {&Journal::failingAttributes, &Journal::failingUpdate})
    {
        journal.lines.clear();
        journal.*failing = "B";
        // Catching CException by reference here checks the type as well as the message.
        try
        {
            Create(R"(<slider param="A"/>)");
            ADD_FAILURE() << "no exception";
        }
        catch (const CException& e)
        {
            EXPECT_EQ(e.Message(), "B refuses") << "the caller gets the feature's own exception";
        }
        EXPECT_TRUE(tooltips.GetRegistry().empty()) << "unregistered before deletion";
        EXPECT_EQ(journal.liveControllers, 0);
        EXPECT_EQ(LinesFrom("~C"), (std::vector<std::string>{"~C", "~B", "~A", "~view"}));
        // Must be reset, or the next round would fail at the earlier step again and never reach
        // the model update.
        journal.*failing = "";
    }
}

TEST_F(SliderCreation, ThePlainViewReadsNoViewAttributes)
{
    // Replaces the view behind the name "slider" by the recording one, because only a JournalView
    // can show whether SetViewAttributes was called. The second registration puts ISlider back;
    // the slider already built keeps its class.
    SliderComposer::RegisterViewClass<JournalView>(
        "slider", []() -> const AttributesDescription& { return ISlider::SliderAttributesDescription(); });
    const auto plain = Create(R"(<slider param="A"/>)", "slider");
    SliderComposer::RegisterViewClass<ISlider>(
        "slider", []() -> const AttributesDescription& { return ISlider::SliderAttributesDescription(); });
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "view attributes (listed)"), 0);
    // The update of the last feature is the final step of a creation, so finding it at the end
    // shows that skipping the view attributes did not cut the sequence short.
    EXPECT_EQ(journal.lines.back(), "update C 3") << "everything else ran";
}

/** A feature that carries the interfaces other subsystems look up. */
class InterfaceFeature : public SliderFeature, public Highlightable, public ModulationManagerDest
{
public:
    // The numbers returned by this class are arbitrary: the lookups are judged by the pointer they
    // return and not by these answers.
    int GetHighlightParamId() const override { return 9; }
    void CreateHighlight() override {}
    void RemoveHighlight() override {}
    int GetAmountParamIndex() const override { return 1; }
    int GetActivatedParamIndex() const override { return -1; }
    int GetAssignedParamIndex() const override { return -1; }
    void SetDestinationIndex(int) override {}
    float GetNeutralAmount() const override { return 0.5f; }
    void SetAssignMode(bool) override {}
};

/** A widget that is highlightable by itself. */
class HighlightableWidget : public SmartComponent, public Highlightable
{
public:
    // Not a slider and without features, so a lookup can succeed only by finding the interface on
    // the component itself.
    HighlightableWidget() : SmartComponent("w") {}
    int GetHighlightParamId() const override { return 4; }
    void CreateHighlight() override {}
    void RemoveHighlight() override {}
};

TEST_F(SliderCreation, FeatureInterfacesAreFoundThroughTheSlider)
{
    auto slider = Create(R"(<slider param="A"/>)");
    // The three recording features implement neither interface, so both lookups must come back
    // empty before the next one is added.
    EXPECT_EQ(AsHighlightable(slider.get()), nullptr);
    EXPECT_EQ(AsModulationManagerDest(slider.get()), nullptr);

    // The slider takes ownership on the next line. The raw pointer is kept for comparison and
    // stays valid as long as the slider does.
    auto* feature = new InterfaceFeature;
    slider->AddFeature(std::unique_ptr<SliderFeature>(feature));
    // With several base classes each interface sits at its own place inside the object, so the
    // casts name the exact subobject that is expected.
    EXPECT_EQ(AsHighlightable(slider.get()), static_cast<Highlightable*>(feature));
    EXPECT_EQ(AsModulationManagerDest(slider.get()), static_cast<ModulationManagerDest*>(feature));
    EXPECT_EQ(slider->FindFeature<InterfaceFeature>(), feature);

    HighlightableWidget widget;
    EXPECT_EQ(AsHighlightable(&widget), static_cast<Highlightable*>(&widget));
    EXPECT_EQ(AsModulationManagerDest(&widget), nullptr);
    // A null component is a permitted argument and answers null.
    EXPECT_EQ(AsHighlightable(nullptr), nullptr);
}

// -- Selection and names ---------------------------------------------------------

template <const char* kName>
class NamedView : public ISlider
{
public:
    using ISlider::ISlider;
    // Each name makes a class of its own, so the answer tells which registration the composer
    // used.
    std::string GetViewName() const override { return kName; }
};

// These are named arrays because a string literal cannot be a template argument for a const char*
// parameter; an object with static storage can.
constexpr char kSoftBar[] = "softbar";
constexpr char kSoftKnob[] = "softknob";
constexpr char kSoftImageKnob[] = "softimageknob";
constexpr char kSlidingKnob[] = "slidingknob";
constexpr char kImageSlider[] = "imageslider";
constexpr char kTextSlider[] = "textslider";
constexpr char kImageTextSlider[] = "imagetextslider";
constexpr char kCurveSlopeSlider[] = "curveslopeslider";

// Overrides nothing, so it fits any feature name of the table: these tests look at the selection
// and not at what features do.
class PlainFeature : public SliderFeature
{
};

/** Every view name and every feature of the table, all as stand-ins. */
class SliderSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context.SetSyntaxVersion(2);
        context.controllerGenerator = &generator;
        // No name can be resolved here. The elements give the number itself, as in param="1", and
        // are built all the same.
        context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
        context.dumpUsedNames = true;
        Register<NamedView<kSoftBar>>(kSoftBar);
        Register<NamedView<kSoftKnob>>(kSoftKnob);
        Register<NamedView<kSoftImageKnob>>(kSoftImageKnob);
        Register<NamedView<kSlidingKnob>>(kSlidingKnob);
        Register<NamedView<kImageSlider>>(kImageSlider);
        Register<NamedView<kTextSlider>>(kTextSlider);
        Register<NamedView<kImageTextSlider>>(kImageTextSlider);
        Register<NamedView<kCurveSlopeSlider>>(kCurveSlopeSlider);
        // A feature may occur in several rows. The set's insert reports true only for a new name,
        // so each is registered once, and the set then serves TearDown as the list of what to
        // remove.
        for (const SliderTag& row : SliderComposer::GetTagTable())
            for (std::size_t i = 0; i < row.featureCount; ++i)
                if (features.insert(std::string(row.features[i])).second)
                    SliderComposer::RegisterFeature(
                        std::string(row.features[i]), [] { return std::make_unique<PlainFeature>(); }, nullptr);
    }
    // Removes exactly what SetUp added. The view "slider" is not in the list, since this fixture
    // relies on its existing registration.
    void TearDown() override
    {
        for (const std::string& view : views)
            SliderComposer::UnregisterView(view);
        for (const std::string& feature : features)
            SliderComposer::UnregisterFeature(feature);
    }

    // The name is noted before the registration, so TearDown covers each view registered through
    // here.
    template <typename View>
    void Register(const std::string& name)
    {
        views.push_back(name);
        SliderComposer::RegisterViewClass<View>(
            name, []() -> const AttributesDescription& { return ISlider::SliderAttributesDescription(); });
    }

    // Goes through Sliders::CreateSlider, so the element decides on the view and the type. The
    // fixture SliderCreation passes both to the composer itself.
    std::unique_ptr<ISlider> Create(const std::string& xml)
    {
        documents.push_back(std::make_unique<XmlText>(xml));
        std::unique_ptr<SmartComponent> made = Sliders::CreateSlider(&midi, documents.back()->Root(), "K", context);
        return std::unique_ptr<ISlider>(dynamic_cast<ISlider*>(made.release()));
    }

    class QuietMidiConfig : public IMidiConfigManager
    {
    public:
        bool CheckConfig(int, int) const override { return true; }
    };

    SliderGenerator generator;
    QuietMidiConfig midi;
    SShared context;
    std::vector<std::string> views;
    std::set<std::string> features;
    std::vector<std::unique_ptr<XmlText>> documents;
};

TEST_F(SliderSelection, NamesSelectTheCompositionAndAreRecorded)
{
    // The "view" attribute overrides the element's own name: a slider element yields a softknob.
    const auto ghost = Create(R"(<slider param="1" view="softknob" type="ghost"/>)");
    EXPECT_EQ(ghost->GetViewName(), "softknob");
    EXPECT_EQ(ghost->GetTypeName(), "ghost");
    EXPECT_EQ(ghost->GetParam(0).midiAssignable.GetManager(), &midi) << "the builder's MIDI manager reaches MIDI learn";
    // The recorded name joins type and view with an underscore. This is checked now because the
    // creations below would add more names.
    EXPECT_EQ(context.usedNames, (std::set<std::string>{"ISlider", "ghost_softknob"}));

    context.AddStringConstant("T", "ghost", false);
    context.AddStringConstant("V", "softbar", false);
    // The element name alone can select the view, and both attributes accept string constants:
    // ${T} expands to "ghost" and ${V} to "softbar" before the lookup.
    EXPECT_EQ(Create(R"(<softknob param="1" type="${T}"/>)")->GetTypeName(), "ghost");
    EXPECT_EQ(Create(R"(<slider param="1" view="${V}"/>)")->GetViewName(), "softbar");
}

TEST_F(SliderSelection, UnknownPairsFailAndRecordNothing)
{
    // Names are compared with their case, so "Fader" is no match. An empty view has a message of
    // its own, while an unknown one is reported together with its type. The last pair is valid and
    // fails later, for lack of a parameter; it shows that a name is recorded only if the creation
    // succeeds.
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"(<slider param="1" type="Fader"/>)", "ISlider: slider unknown. view:'slider', type='Fader'"},
        {R"(<slider param="1" view=""/>)", "ISlider: view unknown:''"},
        {R"(<slider param="1" view="knob" type="fader"/>)", "ISlider: slider unknown. view:'knob', type='fader'"},
        {R"(<softknob param="1" type="randomfaderandtooltip"/>)",
         "ISlider: slider unknown. view:'softknob', type='randomfaderandtooltip'"},
        {R"(<softknob type="fader"/>)", "IViewControlled: does not have a IParameterController at index 0"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_EQ(MessageOf([&] { Create(xml); }), message) << xml;

    // Only one of the two undefined constants can appear in the message, since the first failure
    // ends the creation.
    const std::string bothUndefined = MessageOf([&] { Create(R"(<slider param="1" view="${V}" type="${W}"/>)"); });
    EXPECT_NE(bothUndefined.find("${V}"), std::string::npos) << bothUndefined;
    EXPECT_EQ(bothUndefined.find("${W}"), std::string::npos) << "the view is expanded first";
    EXPECT_TRUE(context.usedNames.empty());

    RecordingGenerator builderGenerator;
    RecordingBuilder builder(nullptr, nullptr, nullptr, 0, builderGenerator);
    const XmlText element(R"(<SoftKnob param="1"/>)");
    std::unique_ptr<SmartComponent> out;
    // For the builder an element name in the wrong case is simply not a slider: it answers false
    // and leaves the output null instead of throwing.
    EXPECT_FALSE(builder.TryCreateSlider(out, element.Root(), "SoftKnob", "K"));
    EXPECT_EQ(out, nullptr);
}

TEST_F(SliderSelection, EveryPairTellsTheNamesThatSelectIt)
{
    std::vector<std::string> viewNames{"slider"};
    viewNames.insert(viewNames.end(), views.begin(), views.end());
    // Here "slider" stands for a composition without a type, whose type name is empty; the
    // expectation below translates it.
    std::vector<std::string_view> typeNames{"slider"};
    for (const SliderTag& row : SliderComposer::GetTagTable())
        typeNames.push_back(row.type);
    int built = 0;
    for (const std::string& view : viewNames)
        for (const std::string_view type : typeNames)
        {
            // The plain view is chosen by the element name alone, the others by the attribute.
            const std::string element = view == "slider" ? "<slider" : "<slider view=\"" + view + "\"";
            const auto slider = Create(element + " param=\"1\" type=\"" + std::string(type) + "\"/>");
            EXPECT_EQ(slider->GetViewName(), view);
            EXPECT_EQ(slider->GetTypeName(), type == "slider" ? std::string_view{} : type) << view;
            ++built;
        }
    // Nine views are "slider" plus the eight registered ones, and 47 types are "slider" plus the
    // 46 rows of the table. A new row or view changes these factors.
    EXPECT_EQ(built, 9 * 47);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
