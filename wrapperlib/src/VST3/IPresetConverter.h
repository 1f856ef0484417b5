#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{
class PresetData;
}

namespace Corvane::WrapperLib
{

class InstrumentParamDescProxy;

/** What a preset converter works on: the preset, the slot it is meant for,
    its instrument type and the slots' descriptors. */
struct PresetConversionContext
{
    const InstrumentParamDescProxy& mDescriptors;
    std::uint32_t mSlot = 0;
    JuceCorvaneLib::PresetData& mPreset;
    std::uint32_t mInstrumentType = 0;
};

/** Rewrites a preset for a hardware device that plays an older form of it. */
class IPresetConverter
{
public:
    virtual ~IPresetConverter() = default;
    /** False when the preset cannot be converted. */
    virtual bool Convert(PresetConversionContext& context) = 0;
};

} // namespace Corvane::WrapperLib
