#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Which preset parameters of one instrument hold sample references, as
    "samples/SamplesParameters.xml" describes them. */
struct SampleHelper
{
    struct Slot
    {
        std::string param;
        int preview = 0; // 1 for the preview slot
    };

    std::vector<Slot> samples;
    /** The instrument table's sample-folder name for the type. */
    std::string samplesFolder;
    /** One per slot, "" when the element names none. */
    std::vector<std::string> exportSubfolders;
    bool exportAll = false;
};

/** The file's location: the resource search's "samples/SamplesParameters.xml"
    ("" when it finds none). */
std::string FindSamplesParametersFile();

/** Fills `out` (reset first) from the first "samplesmanager" node of the
    type's table name that lists samples; true when one was found. A missing
    file or a sample-playing type without a node is logged and gives false;
    a file that does not parse or has no "rootnode" throws CException. */
bool GetSampleHelper(const int& instrumentType, SampleHelper& out);
bool GetSampleHelper(const int& instrumentType, SampleHelper& out, const std::string& filePath);

/** The first entry at or after `start` whose file name is `name`; `end` when none. */
std::filesystem::recursive_directory_iterator FindFileInTree(std::filesystem::recursive_directory_iterator start,
                                                             std::filesystem::recursive_directory_iterator end,
                                                             const std::string& name);

/** The factory-bank import's two sample lines ("sample", notice). */
void LogUserSampleInFactory(const std::string& preset, const std::string& oldPath, const std::string& newPath);
void LogFactorySampleCopy(const std::string& sample, const std::string& preset, const std::string& component,
                          const std::string& folder);

} // namespace Corvane::JuceCorvaneLib
