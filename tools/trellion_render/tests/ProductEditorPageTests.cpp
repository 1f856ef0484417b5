// The product editor's lists, envelope shapes and error popup through the
// built bundle in JUCE's VST3 hosting, used with the pointer as a user does.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace Corvane::Tools::Test
{
namespace
{

constexpr int kSettleMs = 10000;
constexpr int kModulationPage = 1;

class ProductEditorPages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", kModulationPage));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor";
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
        ASSERT_TRUE(mSession->OpenEditor());
    }
    void TearDown() override { mSession.reset(); }

    const ProbedWidget& Widget(const std::string& name) const
    {
        const ProbedWidget* widget = sLayout->Find(name);
        EXPECT_NE(widget, nullptr) << name;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    juce::AudioProcessorParameter& Param(const std::string& name) const
    {
        const ProbedParameter* parameter = sLayout->Parameter(name);
        juce::AudioProcessorParameter* hosted =
            parameter != nullptr ? mSession->Param(parameter->displayName) : nullptr;
        if (hosted == nullptr)
            throw std::runtime_error("no host parameter " + name);
        return *hosted;
    }
    juce::Point<int> At(const ProbedWidget& widget) const { return mSession->ScreenCentre(widget); }
    void ShowModulationPage()
    {
        mSession->Click(At(Widget("Page Modulation Button")));
        Pump(300);
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductEditorPages::sLayout;

/** The screen area whose pixels differ between the two pictures of the
    whole screen; empty when none differ. */
juce::Rectangle<int> ChangedArea(const Corvane::Test::CapturedPixels& before,
                                 const Corvane::Test::CapturedPixels& after)
{
    int left = after.width, top = after.height, right = -1, bottom = -1;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (before.At(x, y) != after.At(x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>(left, top, right - left + 1, bottom - top + 1);
}

Corvane::Test::CapturedPixels Screen()
{
    return Corvane::Test::CaptureScreenArea(0, 0, 2048, 1280);
}

TEST_F(ProductEditorPages, ChoosingFromAListSetsTheParameterToTheEnginesItem)
{
    ShowModulationPage();
    const ProbedWidget* box = sLayout->BoundTo("Filter1_Mode", "Combobox");
    ASSERT_NE(box, nullptr) << "Filter 1's mode is a list";
    const ProbedParameter* mode = sLayout->Parameter("Filter1_Mode");
    ASSERT_NE(mode, nullptr);
    const auto wanted = std::find(mode->items.begin(), mode->items.end(), "LowPass 24dB");
    ASSERT_NE(wanted, mode->items.end());
    juce::AudioProcessorParameter& parameter = Param("Filter1_Mode");
    ASSERT_NE(parameter.getCurrentValueAsText(), "LowPass 24dB");

    // The list opens under the box with a row for each of the engine's items.
    mSession->Hover(At(*box));
    Pump(200);
    const auto closed = Screen();
    mSession->Click(At(*box));
    juce::Rectangle<int> menu;
    ASSERT_TRUE(PumpUntil(
        [&] {
            menu = ChangedArea(closed, Screen());
            return menu.getHeight() > 40;
        },
        kSettleMs))
        << "the list opens";
    Pump(300);
    menu = ChangedArea(closed, Screen());
    const auto rows = static_cast<int>(mode->items.size());
    const int row = menu.getHeight() / rows;
    EXPECT_GE(row, 14) << menu.toString();
    const auto index = static_cast<int>(wanted - mode->items.begin());

    ParameterRecorder recorder(parameter);
    mSession->Click({menu.getCentreX(), menu.getY() + row * index + row / 2});
    EXPECT_TRUE(PumpUntil([&] { return parameter.getCurrentValueAsText() == "LowPass 24dB"; }, kSettleMs))
        << parameter.getCurrentValueAsText();
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "begin"), 1);
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "end"), 1);
    EXPECT_TRUE(PumpUntil([&] { return ChangedArea(closed, Screen()).getHeight() < menu.getHeight(); }, kSettleMs))
        << "the list closes";
}

TEST_F(ProductEditorPages, DraggingTheAttackPointIsOneGestureOnTheAttackAndUndoes)
{
    ShowModulationPage();
    const ProbedWidget& shape = Widget("EnvVCA1 Shape");
    // The attack's point: the first draggable point inside the shape.
    const ProbedWidget* point = nullptr;
    for (const ProbedWidget& widget : sLayout->widgets)
        if (widget.name.rfind("Point ", 0) == 0 && widget.shown && shape.bounds.contains(widget.bounds.getCentre()) &&
            (point == nullptr || widget.bounds.getCentreY() < point->bounds.getCentreY()))
            point = &widget;
    ASSERT_NE(point, nullptr) << "the attack's point is in the shape";

    juce::AudioProcessorParameter& attack = Param("EnvVCA1_Attack");
    juce::AudioProcessorParameter& decay = Param("EnvVCA1_Decay");
    const float before = attack.getValue();
    const float decayBefore = decay.getValue();
    // The history takes changes 3 s after the start-up preset cleared it.
    Pump(3200);
    {
        ParameterRecorder recorder(attack);
        mSession->Drag(At(*point), At(*point) + juce::Point<int>(30, 0));
        ASSERT_GE(recorder.events.size(), 3u);
        EXPECT_EQ(recorder.events.front(), "begin");
        EXPECT_EQ(recorder.events.back(), "end");
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "begin"), 1);
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "end"), 1);
    }
    EXPECT_GT(attack.getValue(), before + 0.01f) << "a drag right lengthens the attack";
    EXPECT_EQ(decay.getValue(), decayBefore) << "only the attack moves";

    Pump(1200);
    mSession->Click(At(Widget("Undo Button")));
    EXPECT_TRUE(PumpUntil([&] { return std::abs(attack.getValue() - before) < 1e-4f; }, kSettleMs))
        << "undo gives back " << before << ", the value is " << attack.getValue();
}

TEST_F(ProductEditorPages, AnUnsupportedSampleRateOpensThePopupWithItsMessage)
{
    const ProbedWidget& popup = Widget("MessagePopup");
    const ProbedWidget& message = Widget("MessagePopup Message");
    mSession->Hover(mSession->ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
    Pump(300);
    const auto before = mSession->Capture();

    mSession->Plugin().releaseResources();
    mSession->Plugin().prepareToPlay(22050.0, 64);
    juce::Rectangle<int> changed;
    ASSERT_TRUE(PumpUntil(
        [&] {
            changed = ChangedArea(before, mSession->Capture());
            return changed.contains(message.bounds.getCentre());
        },
        kSettleMs))
        << "the popup opens over the editor";
    Pump(300);

    // Its text as the reference picture shows it (data/product/popup-sample-rate.png,
    // written with TRELLION_WRITE_EDITOR_REFERENCE=1), within the popup's area.
    const auto shown = mSession->Capture();
    const juce::File reference(juce::String(TRELLION_EDITOR_PICTURES) + "/popup-sample-rate.png");
    if (std::getenv("TRELLION_WRITE_EDITOR_REFERENCE") != nullptr)
    {
        reference.deleteFile();
        juce::FileOutputStream out(reference);
        juce::PNGImageFormat().writeImageToStream(ToImage(shown), out);
    }
    const juce::Image expected = juce::ImageFileFormat::loadFrom(reference);
    ASSERT_TRUE(expected.isValid()) << reference.getFullPathName();
    long alike = 0;
    const juce::Rectangle<int> area = popup.bounds.getIntersection({0, 0, shown.width, shown.height});
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour want = expected.getPixelAt(x, y);
            const juce::Colour got(shown.At(x, y));
            alike += std::abs(want.getRed() - got.getRed()) <= 8 && std::abs(want.getGreen() - got.getGreen()) <= 8 &&
                     std::abs(want.getBlue() - got.getBlue()) <= 8;
        }
    EXPECT_GE(alike * 100, 99L * area.getWidth() * area.getHeight()) << alike << " pixels alike in " << area.toString();

    // A supported rate closes it.
    mSession->Plugin().releaseResources();
    mSession->Plugin().prepareToPlay(48000.0, 64);
    EXPECT_TRUE(PumpUntil([&] { return !ChangedArea(before, mSession->Capture()).contains(message.bounds.getCentre()); },
                          kSettleMs))
        << "the popup closes";
}

} // namespace
} // namespace Corvane::Tools::Test
