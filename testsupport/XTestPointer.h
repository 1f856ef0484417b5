#pragma once

namespace Corvane::Test
{

/** The pointer of the display named by $DISPLAY moved and clicked through
    the X server's XTest extension: the events reach whatever window is
    under the pointer, as a user's would. Each call is flushed to the
    server; the caller then runs its loop so the windows handle them. */
class XTestPointer
{
public:
    XTestPointer();
    ~XTestPointer();
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    /** Whether the display opened and has the extension. */
    bool IsAvailable() const { return mDisplay != nullptr; }
    /** Screen (root window) coordinates. */
    void MoveTo(int x, int y);
    void Press(int button = 1);
    void Release(int button = 1);
    /** Wheel notches: positive away from the user (up). */
    void Wheel(int notches);

private:
    void* mDisplay = nullptr;
};

} // namespace Corvane::Test
