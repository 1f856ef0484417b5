/*
 * Turns ALSA's error callbacks into single log lines and counts the living ScopedAlsaErrorLog
 * objects under a mutex. Only the step from 0 to 1 replaces the handler and only the step from 1
 * to 0 restores it, so overlapping objects may end in any order.
 */
#include "wrapperlib/src/Midi/AlsaErrorLog.h"

#include "basictools/log/CLog.h"

#include <alsa/error.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace Corvane::WrapperLib
{

namespace
{
std::mutex gRouteMutex;
int gRouteCount = 0;
snd_lib_error_handler_t gPrevious = nullptr;

// The text ALSA's own handler prints, without the newline.
__attribute__((format(printf, 5, 6))) void LogAlsaError(const char* file, int line, const char* function, int err, const char* format, ...)
{
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    // A text over 511 characters is cut, still null-terminated.
    std::vsnprintf(message, sizeof message, format != nullptr ? format : "", arguments);
    va_end(arguments);
    std::string text = std::string("ALSA lib ") + (file != nullptr ? file : "") + ":" + std::to_string(line) + ":(" +
                       (function != nullptr ? function : "") + ") " + message;
    if (err != 0)
        text += std::string(": ") + std::strerror(err);
    CLOG("midi", CLog::kDebug, text);
}
} // namespace

ScopedAlsaErrorLog::ScopedAlsaErrorLog()
{
    const std::lock_guard<std::mutex> lock(gRouteMutex);
    if (gRouteCount++ == 0)
    {
        // Saved before the replacement; afterwards snd_lib_error would already be LogAlsaError.
        gPrevious = snd_lib_error;
        snd_lib_error_set_handler(&LogAlsaError);
    }
}

ScopedAlsaErrorLog::~ScopedAlsaErrorLog()
{
    const std::lock_guard<std::mutex> lock(gRouteMutex);
    if (--gRouteCount == 0)
        snd_lib_error_set_handler(gPrevious);
}

} // namespace Corvane::WrapperLib
