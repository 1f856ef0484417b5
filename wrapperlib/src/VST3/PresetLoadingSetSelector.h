#pragma once

#include "wrapperlib/src/VST3/ILoadingSetSelector.h"

#include <functional>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::WrapperLib
{

/** The plug-in's choice of parameter set: the loading set only on a preset
    loader's thread while the instance's preset manager builds a load into
    bank 1; every other thread, and the loader at any other time, works on
    the live set. Any thread may ask. */
class PresetLoadingSetSelector : public ILoadingSetSelector
{
public:
    /** manager gives the instance's preset manager, or null before it is made. */
    explicit PresetLoadingSetSelector(std::function<const JuceCorvaneLib::IPresetManager*()> manager);

    bool IsLoadingSetCurrent() const override;

private:
    std::function<const JuceCorvaneLib::IPresetManager*()> mManager;
};

} // namespace Corvane::WrapperLib
