#pragma once

#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include "basictools/singleton/CSingleton.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** The process-wide preset manager of GUIs built without the plug-in shell:
    the base's state and answers on a plain PresetLoader, with a
    BasicPresetParamWrapper as its parameter wrapper. Sound-design mode stays
    off: the base's setter does nothing. The developer tools' builder creates
    it and destroys it with DestroyInstance. */
class BasicPresetManager final : public IPresetManager
{
public:
    static BasicPresetManager& GetInstance() { return CSingleton<BasicPresetManager>::GetInstance(); }
    static void DestroyInstance() { CSingleton<BasicPresetManager>::DestroyInstance(); }

    bool IsSoundDesignModeOn() const override { return mSoundDesignerMode != 0; }

private:
    friend class CSingleton<BasicPresetManager>;
    BasicPresetManager();

    std::int32_t mSoundDesignerMode = 0;
};

} // namespace Corvane::JuceCorvaneLib
