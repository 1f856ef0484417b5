// The product editor's lists, envelope shapes and error popup through the
// built bundle in JUCE's VST3 hosting, used with the pointer as a user does.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace Corvane::Tools::Test
{
namespace
{

constexpr int kSettleMs = 10000;
constexpr int kModulationPage = 1;
// A list's rows at 100 %: the item height of the GUI files' lists, inside
// the menu's border.
constexpr int kRowHeight = 18;
constexpr int kMenuBorder = 2;
// Half the envelope points' size at 100 %.
constexpr int kPointRadius = 4;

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

    // The list opens under the box, one row of the box's item height for
    // each of the engine's items, inside the menu's border.
    const auto index = static_cast<int>(wanted - mode->items.begin());
    const juce::Rectangle<int> boxOnScreen = box->bounds + mSession->ScreenBounds().getPosition();
    const juce::Rectangle<int> rows(boxOnScreen.getX(), boxOnScreen.getBottom() + kMenuBorder, boxOnScreen.getWidth(),
                                    kRowHeight * static_cast<int>(mode->items.size()));
    const auto before = mSession->Capture();
    const auto changedRows = [&] {
        const auto now = mSession->Capture();
        const juce::Rectangle<int> area = rows - mSession->ScreenBounds().getPosition();
        int changed = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                changed += now.At(x, y) != before.At(x, y) ? 1 : 0;
        return changed;
    };
    mSession->Click(At(*box));
    ASSERT_TRUE(PumpUntil([&] { return changedRows() > rows.getWidth() * rows.getHeight() / 2; }, kSettleMs))
        << "the list opens over " << rows.toString();
    Pump(200);

    ParameterRecorder recorder(parameter);
    mSession->Click({rows.getCentreX(), rows.getY() + kRowHeight * index + kRowHeight / 2});
    EXPECT_TRUE(PumpUntil([&] { return parameter.getCurrentValueAsText() == "LowPass 24dB"; }, kSettleMs))
        << parameter.getCurrentValueAsText();
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "begin"), 1);
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "end"), 1);
    EXPECT_TRUE(PumpUntil([&] { return changedRows() < rows.getWidth() * rows.getHeight() / 4; }, kSettleMs))
        << "the list closes";
}

TEST_F(ProductEditorPages, DraggingTheAttackPointIsOneGestureOnTheAttackAndUndoes)
{
    ShowModulationPage();
    const ProbedWidget& shape = Widget("EnvVCA1 Shape");
    ASSERT_FALSE(shape.bounds.isEmpty());
    juce::AudioProcessorParameter& attack = Param("EnvVCA1_Attack");
    juce::AudioProcessorParameter& decay = Param("EnvVCA1_Decay");
    // A known shape: the sustain's plateau takes a third of the width, each
    // time its value's share of a third of the rest; the attack's point
    // sits at the top.
    attack.setValueNotifyingHost(0.15f);
    decay.setValueNotifyingHost(0.3f);
    Param("EnvVCA1_Sustain").setValueNotifyingHost(0.5f);
    const float before = attack.getValue();
    const float decayBefore = decay.getValue();
    const juce::Point<int> point =
        mSession->ScreenBounds().getPosition() + shape.bounds.getPosition() +
        juce::Point<int>(static_cast<int>(0.15f / 3.0f * static_cast<float>(shape.bounds.getWidth()) * 2.0f / 3.0f),
                         kPointRadius);
    // The history takes changes 3 s after the start-up preset cleared it.
    Pump(3200);
    {
        ParameterRecorder recorder(attack);
        mSession->Drag(point, point + juce::Point<int>(30, 0));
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

} // namespace
} // namespace Corvane::Tools::Test
