#pragma once

#include <string>

namespace Corvane::Test
{

/** The keyboard of the display named by $DISPLAY typed on through the X
    server's XTest extension: the keys reach the window that has the input
    focus, as a user's would. Each call is flushed to the server; the caller
    then runs its loop so the windows handle them. */
class XTestKeyboard
{
public:
    XTestKeyboard();
    ~XTestKeyboard();
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    bool IsAvailable() const { return mDisplay != nullptr; }
    /** Types printable ASCII text, with Shift for the characters that need
        it; false when a character has no key on the server's keymap. */
    bool Type(const std::string& text);
    /** Presses and releases the key of an X keysym name ("Return",
        "Escape", "Tab"), with the key of a modifier's keysym name
        ("Control_L") held around it when one is given; false when the
        server's keymap has no such key. */
    bool PressKey(const std::string& keysymName, const std::string& heldModifier = {});

private:
    void* mDisplay = nullptr;
};

} // namespace Corvane::Test
