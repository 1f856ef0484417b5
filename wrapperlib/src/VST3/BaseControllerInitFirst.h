#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The first base of every plug-in object: built before and destroyed after
    everything else. It counts the living objects: the first one creates the
    GUI library's message manager (the constructing thread is its message
    thread until the plug-in's own message thread takes over, see
    PluginMessageThread), the last one joins that thread, deletes what the
    GUI library deletes at shutdown and then the message manager. Not
    guarded: objects are created and destroyed on the host's main thread. */
class BaseControllerInitFirst
{
public:
    BaseControllerInitFirst();
    ~BaseControllerInitFirst();

    BaseControllerInitFirst(const BaseControllerInitFirst&) = delete;
    BaseControllerInitFirst& operator=(const BaseControllerInitFirst&) = delete;

    static std::int32_t GetLiveCount();
};

} // namespace Corvane::WrapperLib
