#pragma once

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** What a playlist export zips, resolved on the message thread so that
    the thread writing the archive reads nothing of the controller. */
struct PlaylistArchiveJob
{
    std::string source;     ///< the playlist's folder
    std::string archive;    ///< the archive's full path
    std::string folderName; ///< the top folder inside the archive
};

/** Writes playlist archives on a thread of its own, one at a time for the
    whole process, so that a large playlist never holds the message thread
    (and the host's window) while it is zipped. A view that asked for an
    archive may go before it is written: the archive is still completed,
    and the view's answer is not called once the view is gone (its
    callback checks). The last thread is joined when the next archive
    starts, by WaitUntilIdle, or when the library is unloaded. */
class PlaylistArchiveWorker
{
public:
    using Writer = std::function<bool(const PlaylistArchiveJob&)>;
    using Done = std::function<void(bool written)>;

    static constexpr const char* kThreadName = "PlaylistExport";

    /** Starts writing the job with the writer; `done` then runs on the
        message thread with the writer's answer (an exception counts as
        false, logged). False, and nothing started, while another archive
        is being written. */
    static bool Start(PlaylistArchiveJob job, Writer writer, Done done);
    static bool IsBusy();
    /** Joins the thread of the last archive; never from that thread. */
    static void WaitUntilIdle();
};

} // namespace Corvane::JuceCorvaneLib
