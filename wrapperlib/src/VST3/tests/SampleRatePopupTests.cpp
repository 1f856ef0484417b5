// The popup telling the user that the host's sample rate is outside the
// engine's range, and the host restart it asks for.

#include "wrapperlib/src/VST3/tests/SlotInstrumentTestSupport.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace Corvane::WrapperLib::Test
{
namespace
{
// Compared as a whole, so any change of wording has to be made here too. The two limits are the
// ones the standalone application is sent when the button is pressed.
constexpr const char* kText =
    "This sample rate is not supported. Please select a sample rate between 44100 Hz and 384000 Hz.";

class SampleRatePopupTest : public SlotInstrumentTest
{
protected:
    // Starts from an unsupported rate, the condition under which the popup appears; a case that
    // wants the opposite sets the flag itself.
    SampleRatePopupTest()
    {
        Controller().setComponentHandler(&mHost);
        Controller().mSampleRateSupported = false;
    }
    // The component handler is a member of this class and is destroyed before the base that
    // provides the controller. Clearing it here keeps the controller from holding a pointer to a
    // handler that is gone.
    ~SampleRatePopupTest() override { Controller().setComponentHandler(nullptr); }

    RecordingComponentHandler mHost;
    std::unique_ptr<FakeUIBuilder> mBuilder = std::make_unique<FakeUIBuilder>();
};

TEST_F(SampleRatePopupTest, TheErrorShowsWhereItCanAndTheHostRestartsAnyway)
{
    struct Case
    {
        const char* name;
        bool builder;
        bool popup;
        bool shown;
        const char* failure;
    };
    // A missing GUI and a missing popup are different cases. Without a GUI the restart is still
    // asked for; with a GUI that lacks the popup the message fails, the failure is logged and no
    // restart follows.
    for (const Case& c : {Case{"popup", true, true, true, nullptr}, Case{"no GUI yet", false, false, false, nullptr},
                          Case{"no popup", true, false, false, "Mandatory component MessagePopup not found"}})
    {
        SCOPED_TRACE(c.name);
        // A new builder starts with a popup shown zero times, so the count below belongs to this
        // case alone.
        mBuilder = std::make_unique<FakeUIBuilder>();
        mBuilder->SetHasPopup(c.popup);
        Controller().mBuilder = c.builder ? mBuilder.get() : nullptr;
        mHost.mRestarts.clear();
        mLog.Clear();

        // Answers true in all three cases, the failing one included, so the failure can be seen in
        // the log but not in the result.
        EXPECT_TRUE(Controller().PostControllerMessage(4, 3, 0.0f));
        RecordingPopup& popup = mBuilder->Popup();
        EXPECT_EQ(popup.mShown, c.shown ? 1 : 0);
        if (c.shown)
        {
            EXPECT_EQ(popup.mKind, 4);
            EXPECT_EQ(popup.GetTitleText(), "Unsupported Sample Rate");
            EXPECT_EQ(popup.Message(), kText);
            EXPECT_TRUE(popup.MessageVisible());
            EXPECT_TRUE(popup.isVisible());
            EXPECT_EQ(popup.ButtonText(0), "Ok");
            EXPECT_TRUE(popup.ButtonVisible(0));
            EXPECT_FALSE(popup.ButtonVisible(1));
            EXPECT_TRUE(popup.Slot(0).callback());
        }
        if (c.failure != nullptr)
        {
            EXPECT_TRUE(mLog.Contains(std::string("| message | error | controller message 4 failed: ") + c.failure));
            EXPECT_TRUE(mHost.mRestarts.empty());
        }
        else
        {
            // With braces and an integer this is a list with the single element 8, not eight
            // elements: exactly one restart was asked for.
            EXPECT_EQ(mHost.mRestarts, std::vector<Steinberg::int32>{8});
        }
    }

    Controller().mSampleRateSupported = true;
    mBuilder = std::make_unique<FakeUIBuilder>();
    Controller().mBuilder = mBuilder.get();
    mHost.mRestarts.clear();
    // Called directly, without a controller message, to show that the check of the flag sits in
    // this method and covers the restart as well as the popup.
    Controller().ShowUnsupportedSampleRate();
    EXPECT_EQ(mBuilder->Popup().mShown, 0) << "a supported rate shows nothing";
    EXPECT_TRUE(mHost.mRestarts.empty());
}

TEST_F(SampleRatePopupTest, TheStandaloneApplicationHearsTheRangeWhenTheButtonIsPressed)
{
    Controller().mBuilder = mBuilder.get();
    Controller().mHostName = "Standalone Corvane";
    Controller().mRootView = true;
    RecordingHostListener listener;
    Controller().SetListener(&listener);
    // Drops whatever setting the listener may have produced, so that the check before the press
    // sees the popup's own events.
    listener.events.clear();
    // Writes into the same list as the listener, without a payload. The order between the two
    // channels can then be compared in one go.
    Controller().mEditorMessageSink = [&listener](std::int32_t code) { listener.events.push_back({code, false, {}}); };

    Controller().ShowUnsupportedSampleRate();
    ASSERT_TRUE(mBuilder->Popup().Slot(0).callback) << "the button has its action";
    EXPECT_TRUE(listener.events.empty()) << "nothing before the press";
    EXPECT_TRUE(mBuilder->Popup().Slot(0).callback()) << "the popup closes";
    ASSERT_EQ(listener.Codes(), (std::vector<std::int32_t>{17, 18, 0}));
    // The lower limit is sent first, then the upper one, each as a 32-bit integer in its event.
    EXPECT_EQ(RecordingHostListener::As<std::int32_t>(listener.events[0]), 44100);
    EXPECT_EQ(RecordingHostListener::As<std::int32_t>(listener.events[1]), 384000);
    Controller().SetListener(nullptr);

    Controller().mHostName = "Some Host";
    listener.events.clear();
    EXPECT_TRUE(mBuilder->Popup().Slot(0).callback());
    EXPECT_TRUE(listener.events.empty()) << "other hosts change their rate themselves";
}

// The rate popup is recognised by its title. The same setup runs twice, with 48000 Hz inside the
// range, and the title is the one thing that changes between the calls.
TEST_F(SampleRatePopupTest, ASupportedRateClosesOnlyTheRatePopup)
{
    Controller().mBuilder = mBuilder.get();
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, 48000.0};
    mBuilder->Popup().SetTitleText("Another Message");
    Controller().setupProcessing(setup);
    EXPECT_EQ(mBuilder->Popup().mClosed, 0);

    mBuilder->Popup().SetTitleText("Unsupported Sample Rate");
    Controller().setupProcessing(setup);
    // Closed by the second call although the first had already set up the same rate, so closing
    // does not depend on the rate having just changed.
    EXPECT_EQ(mBuilder->Popup().mClosed, 1);
    // The fixture began with the flag false, so it was setupProcessing that made it true.
    EXPECT_TRUE(Controller().IsSampleRateSupported());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
