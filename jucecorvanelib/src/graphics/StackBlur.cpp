/*
 * Blurs a one-channel image in place by running a sliding weighted window over its rows and then
 * over the result's columns. ApplyStackBlur owns two scratch buffers and lends them to BlurLine,
 * which refills what it uses before reading it. Within a line, running sums stand in for re-adding
 * the window at each pixel, so the cost per pixel does not grow with the radius.
 */
#include "jucecorvanelib/src/graphics/StackBlur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** One pass over `count` pixels `stride` bytes apart. The stack holds the
    2r + 1 pixels under the kernel; sumIn and sumOut are the halves entering
    and leaving it, so each step costs a few additions. */
void BlurLine(std::uint8_t* pixels, int count, int stride, int radius, std::vector<std::uint8_t>& line,
              std::vector<std::uint8_t>& stack)
{
    // The window reads from this contiguous copy, so blurred output does not feed back into the
    // same pass. The line needs at least one pixel, because line[0] seeds the window.
    for (int i = 0; i < count; ++i)
        line[static_cast<std::size_t>(i)] = pixels[i * stride];
    const int last = count - 1;
    const int size = 2 * radius + 1;
    // The weights rise to radius + 1 and fall again, and add up to its square: for radius 2 they
    // are 1, 2, 3, 2, 1, total 9. At radius 254 the largest sum is 255 * 65025 = 16581375, well
    // inside 32 bits.
    const std::uint32_t weight = static_cast<std::uint32_t>((radius + 1) * (radius + 1));
    std::uint32_t sum = 0;
    std::uint32_t sumIn = 0;
    std::uint32_t sumOut = 0;
    // The window starts centred on pixel 0, so its left half and its centre are copies of that
    // pixel.
    for (int i = 0; i <= radius; ++i)
    {
        const std::uint8_t value = line[0];
        stack[static_cast<std::size_t>(i)] = value;
        sum += value * static_cast<std::uint32_t>(i + 1);
        sumOut += value;
    }
    for (int i = 1; i <= radius; ++i)
    {
        const std::uint8_t value = line[static_cast<std::size_t>(std::min(i, last))];
        stack[static_cast<std::size_t>(i + radius)] = value;
        sum += value * static_cast<std::uint32_t>(radius + 1 - i);
        sumIn += value;
    }
    int stackPointer = radius;
    int next = std::min(radius, last);
    for (int x = 0; x < count; ++x)
    {
        pixels[x * stride] = static_cast<std::uint8_t>(sum / weight);
        sum -= sumOut;
        // The stack is a ring, and the slot after the newest entry holds the oldest. With radius 2
        // and the centre at 2, 2 + 5 - 2 = 5 wraps to slot 0, which the entering pixel then takes
        // over.
        int start = stackPointer + size - radius;
        if (start >= size)
            start -= size;
        sumOut -= stack[static_cast<std::size_t>(start)];
        if (next < last)
            ++next;
        const std::uint8_t entering = line[static_cast<std::size_t>(next)];
        stack[static_cast<std::size_t>(start)] = entering;
        sumIn += entering;
        sum += sumIn;
        if (++stackPointer >= size)
            stackPointer = 0;
        // The new centre has stopped gaining weight and starts losing it, so it moves from sumIn
        // to sumOut.
        const std::uint8_t middle = stack[static_cast<std::size_t>(stackPointer)];
        sumOut += middle;
        sumIn -= middle;
    }
}
} // namespace

void ApplyStackBlur(juce::Image& image, int radius)
{
    if (!image.isValid() || image.getFormat() != juce::Image::SingleChannel)
        return;
    radius = std::clamp(radius, 2, 254);
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readWrite);
    // Sized for the longer side so that one buffer serves both rows and columns.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(data.width, data.height)));
    std::vector<std::uint8_t> stack(static_cast<std::size_t>(2 * radius + 1));
    for (int y = 0; y < data.height; ++y)
        BlurLine(data.getLinePointer(y), data.width, data.pixelStride, radius, line, stack);
    for (int x = 0; x < data.width; ++x)
        BlurLine(data.getPixelPointer(x, 0), data.height, data.lineStride, radius, line, stack);
}

} // namespace Corvane::JuceCorvaneLib
