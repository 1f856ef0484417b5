/*
 * Defines the static iid that the interface's header only declares.
 */
#include "platform/vst3/IPluginCompatibility.h"

namespace Steinberg
{
DEF_CLASS_IID(IPluginCompatibility)
} // namespace Steinberg
