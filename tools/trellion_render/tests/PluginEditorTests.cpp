// The built bundle's editor in JUCE's VST3 hosting under a virtual X server:
// the host opens it in a window, the plug-in's loop and timers run through
// the host's, and the picture it shows is read back from the X server. The
// bundle is linked into a folder of the test with a small GUI of its own
// (data/demo_gui.xml) in place of the product's.

#include "testsupport/TempFolder.h"
#include "tools/trellion_render/tests/LinkedBundle.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XScreenCapture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;
using Corvane::Test::CapturedPixels;

// The demo GUI's colours (data/demo_gui.xml) and where each shows at 100 %.
constexpr std::uint32_t kBackground = 0xFF20242C;
constexpr std::uint32_t kTitleBar = 0xFF3A6EA5;
constexpr std::uint32_t kValueBar = 0xFFC0504D;
const juce::Rectangle<int> kValueLabel(40, 140, 480, 40);

/** The built bundle linked into the folder, with the demo GUI in place of
    the product's. */
std::string LinkBundleWithDemoGui(const Corvane::Test::TempFolder& folder)
{
    const std::string linked = Corvane::Tools::Test::LinkBundle(folder, TRELLION_PLUGIN_BUNDLE);
    fs::copy_file(TRELLION_DEMO_GUI,
                  Corvane::Tools::Test::ReplaceInLinkedBundle(linked, "Contents/Resources/trellion_plugin_gui.xml"));
    return linked;
}

void Pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

/** Pumps until the condition holds, at most the given time; whether it held. */
bool PumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 10)
    {
        if (condition())
            return true;
        Pump(10);
    }
    return condition();
}

// How long a check waits for the editor to show a change: the waits end as
// soon as it shows, so the limit only matters on a loaded machine.
constexpr int kSettleMs = 20000;

CapturedPixels Capture(const juce::Component& editor)
{
    const auto area = editor.getScreenBounds();
    return Corvane::Test::CaptureScreenArea(area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

juce::Image ToImage(const CapturedPixels& pixels)
{
    juce::Image image(juce::Image::ARGB, pixels.width, pixels.height, false);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            image.setPixelAt(x, y, juce::Colour(pixels.At(x, y)));
    return image;
}

std::vector<std::uint32_t> Crop(const CapturedPixels& pixels, juce::Rectangle<int> area)
{
    std::vector<std::uint32_t> crop;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            crop.push_back(pixels.At(x, y));
    return crop;
}

class PluginEditor : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Corvane::Test::PrepareXDisplayForJuce(); }
};

TEST_F(PluginEditor, OpensInTheHostWindowShowsTheGuiAndFollowsTheParameters)
{
    const juce::ScopedJuceInitialiser_GUI library;
    Corvane::Test::TempFolder folder;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::String(LinkBundleWithDemoGui(folder)));
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types[0]->name, "Trellion 3");
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        format.createInstanceFromDescription(*types[0], 48000.0, 64, error);
    ASSERT_NE(plugin, nullptr) << error;

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getWidth(), 960) << "the resolution \"GUI Size\" selects by default (100 %)";
    EXPECT_EQ(editor->getHeight(), 600);

    auto window = std::make_unique<juce::DocumentWindow>("Trellion 3", juce::Colours::white, 0);
    window->setUsingNativeTitleBar(false);
    window->setTitleBarHeight(0);
    window->setContentNonOwned(editor.get(), true);
    window->setTopLeftPosition(20, 20);
    window->setVisible(true);

    // The editor is drawn at no fixed time after the window shows: once it
    // looks as its reference picture, or, writing that picture, once it
    // holds still.
    const fs::path reference = fs::path(TRELLION_EDITOR_REFERENCE);
    const bool writing = std::getenv("TRELLION_WRITE_EDITOR_REFERENCE") != nullptr;
    const juce::Image expected = juce::ImageFileFormat::loadFrom(juce::File(reference.string()));
    const auto matchingPixels = [&](const CapturedPixels& pixels) {
        return Corvane::Test::CountPixelsNear(
            pixels, [&](int x, int y) { return expected.getPixelAt(x, y).getARGB(); }, 8);
    };
    CapturedPixels shown = Capture(*editor);
    int alike = 0;
    EXPECT_TRUE(PumpUntil(
        [&] {
            CapturedPixels now = Capture(*editor);
            alike = now.argb == shown.argb ? alike + 1 : 0;
            shown = std::move(now);
            if (writing || !expected.isValid() || expected.getWidth() != shown.width ||
                expected.getHeight() != shown.height)
                return alike >= 10;
            return matchingPixels(shown) * 100 >= 99L * shown.width * shown.height;
        },
        kSettleMs))
        << "the editor is drawn";
    ASSERT_EQ(shown.width, 960);
    ASSERT_EQ(shown.height, 600);
    std::set<std::uint32_t> colours(shown.argb.begin(), shown.argb.end());
    EXPECT_GT(colours.size(), 3u) << "the editor area is not blank";
    EXPECT_EQ(shown.At(900, 550), kBackground);
    EXPECT_EQ(shown.At(44, 44), kTitleBar);
    EXPECT_EQ(shown.At(44, 144), kValueBar);

    if (writing)
    {
        juce::FileOutputStream out(juce::File(reference.string()));
        out.setPosition(0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream(ToImage(shown), out);
        out.flush();
    }
    const juce::Image written =
        writing ? juce::ImageFileFormat::loadFrom(juce::File(reference.string())) : expected;
    ASSERT_TRUE(written.isValid()) << reference;
    ASSERT_EQ(written.getWidth(), shown.width);
    ASSERT_EQ(written.getHeight(), shown.height);
    const long matching = Corvane::Test::CountPixelsNear(
        shown, [&](int x, int y) { return written.getPixelAt(x, y).getARGB(); }, 8);
    EXPECT_GE(matching * 100, 99L * shown.width * shown.height) << matching << " matching pixels";

    // A value set by the host reaches the label an expression feeds.
    juce::AudioProcessorParameter* tune = nullptr;
    for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
        if (parameter->getName(64) == "Master Tune")
            tune = parameter;
    ASSERT_NE(tune, nullptr);
    const auto before = Crop(shown, kValueLabel);
    tune->setValueNotifyingHost(tune->getValue() > 0.5f ? 0.1f : 0.9f);
    EXPECT_TRUE(PumpUntil([&] { return Crop(Capture(*editor), kValueLabel) != before; }, kSettleMs)) << "the label follows the parameter through the plug-in's own loop";

    window->clearContentComponent();
    window.reset();
    editor.reset();
    Pump(100);
    plugin.reset();
    Pump(100);
}

} // namespace
