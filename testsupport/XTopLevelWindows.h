#pragma once

#include <vector>

namespace Corvane::Test
{

/** A window shown directly on the root window of the display named by
    $DISPLAY, in root window coordinates. */
struct TopLevelWindow
{
    unsigned long id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/** The mapped children of the root window, bottom to top. Without a window
    manager every program's own window is one (a dialog included), so a
    test finds a window another library opened by what is new in the list.
    Empty when the display cannot be opened. */
std::vector<TopLevelWindow> MappedTopLevelWindows();

} // namespace Corvane::Test
