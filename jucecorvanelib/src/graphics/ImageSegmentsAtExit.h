#pragma once

namespace Corvane::JuceCorvaneLib
{

/** The library's X images share their pixels with the X server through
    System V segments that it marks for removal only as an image goes. A
    process that ends with an editor shown (a host's exit leaves it open)
    would leave each of them behind for good, a few megabytes a window.
    At the exit, the segments this process made that way are marked, so
    that they go once the server lets go of them. */
class ImageSegmentsAtExit
{
public:
    /** Marks the private segments this process created with the library's
        permissions and not marked yet; returns how many. Async-signal-safe
        calls only: it runs as the process's statics go. */
    static int MarkForRemoval();
};

} // namespace Corvane::JuceCorvaneLib
