#pragma once

#include <cstdint>
#include <memory>

namespace juce
{
class ScopedJuceInitialiser_GUI;
} // namespace juce

namespace Corvane::WrapperLib
{

/** The first base of every plug-in object: built before and destroyed after
    everything else. Each one is a user of the GUI library for its whole
    life, terminated or not: the first one creates the message manager (the
    constructing thread is its message thread until the plug-in's own
    message thread takes over, see PluginMessageThread), and the library
    shuts down only when its last user goes, after the last object joined
    that thread. An object a host releases after a new one started must
    find the timer thread its timers were queued in. Each one is also a user
    of the content the instances share (SharedContent), which the last one
    frees. Not guarded: objects are created and destroyed on the host's
    main thread. */
class BaseControllerInitFirst
{
public:
    BaseControllerInitFirst();
    ~BaseControllerInitFirst();

    BaseControllerInitFirst(const BaseControllerInitFirst&) = delete;
    BaseControllerInitFirst& operator=(const BaseControllerInitFirst&) = delete;

    static std::int32_t GetLiveCount();

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mLibraryUse;
};

} // namespace Corvane::WrapperLib
