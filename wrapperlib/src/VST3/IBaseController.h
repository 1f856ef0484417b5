#pragma once

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

class IParamMappingManager;

/** The controller as the GUI, the actions, the preset code and the hardware
    code reach it. */
class IBaseController
{
public:
    virtual ~IBaseController() = default;

    /** Finds the product's files named after the module's base name (the
        module file name without folders, extension and "lib" prefix): the
        content description, the actions file, the MIDI configuration file
        and the GUI file; sets the resources folder and the preferences
        files. */
    virtual void LocateProductFiles(const std::string& moduleBaseName) = 0;
    /** Whether the default preset was found. */
    virtual bool GetDefaultPresetResult() const = 0;
    /** Reads and clears the pending flag in one step. */
    virtual bool TakePendingFlag() = 0;
    virtual IParamMappingManager& GetParamMappingManager() = 0;
    /** False for an absent or internal id; else the parameter's discrete
        flag, item count and name. */
    virtual bool GetParamInfo(std::uint32_t id, bool& isList, std::size_t& itemCount, std::string& name) = 0;
    /** The plug-in-wide preset-loading flag the preset manager reads. */
    virtual bool IsPresetLoading() const = 0;
};

} // namespace Corvane::WrapperLib
