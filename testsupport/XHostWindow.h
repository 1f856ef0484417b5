#pragma once

namespace Corvane::Test
{

/** A host's window for a plug-in's editor: a top-level window of the
    display named by $DISPLAY, on a connection of its own, at a place of
    the screen (root window coordinates). The editor embeds its own window
    in it as a child. */
class XHostWindow
{
public:
    XHostWindow(int x, int y, int width, int height);
    ~XHostWindow();
    XHostWindow(const XHostWindow&) = delete;
    XHostWindow& operator=(const XHostWindow&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    /** The window's id as plug-in interfaces pass it (a pointer-sized value). */
    void* Handle() const;
    /** Child windows in it now (what the editor left in it). */
    int ChildCount() const;
    /** The size of its first child window; false without one. */
    bool ChildSize(int& width, int& height) const;

private:
    void* mDisplay = nullptr;
    unsigned long mWindow = 0;
};

} // namespace Corvane::Test
