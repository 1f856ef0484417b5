// The nineteen slider types built last: selection by exact names, their
// feature lists on every view written out here (not read from the table),
// the entries their descriptors add, and creation errors that leave nothing
// behind.

#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposition.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFade.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFoldFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithDiscretization.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandom.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandomAndTooltip.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFeedback.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHideOnDefaultValue.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHighlightedRegion.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMouseDownParam.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithNotifyOnMouseUp.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithParamConstrainer.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithParamSum.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithSwitch.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithVaryingColor.h"
#include "jucecorvanelib/src/widgets/sliders/tests/CompositionTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include <gtest/gtest.h>

#include <set>
#include <typeindex>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The view names that every type is combined with. Nine views and nineteen types make 171 sliders
// in the fold order test, so a view added here is covered for each type at once.
const std::vector<std::string> kViews{"slider",      "softbar",    "softknob",        "softimageknob",
                                      "slidingknob", "imageslider", "textslider",     "imagetextslider",
                                      "curveslopeslider"};

// One type with the exact classes of its features. A type_index stands for one class alone, so a
// feature derived from the listed class does not match.
struct TypeRow
{
    const char* type;
    std::vector<std::type_index> features;
};

/** The types and their features in the order their folds ask them. */
const std::vector<TypeRow>& Rows()
{
    using T = std::type_index;
    // The order within a row is checked, not just the membership. Magnetism comes first in the
    // other magnetic rows but last in "magneticmodulationhighlightdiscretized", so rows must not
    // be sorted or made uniform.
    static const std::vector<TypeRow> rows{
        {"randomfader", {T(typeid(WithFaderRandom))}},
        {"magneticrandomfader", {T(typeid(WithMagnetism)), T(typeid(WithFaderRandom))}},
        {"radomfaderandtooltip", {T(typeid(WithFaderRandomAndTooltip))}},
        {"parametersum", {T(typeid(WithParamSum))}},
        {"magneticdiscretized", {T(typeid(WithMagnetism)), T(typeid(WithDiscretization))}},
        {"modulationdiscretized", {T(typeid(WithModulationDisplay)), T(typeid(WithDiscretization))}},
        {"mousedownparam", {T(typeid(WithMouseDownParam))}},
        {"magneticfeedback", {T(typeid(WithMagnetism)), T(typeid(WithFeedback))}},
        {"magnetichiddenandvaryingfeedback",
         {T(typeid(WithMagnetism)), T(typeid(WithHideOnDefaultValue)), T(typeid(WithVaryingColor)),
          T(typeid(WithFeedback))}},
        {"magneticswitch", {T(typeid(WithMagnetism)), T(typeid(WithSwitch))}},
        {"magneticfaderswitch", {T(typeid(WithMagnetism)), T(typeid(WithFader)), T(typeid(WithSwitch))}},
        {"constrainedfader", {T(typeid(WithParamConstrainer)), T(typeid(WithFader))}},
        {"magneticconstrainedfader",
         {T(typeid(WithMagnetism)), T(typeid(WithParamConstrainer)), T(typeid(WithFader))}},
        {"mouseupnotifier", {T(typeid(WithNotifyOnMouseUp))}},
        {"magneticmodulationhighlight",
         {T(typeid(WithMagnetism)), T(typeid(WithModulationDisplay)), T(typeid(WithHighlightedRegion))}},
        {"magneticmodulationhighlightdiscretized",
         {T(typeid(WithModulationDisplay)), T(typeid(WithHighlightedRegion)), T(typeid(WithDiscretization)),
          T(typeid(WithMagnetism))}},
        {"modulationhighlightdiscretized",
         {T(typeid(WithModulationDisplay)), T(typeid(WithHighlightedRegion)), T(typeid(WithDiscretization))}},
        {"autofade", {T(typeid(WithAutoFade))}},
        {"autofold", {T(typeid(WithAutoFoldFader))}},
    };
    return rows;
}

// Replaces only the display, so no tooltip is shown during the tests. The registry of the base
// class still works, and the failure test reads it to see which sliders are listed.
class QuietTooltips : public ParamTooltipManager
{
public:
    QuietTooltips() : ParamTooltipManager(nullptr) {}
    void Display(IViewControlled*) override {}
};

// Sets up a context in which every one of the types can be created: one common set of children
// satisfies all their features, and Build adds the attributes that a view needs. Names and
// Additions turn descriptions into sets of entry names, which can be compared regardless of order.
class TypeRows : public CompositionTest
{
protected:
    TypeRows()
    {
        // Makes the context collect the names looked up during creation, which the selection tests
        // read from context.usedNames.
        context.dumpUsedNames = true;
        context.paramTooltipManager = &tooltips;
        // The highlighted region is read from a data parameter, so parameter 6 is declared as
        // holding 8 bytes of data before any slider is built.
        counting.params[kRegion].data = true;
        counting.params[kRegion].dataSize = 8;
    }

    /** Every title a feature of these types looks for, and one zone. */
    static std::string Children()
    {
        std::string children;
        // Each title has its own parameter id, from 3 to 10, so none of them shares the main
        // parameter 1. A title that a type does not look for does no harm, which is why one list
        // serves all types.
        const std::pair<int, const char*> titled[] = {
            {3, "mod-amount"}, {4, "secondary"},       {5, "Switch"},           {kRegion, "highlighted-region"},
            {7, "mouse-down-param"}, {8, "sum-base"}, {9, "sum-offset"},       {10, "constrain-upper"},
        };
        for (const auto& [param, title] : titled)
            children += "<multiple_params param=\"" + std::to_string(param) + "\" title=\"" + title + "\"/>";
        // The magnetic types refuse creation without a zone, so one is always added.
        return children + R"(<zone val="0.5" size="0.1"/>)";
    }

    std::unique_ptr<ISlider> Build(const std::string& view, const std::string& type, const std::string& extra = {})
    {
        // The view is chosen by an attribute on the general element here, whereas other tests name
        // the view's element directly. The extra text goes in after the view's own attributes.
        return Make("<slider view=\"" + view + "\" type=\"" + type + "\" param=\"1\" fader-size=\"10\"" +
                    ViewAttributes(view) + " " + extra + ">" + Children() + "</slider>");
    }

    static std::set<std::string> Names(const AttributesDescription& description)
    {
        // Only the names are kept, so a difference in an entry's default or value does not show up
        // here and needs a check of its own.
        std::set<std::string> names;
        for (const auto& entry : description.attributes)
            names.insert(entry.first);
        return names;
    }

    /** The entries the type adds to the view's list and "type". */
    std::set<std::string> Additions(const std::string& view, const std::string& type)
    {
        // The plain "slider" type on the same view is the baseline. What it already describes,
        // including "type" itself, drops out of the result.
        const std::set<std::string> plain = Names(Build(view, "slider")->GetAttributesDescription());
        std::set<std::string> added;
        // Names returns its own set, so the loop does not depend on the slider built in this
        // expression, which is gone once the loop starts.
        for (const std::string& name : Names(Build(view, type)->GetAttributesDescription()))
            if (plain.count(name) == 0)
                added.insert(name);
        return added;
    }

    static constexpr int kRegion = 6;
    QuietTooltips tooltips;
};

TEST_F(TypeRows, TypesAreSelectedByTheirExactNames)
{
    // The type is selected under exactly this spelling. The spelling with the extra "n" is among
    // the unknown types below, so changing the name would break documents that use it.
    const auto tooltip = Make(R"(<softknob param="1" type="radomfaderandtooltip" fader-size="10"/>)", 100, 100);
    EXPECT_EQ(std::type_index(typeid(tooltip->GetFeature(0))), std::type_index(typeid(WithFaderRandomAndTooltip)));
    EXPECT_NE(dynamic_cast<SoftKnob*>(tooltip.get()), nullptr);
    // Creation records "ISlider" and then the type and the view joined by an underscore. Comparing
    // the whole set shows that no other name was used.
    EXPECT_EQ(context.usedNames, (std::set<std::string>{"ISlider", "radomfaderandtooltip_softknob"}));

    // The names pile up over several creations, so the set is emptied before the next comparison.
    context.usedNames.clear();
    const auto bar = Make(R"(<slider view="softbar" param="1" type="magneticrandomfader" fader-size="10">)"
                          R"(<zone val="0.5" size="0.1"/></slider>)");
    EXPECT_NE(dynamic_cast<SoftBar*>(bar.get()), nullptr);
    EXPECT_EQ(context.usedNames, (std::set<std::string>{"ISlider", "magneticrandomfader_softbar"}));
    const auto plain = Make(R"(<slider param="1" type="magneticrandomfader" fader-size="10">)"
                            R"(<zone val="0.5" size="0.1"/></slider>)");
    // Without a "view" attribute the general element gives the plain composition on ISlider
    // itself, whose view name is "slider".
    EXPECT_EQ(std::type_index(typeid(*plain)), std::type_index(typeid(SliderComposition<ISlider>)));
    EXPECT_EQ(plain->GetViewName(), "slider");

    // Each entry misses a real name by one detail: a letter, a capital, a trailing space or an
    // added digit. So the lookup neither trims, nor ignores case, nor accepts a mere beginning of
    // a name.
    const std::pair<const char*, const char*> unknown[] = {
        {"softknob", "randomfaderandtooltip"},
        {"softbar", "Constrainedfader"},
        {"softbar", "autofade "},
        {"softbar", "AutoFold"},
        {"softbar", "magneticfeedback2"},
    };
    for (const auto& [view, type] : unknown)
        EXPECT_EQ(ErrorOf("<" + std::string(view) + " param=\"1\" type=\"" + type + "\"/>"),
                  "ISlider: slider unknown. view:'" + std::string(view) + "', type='" + type + "'");
}

TEST_F(TypeRows, EveryTypeOnEveryViewHasItsFeaturesInFoldOrder)
{
    for (const TypeRow& row : Rows())
        for (const std::string& view : kViews)
        {
            // Emptied for each pair, so that the count below can only come from the slider built
            // in this round.
            context.usedNames.clear();
            std::unique_ptr<ISlider> slider;
            // If creation throws, slider stays null, so the test has to stop before the next line
            // uses it.
            ASSERT_NO_THROW(slider = Build(view, row.type)) << row.type << " on " << view;
            EXPECT_EQ(slider->GetTypeName(), row.type);
            EXPECT_EQ(slider->GetViewName(), view);
            EXPECT_EQ(context.usedNames.count(std::string(row.type) + "_" + view), 1u) << row.type << " on " << view;
            // A type with too few features would be indexed past its end in the loop, and one with
            // too many would pass the loop unnoticed, so the count is settled first.
            ASSERT_EQ(slider->GetFeatureCount(), row.features.size()) << row.type;
            for (std::size_t i = 0; i < row.features.size(); ++i)
            {
                // typeid is applied to a reference to a polymorphic object, so it yields the class
                // of the actual feature and not SliderFeature.
                SliderFeature& feature = slider->GetFeature(i);
                EXPECT_EQ(std::type_index(typeid(feature)), row.features[i]) << row.type << " #" << i;
                // Each feature has to refer back to the very slider that holds it, not just to one
                // of the same type.
                EXPECT_EQ(&feature.GetSlider(), slider.get());
            }
        }
}

TEST_F(TypeRows, DescriptorsAddTheFeaturesEntries)
{
    // The twelve entries of the feedback feature. They are also the start of the modulation list,
    // so a name added here counts for the modulation types as well.
    const std::vector<std::string> feedback{"feedback-hide-main-param", "feedback-color",
                                            "feedback-reverse",         "feedback-display-span",
                                            "feedback-history-size",    "feedback-smooth-window",
                                            "feedback-data-type",       "feedback-data-offset",
                                            "feedback-data-size",       "feedback-over-modulation",
                                            "use-assign-param-as-data", "hide-slider-if-not-assigned"};
    // A modulated slider describes the feedback entries and twelve more, which makes the 24
    // checked below.
    std::vector<std::string> modulation = feedback;
    for (const char* name : {"mod-color", "mod-inactive-color", "mod-no-amount-color", "mod-hover-color",
                             "mod-amount-click", "mod-base-click", "mod-reverse", "mod-range-multiplier",
                             "mod-dead-zone", "show-empty-amount", "use-dest-index-as-feedback-offset",
                             "mod-assign-always-on"})
        modulation.push_back(name);
    const std::vector<std::string> fader{
        "fader-image", "fader-image-hover", "fader-image-disabled", "fader-size",
        "fader-moustache-box-external-size", "fader-shape", "fader-hover-size-ratio", "fader-color",
        "fader-border-color", "fader-hover-border-color", "fader-glow", "fader-glow-size", "fader-border-thickness",
        "fader-hover-border-thickness", "fader-corners-size", "jump-to-mouse", "fader-with-text", "enable-hit-test",
        "fader-padding-width", "fader-padding-height", "fader-display-arrows", "fader-display-arrows-hover-only",
        "fader-arrows-size", "fader-arrows-color", "fader-arrow-next-icon", "fader-arrow-prev-icon",
        "fader-arrows-spacing", "fader-hit-box-expand"};
    const std::vector<std::string> highlight{"highlight-color", "highlight-edit-range",
                                             "highlight-display-extremities"};
    const std::vector<std::string> steps{"steps", "apply-discretization-only-on"};
    const std::vector<std::string> switches{"switch-img", "switch-on-min", "switch-on-state",
                                            "switch-sensitivity", "tooltip-on", "tooltip-off"};
    // Entries of two features together, the one that hides on the default value and the one with
    // the varying colour; the one type that uses them has both.
    const std::vector<std::string> hidden{"hidding-color", "min-alpha", "max-alpha", "alpha-origin",
                                          "positive-color", "neutral-color", "negative-color"};
    // Builds the union as a set, so the order of the lists and a name that occurs in two of them
    // make no difference.
    const auto join = [](std::initializer_list<std::vector<std::string>> lists) {
        std::set<std::string> all;
        for (const auto& list : lists)
            all.insert(list.begin(), list.end());
        return all;
    };
    // Two string literals with a forgotten comma between them compile as one joined name. The
    // counts reveal such a slip in the long lists at once, before it appears as a confusing
    // difference between sets.
    ASSERT_EQ(fader.size(), 28u);
    ASSERT_EQ(modulation.size(), 24u);
    // An empty set means that the type describes nothing beyond its view, as with the random
    // faders. Magnetism adds no entries either, so "magneticdiscretized" shows only those of the
    // steps. The last two highlight types have equal sets, although their features come in a
    // different order.
    const std::vector<std::pair<const char*, std::set<std::string>>> expected{
        {"randomfader", {}},
        {"magneticrandomfader", {}},
        {"radomfaderandtooltip", {}},
        {"parametersum", {}},
        {"mousedownparam", {}},
        {"mouseupnotifier", {}},
        {"magneticdiscretized", join({steps})},
        {"modulationdiscretized", join({modulation, steps})},
        {"magneticfeedback", join({feedback})},
        {"magnetichiddenandvaryingfeedback", join({hidden, feedback})},
        {"magneticswitch", join({switches})},
        {"magneticfaderswitch", join({fader, switches})},
        {"constrainedfader", join({{"constrain-upper-margin", "constrain-lower-margin"}, fader})},
        {"magneticconstrainedfader", join({{"constrain-upper-margin", "constrain-lower-margin"}, fader})},
        {"magneticmodulationhighlight", join({modulation, highlight})},
        {"magneticmodulationhighlightdiscretized", join({modulation, highlight, steps})},
        {"modulationhighlightdiscretized", join({modulation, highlight, steps})},
        {"autofade", join({{"fade-in-time-ms", "idle-time-ms", "fade-out-time-ms", "hide-when-transparent"}})},
        {"autofold",
         join({fader, {"fader-padding-fold-height", "fader-padding-fold-width", "fold-animation-duration-ms"}})},
    };
    // The names in both tables are distinct, so together with the lookups in the loop this makes
    // sure that no type is left out.
    ASSERT_EQ(expected.size(), Rows().size());
    for (const auto& [type, added] : expected)
    {
        EXPECT_EQ(Additions("softbar", type), added) << type;
        const auto slider = Build("softbar", type);
        // The description is held by reference while the slider is alive, and its "type" entry has
        // to carry the name of the selected type.
        const AttributesDescription& description = slider->GetAttributesDescription();
        EXPECT_EQ(description.name, "softbar");
        EXPECT_EQ(description.GetAttribute("type").value.ToString(), type);
    }

    const auto first = Build("softknob", "parametersum");
    const auto second = Build("softknob", "parametersum");
    // Both sliders are alive at this point, so equal addresses mean one shared description and not
    // memory that was used again after the first slider was destroyed.
    EXPECT_EQ(&first->GetAttributesDescription(), &second->GetAttributesDescription()) << "one per class";

    // The documented defaults of the entries.
    const auto defaults = [&](const std::string& type, const std::vector<std::pair<const char*, double>>& values) {
        const auto slider = Build("softbar", type);
        for (const auto& [name, value] : values)
            EXPECT_DOUBLE_EQ(slider->GetAttributesDescription().GetAttribute(name).value.ToDouble(), value)
                << type << " " << name;
    };
    // These defaults reach the parser as valid settings too: the lowest opacity 0.5 is below the
    // highest 1.0, an order whose reverse makes creation fail in a later test.
    defaults("magnetichiddenandvaryingfeedback", {{"min-alpha", 0.5}, {"max-alpha", 1.0}, {"alpha-origin", 0.5}});
    defaults("autofade", {{"fade-in-time-ms", 100}, {"idle-time-ms", 100}, {"fade-out-time-ms", 100}});
    defaults("autofold",
             {{"fader-padding-fold-height", 0}, {"fader-padding-fold-width", 0}, {"fold-animation-duration-ms", 500}});
    EXPECT_FALSE(
        Build("softbar", "autofade")->GetAttributesDescription().GetAttribute("hide-when-transparent").value.ToBool());

    // The digit view describes itself with the strip view's list.
    for (const char* type : {"autofade", "magneticfaderswitch", "constrainedfader"})
    {
        // The digit view keeps its own name in the description but has the same entries as
        // "imageslider", so an entry added to the strip view has to appear in both.
        const auto digits = Build("imagetextslider", type);
        EXPECT_EQ(digits->GetAttributesDescription().name, "imagetextslider");
        EXPECT_EQ(Names(digits->GetAttributesDescription()),
                  Names(Build("imageslider", type)->GetAttributesDescription()))
            << type;
    }
}

TEST_F(TypeRows, AFailedCreationLeavesNothingBehind)
{
    // A configuration that has to fail, with the exact message. The "K" in the messages is the id
    // that is passed to both ways of creating the slider.
    struct Case
    {
        const char* type;
        std::string attributes;
        std::string children;
        std::string message;
        /** The features that run before and at the failure. */
        std::vector<std::string_view> features;
    };
    const std::string zone = R"(<zone val="0.5" size="0.1"/>)";
    // Each case is valid up to the feature under test. The varying colour case, for example,
    // supplies a zone so that magnetism passes, and then fails on a smallest opacity of 0.9 above
    // the largest of 0.5. The feedback feature of that type comes later in the order and is
    // therefore absent from the list.
    const std::vector<Case> cases{
        {"magneticfeedback", "", "", "(K) WithMagnetism: need at least one <zone>.", {"WithMagnetism"}},
        {"magneticdiscretized", "", zone + R"(<magnet-values norm-values="0.5"/>)",
         "(K) WithMagnetism: <zone> and <magnet-values> are exclusive.", {"WithMagnetism"}},
        {"magnetichiddenandvaryingfeedback", R"(min-alpha="0.9" max-alpha="0.5")", zone,
         "(K) WithVaryingColor: Invalid max alpha", {"WithMagnetism", "WithHideOnDefaultValue", "WithVaryingColor"}},
        {"mouseupnotifier", "", "", "(K) WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" ",
         {"WithNotifyOnMouseUp"}},
        {"magneticswitch", R"(switch-on-min="1" switch-on-max="1")",
         zone + R"(<multiple_params param="5" title="Switch"/>)",
         "Can't have both switch-on-min & switch-on-max in Switch Slider K", {"WithMagnetism", "WithSwitch"}},
        {"constrainedfader", "", "",
         "(K) WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
         "\"constrain-lower\"",
         {"WithParamConstrainer"}},
        {"parametersum", "", R"(<multiple_params param="8" title="sum-base"/>)",
         "(K) WithParamSum misses multiple-param with title \"sum-base\" or \"sum-offset\"", {"WithParamSum"}},
        {"parametersum", R"(sum-offset-type="Bipolar")",
         R"(<multiple_params param="8" title="sum-base"/><multiple_params param="9" title="sum-offset"/>)",
         "(K) WithParamSum invalid offset type Bipolar", {"WithParamSum"}},
        {"mousedownparam", "", "",
         "(K) WithMouseDownParam requires a multiple-param with title \"mouse-down-param\" ", {"WithMouseDownParam"}},
    };
    for (const Case& c : cases)
    {
        // "param-tooltip" is switched on so that the tooltip registry is involved; without it an
        // empty registry would prove nothing about a failed creation.
        const std::string xml = "<softbar param=\"1\" param-tooltip=\"1\" fader-size=\"10\" type=\"" +
                                std::string(c.type) + "\" " + c.attributes + ">" + c.children + "</softbar>";
        // The real type through the factory.
        documents.push_back(std::make_unique<Corvane::JuceCorvaneLib::Test::XmlText>(xml));
        EXPECT_EQ(Corvane::Test::MessageOf([&] {
                      Sliders::CreateSlider(nullptr, documents.back()->Root(), "K", context);
                  }),
                  c.message)
            << c.type;
        // The registry is keyed by slider pointers, so an entry left by a failed creation would
        // point to a destroyed object.
        EXPECT_TRUE(tooltips.GetRegistry().empty()) << c.type;
        EXPECT_EQ(counting.live, 0) << c.type;

        // The same features behind a probe, which must be destroyed too.
        SliderTag tag{"probed", "Probed", {"ProbeFeature"}, 1};
        for (const std::string_view feature : c.features)
            tag.features[tag.featureCount++] = feature;
        // Reset for each case, because a "destroyed" flag left from the previous one would let the
        // check pass even if this probe survived.
        sight = ProbeSight{};
        documents.push_back(std::make_unique<Corvane::JuceCorvaneLib::Test::XmlText>(xml));
        EXPECT_EQ(Corvane::Test::MessageOf([&] {
                      // Calls the composer with the tag made by hand, so the features come from
                      // the tag and not from a lookup of the "type" attribute. The message has to
                      // be the same as through the factory.
                      SliderComposer::Create("softbar", &tag, nullptr, documents.back()->Root(), "K", context);
                  }),
                  c.message)
            << c.type;
        EXPECT_TRUE(sight.destroyed) << c.type;
        EXPECT_TRUE(tooltips.GetRegistry().empty()) << c.type;
        EXPECT_EQ(counting.live, 0) << c.type;
    }

    // A created slider is listed, so the empty registry above means something.
    const auto listed = Make(R"(<softbar param="1" param-tooltip="1" type="autofade"/>)");
    // The slider is still held by listed here, so the entry must be present under its address.
    EXPECT_EQ(tooltips.GetRegistry().count(listed.get()), 1u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
