// Sliders that report presses and releases to other parameters, and the
// random fader's starting amount and descriptor, on the real views.

#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandom.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Drives real bar and text sliders with mouse events and checks which parameters get written,
// when, and with what value. The notifier tests take the length of the generator's write log as a
// mark and later ask WritesTo for the entries after it, which keeps writes made during creation
// out of the result. The random fader tests look at the starting amount, at painted pixels and at
// the attribute names the slider describes. Parameter 1 is the main one, and the multiple_params
// entries name the others by title.
constexpr int kMain = 1;
constexpr int kOther = 2;

class NotifierComposition : public FeatureTest
{
protected:
    /** The values written to the parameter since the mark. */
    std::vector<float> WritesTo(int paramId, std::size_t since) const
    {
        std::vector<float> found;
        // Starts at the mark, which is a length of the log taken earlier, and keeps the order of
        // the writes. The result therefore shows repeated writes as well as missing ones.
        for (std::size_t i = since; i < generator.values.size(); ++i)
            if (generator.values[i].paramId == paramId)
                found.push_back(generator.values[i].value);
        return found;
    }

    // Keeps the names and drops their descriptions. As a set, the result can be compared without
    // regard to order.
    static std::set<std::string> Names(const AttributesDescription& description)
    {
        std::set<std::string> names;
        for (const auto& entry : description.attributes)
            names.insert(entry.first);
        return names;
    }
};

TEST_F(NotifierComposition, TheReleaseCopiesTheMainValueOnce)
{
    generator.params[kMain].value = 0.5f;
    generator.params[kOther].value = 0.0f;
    const auto bar = Make(R"(<softbar param="1" type="mouseupnotifier" reverse="1">)"
                          R"(<multiple_params param="2" title="secondary"/></softbar>)",
                          20, 100);
    const std::size_t mark = generator.values.size();
    bar->mouseDown(At(*bar, 10, 50));
    // Several small steps, so that a notifier writing on each drag event would show up before the
    // release.
    for (int y = 52; y <= 70; y += 2)
        bar->mouseDrag(At(*bar, 10, static_cast<float>(y)));
    EXPECT_TRUE(WritesTo(kOther, mark).empty()) << "nothing during the drag";
    // The drag must really have changed the main value, otherwise copying the old 0.5 would pass
    // the next check too.
    ASSERT_NE(generator.Value(kMain), 0.5f);
    bar->mouseUp(At(*bar, 10, 70));
    // Comparing with a list of one element checks the value and also that the release wrote it a
    // single time.
    EXPECT_EQ(WritesTo(kOther, mark), std::vector<float>{generator.Value(kMain)})
        << "the main parameter's own value, not the reversed display";
    EXPECT_EQ(generator.begins, generator.ends) << "the main gesture is ended by the notifier";
}

TEST_F(NotifierComposition, TheNotifiersReleaseStartsNoResetGlide)
{
    generator.params[kMain].value = 0.5f;
    struct Case
    {
        const char* type;
        bool glides;
    };
    // The row without a type shows that automatic-reset-ms does start the timer on release.
    // Without it, the false expected for the notifier would prove little.
    for (const Case& c : {Case{"", true}, Case{"mouseupnotifier", false}})
    {
        const auto bar = Make(std::string(R"(<softbar param="1" automatic-reset-ms="100" type=")") + c.type +
                                  R"("><multiple_params param="2" title="secondary"/></softbar>)",
                              20, 100);
        bar->mouseDown(At(*bar, 10, 50));
        bar->mouseDrag(At(*bar, 10, 40));
        bar->mouseUp(At(*bar, 10, 40));
        EXPECT_EQ(bar->GetResetTimer().isTimerRunning(), c.glides) << c.type;
        // Ends a glide that the first row started, so that it cannot go on changing the parameter
        // during the rest of the test.
        bar->GetResetTimer().stopTimer();
    }
}

TEST_F(NotifierComposition, ADoubleClickNotifiesTheDefaultAndResetsTheMainToItsCustomValue)
{
    // The current value 0.9, the default 0.6 and the custom reset value 0.3 all differ, so each
    // result shows which of them was used.
    generator.params[kMain].value = 0.9f;
    generator.params[kMain].defaultValue = 0.6f;
    const auto bar = Make(R"(<softbar param="1" type="mouseupnotifier" custom-reset-value="0.3">)"
                          R"(<multiple_params param="2" title="secondary"/></softbar>)",
                          20, 100);
    bar->mouseDoubleClick(At(*bar, 10, 50));
    EXPECT_FLOAT_EQ(generator.Value(kOther), 0.6f);
    EXPECT_FLOAT_EQ(generator.Value(kMain), 0.3f);
}

TEST_F(NotifierComposition, APressOnTheValueTextNotifiesNothing)
{
    generator.params[kMain].value = 0.5f;
    generator.params[kOther].value = 0.0f;
    const auto text = Make(R"(<textslider param="1" type="mouseupnotifier">)"
                           R"(<multiple_params param="2" title="secondary"/></textslider>)",
                           100, 40);
    // The cast to a reference throws std::bad_cast if the element makes another kind of slider, so
    // the test cannot go on with a wrong object.
    const juce::Rectangle<float> area = dynamic_cast<TextSlider&>(*text).GetTextDrawable().GetDrawingBounds();
    // The centre of an empty area would not be on the text, and the test would pass without
    // pressing it.
    ASSERT_FALSE(area.isEmpty());
    const juce::Point<float> on = area.getCentre();
    const std::size_t mark = generator.values.size();
    text->mouseDown(At(*text, on.x, on.y));
    text->mouseUp(At(*text, on.x, on.y));
    EXPECT_TRUE(WritesTo(kOther, mark).empty());
}

TEST_F(NotifierComposition, MissingTitlesFailTheCreation)
{
    // The message is compared in full, with the space at its end.
    EXPECT_EQ(ErrorOf(R"(<softbar param="1" type="mouseupnotifier"/>)"),
              "(X) WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" ");
}

TEST_F(NotifierComposition, APressHoldsTheParameterAtOneOnTheReversedSlider)
{
    // Starting from 0.5, both the press and the release have to write, since neither 0 nor 1 is
    // there beforehand.
    generator.params[3].value = 0.5f;
    const auto bar = Make(R"(<softbar param="1" type="mousedownparam" reverse="1">)"
                          R"(<multiple_params param="2" title="x"/>)"
                          R"(<multiple_params param="3" title="mouse-down-param"/></softbar>)",
                          20, 100);
    bar->mouseDown(At(*bar, 10, 50));
    EXPECT_FLOAT_EQ(generator.Value(3), 0.0f) << "1 on the reversed scale";
    bar->mouseUp(At(*bar, 10, 50));
    EXPECT_FLOAT_EQ(generator.Value(3), 1.0f);
    // The entry titled "x" comes first, so a choice by position would have hit parameter 2. The
    // check is made after the release, when such a mistake would have left 1 there and not 0.
    EXPECT_FLOAT_EQ(generator.Value(kOther), 0.0f) << "only the titled parameter";
}

TEST_F(NotifierComposition, ASingleParameterSliderHoldsNothing)
{
    generator.params[kMain].value = 0.5f;
    // There is no param attribute, so the one titled entry also becomes the slider's main
    // parameter. Holding it would overwrite the value the slider edits.
    const auto bar = Make(R"(<softbar type="mousedownparam"><multiple_params param="1" title="mouse-down-param"/></softbar>)", 20, 100);
    const std::size_t mark = generator.values.size();
    bar->mouseDown(At(*bar, 10, 50));
    bar->mouseUp(At(*bar, 10, 50));
    EXPECT_TRUE(WritesTo(kMain, mark).empty()) << "its only parameter is the value itself";
    EXPECT_EQ(ErrorOf(R"(<softbar param="1" type="mousedownparam"/>)"),
              "(X) WithMouseDownParam requires a multiple-param with title \"mouse-down-param\" ");
}

TEST_F(NotifierComposition, TheRandomAmountStartsAtItsDefault)
{
    // The text stops inside the opening tag so that a further attribute can be put in. The entries
    // text begins with the bracket that closes it.
    const std::string head = R"(<softbar param="1" type="randomfader" fader-size="10" fader-color="red" )"
                             R"(rand-color="0xff00c000" )";
    const std::string entries = R"(><multiple_params param="2" title="deviation"/></softbar>)";
    generator.params[kMain].value = 0.5f;
    // The deviation is at its maximum, so an amount of 0 is the only reason for the second slider
    // to draw nothing random.
    generator.params[kOther].value = 1.0f;
    const auto with = Make(head + R"(rand-default-value="0.3")" + entries, 20, 200);
    EXPECT_FLOAT_EQ(with->FindFeature<WithFaderRandom>()->mRandAmount, 0.3f);
    const auto without = Make(head + entries, 20, 200);
    EXPECT_FLOAT_EQ(without->FindFeature<WithFaderRandom>()->mRandAmount, 0.0f);
    // Counts pixels near the random colour, whose green is 192. The bound on red leaves out the
    // handle, which is painted red.
    const auto green = [](const juce::Image& image) {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt(x, y).getGreen() > 150 && image.getPixelAt(x, y).getRed() < 64 ? 1 : 0;
        return n;
    };
    EXPECT_GT(green(Paint(*with)), 0) << "the band";
    EXPECT_EQ(green(Paint(*without)), 0) << "no band and no mark";
}

TEST_F(NotifierComposition, TheRandomFaderDescribesOnlyTheViewAndItsType)
{
    const auto plain = Make(R"(<softbar param="1"/>)");
    const auto random = Make(R"(<softbar param="1" type="randomfader" fader-size="10" fader-color="red">)"
                             R"(<multiple_params param="2" title="deviation"/></softbar>)");
    // Starts from the names of a plain bar and adds "type" alone. Equality of the sets also fails
    // if fader-size, fader-color or a random attribute appears among the names.
    std::set<std::string> expected = Names(plain->GetAttributesDescription());
    expected.insert("type");
    EXPECT_EQ(Names(random->GetAttributesDescription()), expected)
        << "neither the fader's nor the random entries can be reached by name";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
