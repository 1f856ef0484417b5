// The library's features inside real compositions: the state they start
// from whatever view and neighbours they have, and the names every
// (view, type) pair tells.
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/tests/CompositionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using FeatureEntry = CompositionTest;

const std::vector<std::string> kViews{"slider",          "softbar",    "softknob",        "softimageknob",
                                      "slidingknob",     "imageslider", "textslider",     "imagetextslider",
                                      "curveslopeslider"};

TEST_F(FeatureEntry, TheFaderStartsAlikeOnEveryKnobAndBesideOtherFeatures)
{
    for (const std::string view : {"softknob", "softimageknob", "slidingknob"})
        for (const std::string type : {"fader", "magneticfader"})
        {
            SCOPED_TRACE(view + " " + type);
            const auto slider = Make("<slider view=\"" + view + "\" type=\"" + type + "\" param=\"1\"" +
                                     ViewAttributes(view) +
                                     R"( fader-size="12"><zone val="0.5" size="0.1"/></slider>)");
            const WithFader* fader = slider->FindFeature<WithFader>();
            ASSERT_NE(fader, nullptr);
            EXPECT_TRUE(fader->mJumpToMouse);
            EXPECT_FALSE(fader->mGlow);
            EXPECT_FLOAT_EQ(fader->mGlowSize, 17.0f);
            EXPECT_FLOAT_EQ(fader->mArrowsSize, 15.0f);
            EXPECT_EQ(fader->mArrowsColor.getARGB(), 0xFFFFFFFFu);
            EXPECT_FLOAT_EQ(fader->mFaderSize, 12.0f);
        }
}

TEST_F(FeatureEntry, EveryPairWithItsFeaturesBuildsAndTellsTheNamesThatSelectIt)
{
    std::vector<std::string_view> types{"slider"};
    for (const SliderTag& row : SliderComposer::GetTagTable())
        types.push_back(row.type);
    int built = 0;
    std::vector<std::string> missing;
    for (const std::string& view : kViews)
        for (const std::string_view type : types)
        {
            if (!SliderComposer::CanCreate(view, SliderComposer::FindTag(type)))
            {
                missing.push_back(std::string(type) + "_" + view);
                continue;
            }
            const std::string xml =
                "<slider view=\"" + view + "\" type=\"" + std::string(type) + "\" param=\"1\"" +
                ViewAttributes(view) +
                R"( fader-size="10"><multiple_params param="2" title="sum-base"/>)"
                R"(<multiple_params param="3" title="sum-offset"/>)"
                R"(<multiple_params param="4" title="constrain-upper"/>)"
                R"(<zone val="0.5" size="0.1"/></slider>)";
            std::unique_ptr<ISlider> slider;
            ASSERT_NO_THROW(slider = Make(xml)) << xml;
            EXPECT_EQ(slider->GetViewName(), view);
            EXPECT_EQ(slider->GetTypeName(), type == "slider" ? std::string_view{} : type) << view;
            ++built;
        }
    EXPECT_GE(built, 9 * 19) << "the plain views twice and every tag of the fader and value-shaping features";
    EXPECT_EQ(built + static_cast<int>(missing.size()), 9 * 47);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
