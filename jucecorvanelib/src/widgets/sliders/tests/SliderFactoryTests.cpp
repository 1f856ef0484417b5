// The slider factory: views and types resolved from the element, the names
// recorded, the tag table, and the shared attribute descriptors.
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/widgets/sliders/SliderAttributeRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"
#include "jucecorvanelib/src/widgets/sliders/features/DisplaySliderFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

// A view that shows which registration was used. The name is a template argument, so each name
// gives its own class: dynamic_cast can tell a knob from a bar, and each class keeps its own
// static description and shadow.
template <const char* kName>
class FakeView : public ISlider
{
public:
    using ISlider::ISlider;
    std::string GetViewName() const override { return kName; }
    const AttributesDescription& GetViewAttributesDescription() const override { return Description(); }
    static const AttributesDescription& Description()
    {
        // Built by the lambda on the first call and kept for the life of the program, so later
        // calls return the same object. The plain slider's entries are copied first; the name and
        // the shadow entries change the copy only.
        static const AttributesDescription description = [] {
            AttributesDescription d = ISlider::SliderAttributesDescription();
            d.name = kName;
            // The accessor leads from a generic holder back to this view's shadow. A holder of
            // another class makes the reference cast throw std::bad_cast, so these entries must be
            // used on a FakeView of the same name.
            SliderAttributes::AddShadowAttributes(d, "bar-", [](AttributesHolder& holder) -> ShadowEffect& {
                return dynamic_cast<FakeView&>(holder).shadow;
            });
            return d;
        }();
        return description;
    }
    ShadowEffect shadow;
};

// Named arrays, because a string literal can't be a template argument; at namespace scope they
// have the static storage such an argument needs.
constexpr char kKnobName[] = "softknob";
constexpr char kBarName[] = "softbar";
using FakeKnob = FakeView<kKnobName>;
using FakeBar = FakeView<kBarName>;

// The registered name is separate from the view's own kName: the SliderRegistry test puts FakeKnob
// under "slider", while its GetViewName still answers "softknob".
template <typename View>
void RegisterFakeView(const std::string& name)
{
    SliderComposer::RegisterView(
        name,
        [](const std::string& n, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
           const std::vector<int>& ids) { return std::make_unique<View>(n, settings, generator, ids); },
        []() -> const AttributesDescription& { return View::Description(); });
}

// Gives each test a context whose controllers come from the generator, and a registry where two
// views and two features are fakes. Tests hold their sliders as locals, so those are gone before
// TearDown runs and before the generator and documents are destroyed.
class SliderFactory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context.SetSyntaxVersion(2);
        context.controllerGenerator = &generator;
        context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
        context.dumpUsedNames = true;
        // The fakes take real names: the real registrations come back after the test.
        mSaved = SliderComposer::SaveRegistry();
        RegisterFakeView<FakeKnob>("softknob");
        RegisterFakeView<FakeBar>("softbar");
        // The id is a copy for each turn of the loop, and the lambdas capture it by value, since
        // the registry keeps them long after the loop has ended.
        for (const std::string id : {"WithMagnetism", "WithFader"})
            SliderComposer::RegisterFeature(
                id, [id] { return std::make_unique<ScriptedFeature>(id); },
                [id](AttributesDescription& description, std::size_t position) {
                    // Records where the feature stands in its tag as a readable entry. For
                    // magneticfader, WithMagnetism gets 0 and WithFader gets 1. The setter ignores
                    // what it is given.
                    AttributesHolder::AddStringAttribute(
                        description, id + "-position",
                        [position](const AttributesHolder&) { return std::to_string(position); },
                        [](AttributesHolder&, const std::string&) {});
                });
    }
    // The registry is shared by the whole program, so without this the fakes, and the removal of
    // WithGhost in one test, would reach the tests that run next.
    void TearDown() override { SliderComposer::RestoreRegistry(*mSaved); }

    std::unique_ptr<ISlider> Create(const std::string& xml, const std::string& path = {})
    {
        // The fixture owns the parsed text, so the node passed to the factory stays valid until
        // the test is over, even when several sliders are made.
        documents.push_back(std::make_unique<XmlText>(xml));
        XmlNode& node = path.empty() ? documents.back()->Root() : documents.back()->At(path);
        std::unique_ptr<SmartComponent> made = Sliders::CreateSlider(nullptr, node, "s", context);
        return std::unique_ptr<ISlider>(dynamic_cast<ISlider*>(made.release()));
    }

    // Lists the features in the order the slider holds them. It works with scripted features only:
    // the reference cast throws std::bad_cast on another class.
    static std::vector<std::string> FeatureNames(const ISlider& slider)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < slider.GetFeatureCount(); ++i)
            names.push_back(dynamic_cast<const ScriptedFeature&>(slider.GetFeature(i)).Name());
        return names;
    }

    std::shared_ptr<const SliderComposer::RegistryState> mSaved;
    SliderGenerator generator;
    SShared context;
    std::vector<std::unique_ptr<XmlText>> documents;
};

// Three spellings must give the same slider: the view as the element's own name, as "view" on a
// slider element, and as "component" on a generic one.
TEST_F(SliderFactory, ViewAndTypeComeFromTheElement)
{
    const auto knob = Create(R"(<softknob param="1" type="magneticfader"/>)");
    const auto viaView = Create(R"(<slider param="1" view="softknob" type="magneticfader"/>)");
    const auto generic = Create(R"(<component component="softknob" param="1" type="magneticfader"/>)");
    for (const ISlider* slider : {knob.get(), viaView.get(), generic.get()})
    {
        EXPECT_NE(dynamic_cast<const FakeKnob*>(slider), nullptr);
        EXPECT_EQ(FeatureNames(*slider), (std::vector<std::string>{"WithMagnetism", "WithFader"}));
        EXPECT_EQ(slider->GetTypeName(), "magneticfader");
    }
    EXPECT_NE(dynamic_cast<FakeBar*>(Create(R"(<softbar param="1" view="softknob"/>)").get()), nullptr)
        << "\"view\" is read on slider elements only";

    const auto plain = Create(R"(<slider param="1"/>)");
    // typeid compares the exact class, where a dynamic_cast to ISlider would also accept FakeKnob
    // or FakeBar.
    EXPECT_EQ(typeid(*plain), typeid(SliderComposition<ISlider>));
    // With a type the recorded name is type_view, without one it is the view alone. The names form
    // a set, so the three magneticfader knobs leave one entry. The check stands before the
    // explicit type below, which adds "slider_slider".
    EXPECT_EQ(context.usedNames, (std::set<std::string>{"ISlider", "magneticfader_softknob", "softbar", "slider"}));
    const auto explicitType = Create(R"(<slider param="1" type="slider"/>)");
    EXPECT_EQ(explicitType->GetFeatureCount(), 0u);
    EXPECT_EQ(context.usedNames.count("slider_slider"), 1u);
}

// Neither the type nor its feature is on the element, so they can only come from the style.
TEST_F(SliderFactory, TypeOnThePredefinedStyleApplies)
{
    const XmlText style(R"(<predefined-style title="st" type="magnetic"/>)");
    // The context holds a pointer to the style's root, so the style document must live at least
    // until the slider is created.
    context.styles["st"] = &style.Root();
    // With reverse set, the model's 0.4 is painted as 1 - 0.4 = 0.6.
    generator.params[1].value = 0.4f;
    const auto slider = Create(R"(<softknob param="1" predefined-style="st" reverse="1"/>)");
    EXPECT_EQ(FeatureNames(*slider), (std::vector<std::string>{"WithMagnetism"}));
    EXPECT_TRUE(slider->mReverse);
    EXPECT_FLOAT_EQ(slider->mPaintedValue, 0.6f) << "the first parameter is shown";
}

TEST_F(SliderFactory, UnknownNamesAreReported)
{
    EXPECT_EQ(MessageOf([&] { Create(R"(<slider param="1" view="knob"/>)"); }), "ISlider: view unknown:'knob'");
    EXPECT_EQ(MessageOf([&] { Create(R"(<softbar param="1" type="magnet"/>)"); }),
              "ISlider: slider unknown. view:'softbar', type='magnet'");
    // Removing the creator first makes the case hold whether or not one was registered. The
    // message is the same as for a type that doesn't exist.
    SliderComposer::UnregisterFeature("WithGhost");
    EXPECT_EQ(MessageOf([&] { Create(R"(<softbar param="1" type="ghost"/>)"); }),
              "ISlider: slider unknown. view:'softbar', type='ghost'")
        << "a feature without a creator";
}

// Runs without the fixture, so the table and view names are checked without the fakes in the
// registry.
TEST(SliderTags, TableAndViewNames)
{
    const auto& table = SliderComposer::GetTagTable();
    EXPECT_EQ(table.size(), 46u);
    // A set drops duplicates, so a type listed twice would leave fewer entries here than the table
    // has rows.
    std::set<std::string_view> types;
    for (const SliderTag& row : table)
        types.insert(row.type);
    EXPECT_EQ(types.size(), 46u) << "every type once";
    // The order of the features is that of the row, not of the words in the type: "magnetic" comes
    // first in the name, but WithMagnetism is last.
    const SliderTag* row = SliderComposer::FindTag("magneticmodulationhighlightdiscretized");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->featureCount, 4u);
    EXPECT_EQ(row->features[0], "WithModulationDisplay");
    EXPECT_EQ(row->features[1], "WithHighlightedRegion");
    EXPECT_EQ(row->features[2], "WithDiscretization");
    EXPECT_EQ(row->features[3], "WithMagnetism");
    // The lookup takes the key letter for letter: the row answers to the second spelling and not
    // to the first.
    EXPECT_EQ(SliderComposer::FindTag("randomfaderandtooltip"), nullptr);
    EXPECT_NE(SliderComposer::FindTag("radomfaderandtooltip"), nullptr);

    // Being able to make a slider is not enough for a yes: "slider" does so as an element, yet the
    // answer for it is false.
    EXPECT_TRUE(Sliders::IsSliderViewName("softknob"));
    EXPECT_FALSE(Sliders::IsSliderViewName("softbar"));
    EXPECT_FALSE(Sliders::IsSliderViewName("slider"));
}

TEST_F(SliderFactory, DescriptorsAreSharedAndComposed)
{
    const auto a = Create(R"(<softknob param="1" type="magneticfader"/>)");
    const auto b = Create(R"(<softknob param="1" type="magneticfader"/>)");
    const AttributesDescription& description = a->GetAttributesDescription();
    // The addresses are compared, not the contents: two sliders of one view and type must share a
    // single object.
    EXPECT_EQ(&description, &b->GetAttributesDescription());
    EXPECT_EQ(description.name, "softknob");
    const AttributeDescriptor& type = description.GetAttribute("type");
    EXPECT_EQ(type.getter(*a).ToString(), "magneticfader");
    EXPECT_EQ(type.flags, AttributeFlags::kConstant);
    // Position 1 is the second feature of the tag, after WithMagnetism at 0.
    EXPECT_EQ(description.GetAttribute("WithFader-position").getter(*a).ToString(), "1");
    EXPECT_NE(description.Find("bar-shadow"), nullptr) << "the view's entries";
}

TEST_F(SliderFactory, SettingsEntriesWriteTheSlider)
{
    generator.params[1].value = 0.5f;
    auto slider = Create(R"(<slider param="1" unbounded-drag="0"/>)");
    slider->setBounds(0, 0, 100, 100);
    const AttributesDescription& description = slider->GetAttributesDescription();
    // Written through the descriptor after the slider was built, to show that the entry reaches
    // the live setting and not just the parsing.
    description.GetAttribute("reverse").setter(*slider, AttributeValue(true));
    slider->mouseDown(MouseAt(*slider, 50, 50));
    // Going up 10 pixels changes the value by 0.04. Reversed, that lowers it from 0.5 to 0.46
    // instead of raising it to 0.54.
    slider->mouseDrag(MouseAt(*slider, 50, 40));
    EXPECT_NEAR(generator.Value(1), 0.46f, 1e-6f) << "the next drag is reversed";

    const AttributeDescriptor& offset = description.GetAttribute("wheel-nb-items-offset");
    // 3000000000 is above the largest int, 2147483647. The setter throws before it writes, so the
    // offset is still 1 afterwards.
    EXPECT_EQ(MessageOf<std::out_of_range>([&] { offset.setter(*slider, AttributeValue(3000000000LL)); }),
              "Attribute value '3000000000' doesn't fit in an int.");
    EXPECT_EQ(slider->mWheelNbItemsOffset, 1);
    offset.setter(*slider, AttributeValue(3));
    EXPECT_EQ(offset.getter(*slider).ToInt(), 3);
    EXPECT_EQ(description.GetAttribute("discrete-wheel-step-mapped").getter(*slider).GetType(), AttributeType::kDouble);
}

TEST_F(SliderFactory, ShadowOffsetEntry)
{
    auto bar = Create(R"(<softbar param="1"/>)");
    auto& shadow = dynamic_cast<FakeBar&>(*bar).shadow;
    const AttributeDescriptor& offset = bar->GetAttributesDescription().GetAttribute("bar-shadow-offset");
    // Each coordinate may be an expression: "2*3,4" is stored as (6, 4), and the getter gives back
    // the result, not the text.
    offset.setter(*bar, AttributeValue("2*3,4"));
    EXPECT_EQ(shadow.mOffset, juce::Point<int>(6, 4));
    EXPECT_EQ(offset.getter(*bar).ToString(), "6,4");
    // A text with one coordinate is refused and the old offset stays, while an empty text is
    // accepted and resets it to (0, 0).
    EXPECT_EQ(MessageOf([&] { offset.setter(*bar, AttributeValue("3")); }),
              "[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"3\".");
    EXPECT_EQ(shadow.mOffset, juce::Point<int>(6, 4));
    offset.setter(*bar, AttributeValue(""));
    EXPECT_EQ(shadow.mOffset, juce::Point<int>(0, 0));
}

class RoleWidget : public SmartComponent, public IViewControlledWithParamList
{
public:
    // Bases are built in the order of the class's base list, so the SmartComponent part already
    // exists when "this" is handed to the second base.
    RoleWidget(IParameterControllerGenerator* generator, ParamListInfo info)
        : SmartComponent("K"), IViewControlledWithParamList(generator, this, std::move(info))
    {
    }
    void UpdateViewFromModel(int) override {}
};

TEST(RequiredParams, AnUnsetRoleIsReportedWithTheOwnersName)
{
    SliderGenerator generator;
    // Two roles are expected but only "a" has a parameter, 5. Index 0 therefore passes and index 1
    // is the unset role.
    const RoleWidget widget(&generator, ParamListInfo({"a"}, {5}).AddExpectedNames({"a", "b"}));
    EXPECT_NO_THROW(widget.CheckRequiredParam(0));
    EXPECT_EQ(MessageOf([&] { widget.CheckRequiredParam(1); }), "K: Missing required parameter .");
    // The overload with a name reports that name in place of the component's own "K".
    EXPECT_EQ(MessageOf([&] { widget.CheckRequiredParam("X", 1); }), "X: Missing required parameter .");
}

TEST(SliderRegistry, RestoringPutsBackWhatATestReplacedOrRemoved)
{
    const SliderTag* magnetic = SliderComposer::FindTag("magnetic");
    // Asserted before the registry is touched, so a failure here ends the test with nothing to
    // restore.
    ASSERT_TRUE(SliderComposer::CanCreate("slider", magnetic));
    const auto real = SliderComposer::SaveRegistry();
    // Two kinds of change are made, a feature removed and a view replaced, so that restoring is
    // checked for both.
    SliderComposer::UnregisterFeature("WithMagnetism");
    RegisterFakeView<FakeKnob>("slider");
    EXPECT_FALSE(SliderComposer::CanCreate("slider", magnetic));
    SliderComposer::RestoreRegistry(*real);
    EXPECT_TRUE(SliderComposer::CanCreate("slider", magnetic));

    SliderGenerator generator;
    SShared context;
    context.SetSyntaxVersion(2);
    context.controllerGenerator = &generator;
    context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
    const XmlText xml(R"(<slider param="1"/>)");
    const std::unique_ptr<SmartComponent> made = Sliders::CreateSlider(nullptr, xml.Root(), "s", context);
    // The cast would also give null if nothing had been made, so the next check is needed to show
    // that a component exists.
    EXPECT_EQ(dynamic_cast<FakeKnob*>(made.get()), nullptr) << "the real plain view is back";
    EXPECT_NE(made, nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
