// The keyboard output port that does not open (popup, retry), the keyboard
// told of the plug-in's end, and the notice of an unusable port library.

#include "wrapperlib/src/VST3/ControllerOutputMidiOwner.h"
#include "wrapperlib/src/VST3/tests/SlotInstrumentTestSupport.h"

#include "testsupport/ExceptionMessage.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
// The controller flag under which a failed port is reported. The table below also uses 0x40 as a
// flag that does not cause a report.
constexpr std::uint32_t kSingleInstance = 0x200;

// Sets up a controller whose output port belongs to a single-instance keyboard and whose editor
// exists. Tests then change one of these conditions and watch the recorded port attempts and
// popups.
class HardwarePortTest : public SlotInstrumentTest
{
protected:
    HardwarePortTest()
    {
        Output().mCurrent = "Pocketa 3";
        // Flags are stored by controller name, so this entry only counts while mCurrent holds the
        // same name.
        Output().mFlags["Pocketa 3"] = kSingleInstance;
        Output().mPrimary = "Keys Out";
        // The controller gets a plain pointer while the fixture keeps ownership, so a test that
        // replaces mBuilder has to set this again.
        Controller().mBuilder = mBuilder.get();
        // Stands for an open editor. While it is false, popups are not shown.
        Controller().mRootView = true;
    }
    FakeOutputMidi& Output() { return *Controller().mFakeOutput; }
    // Fetches the popup of the current builder on each call, so it stays right after a test has
    // replaced the builder.
    RecordingPopup& Popup() { return mBuilder->Popup(); }

    std::unique_ptr<FakeUIBuilder> mBuilder = std::make_unique<FakeUIBuilder>();
};

// Each row tries to open a port and then checks for a popup. It needs a failed opening, the
// single-instance flag and a host type other than 7 and 11; the host's name only selects the
// wording.
TEST_F(HardwarePortTest, APortThatDoesNotOpenIsReportedForSingleInstanceControllersOutsidePortSharingHosts)
{
    struct Case
    {
        const char* what;
        std::uint32_t flags;
        std::uint8_t hostType;
        bool opens;
        const char* hostName;
        const char* message; // nullptr: no popup
    };
    const Case cases[] = {
        {"reported", kSingleInstance | 0x40, 0, false, "Some Host", "In use: Keys Out"},
        {"standalone application", kSingleInstance, 0, false, "Standalone Corvane", "Couldn't open port Keys Out."},
        {"another kind of controller", 0x40, 0, false, "Some Host", nullptr},
        {"host 7", kSingleInstance, 7, false, "Some Host", nullptr},
        {"host 11", kSingleInstance, 11, false, "Some Host", nullptr},
        {"the port opens", kSingleInstance, 0, true, "Some Host", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new builder starts with a popup count of zero, so every row can expect exactly 0 or 1.
        // The old builder is destroyed here, which is why the controller's pointer is renewed
        // before anything else is called.
        mBuilder = std::make_unique<FakeUIBuilder>();
        Controller().mBuilder = mBuilder.get();
        Output().mFlags["Pocketa 3"] = c.flags;
        Output().mOpenSucceeds = c.opens;
        Output().mOpenedPorts.clear();
        Controller().mHostType = c.hostType;
        Controller().mHostName = c.hostName;

        Controller().TryOpenMidiOutputPort("Keys");
        // The opening is attempted in every row, also where its failure is not reported.
        EXPECT_EQ(Output().mOpenedPorts, std::vector<std::string>{"Keys"});
        EXPECT_EQ(Popup().mShown, c.message != nullptr ? 1 : 0);
        if (c.message == nullptr)
            continue;
        EXPECT_EQ(Popup().mKind, 4);
        EXPECT_EQ(Popup().GetTitleText(), "Information");
        EXPECT_EQ(Popup().Message(), c.message) << "the manager's current port, not the name asked for";
        EXPECT_TRUE(Popup().MessageVisible());
        EXPECT_EQ(Popup().ButtonText(0), "Cancel");
        EXPECT_EQ(Popup().ButtonText(1), "Retry");
        EXPECT_TRUE(Popup().ButtonVisible(0) && Popup().ButtonVisible(1));
    }
}

// Follows one failure through its life: held back while there is no editor, shown by the deferred
// calls, closed by Cancel, and tried again by Retry.
TEST_F(HardwarePortTest, AFailureBeforeTheEditorShowsOnceTheEditorExistsAndRetryTriesAgainLater)
{
    Controller().mRootView = false;
    Controller().TryOpenMidiOutputPort("Keys");
    EXPECT_EQ(Popup().mShown, 0) << "no editor yet";

    Controller().mRootView = true;
    Controller().RunDeferredCalls();
    EXPECT_EQ(Popup().mShown, 1);
    // A second run must find nothing left, which shows that the held-back popup was removed once
    // it had been shown.
    Controller().RunDeferredCalls();
    EXPECT_EQ(Popup().mShown, 1) << "once";

    // Slot 0 is Cancel and slot 1 is Retry. Both are checked first, as the test calls them
    // directly afterwards.
    ASSERT_TRUE(Popup().Slot(0).callback && Popup().Slot(1).callback);
    EXPECT_TRUE(Popup().Slot(0).callback()) << "Cancel closes";
    // Still a single attempt, so Cancel closes the popup without touching the port.
    EXPECT_EQ(Output().mOpenedPorts, std::vector<std::string>{"Keys"});
    EXPECT_TRUE(Popup().Slot(1).callback()) << "Retry closes";
    // Retry asks for a delay of 200 instead of opening at once. The second attempt is already
    // recorded here, without another RunDeferredCalls().
    EXPECT_EQ(Controller().mDelays, std::vector<int>{200});
    EXPECT_EQ(Output().mOpenedPorts, (std::vector<std::string>{"Keys", "Keys"})) << "the same port again";
    EXPECT_EQ(Popup().mShown, 2) << "still missing: shown again";

    // A popup that is not one, or no editor: nothing shown.
    mBuilder->SetHasPopup(false);
    Controller().ShowMidiPortErrorPopup("Keys");
    mBuilder->SetHasPopup(true);
    Controller().mRootView = false;
    Controller().ShowMidiPortErrorPopup("Keys");
    EXPECT_EQ(Popup().mShown, 2);
}

// The same hardware fake is used with two names. The first must receive nothing, so the single
// message recorded at the end can only come from the second.
TEST_F(HardwarePortTest, OnlyTheThirdGenerationPocketKeyboardHearsTheEnd)
{
    FakeOutputHW& hardware = *Controller().mFakeHardware;
    hardware.mConnectedTo = "Pocketa mkII";
    Controller().NotifyHardwareOnShutdown();
    EXPECT_TRUE(hardware.mMessages.empty());
    hardware.mConnectedTo = "Pocketa 3";
    // Goes through the controller's real end instead of calling the notification directly, which
    // shows that terminate() sends it, and sends it once.
    Controller().terminate();
    EXPECT_EQ(hardware.mMessages, std::vector<std::string>{"_Q"});
}

// The warning is put off until the deferred calls run, as the count of 0 before and 1 after shows.
// Asking for the notice directly on a controller without a browser throws.
TEST_F(HardwarePortTest, AnUnusablePortLibraryShowsTheBrowsersNoticeOnceTheEditorExists)
{
    ControllerOutputMidiOwner owner(Controller());
    owner.ShowMissingFilesWarning();
    EXPECT_EQ(Controller().Browser().mMissingContentNotices, 0);
    Controller().RunDeferredCalls();
    EXPECT_EQ(Controller().Browser().mMissingContentNotices, 1);

    SlotController bare;
    EXPECT_EQ(Corvane::Test::MessageOf<std::runtime_error>([&bare] { bare.ShowMissingContentNotice(); }),
              "The preset Browser Controller hasn't been created yet");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
