#include "testsupport/XScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Corvane::Test
{

CapturedPixels CaptureScreenArea(int x, int y, int width, int height)
{
    CapturedPixels pixels;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return pixels;
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image != nullptr)
    {
        pixels.width = width;
        pixels.height = height;
        pixels.argb.reserve(static_cast<std::size_t>(width * height));
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
            {
                const unsigned long value = XGetPixel(image, column, row);
                const auto red = static_cast<std::uint32_t>((value & image->red_mask) >> 16);
                const auto green = static_cast<std::uint32_t>((value & image->green_mask) >> 8);
                const auto blue = static_cast<std::uint32_t>(value & image->blue_mask);
                pixels.argb.push_back(0xFF000000u | (red << 16) | (green << 8) | blue);
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

} // namespace Corvane::Test
