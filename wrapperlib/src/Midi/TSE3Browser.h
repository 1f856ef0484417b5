#pragma once

#include "wrapperlib/src/Midi/HardwareDisplayPayloads.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::WrapperLib
{

class OutputHWManager;

/** The essential keyboard's browsing: a state machine over its encoder, its
    encoder click and the four buttons under its display, with the label,
    icon and light of each button. Owned by the bridge, which draws the
    button records and forwards the controls to the current state. Message
    thread only; holds no lock. */
class TSE3Browser
{
public:
    enum StateId
    {
        kBrowsingPresets = 0,
        kBrowsingFilters = 1,
        kControllingPart = 2,
        kAddingOrReplacingPart = 3,
        kEditingParts = 4,
        kEditingPart1 = 5,
        kEditingPart2 = 6,
        kRemovePart2 = 7
    };
    /** Light states of a button: none, available, selected (3 is the brightest). */
    static constexpr std::int32_t kLedOff = 0;
    static constexpr std::int32_t kLedOn = 1;
    static constexpr std::int32_t kLedSelected = 2;
    static constexpr std::size_t kButtonCount = 4;

    class State
    {
    public:
        explicit State(TSE3Browser& browser) : mBrowser(browser) {}
        virtual ~State() = default;
        virtual std::int32_t GetStateId() const = 0;
        virtual void OnEnter(State* /*previous*/) {}
        virtual void OnExit(State* /*next*/) {}
        virtual bool OnValidate(bool /*pressed*/) { return false; }
        virtual bool OnBrowse(std::int32_t /*steps*/, float /*value*/) { return false; }
        /** True when the press was consumed; a release never is. */
        virtual bool OnButton(std::int32_t /*index*/, bool /*pressed*/) { return false; }
        /** Sets the four buttons and sends every light. */
        virtual void UpdateButtons() = 0;
        /** The same, sending only the lights that changed. */
        virtual void RefreshButtons() { UpdateButtons(); }
        virtual bool IsPartEditing() const { return false; }
        /** A part setting changed elsewhere (automation, the editor). */
        virtual void OnPartSettingChanged() {}

    protected:
        TSE3Browser& mBrowser;
    };

    explicit TSE3Browser(OutputHWManager& bridge);
    ~TSE3Browser();

    /** Enters the state; false (nothing changes) when it is current already. */
    bool EnterBrowsingPresets();
    bool EnterBrowsingFilters();
    bool EnterControllingPart();
    bool EnterAddingOrReplacingPart();
    bool EnterEditingParts();
    /** Part 1 or 2. */
    bool EnterEditingPart(std::int32_t part);
    bool EnterRemovePart2();
    /** Enters the state of that id; false for an id without a state here. */
    bool EnterState(std::int32_t id);

    std::int32_t GetStateId() const { return mCurrent->GetStateId(); }
    State& GetCurrentState() { return *mCurrent; }
    bool IsPartEditing() const { return mCurrent->IsPartEditing(); }
    bool OnValidate(bool pressed) { return mCurrent->OnValidate(pressed); }
    bool OnBrowse(std::int32_t steps, float value) { return mCurrent->OnBrowse(steps, value); }
    bool OnButton(std::int32_t index, bool pressed) { return mCurrent->OnButton(index, pressed); }
    void UpdateButtons() { mCurrent->UpdateButtons(); }
    void RefreshButtons() { mCurrent->RefreshButtons(); }
    void OnPartSettingChanged() { mCurrent->OnPartSettingChanged(); }

    /** Stores one button record; with onlyIfChanged the light is sent only
        when it changed. A light state of 4 or more is refused. */
    void SetButton(std::int32_t index, bool onlyIfChanged, const std::string& label, std::uint16_t icon,
                   std::int32_t value, std::int32_t led);
    const std::array<ScreenButtonRecord, kButtonCount>& GetButtons() const { return mButtons; }
    std::int32_t GetButtonLed(std::size_t index) const { return index < kButtonCount ? mButtons[index].mLed : 0; }
    OutputHWManager& GetBridge() const { return mBridge; }

private:
    bool Enter(std::unique_ptr<State> state);
    void SwitchState(std::unique_ptr<State> state);

    OutputHWManager& mBridge;
    bool mStarted = false;
    std::unique_ptr<State> mCurrent;
    std::unique_ptr<State> mPrevious;
    std::array<ScreenButtonRecord, kButtonCount> mButtons;
};

} // namespace Corvane::WrapperLib
