/*
 * Reads a screen rectangle into packed pixels and counts those that match an expected picture.
 * Each capture opens and closes its own connection and stores the pixels row by row, the order in
 * which At looks them up for CountPixelsNear. A failed capture stays 0 by 0, so its count is 0.
 */
#include "testsupport/XScreenCapture.h"

#include <cstdlib>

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
                // Expects 8-bit channels with red in bits 16 to 23, green in 8 to 15 and blue in 0
                // to 7: 0x336699 becomes 0xFF336699.
                const auto red = static_cast<std::uint32_t>((value & image->red_mask) >> 16);
                const auto green = static_cast<std::uint32_t>((value & image->green_mask) >> 8);
                const auto blue = static_cast<std::uint32_t>(value & image->blue_mask);
                pixels.argb.push_back(0xFF000000u | (red << 16) | (green << 8) | blue);
            }
        // Frees the pixel data along with the image; the values were copied above.
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

long CountPixelsNear(const CapturedPixels& shown, const std::function<std::uint32_t(int x, int y)>& expected,
                     int tolerance)
{
    long matching = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
        {
            const std::uint32_t a = shown.At(x, y);
            const std::uint32_t b = expected(x, y);
            bool near = true;
            // Compares blue, green and red, leaving out alpha. The casts to int keep the
            // difference signed: 0x80 against 0x83 gives -3, which passes a tolerance of 3 but not
            // 2.
            for (const int shift : {0, 8, 16})
                near = near && std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF))
                                   <= tolerance;
            matching += near ? 1 : 0;
        }
    return matching;
}

} // namespace Corvane::Test
