#include "wrapperlib/src/VST3/IParametersModifier.h"

#include "basictools/singleton/CSingleton.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::int32_t kDefaultInstrumentId = 2;
}

IParametersModifier::IParametersModifier()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (!registry.HasInstrument(kDefaultInstrumentId))
        registry.CreateInstrumentDesc(kDefaultInstrumentId);
}

bool IParametersModifier::InitDefaultPreset(const std::string&)
{
    // Stand-in until the default presets are read: none is found.
    return false;
}

} // namespace Corvane::WrapperLib
