#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/VST3/ShellManagers.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** A parameter name's id, -1 for an unknown name. */
using ParameterNameResolver = std::function<std::int32_t(const std::string& name)>;
/** The number of values of a discrete parameter, 0 for any other. */
using DiscreteCountResolver = std::function<std::int32_t(std::int32_t paramId)>;

/** What a controllers file holds. */
struct ControllersFileContent
{
    std::vector<ControllerDefinition> mDefinitions;
    std::string mDefaultName;
    StandalonePortSetup mStandalone;
};

/** Reads the controllers file: the controllers of the main file, of its
    includes (one level) and of the per-instrument file. Every validation
    failure throws CException naming the file (and controller); numbers that
    do not parse throw std::invalid_argument or std::out_of_range. */
class ControllersFileReader
{
public:
    /** path names the main file in messages and locates its includes. */
    ControllersFileReader(std::string path, ParameterNameResolver resolver, DiscreteCountResolver discreteCount);

    /** Reads the root element of the main file; false (nothing read) when
        it has no "controller". perInstrumentFile "" or missing: skipped. */
    bool Read(const XmlNode* root, const std::string& perInstrumentFile, ControllersFileContent& content);

    /** The controller names of a file, its includes (recursively, each once)
        and, when given and present, the per-instrument file. An unreadable
        file logs and gives no names. */
    static std::vector<std::string> ParseControllerNames(const std::string& path,
                                                         const std::string& perInstrumentFile);

    /** The path of an include written in the file at path. */
    static std::string IncludePath(const std::string& path, const std::string& include);

private:
    void ReadStandalone(const XmlNode* root, const XmlNode* defaultController, StandalonePortSetup& setup) const;
    void ReadControllers(const XmlNode* root, std::vector<ControllerDefinition>& definitions) const;
    void ReadOtherFile(const std::string& file, std::vector<ControllerDefinition>& definitions) const;
    void ReadController(const XmlNode* element, std::vector<ControllerDefinition>& definitions) const;
    void ReadDevices(const XmlNode* element, ControllerDefinition& definition) const;
    void ReadActions(const XmlNode* element, ControllerDefinition& definition) const;
    void ReadActionGroup(const XmlNode* group, ControllerDefinition& definition) const;
    /** Type, sub-command id and version of an action or group element. */
    void ReadTypeAndVersion(const XmlNode* element, const std::string& name, OutputAction& action) const;
    std::int32_t ResolveParam(const XmlNode* element, const std::string& name) const;
    void FillAction(const XmlNode* element, const std::string& name, OutputAction& action) const;
    void ReadItems(const XmlNode* element, const std::string& name, OutputAction& action) const;
    void ReadValues(const XmlNode* element, const std::string& name, OutputAction& action) const;

    static std::vector<std::string> ParseNames(const std::string& path, const std::string& perInstrumentFile,
                                               std::set<std::string>& reading);

    std::string mPath;
    ParameterNameResolver mResolver;
    DiscreteCountResolver mDiscreteCount;
};

} // namespace Corvane::WrapperLib
