// The unsupported-sample-rate popup through the built bundle in JUCE's VST3
// hosting: the host prepares the instance at a rate the engine cannot run,
// the open editor tells the user and the instance plays silence; "Ok"
// closes the popup, a supported rate withdraws it and brings the sound back,
// and an editor opened after an unsupported prepare shows it at once.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Tools::Test
{
namespace
{

constexpr int kRateSettleMs = 10000;
constexpr int kBlockSize = 64;

double Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

class ProductSampleRate : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", 0));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor: " << sLayout->errors;
        const ProbedWidget* popup = sLayout->Find("MessagePopup");
        ASSERT_NE(popup, nullptr);
        mPopup = popup->bounds;
        const ProbedWidget* ok = sLayout->Find("MessagePopup Buttons 1");
        ASSERT_NE(ok, nullptr);
        mOk = ok->bounds;
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
    }
    void TearDown() override { mSession.reset(); }

    void Prepare(double rate)
    {
        mSession->Plugin().releaseResources();
        mSession->Plugin().prepareToPlay(rate, kBlockSize);
    }
    /** Opens the editor and keeps its settled picture as the one without a
        popup: drawn, its cables come to rest where the popup would be. */
    void OpenEditor()
    {
        ASSERT_TRUE(mSession->OpenEditor());
        ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > 0; }, kRateSettleMs)) << "the editor draws";
        bool still = false;
        mClean = StillCapture(*mSession, mPopup, still, kRateSettleMs);
        ASSERT_TRUE(still) << "the editor holds still where the popup would show";
    }
    /** The popup darkens the editor and draws itself in the middle, where
        about 55 % of the pixels stay alike (the theme is dark); without it
        the swaying cables and the played key leave well over 80 %. */
    bool PopupShown() const { return AreaAlike(mClean, mSession->Capture(), mPopup) < 0.7; }
    bool PopupGone() const { return AreaAlike(mClean, mSession->Capture(), mPopup) > 0.8; }
    void ClickOk() { ClickPopupButton(*mSession, mPopup, mOk); }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    juce::Rectangle<int> mPopup;
    juce::Rectangle<int> mOk;
    Corvane::Test::CapturedPixels mClean;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductSampleRate::sLayout;

TEST_F(ProductSampleRate, AnUnsupportedRateIsToldAndSilentUntilASupportedOneWithdrawsIt)
{
    OpenEditor();
    ASSERT_GT(Peak(mSession->Render(200, true)), 1e-3) << "the instance sounds at 48000 Hz";

    Prepare(22050.0);
    EXPECT_TRUE(PumpUntil([&] { return PopupShown(); }, kRateSettleMs)) << "the popup shows at 22050 Hz";
    EXPECT_EQ(Peak(mSession->Render(200, true)), 0.0) << "silence meanwhile";

    ClickOk();
    EXPECT_TRUE(PumpUntil([&] { return PopupGone(); }, kRateSettleMs)) << "Ok closes the popup";

    Prepare(192000.0);
    EXPECT_TRUE(PumpUntil([&] { return PopupShown(); }, kRateSettleMs)) << "the popup shows again at 192000 Hz";

    Prepare(48000.0);
    EXPECT_TRUE(PumpUntil([&] { return PopupGone(); }, kRateSettleMs)) << "48000 Hz withdraws the popup";
    EXPECT_GT(Peak(mSession->Render(200, true)), 1e-3) << "the sound returns";
}

TEST_F(ProductSampleRate, AnEditorOpenedAfterAnUnsupportedPrepareShowsThePopupAtOnce)
{
    // The picture without the popup comes from a first editor.
    OpenEditor();
    mSession->CloseEditor();
    Prepare(22050.0);
    // Silent, the instance has taken the rate before the editor opens.
    ASSERT_EQ(Peak(mSession->Render(200, true)), 0.0) << "silence at 22050 Hz";
    ASSERT_TRUE(mSession->OpenEditor());
    EXPECT_TRUE(PumpUntil([&] { return PopupShown(); }, kRateSettleMs)) << "the popup shows with the editor";
}

} // namespace
} // namespace Corvane::Tools::Test
