#pragma once

namespace Corvane::WrapperLib
{

/** While one lives, the ALSA library's error messages go to the log
    (category "midi", debug level) instead of the host's terminal: a machine
    without sound devices answers every port scan with them. The handler
    before the first one comes back when the last one ends, so a host's own
    handler survives and none of ours outlives the module. Any thread. */
class ScopedAlsaErrorLog
{
public:
    ScopedAlsaErrorLog();
    ~ScopedAlsaErrorLog();

    ScopedAlsaErrorLog(const ScopedAlsaErrorLog&) = delete;
    ScopedAlsaErrorLog& operator=(const ScopedAlsaErrorLog&) = delete;
};

} // namespace Corvane::WrapperLib
