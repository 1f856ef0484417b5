// Every tag whose features are built in builds on every registered view from
// one small element declaring the titles its features need, with the
// features of its table row; the composed descriptor carries their entries.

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

#include <gtest/gtest.h>

#include <map>
#include <typeindex>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

struct Built
{
    std::type_index type;
    const char* entry; ///< one descriptor entry the feature adds; empty for none
};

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
    /** Attributes a view needs besides the parameters. */
    std::string ViewAttributes(const std::string& view)
    {
        if (view != "softimageknob")
            return "";
        juce::Image image(juce::Image::ARGB, 4, 4, true);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        juce::File(tree.PathOf("c.png")).replaceWithData(bytes.getData(), bytes.getDataSize());
        return " center-image=\"c.png\"";
    }

    Corvane::JuceCorvaneLib::Test::ProductTree tree;
};

TEST_F(DisplayConstruction, EveryBuildableTagBuildsOnEveryRegisteredView)
{
    generator.SetBlock(6, DataGenerator::FloatBytes({-1.0f, -1.0f}));
    const std::string titles = Multi(2, "feedback") + Multi(3, "mod-amount") + Multi(4, "secondary") +
                               Multi(5, "Switch") + Multi(6, "highlighted-region") + Multi(7, "mouse-down-param");
    std::size_t ours = 0;
    std::size_t built = 0;
    for (const SliderTag& row : SliderComposer::GetTagTable())
    {
        bool withOurs = false;
        for (std::size_t i = 0; i < row.featureCount; ++i)
            withOurs = withOurs || DisplayFeatures().count(row.features[i]) != 0;
        if (!withOurs)
            continue;
        ++ours;
        for (const std::string view : {"slider", "softknob", "softbar", "softimageknob", "slidingknob", "imageslider",
                                       "textslider", "imagetextslider", "curveslopeslider"})
        {
            // Rows mixing in features or views not built in yet are left to them.
            if (!SliderComposer::CanCreate(view, &row))
                continue;
            const auto slider = Make("<slider view=\"" + view + "\" type=\"" + std::string(row.type) +
                                     "\" param=\"1\"" + ViewAttributes(view) + ">" + titles + "</slider>");
            ++built;
            ASSERT_EQ(slider->GetFeatureCount(), row.featureCount) << row.type << " on " << view;
            EXPECT_EQ(slider->GetTypeName(), row.type);
            for (std::size_t i = 0; i < row.featureCount; ++i)
            {
                const auto found = DisplayFeatures().find(row.features[i]);
                if (found == DisplayFeatures().end())
                    continue;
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
    EXPECT_EQ(ours, 28u) << "the rows with a display feature";
    EXPECT_GE(built, 48u) << "twelve rows of display features alone on the four views of the library";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
