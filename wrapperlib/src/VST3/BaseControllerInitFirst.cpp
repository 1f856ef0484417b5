#include "wrapperlib/src/VST3/BaseControllerInitFirst.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/SharedContent.h"

#include <juce_events/juce_events.h>

namespace Corvane::WrapperLib
{

namespace
{
std::int32_t gLiveCount = 0;
}

BaseControllerInitFirst::BaseControllerInitFirst() : mLibraryUse(std::make_unique<juce::ScopedJuceInitialiser_GUI>())
{
    ++gLiveCount;
    SharedContent::AddUser();
}

BaseControllerInitFirst::~BaseControllerInitFirst()
{
    // After every other part of the object: nothing of it reads the content now.
    SharedContent::RemoveUser();
    if (--gLiveCount == 0)
        PluginMessageThread::Shutdown(); // it dispatches with the manager the last user deletes
    mLibraryUse.reset();
}

std::int32_t BaseControllerInitFirst::GetLiveCount()
{
    return gLiveCount;
}

} // namespace Corvane::WrapperLib
