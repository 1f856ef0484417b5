// Every tag of the table builds on every view from one small element
// declaring the titles its features need, with the features of its table
// row; the composed descriptor carries the display features' entries.

#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFade.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithGhost.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHideOnDefaultValue.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHighlightedRegion.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMouseDownParam.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithNotifyOnMouseUp.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithSecondaryParam.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithSwitch.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithVaryingColor.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/ViewElementAttributes.h"

#include <gtest/gtest.h>

#include <map>
#include <typeindex>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Walks the composer's tag table and builds a slider for each pairing of a row with one of nine
// views, then compares the result with the row. DisplayFeatures maps a feature name from the table
// to the class expected at that position and to one attribute the class adds to the descriptor.
// Features that are not in the map take part in construction and in the feature count but are not
// examined further. Two totals at the end pin down how much of the table was really covered.
struct Built
{
    std::type_index type;
    const char* entry; ///< one descriptor entry the feature adds; empty for none
};

// Built once on the first call and returned by reference. The string_view keys refer to literals,
// which live as long as the program.
const std::map<std::string_view, Built>& DisplayFeatures()
{
    static const std::map<std::string_view, Built> features{
        {"WithFeedback", {typeid(WithFeedback), "feedback-color"}},
        {"WithModulationDisplay", {typeid(WithModulationDisplay), "mod-dead-zone"}},
        {"WithSecondaryParam", {typeid(WithSecondaryParam), "secondary-color"}},
        {"WithGhost", {typeid(WithGhost), "ghost-color"}},
        {"WithSwitch", {typeid(WithSwitch), "switch-on-state"}},
        {"WithHighlightedRegion", {typeid(WithHighlightedRegion), "highlight-color"}},
        {"WithHideOnDefaultValue", {typeid(WithHideOnDefaultValue), "hidding-color"}},
        {"WithVaryingColor", {typeid(WithVaryingColor), "alpha-origin"}},
        {"WithNotifyOnMouseUp", {typeid(WithNotifyOnMouseUp), ""}},
        {"WithMouseDownParam", {typeid(WithMouseDownParam), ""}},
        {"WithAutoFade", {typeid(WithAutoFade), "idle-time-ms"}},
    };
    return features;
}

class DisplayConstruction : public DisplayFeatureTest
{
protected:
    // Passed to ViewElementAttributes together with the view name, so the tree must exist before
    // the first element is put together.
    Corvane::JuceCorvaneLib::Test::ProductTree tree;
};

TEST_F(DisplayConstruction, EveryTagBuildsOnEveryView)
{
    // Parameter 6 is the one declared below as "highlighted-region"; it holds a block of two
    // floats, not a single value.
    generator.SetBlock(6, DataGenerator::FloatBytes({-1.0f, -1.0f}));
    // One list of children serves all rows: each title that some tag requires is present, so no
    // type needs its own markup.
    const std::string children = Multi(1, "value") + Multi(2, "feedback") + Multi(3, "mod-amount") +
                                 Multi(4, "secondary") + Multi(5, "Switch") + Multi(6, "highlighted-region") +
                                 Multi(7, "mouse-down-param") + Multi(8, "sum-base") + Multi(9, "sum-offset") +
                                 Multi(10, "constrain-upper") + R"(<zone val="0.5" size="0.1"/>)";
    std::size_t ours = 0;
    std::size_t built = 0;
    for (const SliderTag& row : SliderComposer::GetTagTable())
    {
        for (std::size_t i = 0; i < row.featureCount; ++i)
            if (DisplayFeatures().count(row.features[i]) != 0)
            {
                // Counts rows, not features: the break keeps a row with several display features
                // from being counted more than once.
                ++ours;
                break;
            }
        for (const std::string view : {"slider", "softknob", "softbar", "softimageknob", "slidingknob", "imageslider",
                                       "textslider", "imagetextslider", "curveslopeslider"})
        {
            // Asked before building, so a pairing the composer refuses is reported apart from one
            // that throws during construction.
            ASSERT_TRUE(SliderComposer::CanCreate(view, &row)) << row.type << " on " << view;
            // Declared outside the macro, which wraps its statement in a block of its own; the
            // checks below still need the slider.
            std::unique_ptr<ISlider> slider;
            ASSERT_NO_THROW(slider = Make("<slider view=\"" + view + "\" type=\"" + std::string(row.type) +
                                          "\" param=\"1\" fader-size=\"10\"" + ViewElementAttributes(view, tree) +
                                          ">" + children + "</slider>"))
                << row.type << " on " << view;
            ++built;
            // Must hold before the loop below, which indexes the slider's features by the row's
            // count.
            ASSERT_EQ(slider->GetFeatureCount(), row.featureCount) << row.type << " on " << view;
            EXPECT_EQ(slider->GetTypeName(), row.type);
            EXPECT_EQ(slider->GetViewName(), view);
            // The second slider replaces the first, so the remaining checks of this round run on
            // it. It is not added to built.
            if (row.type.empty())
            {
                // "slider" is a second name of the plain row, which answers "".
                slider = Make("<slider view=\"" + view + "\" type=\"slider\" param=\"1\"" +
                              ViewElementAttributes(view, tree) + "/>");
                EXPECT_EQ(slider->GetTypeName(), "");
                EXPECT_EQ(slider->GetViewName(), view);
            }
            for (std::size_t i = 0; i < row.featureCount; ++i)
            {
                // Position matters: the feature at index i must be the class named at index i of
                // the row, so the order of composition is checked too.
                const auto found = DisplayFeatures().find(row.features[i]);
                if (found == DisplayFeatures().end())
                    continue;
                // Taking typeid through a reference gives the class of the actual object, not the
                // declared base.
                SliderFeature& feature = slider->GetFeature(i);
                EXPECT_EQ(std::type_index(typeid(feature)), found->second.type) << row.type << " #" << i;
                if (*found->second.entry != '\0')
                {
                    EXPECT_NE(slider->GetAttributesDescription().Find(found->second.entry), nullptr)
                        << row.type << " on " << view << ": " << found->second.entry;
                }
            }
        }
    }
    // Without fixed totals, an empty or shortened table would pass unnoticed, as the loops would
    // just run less often. Adding a row or a view means updating these numbers; 46 * 9 = 414.
    EXPECT_EQ(ours, 28u) << "the rows with a display feature";
    EXPECT_EQ(built, 414u) << "46 rows on nine views";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
