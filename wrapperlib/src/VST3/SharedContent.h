#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** What the module's plug-in objects read from the product's content once
    and then share, read-only: the instruments' descriptor sets (their
    parameters, item lists and mapping curves), the engines' list and the
    load states of the content files. The first instance to initialise reads
    the files and every other one finds them read; the last plug-in object
    to go frees all of it, so a host that keeps the module loaded with no
    instance left holds none of it, and the next instance reads the files
    again.

    Objects are created and destroyed on the host's main thread
    (BaseControllerInitFirst counts them); the counts are atomic for the
    project's own hosts, which may read them from another thread. */
class SharedContent
{
public:
    /** A plug-in object begins. */
    static void AddUser();
    /** A plug-in object ends; the last one frees the shared content. */
    static void RemoveUser();

    /** Plug-in objects alive. */
    static std::int32_t GetUsers();
    /** Times the last object freed the content. */
    static std::int32_t GetReleases();

    SharedContent() = delete;
};

} // namespace Corvane::WrapperLib
