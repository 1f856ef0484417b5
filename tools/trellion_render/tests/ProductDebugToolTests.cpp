// The developer's debug window through the built bundle in JUCE's VST3
// hosting, with the X server's own keyboard and pointer: with the developer
// marker in the maker folder, Shift+D opens the "Debug Tool Window" and
// closes it again; Alt+click on a knob selects it for the tools without
// turning it; without the marker Shift+D opens nothing.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XTestKeyboard.h"
#include "testsupport/XWindowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Corvane::Tools::Test
{
namespace
{
namespace fs = std::filesystem;

constexpr int kSettleMs = 10000;
constexpr const char* kDebugWindow = "Debug Tool Window";

bool DebugWindowShown()
{
    const auto names = Corvane::Test::MappedWindowNames();
    return std::find(names.begin(), names.end(), kDebugWindow) != names.end();
}

/** The developer marker in the bundle's maker folder for as long as it lives. */
class DeveloperMarker
{
public:
    DeveloperMarker() : mPath(fs::u8path(std::string(TRELLION_PLUGIN_BUNDLE) + "/Contents/Resources/Corvane/debugmode.txt"))
    {
        fs::create_directories(mPath.parent_path());
        std::ofstream(mPath) << "1";
    }
    ~DeveloperMarker()
    {
        std::error_code ignored;
        fs::remove(mPath, ignored);
    }
    DeveloperMarker(const DeveloperMarker&) = delete;
    DeveloperMarker& operator=(const DeveloperMarker&) = delete;

private:
    fs::path mPath;
};

class ProductDebugTool : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor";
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
    }
    void TearDown() override { mSession.reset(); }

    /** A click on the message bar gives the editor the keyboard focus. */
    void FocusTheEditor()
    {
        const ProbedWidget* bar = sLayout->Find("Message Bar");
        ASSERT_NE(bar, nullptr);
        mSession->Click(mSession->ScreenCentre(*bar));
        Pump(200);
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    Corvane::Test::XTestKeyboard mKeyboard;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductDebugTool::sLayout;

TEST_F(ProductDebugTool, ShiftDOpensTheDebugWindowOnlyWithTheDeveloperMarker)
{
    ASSERT_TRUE(mKeyboard.IsAvailable());
    ASSERT_TRUE(mSession->OpenEditor());
    FocusTheEditor();
    ASSERT_TRUE(mSession->Type("D"));
    Pump(500);
    EXPECT_FALSE(DebugWindowShown()) << "no marker: Shift+D is not the editor's";
    mSession->CloseEditor();

    const DeveloperMarker marker;
    ASSERT_TRUE(mSession->OpenEditor());
    FocusTheEditor();
    ASSERT_TRUE(mSession->Type("D"));
    EXPECT_TRUE(PumpUntil(DebugWindowShown, kSettleMs)) << "Shift+D opens the debug window";

    // Alt+click on a knob selects it for the tools: its value stays, and the
    // editor draws the selection round it.
    const ProbedWidget* knob = sLayout->BoundTo("Filter1_Cutoff", "SoftKnob");
    ASSERT_NE(knob, nullptr);
    juce::AudioProcessorParameter* cutoff = mSession->Param("Filter1_Cutoff");
    ASSERT_NE(cutoff, nullptr);
    const float value = cutoff->getValue();
    const auto before = mSession->Capture();
    ASSERT_TRUE(mKeyboard.Hold(Corvane::Test::XTestKeyboard::Modifier::kAlt, true));
    mSession->Click(mSession->ScreenCentre(*knob));
    ASSERT_TRUE(mKeyboard.Hold(Corvane::Test::XTestKeyboard::Modifier::kAlt, false));
    const juce::Rectangle<int> around = knob->bounds.expanded(4);
    EXPECT_TRUE(PumpUntil(
        [&] {
            const auto shown = mSession->Capture();
            for (int y = around.getY(); y < around.getBottom(); ++y)
                for (int x = around.getX(); x < around.getRight(); ++x)
                    if (shown.At(x, y) != before.At(x, y))
                        return true;
            return false;
        },
        kSettleMs))
        << "the selected knob is drawn highlighted";
    EXPECT_FLOAT_EQ(cutoff->getValue(), value) << "an Alt+click does not turn the knob";

    FocusTheEditor();
    ASSERT_TRUE(mSession->Type("D"));
    EXPECT_TRUE(PumpUntil([] { return !DebugWindowShown(); }, kSettleMs)) << "a second Shift+D closes it";
}

} // namespace
} // namespace Corvane::Tools::Test
