/*
 * Lets tests run a controller browser and its screens without a device or a plug-in. The browser
 * calls the fake manager for browsing moves and the fake owner for display writes, and both keep
 * what they received in public members that a test compares or changes. The small component
 * classes log their events and count their draws in the same way. The build rig joins the parts:
 * it registers the test tags, points a context at the fakes and a root, then builds components
 * from XML and finds them by title. The context must be filled before building, because the tag
 * factories read its pointers.
 */
#pragma once

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/SysexButton.h"
#include "wrapperlib/src/Midi/Controllers/SysexScreen.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexTagRegistry.h"
#include "wrapperlib/src/Midi/Controllers/SysexUIBuilder.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** The hardware manager's side of the tree, recorded; everything the shell's
    manager needs to be is left at the interface's neutral defaults. */
class FakeHardware : public IOutputHWManager
{
public:
    bool IsConnectedTo(const std::string&) const override { return true; }
    void SendHardwareMessage(const std::string&, bool) override {}
    void Refresh(bool) override {}
    // Goes into the same list as the browsing calls below, so a test can check the order between
    // the two kinds.
    void SendSoftConnect(bool active) override { mCalls.push_back(active ? "SoftConnect(on)" : "SoftConnect(off)"); }
    bool GetDisplayUpdateFlag() const override { return false; }
    void SetDisplayUpdateFlag(bool) override {}
    void NotifySysExBrowser() override {}
    void UpdateControllerModeOutput(bool) override {}
    void OnControllerValueApplied(std::uint32_t, float, std::int32_t, bool, bool) override {}
    void ShowText(const std::string&, bool) override {}
    void ShowTwoLines(const std::string&, const std::string&) override {}
    void ShowBrowseRecord(const JuceCorvaneLib::BrowseDisplayRecord&) override {}
    bool ShowLikedState(bool, const JuceCorvaneLib::PresetDataId&) override { return false; }
    void OnPresetChanged(const JuceCorvaneLib::PresetDataId&) override {}
    void RefreshBrowserDisplay(bool) override {}
    void RefreshLearnDisplay() override {}
    void ShowPartTransposition(std::uint32_t, const std::string&, bool, std::int32_t) override {}
    void ShowPartMidiChannel(std::uint32_t, const std::string&) override {}
    std::int32_t GetSelectedRangeLimit() const override { return 0; }
    void RefreshRangeDisplay() override {}
    bool IsPartControlOn() const override { return false; }
    std::int32_t GetControlledPart() const override { return 0; }
    void EnterPartEditing() override {}
    void SelectTab(std::int32_t) override {}
    void RefreshPartDisplay() override {}
    bool IsBoundToOwner() const override { return true; }
    bool IsTS3Controller() const override { return true; }
    bool IsTSE3Controller() const override { return false; }
    bool OfferBrowserScreenEvent(const HardwareBrowserEvent&) override { return false; }
    bool BrowseOnEssentialKeyboard(const JuceCorvaneLib::BrowseMovement&) override { return false; }
    bool ValidateOnEssentialKeyboard(bool) override { return false; }
    bool IsEssentialBrowserAddingOrReplacingPart() const override { return false; }
    void SetEssentialBrowserTab(std::int32_t) override {}
    void OnPresetBrowsingActive(bool) override {}
    void OnDisplayButton(std::int32_t, bool) override {}
    void OnBackButton(bool) override {}
    void UpdateSaveLight(bool) override {}
    void UpdateUndoLight(bool, bool) override {}
    void OnSoftConnect() override {}

    // The pointer is borrowed, and a later registration simply replaces the earlier one.
    void RegisterSysexBrowser(MidiControllerBrowser* browser) override { mBrowser = browser; }
    void UnregisterSysexBrowser(MidiControllerBrowser* browser) override
    {
        // An older browser may be destroyed after a newer one has registered. Without this test
        // its destructor would wipe out the newer registration.
        if (mBrowser == browser)
            mBrowser = nullptr;
    }
    MidiControllerBrowser* GetSysexBrowser() const override { return mBrowser; }
    // Only the offset is recorded, so a step back reads "Move(-1)" whatever the flag was.
    void MoveHighlightedPreset(std::int32_t offset, bool) override { Call("Move", offset); }
    void SetFilterCategory(std::int32_t category) override { Call("Filter", category); }
    void SetControlledSlot(std::int32_t slot) override { Call("ControlledSlot", slot); }
    void ShowLoadedPreset() override { mCalls.push_back("ShowLoadedPreset"); }
    bool IsHighlightedNotLoaded() const override { return mHighlightedNotLoaded; }

    // One text format for the calls that carry a number, so name and value are compared together,
    // for example "Filter(2)".
    void Call(const std::string& name, int value) { mCalls.push_back(name + "(" + std::to_string(value) + ")"); }

    MidiControllerBrowser* mBrowser = nullptr;
    // Set by a test before undoing at rest, where it makes the browser ask for ShowLoadedPreset.
    bool mHighlightedNotLoaded = false;
    std::vector<std::string> mCalls;
};

/** The preset manager part the browser reads. */
class FakePresets : public JuceCorvaneLib::IPresetManager
{
public:
    FakePresets() : IPresetManager(nullptr) {}
    float GetControlledPartValue() const override { return mPartValue; }
    // The browser derives the controlled slot from this value: in the tests 0.5 gives slot 1, 1.0
    // gives slot 2 and -0.2 gives slot 0.
    float mPartValue = 0.0f;
};

/** The plug-in object's side, recorded; "Hardware Display" holds 1024 bytes. */
class FakeHWOwner : public IOutputHWOwner
{
public:
    bool FindReservedDataParam(const std::string& name, std::uint32_t& id, std::size_t& dataSize) override
    {
        // On failure id and dataSize keep the caller's values, so the result has to be checked
        // before either is used.
        if (!mHasDisplayParam || name != "Hardware Display")
            return false;
        id = kDisplayParamId;
        dataSize = mDataSize;
        return true;
    }
    void WriteDataParam(std::uint32_t id, const std::vector<std::uint8_t>& bytes) override
    {
        // The callback runs before the bytes are recorded, so inside it mWrites does not hold this
        // message yet. It is optional, and calling an empty std::function would throw.
        if (mOnWrite)
            mOnWrite(id, bytes);
        mWrites.push_back(bytes);
    }
    JuceCorvaneLib::IPresetManager* GetPresetManager() override { return &mPresets; }
    void LikeHighlightedPreset() override { ++mHighlightedLikes; }
    bool HasPresetBrowser() const override { return mHasPresetBrowser; }
    bool PresetBrowserSupportsMultiPart() const override { return true; }

    // Shared with the keyboard definition in the display test, so that a write by this owner
    // matches the output action there.
    static constexpr std::uint32_t kDisplayParamId = 4242;
    bool mHasDisplayParam = true;
    bool mHasPresetBrowser = true;
    // The limit a display message is cut to. Tests change it between sends, for example to 16
    // bytes for a small display.
    std::size_t mDataSize = 1024;
    int mHighlightedLikes = 0;
    FakePresets mPresets;
    std::vector<std::vector<std::uint8_t>> mWrites;
    std::function<void(std::uint32_t, const std::vector<std::uint8_t>&)> mOnWrite;
};

/** A browser with states 0-5 that records its hooks. */
class TestBrowser : public MidiControllerBrowser
{
public:
    using MidiControllerBrowser::MidiControllerBrowser;

    int GetState() const override { return mState; }
    void SetState(int state, bool undoing) override
    {
        const int old = mState;
        // Stored before ApplyStateChange, so that a handler which asks GetState during the change
        // already sees the new state. The old value is kept aside because the history needs it.
        mState = state;
        ApplyStateChange(old, state, undoing);
    }
    int GetStateCount() const override { return 6; }
    void OnControlledSlotChanged(int slot) override { mLog.push_back("slot " + std::to_string(slot)); }
    void ResendAll(bool force) override { mLog.push_back(force ? "ResendAll(true)" : "ResendAll(false)"); }
    void OnPresetChanged(const JuceCorvaneLib::PresetDataId&) override { mLog.push_back("OnPresetChanged"); }
    bool HandleEvent(const ControllerEvent& event) override
    {
        // Logs the position of the event's type in the variant, then lets the real handling run,
        // so "event 8" can be followed by what the base class did with it.
        mLog.push_back("event " + std::to_string(event.index()));
        return MidiControllerBrowser::HandleEvent(event);
    }

    int mState = 0;
    std::vector<std::string> mLog;
};

/** A screen that shows its text as a two-line popup and counts its draws. */
class TestScreen : public SysexScreen
{
public:
    using SysexScreen::SysexScreen;

    void UpdateScreenContent(bool display) override
    {
        ++mContentUpdates;
        // With display false the update is only counted and nothing is drawn by this method.
        if (display)
            Display(true);
    }
    void DisplayImpl() override
    {
        ++mDraws;
        // The second line is empty, so only mText varies between the messages of two draws.
        SendMessage(TS3Format::TwoLineMsg({mText, std::nullopt}, {"", std::nullopt}));
    }
    bool HandleEvent(const ControllerEvent& event) override
    {
        mEvents.push_back(static_cast<int>(event.index()));
        // The base class is not asked: the test alone decides whether the event stops here.
        return mConsumes;
    }

    int mDraws = 0;
    int mContentUpdates = 0;
    bool mConsumes = false;
    std::vector<int> mEvents;
};

/** A plain component that counts its draws and events. */
class CountingComponent : public SysexComponent
{
public:
    using SysexComponent::SysexComponent;
    void DisplayImpl() override { ++mDraws; }
    bool HandleEvent(const ControllerEvent& event) override
    {
        mEvents.push_back(static_cast<int>(event.index()));
        return mConsumes;
    }
    // This and the next method open inherited members to tests, which can then put the component
    // into a drawing mode or mark it changed without going through a real screen.
    void SetOnChangeMode(bool on) { mOnChangeMode = on; }
    void MarkContentChanged() { mContentChanged = true; }

    int mDraws = 0;
    bool mConsumes = false;
    std::vector<int> mEvents;
};

/** Registers the test tags once: "test_browser", "test_screen", "test_button". */
inline void RegisterTestTags()
{
    // The registry is one shared instance, so the tags are available to any context built
    // afterwards, not just to the rig that registered them.
    auto& registry = SysexTagRegistry::GetInstance();
    registry.Register("test_browser", [](SysexShared& context, const XmlNode&, const std::string& title) {
        // The manager and owner are read when the element is built, not when the tag is
        // registered, so each rig's browser gets that rig's own fakes.
        return std::make_unique<TestBrowser>(title, context.mHardwareManager, context.mOwner);
    });
    registry.Register("test_screen", [](SysexShared& context, const XmlNode&, const std::string& title) {
        return std::make_unique<TestScreen>(title, context.mHardwareManager);
    });
    registry.Register("test_button", [](SysexShared& context, const XmlNode& element, const std::string& title) {
        auto button = std::make_unique<SysexButton>(title);
        // The only one of the three factories that reads the element. The attributes are applied
        // before the button is handed over, so the builder receives it configured.
        button->SetAttributes(element, context);
        return button;
    });
}

/** A build context over a fake manager and owner, its root made. */
struct BuildRig
{
    // Declared first so that JUCE is up before the components exist and goes down after them.
    juce::ScopedJuceInitialiser_GUI mJuce;
    FakeHardware mHardware;
    FakeHWOwner mOwner;
    std::unique_ptr<SysexShared> mContext = std::make_unique<SysexShared>();
    std::unique_ptr<SysexComponent> mRoot = std::make_unique<SysexComponent>("Keys");

    BuildRig()
    {
        RegisterTestTags();
        mContext->mHardwareManager = &mHardware;
        mContext->mOwner = &mOwner;
        // The context only borrows the root; the rig keeps ownership.
        mContext->mRoot = mRoot.get();
    }
    ~BuildRig()
    {
        // The tree goes while the context and both fakes are still alive, since a browser's
        // destructor calls back into the manager to unregister.
        mRoot.reset();
        mContext.reset();
    }
    bool Build(const std::string& body) { return SysexUIBuilder::BuildSysexBrowserFromXML(*mContext, body, "test.xml"); }
    template <typename T = SysexComponent>
    T* Find(const std::string& title)
    {
        const auto found = mContext->mComponents.find(title);
        // Null means either that no component has this title or that it has another type, so tests
        // assert the result before using it.
        return found == mContext->mComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
    }
};

} // namespace Corvane::WrapperLib::Test
