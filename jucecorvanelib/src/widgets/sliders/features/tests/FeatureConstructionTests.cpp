// Every tag made only of the built-in features builds on every registered
// view from one small element, with the features of its table row.

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFoldFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithCustomResetValue.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithDiscretization.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandomAndTooltip.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMappedSensitivity.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithParamConstrainer.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithParamSum.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/ViewElementAttributes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <typeindex>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Translates the feature names of the tag table into exact classes. The keys are views of string
// literals, so they stay valid for the program's life. A new built-in feature needs a row here, or
// the tags using it are passed over below.
const std::map<std::string_view, std::type_index>& BuiltIns()
{
    static const std::map<std::string_view, std::type_index> classes{
        {"WithFader", typeid(WithFader)},
        {"WithAutoFoldFader", typeid(WithAutoFoldFader)},
        {"WithFaderRandom", typeid(WithFaderRandom)},
        {"WithFaderRandomAndTooltip", typeid(WithFaderRandomAndTooltip)},
        {"WithParamSum", typeid(WithParamSum)},
        {"WithMagnetism", typeid(WithMagnetism)},
        {"WithDiscretization", typeid(WithDiscretization)},
        {"WithMappedSensitivity", typeid(WithMappedSensitivity)},
        {"WithParamConstrainer", typeid(WithParamConstrainer)},
        {"WithCustomResetValue", typeid(WithCustomResetValue)},
    };
    return classes;
}

/** Over a resources tree with the product's fonts, which the views use. */
class FeatureConstruction : public FeatureTest
{
protected:
    Corvane::JuceCorvaneLib::Test::ProductTree tree;
};

TEST_F(FeatureConstruction, EveryBuiltInTagBuildsOnEveryView)
{
    std::vector<const SliderTag*> tags;
    for (const SliderTag& row : SliderComposer::GetTagTable())
    {
        // Starts false for a tag without features, and one feature outside BuiltIns is enough to
        // leave the tag out.
        bool ours = row.featureCount != 0;
        for (std::size_t i = 0; i < row.featureCount; ++i)
            ours = ours && BuiltIns().count(row.features[i]) != 0;
        if (ours)
            tags.push_back(&row);
    }
    // Pins the number of matching tags, so that a misspelt name in BuiltIns can't quietly shrink
    // the test. Adding or removing such a tag in the table means changing this figure.
    ASSERT_EQ(tags.size(), 17u);

    // The plain slider comes first: making a slider registers the library's views.
    std::size_t views = 0;
    for (const std::string view : {"slider", "softknob", "softbar", "softimageknob", "slidingknob", "imageslider",
                                   "textslider", "imagetextslider", "curveslopeslider"})
    {
        // Asked again for each name, after earlier rounds may have registered it. That is why the
        // plain slider must stay at the head of the list.
        if (!SliderComposer::HasView(view))
            continue;
        ++views;
        for (const SliderTag* tag : tags)
        {
            const std::string type(tag->type);
            std::unique_ptr<ISlider> slider;
            // One element serves all the tags: it offers a fader size, four titled parameters and
            // a zone, and a composition must accept the parts that it has no use for.
            ASSERT_NO_THROW(slider = Make("<slider view=\"" + view + "\" type=\"" + type + "\"" + ViewElementAttributes(view, tree)
                                          + R"( fader-size="10"><multiple_params param="1" title="value"/>)"
                                            R"(<multiple_params param="2" title="sum-base"/>)"
                                            R"(<multiple_params param="3" title="sum-offset"/>)"
                                            R"(<multiple_params param="4" title="constrain-upper"/>)"
                                            R"(<zone val="0.5" size="0.1"/></slider>)"))
                << view << " " << type;
            // An assertion that ends the test, as the loop below indexes the features by the
            // table's count.
            ASSERT_EQ(slider->GetFeatureCount(), tag->featureCount) << view << " " << type;
            for (std::size_t i = 0; i < tag->featureCount; ++i)
                EXPECT_EQ(std::type_index(typeid(slider->GetFeature(i))), BuiltIns().at(tag->features[i]))
                    << view << " " << type << " " << i;
            // Reads the type back through the attribute description, which has to return the tag
            // that the slider was built from.
            EXPECT_EQ(slider->GetAttributesDescription().GetAttribute("type").getter(*slider).ToString(), type);
        }
    }
    // The list above has nine names, so a single skipped view already fails here.
    EXPECT_GE(views, 9u) << "the plain slider, the three knob views and the five bar and text views at least";
}

TEST_F(FeatureConstruction, DescriptorEntriesReachTheFeatures)
{
    const auto slider = Make(R"(<slider param="1" type="customresetfader" fader-size="10"/>)");
    const AttributesDescription& description = slider->GetAttributesDescription();
    // The setter is handed only the slider and must find the right feature itself. In this
    // composition the reset value is feature 0 and the fader is feature 1.
    description.GetAttribute("custom-reset-value").setter(*slider, AttributeValue(0.25));
    EXPECT_FLOAT_EQ(FeatureOf<WithCustomResetValue>(*slider, 0).customResetValue, 0.25f);
    description.GetAttribute("fader-color").setter(*slider, AttributeValue(juce::Colour(0xFF112233u)));
    EXPECT_EQ(FeatureOf<WithFader>(*slider, 1).mFaderColor, juce::Colour(0xFF112233u));
    // The parser turns text into a stored number, here circle into 1. Its second argument is the
    // slider name that opens the error message below.
    EXPECT_EQ(description.GetAttribute("fader-shape").parser("circle", "X").ToInt(), 1);
    EXPECT_EQ(Corvane::Test::MessageOf([&] { description.GetAttribute("fader-shape").parser("oval", "X"); }),
              "X: Fader shape oval doesn't exist.");
    // This composition has no such entry: the description depends on which features are present.
    EXPECT_EQ(description.Find("rand-color"), nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
