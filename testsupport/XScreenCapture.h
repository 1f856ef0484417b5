#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Corvane::Test
{

/** Pixels read back from the X server as 0xAARRGGBB (alpha always 0xFF). */
struct CapturedPixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};

/** The screen area (root window coordinates) of the display named by
    $DISPLAY, read with XGetImage: what the X server shows, OpenGL windows
    included. Empty when the display or the area cannot be read. */
CapturedPixels CaptureScreenArea(int x, int y, int width, int height);

/** How many pixels of shown have red, green and blue each within tolerance
    of expected(x, y): screen read-backs differ slightly between X servers. */
long CountPixelsNear(const CapturedPixels& shown, const std::function<std::uint32_t(int x, int y)>& expected,
                     int tolerance);

} // namespace Corvane::Test
