/*
 * Scans the system's shared memory table and marks for removal this process's own segments that
 * pass the key, permission and mark tests.
 */
#include "jucecorvanelib/src/graphics/ImageSegmentsAtExit.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The permissions the library's images give their segments. */
constexpr unsigned kImageSegmentMode = 0777;
} // namespace

int ImageSegmentsAtExit::MarkForRemoval()
{
    shm_info info{};
    const int highest = ::shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    if (highest < 0)
        return 0;
    const pid_t self = ::getpid();
    int marked = 0;
    // SHM_STAT takes a table index, not an id, and returns the id; unused slots fail and are
    // skipped.
    for (int index = 0; index <= highest; ++index)
    {
        shmid_ds segment{};
        const int id = ::shmctl(index, SHM_STAT, &segment);
        if (id < 0 || segment.shm_cpid != self || segment.shm_perm.__key != IPC_PRIVATE)
            continue;
        if ((segment.shm_perm.mode & 0777U) != kImageSegmentMode || (segment.shm_perm.mode & SHM_DEST) != 0)
            continue;
        // The segment is destroyed once its last attachment is gone.
        if (::shmctl(id, IPC_RMID, nullptr) == 0)
            ++marked;
    }
    return marked;
}

} // namespace Corvane::JuceCorvaneLib
