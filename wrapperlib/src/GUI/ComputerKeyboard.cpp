/*
 * Turns key presses into note on and off calls. HandleKey starts notes and shifts the octave, but
 * no release event arrives here: a note ends when a poll of the key state finds its key up, when
 * the octave changes, or when a popup takes the focus. The pressed flags in mKeys link these
 * paths, so each note on is matched by one off. A timer runs only while keys may be held and stops
 * itself once none is.
 */
#include "wrapperlib/src/GUI/ComputerKeyboard.h"

#include <cctype>

namespace Corvane::WrapperLib
{

namespace
{
constexpr int kOctaveDownScanCode = 44;
constexpr int kOctaveUpScanCode = 45;
// With the note offsets 48 to 62 these limits keep the output between 12 (48 - 36) and 86 (62 +
// 24), inside the MIDI range of 0 to 127.
constexpr int kLowestOctave = -3;
constexpr int kHighestOctave = 2;

int HeldModifiersNow()
{
    const auto modifiers = juce::ModifierKeys::getCurrentModifiersRealtime();
    return (modifiers.isShiftDown() ? EditorKeyEvent::kShift : 0) |
           (modifiers.isCtrlDown() ? EditorKeyEvent::kCtrl : 0) | (modifiers.isAltDown() ? EditorKeyEvent::kAlt : 0);
}
} // namespace

// Letters are folded to upper case and index the table: 'z' becomes 'Z', index 25, code 44, which
// is the octave-down key. Digits '1' to '9' give 2 to 10, and '0' follows '9' with 11.
int EditorKeyEvent::ScanCodeOf(int keyCode)
{
    // Set-1 codes of the US layout's letter rows and digits.
    static constexpr std::array<int, 26> kLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode -= 'a' - 'A';
    if (keyCode >= 'A' && keyCode <= 'Z')
        return kLetters[static_cast<std::size_t>(keyCode - 'A')];
    if (keyCode >= '1' && keyCode <= '9')
        return keyCode - '1' + 2;
    if (keyCode == '0')
        return 11;
    return -1;
}

EditorKeyEvent EditorKeyEvent::FromKeyPress(const juce::KeyPress& key)
{
    EditorKeyEvent event;
    event.keyCode = key.getKeyCode();
    event.scanCode = ScanCodeOf(event.keyCode);
    const auto modifiers = key.getModifiers();
    event.modifiers = (modifiers.isShiftDown() ? kShift : 0) | (modifiers.isCtrlDown() ? kCtrl : 0) |
                      (modifiers.isAltDown() ? kAlt : 0);
    event.character = key.getTextCharacter();
    return event;
}

ComputerKeyboard::ComputerKeyboard(NoteOutput output, bool enabled, bool instrumentProduct, KeyState state)
    : mOutput(std::move(output)),
      mState(std::move(state)),
      mKeys{{{30, 48}, {17, 49}, {31, 50}, {18, 51}, {32, 52}, {33, 53}, {20, 54}, {34, 55}, {21, 56}, {35, 57},
             {22, 58}, {36, 59}, {37, 60}, {24, 61}, {38, 62}}},
      mEnabled(enabled),
      mInstrumentProduct(instrumentProduct)
{
    // Each empty function is filled in separately, so a caller may replace just one. Both must be
    // set from here on, because they are called without a check.
    if (!mState.heldModifiers)
        mState.heldModifiers = HeldModifiersNow;
    if (!mState.isKeyDown)
        mState.isKeyDown = [](int keyCode) { return juce::KeyPress::isKeyCurrentlyDown(keyCode); };
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

ComputerKeyboard::~ComputerKeyboard()
{
    stopTimer();
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

// Asks for the modifiers held at this moment, not those stored in the key event, so shortcuts such
// as Ctrl+A play no note.
bool ComputerKeyboard::CanPlay() const
{
    constexpr int kAnyModifier = EditorKeyEvent::kShift | EditorKeyEvent::kCtrl | EditorKeyEvent::kAlt;
    return mEnabled && mInstrumentProduct && (mState.heldModifiers() & kAnyModifier) == 0;
}

// The note depends on the current octave: offset 48 at octave -1 gives 36. An off therefore has to
// be sent before mOctave changes. Offs are always forced.
void ComputerKeyboard::Play(const Key& key, bool on)
{
    if (mOutput)
        mOutput(static_cast<std::uint32_t>(key.noteOffset + 12 * mOctave), on, !on);
}

bool ComputerKeyboard::HandleKey(const EditorKeyEvent& key)
{
    if (!CanPlay() || key.scanCode == -1)
        return false;
    // At the lowest octave the key falls through to the note search, matches no entry there and is
    // reported as unused.
    if (key.scanCode == kOctaveDownScanCode && mOctave != kLowestOctave)
    {
        // Held notes must end under the old octave; after the decrement, a note started as 48
        // would get its off as 36.
        ReleaseAll();
        --mOctave;
        return true;
    }
    if (key.scanCode == kOctaveUpScanCode && mOctave != kHighestOctave)
    {
        ReleaseAll();
        ++mOctave;
        return true;
    }
    for (Key& entry : mKeys)
        if (entry.scanCode == key.scanCode)
        {
            // Auto-repeat sends the same press again; it counts as used but must not start the
            // note twice.
            if (entry.pressed)
                return true;
            entry.pressed = true;
            // Kept because the later check for a release asks by toolkit key code, not by scan
            // code.
            entry.keyCode = key.keyCode;
            Play(entry, true);
            // Watched only while a key is held: an idle editor wakes nobody.
            if (!isTimerRunning())
                startTimer(kWatchMs);
            return true;
        }
    return false;
}

void ComputerKeyboard::ReleaseKeysNotDown()
{
    // Entries stay marked as pressed on this early return, so a later call can still send their
    // offs.
    if (!CanPlay())
        return;
    for (Key& entry : mKeys)
        if (entry.pressed && !mState.isKeyDown(entry.keyCode))
        {
            entry.pressed = false;
            Play(entry, false);
        }
}

void ComputerKeyboard::ReleaseAll()
{
    if (!CanPlay())
        return;
    for (Key& entry : mKeys)
        if (entry.pressed)
        {
            entry.pressed = false;
            Play(entry, false);
        }
}

void ComputerKeyboard::timerCallback()
{
    // A modal dialog takes the key releases: release what is no longer held.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        ReleaseKeysNotDown();
    // CheckHeldKeys also comes through here, possibly with no timer to stop.
    if (!IsWatchingKeys())
        return;
    for (const Key& entry : mKeys)
        if (entry.pressed)
            return;
    stopTimer();
}

bool ComputerKeyboard::IsWatchingKeys() const
{
    return isTimerRunning();
}

// A popup is recognised by its type or by "popup" in its name, in any case. Losing the focus to
// nothing (null) releases no notes.
void ComputerKeyboard::globalFocusChanged(juce::Component* focused)
{
    if (dynamic_cast<juce::PopupMenu::CustomComponent*>(focused) != nullptr ||
        (focused != nullptr && focused->getName().containsIgnoreCase("popup")))
        ReleaseAll();
}

} // namespace Corvane::WrapperLib
