#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/actions/SampleExportSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

/** Reads the sample export settings of an instrument type out of its actions
    file, for instruments no slot plays: the "samplesmanager" element with
    the samples manager's own reader, keeping parameter names. */
class SampleExportHelper
{
public:
    /** The lists of a "samplesmanager" element besides its parameters. */
    struct ElementLists
    {
        /** As the element gives them (the caller applies the ".wav" default). */
        std::vector<std::string> extensions;
        std::vector<std::string> ignoredExtensions;
        std::vector<std::string> ignoredFolders;
        /** Parallel to the "sample" children. */
        std::vector<std::string> exportSubfolders;
        std::string factoryFolder;
    };

    /** The reader of a "samplesmanager" element. The factory folder is found
        first (FindSamplesFolder of the instrument's full name, "/"
        separated); then "extension" (items split at ";", constants
        expanded), "ignore-export-ext" and "ignore-export-folders" (taken as
        written) and the "sample" children, whose "param" and
        "processor_param" (constants expanded) go through the key function in
        that order and are appended. Throws CException "[SAMPLES MANAGER]
        unknown tag name <name>" for another child and "[SAMPLES MANAGER]
        missing param id for sample and/or processor path sample" for a
        "sample" without both names; the key function throws for names it
        refuses. */
    template <typename Key>
    static void GetAllParametersAndExtensions(XmlNode& element, JuceCorvaneLib::DeclarativeUI::SShared& context,
                                              std::vector<Key>& sampleKeys, std::vector<Key>& processorKeys,
                                              ElementLists& lists, const std::function<Key(const std::string&)>& key,
                                              const std::string& instrumentFullName)
    {
        ReadElement(element, context, instrumentFullName, lists,
                    [&](const std::string& sampleName, const std::string& processorName) {
                        sampleKeys.push_back(key(sampleName));
                        processorKeys.push_back(key(processorName));
                    });
    }

    /** A list attribute split at every ";" as line reads split: "" gives no
        item, an empty item between two separators stays, a final separator
        adds nothing. */
    static std::vector<std::string> SplitList(const std::string& text);

    /** The settings of an instrument type read from
        "<full name with version>_actions.xml" (found by the resource
        lookup): false when the file is missing, has no "rootnode" or gives
        no settings. Errors are logged "[XML] Error on parse file <path>"
        (with " : " and the message of a standard exception) under
        "description" and give false. Never throws. */
    static bool ReadActionsFile(std::uint32_t instrumentType, SampleExportSettings& settings);

    SampleExportHelper(JuceCorvaneLib::DeclarativeUI::SShared& context, std::uint32_t instrumentType);

    /** The handler of one child of a file's "rootnode": "xmlfile_actions"
        (while no settings were found) reads the file the resource lookup
        finds for "filename" (missing: logged "[XML] Could not get file:
        <name>", skipped) with its constants and a fresh result, which
        becomes this one; "samplesmanager" gives the settings (the last one
        read wins); anything else is ignored. */
    void ReadActionsNode(XmlNode& node);

    const std::optional<SampleExportSettings>& GetResult() const { return mResult; }

private:
    using SampleVisitor = std::function<void(const std::string& sampleName, const std::string& processorName)>;
    static void ReadElement(XmlNode& element, JuceCorvaneLib::DeclarativeUI::SShared& context,
                            const std::string& instrumentFullName, ElementLists& lists, const SampleVisitor& visit);
    void IncludeFile(XmlNode& node);

    JuceCorvaneLib::DeclarativeUI::SShared& mContext;
    std::uint32_t mInstrumentType;
    std::optional<SampleExportSettings> mResult;
};

} // namespace Corvane::WrapperLib
