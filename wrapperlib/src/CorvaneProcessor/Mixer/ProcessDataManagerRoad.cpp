#include "wrapperlib/src/CorvaneProcessor/Mixer/IMixerDataRoad.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"

namespace Corvane::WrapperLib
{

PlugInsMixer::PlugInsMixer(PlugInsManager* plugInsManager, ProcessDataManager*)
    : PlugInsMixer(plugInsManager, static_cast<IMixerDataRoad*>(nullptr))
{
}

} // namespace Corvane::WrapperLib
