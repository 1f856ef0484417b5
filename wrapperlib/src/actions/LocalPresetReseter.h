#pragma once

#include "basictools/xml/XmlDocument.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "local_preset_reseter" action: each time the current preset changes,
    gives a group of float parameters the values of a small XML file (the
    i-th "param" of the file's "rootnode" to the i-th parameter), read anew
    every time. An enable parameter below 0.5 switches it off; a host state
    restored after initialisation never loads the file, one restored during
    initialisation always does. Runs on the message thread; a file that
    cannot be used is logged under "LocalPresetReseter" and changes nothing. */
class LocalPresetReseter : public IParamAction, public JuceCorvaneLib::IPresetManager::IListener
{
public:
    /** Reads the "param" children (each "name" a float parameter), "path",
        "path-shared" and "reset-enable-param", and joins the preset
        manager's listeners. Throws CException "[LocalPresetReseter] preset
        parameter not found: <name>", "[LocalPresetReseter] preset parameters
        must be floats: <name>", the readers' texts prefixed with the element
        name, and std::runtime_error "ERROR : unable to find Shared folder"
        for a shared file without Shared folder. */
    static std::unique_ptr<LocalPresetReseter> Create(XmlNode& element, const std::string& elementName,
                                                      const ParamIdResolver& resolver, BaseController& controller,
                                                      JuceCorvaneLib::DeclarativeUI::SShared& context,
                                                      std::int32_t instrumentType);

    LocalPresetReseter(BaseController& controller, std::vector<std::uint32_t> paramIds, std::string presetPath,
                       std::uint32_t enableParamId);
    /** Leaves the preset manager's listeners. */
    ~LocalPresetReseter() override;

    void OnParamChanged(std::uint32_t, const ParamValue&, std::uint32_t) override {}
    void OnCurrentPresetChanged() override;

    /** Reads the file and writes its values with origin 2. */
    void LoadLocalPreset();

    const std::string& GetPresetPath() const { return mPresetPath; }
    std::uint32_t GetEnableParamId() const { return mEnableParamId; }

private:
    BaseController& mController;
    std::vector<std::uint32_t> mParamIds;
    std::string mPresetPath;
    std::uint32_t mEnableParamId;
};

} // namespace Corvane::WrapperLib
