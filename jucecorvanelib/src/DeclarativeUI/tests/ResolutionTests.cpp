// Selecting a resolution: size parameter, scale, root size, image folder for
// the display scale, listeners, and a GUI painted at a smaller resolution.

#include "jucecorvanelib/src/DeclarativeUI/IResolutionView.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

#include "testsupport/ExceptionMessage.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

/** Stands in for the editor view's render state until the view exists. */
class StandInRenderState : public IOpenGLRenderState
{
public:
    // Returns what ScaledRoot::SetViewScale stored last; 1 until then.
    float GetViewScale() const override { return scale; }
    juce::OpenGLShaderProgram* GetShaderProgram(const std::string&) override { return nullptr; }
    juce::OpenGLContext* GetOpenGLContext() override { return nullptr; }
    float scale = 1.0f;
};

// Plays both roles the builder needs: the root component to be resized and the view to be told
// about scale and flags. SetViewScale writes into state, which is also this component's scale
// source, so a selected resolution reaches the component's own scaling without an editor view.
class ScaledRoot : public SmartComponent, public IResolutionView
{
public:
    // The body runs after the members are constructed, so state already exists when its address is
    // handed over.
    ScaledRoot() : SmartComponent("root") { SetScaleSource(&state); }
    void SetViewScale(float scale) override { state.scale = scale; }
    void SetResolutionChanging(bool on) override { changing.push_back(on); }
    StandInRenderState state;
    // Keeps each flag in order, so a test can check that every true is followed by its false.
    std::vector<bool> changing;
};

class CountingListener : public IResolutionListener
{
public:
    void OnResolutionChanged() override
    {
        // Counted before the hook runs, so a notification nested inside the hook would show as a
        // second count.
        ++count;
        if (onChange)
            onChange();
    }
    int count = 0;
    std::function<void()> onChange;
};

// Serves both as the parameter id in the context and as the key into the generator's parameters.
constexpr int kSizeParam = 5;

class Resolutions : public BuilderTest
{
protected:
    /** A builder over the scaled root, with 80/100/120 % and a size parameter at 100 %. */
    RecordingBuilder& Make(int slot = 0, bool sizeParam = true)
    {
        // A size that no resolution has, so an untouched root can be told from a resized one.
        scaled.setBounds(0, 0, 10, 10);
        recording = std::make_unique<RecordingBuilder>(&presetManager, &midi, &scaled, slot, generator);
        // Reads the member at each call, so a test can change or reset displayScale after Make.
        recording->SetDisplayScaleSource([this](juce::Point<int>) { return displayScale; });
        recording->AddResolutionListener(&listener);
        SShared& context = recording->GetContext();
        context.resolutions = {{"80%", "80%", 800, 480}, {"100%", "100%", 1000, 600}, {"120%", "120%", 1200, 720}};
        if (sizeParam)
        {
            // The items repeat the resolution names in the same order. A value of 0.5 is the
            // middle of three, index 1 of 0 to 2, hence 100%.
            context.sizeParamId = kSizeParam;
            generator.params[kSizeParam].items = {"80%", "100%", "120%"};
            generator.params[kSizeParam].value = 0.5f;
        }
        return *recording;
    }
    // Usable only after Make, which creates the builder.
    SShared& Context() { return recording->GetContext(); }

    RecordingGenerator generator;
    ScaledRoot scaled;
    CountingListener listener;
    std::optional<double> displayScale = 1.0;
    // Declared last and so destroyed first, while the generator, root and listener it was given
    // are still alive.
    std::unique_ptr<RecordingBuilder> recording;
};

TEST_F(Resolutions, SelectingScalesAgainstTheLastEntryAndKeepsTheSizeParameterInStep)
{
    RecordingBuilder& b = Make();
    b.SetResolution("80%");
    // The last entry is the reference, so 80% gives 80 / 120, about 0.667, and not 0.8.
    EXPECT_FLOAT_EQ(Context().uiScale, 80.0f / 120.0f);
    EXPECT_FLOAT_EQ(scaled.state.scale, 80.0f / 120.0f);
    EXPECT_EQ(scaled.getBounds(), juce::Rectangle<int>(0, 0, 800, 480));
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_EQ(generator.values[0].paramId, kSizeParam);
    // Index 0 of three items is the value 0. It is written with notify off.
    EXPECT_FLOAT_EQ(generator.values[0].value, 0.0f);
    EXPECT_FALSE(generator.values[0].notify);
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(scaled.changing, (std::vector<bool>{true, false}));

    b.SetResolution("80%");
    EXPECT_EQ(generator.values.size(), 1u) << "a size parameter already at the target is not written";
}

TEST_F(Resolutions, SectionMustMatchTheSizeParameter)
{
    RecordingBuilder& b = Make();
    const XmlText swapped(R"(<resolutions><r name="80%" w="8" h="4"/><r name="100%" w="10" h="6"/></resolutions>)");
    // The counts agree, but the order differs: the first pair compared is "100%" in the parameter
    // against "80%" in the node.
    generator.params[kSizeParam].items = {"100%", "80%"};
    EXPECT_EQ(MessageOf([&] { b.BuildResolutionsNode(&swapped.Root()); }),
              "The resolutions node doesn't match the size parameter: Got \"100%\" in param, \"80%\" in resolution "
              "node.");
    // Three items against two nodes: the count is reported even though the first two names agree.
    generator.params[kSizeParam].items = {"80%", "100%", "120%"};
    EXPECT_EQ(MessageOf([&] { b.BuildResolutionsNode(&swapped.Root()); }),
              "The resolutions node doesn't match the size parameter: The number of resolutions is not the same.");
    // An id of -1 stands for no size parameter.
    Context().sizeParamId = -1;
    EXPECT_TRUE(b.BuildResolutionsNode(&swapped.Root())) << "without a size parameter nothing is checked";
}

TEST_F(Resolutions, ImageFolderSuitsTheDisplayScale)
{
    RecordingBuilder& b = Make(0, false);
    Context().resolutions = {{"100%", "100%", 100, 60}, {"150%", "150%", 150, 90}, {"200%", "200%", 200, 120}};
    // The folder follows resolution times display scale: 100% on a display of 2.0 asks for 200%,
    // and on 1.0 for 100%.
    displayScale = 2.0;
    b.SetResolution("100%");
    EXPECT_EQ(CorvaneImageManager::GetInstance().GetSizeValue(), "200%");
    displayScale = 1.0;
    b.SetResolution("100%");
    EXPECT_EQ(CorvaneImageManager::GetInstance().GetSizeValue(), "100%");

    // A path that is no percentage is skipped; no display leaves the folder alone.
    Context().resolutions[0].path = "hd";
    // 100% × 1.5 asks for 150%, which the second entry supplies although the selected entry's own
    // path "hd" is unusable.
    displayScale = 1.5;
    b.SetResolution("100%");
    EXPECT_EQ(CorvaneImageManager::GetInstance().GetSizeValue(), "150%");
    // With no display scale known, selecting 200% keeps the folder of the previous selection.
    displayScale.reset();
    b.SetResolution("200%");
    EXPECT_EQ(CorvaneImageManager::GetInstance().GetSizeValue(), "150%");
}

TEST_F(Resolutions, NextAndPreviousStopAtTheEnds)
{
    RecordingBuilder& b = Make();
    b.SetResolution("120%");
    EXPECT_FALSE(b.SetNextResolution());
    EXPECT_TRUE(b.SetPreviousResolution());
    EXPECT_EQ(Context().currentResolution, "100%");
    EXPECT_TRUE(b.SetPreviousResolution());
    EXPECT_FALSE(b.SetPreviousResolution());
    EXPECT_EQ(Context().currentResolution, "80%");
    EXPECT_TRUE(b.SetNextResolution());
    EXPECT_EQ(Context().currentResolution, "100%");

    // The current name is now in no entry. Had "100%" remained current, previous would have given
    // "80%" instead of the last entry.
    b.SetResolution("zzz");
    EXPECT_FALSE(b.SetNextResolution());
    EXPECT_TRUE(b.SetPreviousResolution()) << "from an absent name, previous selects the last";
    EXPECT_EQ(Context().currentResolution, "120%");
}

TEST_F(Resolutions, UnknownNamesOnlyResizeTheRootToTheLastEntry)
{
    RecordingBuilder& b = Make();
    Corvane::Test::CapturingLogSink log;
    // The empty name and an unknown one both resize the root, but only the unknown one is logged.
    b.SetResolution("");
    EXPECT_EQ(scaled.getBounds(), juce::Rectangle<int>(0, 0, 1200, 720));
    EXPECT_FALSE(log.Contains("not found in UIBuilder"));
    b.SetResolution("33%");
    EXPECT_TRUE(log.Contains("Resolution 33% not found in UIBuilder"));
    EXPECT_FLOAT_EQ(Context().uiScale, 1.0f);
    EXPECT_EQ(listener.count, 0);
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(Resolutions, SlotBuildTouchesNeitherScaleNorSizeButTellsTheListeners)
{
    // Slot 1 in place of the default 0; the same selection would otherwise scale to 80 / 120 and
    // resize the root to 800 × 480.
    RecordingBuilder& b = Make(1);
    b.SetResolution("80%");
    EXPECT_FLOAT_EQ(Context().uiScale, 1.0f);
    EXPECT_FLOAT_EQ(scaled.state.scale, 1.0f);
    EXPECT_EQ(scaled.getBounds(), juce::Rectangle<int>(0, 0, 10, 10));
    EXPECT_TRUE(generator.values.empty());
    EXPECT_EQ(listener.count, 1);
    // The image folder is still switched for a slot.
    EXPECT_EQ(CorvaneImageManager::GetInstance().GetSizeValue(), "80%");
}

TEST_F(Resolutions, ListenerSelectingAgainIsIgnored)
{
    RecordingBuilder& b = Make();
    // Runs from within the notification of the first selection, so this second call arrives while
    // that one is still under way.
    listener.onChange = [&b] { b.SetResolution("120%"); };
    b.SetResolution("80%");
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(Context().currentResolution, "80%");
    EXPECT_EQ(scaled.getBounds(), juce::Rectangle<int>(0, 0, 800, 480));
}

TEST_F(Resolutions, NamesThatAreNoPercentageLeaveTheFlagsCleared)
{
    RecordingBuilder& b = Make(0, false);
    Context().resolutions = {{"big", "big", 500, 300}, {"100%", "100%", 1000, 600}};
    Corvane::Test::CapturingLogSink log;
    // The entry exists, but its name yields no number to scale by, so the selection stops before
    // the root is resized and its size stays at 10 × 10.
    b.SetResolution("big");
    EXPECT_TRUE(log.Contains("Resolution big Invalid name, should be of type 90% "));
    EXPECT_EQ(scaled.getBounds(), juce::Rectangle<int>(0, 0, 10, 10));
    b.SetResolution("100%");
    EXPECT_EQ(scaled.getBounds(), juce::Rectangle<int>(0, 0, 1000, 600));
    // Two selections, two complete pairs: the failed one also lowered the flag it had raised.
    EXPECT_EQ(scaled.changing, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Resolutions, FitPrefersTheSizeParameterThenTheLastEntryThatFits)
{
    RecordingBuilder& b = Make(0, false);
    // 120% needs a height of 720 and only 700 is available, so 100% with 1000 × 600 is the last
    // that fits.
    b.FitResolution(1280, 700, 1.0f);
    EXPECT_EQ(Context().currentResolution, "100%");
    b.FitResolution(700, 400, 1.0f);
    EXPECT_EQ(Context().currentResolution, "80%") << "nothing fits: the first";
    // The width becomes 1300 while the height stays 700, still short of 720. Widening both would
    // give 910 and select 120%.
    b.FitResolution(1000, 700, 1.3f);
    EXPECT_EQ(Context().currentResolution, "100%") << "the factor widens the width only";

    Context().sizeParamId = kSizeParam;
    generator.params[kSizeParam].items = {"80%", "100%", "120%"};
    // Value 0 is the first item, and it wins although 100% would fit as well.
    generator.params[kSizeParam].value = 0.0f;
    b.FitResolution(1280, 700, 1.0f);
    EXPECT_EQ(Context().currentResolution, "80%");
}

TEST_F(Resolutions, GuiPaintedAtHalfTheReferenceSize)
{
    // Fills the builder that the base fixture's Build and Find work with; recording stays empty in
    // this test.
    builder = std::make_unique<TestBuilder>(&presetManager, &midi, &scaled, 0);
    builder->SetDisplayScaleSource([](juce::Point<int>) { return std::optional<double>(1.0); });
    ASSERT_TRUE(Build(R"(<gui syntax_version="2">
        <resolutions><resolution name="50%" w="300" h="200"/><resolution name="100%" w="600" h="400"/></resolutions>
        <components x="0" y="0" w="600" h="400">
          <label title="bg" x="0" y="0" w="600" h="400" using-scale="1" bg-color="#FF0000FF"/>
          <label title="child" x="100" y="100" w="50" h="50" using-scale="1" bg-color="#FFFF0000"/>
        </components></gui>)"))
        << Error();
    // The scale is 50 / 100, so the child's (100, 100, 50, 50) becomes (50, 50, 25, 25).
    builder->SetResolution("50%");
    ASSERT_EQ(scaled.getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    EXPECT_EQ(Find("child")->getBounds(), juce::Rectangle<int>(50, 50, 25, 25));
    juce::Image image(juce::Image::ARGB, 300, 200, true);
    juce::Graphics g(image);
    scaled.paintEntireComponent(g, true);
    // (60, 60) lies inside the child's 50 to 75 square and (90, 90) outside it, where the blue
    // background shows.
    EXPECT_EQ(image.getPixelAt(60, 60).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(image.getPixelAt(90, 90).getARGB(), 0xFF0000FFu);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
