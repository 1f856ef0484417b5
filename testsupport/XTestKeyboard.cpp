/*
 * Turns text and key names into fake key presses and releases on a connection that lives as long
 * as the object. Keys are looked up in the server's keymap, their events are queued, and a flush
 * at the end sends them. Without a display that has XTest, both calls return false.
 */
#include "testsupport/XTestKeyboard.h"
#include "testsupport/XTestDisplay.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace Corvane::Test
{
namespace
{
Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}
} // namespace

XTestKeyboard::XTestKeyboard() : mDisplay(OpenXTestDisplay()) {}

XTestKeyboard::~XTestKeyboard()
{
    if (mDisplay != nullptr)
        XCloseDisplay(AsDisplay(mDisplay));
}

bool XTestKeyboard::Type(const std::string& text)
{
    if (mDisplay == nullptr)
        return false;
    Display* display = AsDisplay(mDisplay);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (const char c : text)
    {
        // Latin-1 keysyms equal their characters.
        const auto symbol = static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(display, symbol);
        // Characters before this one are already queued, so false does not mean that nothing was
        // typed.
        if (code == 0)
            return false;
        // The keymap's second level of the key is its shifted character.
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
        // The key of 'a' gives 'a' unshifted, so no Shift is needed. 'A' has the same key but
        // differs from that 'a', so Shift goes down before it and up after it.
        if (shifted)
            XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    XFlush(display);
    return true;
}

bool XTestKeyboard::PressKey(const std::string& keysymName, const std::string& heldModifier)
{
    if (mDisplay == nullptr)
        return false;
    Display* display = AsDisplay(mDisplay);
    // Gives 0, which is no valid keycode, both for an unknown name and for a keysym without a key.
    const auto keyOf = [display](const std::string& name) -> KeyCode {
        const KeySym symbol = XStringToKeysym(name.c_str());
        return symbol != NoSymbol ? XKeysymToKeycode(display, symbol) : 0;
    };
    const KeyCode code = keyOf(keysymName);
    const KeyCode modifier = heldModifier.empty() ? 0 : keyOf(heldModifier);
    // A modifier of 0 is an error only if one was asked for. Both keys are checked before any
    // event is queued, so false here means nothing was pressed.
    if (code == 0 || (!heldModifier.empty() && modifier == 0))
        return false;
    if (modifier != 0)
        XTestFakeKeyEvent(display, modifier, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (modifier != 0)
        XTestFakeKeyEvent(display, modifier, False, CurrentTime);
    XFlush(display);
    return true;
}

} // namespace Corvane::Test
