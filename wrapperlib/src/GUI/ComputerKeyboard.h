#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

namespace Corvane::WrapperLib
{

/** A key as the editor hands it on: the toolkit's key code, the hardware
    scan code of the key position (−1 without one), the modifier flags (1
    Shift, 2 Ctrl, 4 Alt) and the text character. */
struct EditorKeyEvent
{
    static constexpr int kShift = 1;
    static constexpr int kCtrl = 2;
    static constexpr int kAlt = 4;

    int keyCode = 0;
    int scanCode = -1;
    int modifiers = 0;
    juce::juce_wchar character = 0;

    /** From a toolkit key press; the scan code comes from the US layout of
        the key code (X11 gives the toolkit no scan codes). */
    static EditorKeyEvent FromKeyPress(const juce::KeyPress& key);
    /** The set-1 scan code of the key code's US-layout position, −1 for none. */
    static int ScanCodeOf(int keyCode);
};

/** Plays notes from the computer keyboard while the editor has the focus,
    in the maker's standalone application only: fifteen key positions from A
    to L play an octave and a half, Z and X shift the octave. Message thread. */
class ComputerKeyboard : private juce::Timer, private juce::FocusChangeListener
{
public:
    /** Note on (true) or off of a MIDI note; force sends an off even when
        the note is already off. */
    using NoteOutput = std::function<void(std::uint32_t note, bool on, bool force)>;
    /** The keyboard as it is now: the modifier flags held, and whether a
        key code is down. Tests give their own. */
    struct KeyState
    {
        std::function<int()> heldModifiers;
        std::function<bool(int keyCode)> isKeyDown;
    };

    struct Key
    {
        int scanCode;
        int noteOffset;
        bool pressed = false;
        int keyCode = -1;
    };

    ComputerKeyboard(NoteOutput output, bool enabled, bool instrumentProduct, KeyState state = {});
    ~ComputerKeyboard() override;

    /** True when the key was an octave or note key it used. */
    bool HandleKey(const EditorKeyEvent& key);
    /** Releases the pressed keys no longer held down. */
    void ReleaseKeysNotDown();
    void ReleaseAll();

    int GetOctave() const { return mOctave; }
    bool IsActive() const { return mEnabled && mInstrumentProduct; }
    const std::array<Key, 15>& GetKeys() const { return mKeys; }
    /** While a key is held, a timer releases the keys a modal dialog took
        the releases of. */
    bool IsWatchingKeys() const;
    void CheckHeldKeys() { timerCallback(); }

private:
    static constexpr int kWatchMs = 50;

    void timerCallback() override;
    void globalFocusChanged(juce::Component* focused) override;
    bool CanPlay() const;
    void Play(const Key& key, bool on);

    NoteOutput mOutput;
    KeyState mState;
    int mOctave = 0;
    std::array<Key, 15> mKeys;
    bool mEnabled;
    bool mInstrumentProduct;
};

} // namespace Corvane::WrapperLib
