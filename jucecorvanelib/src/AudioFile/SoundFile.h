#pragma once

#include <sndfile.h>

namespace Corvane
{

/** A sample file opened for reading, embedded by value in its user: the
    library's handle (null when closed) and its format record of the last
    file opened. */
struct SoundFile
{
    SNDFILE* handle = nullptr;
    SF_INFO info{};
};

} // namespace Corvane
