/*
 * Reads from an XML file which parameters of an instrument hold samples, and offers small helpers
 * for searching a folder tree and logging sample moves. The short GetSampleHelper finds the file
 * and hands its path to the long one, which matches nodes by the instrument table's base name and
 * copies their attributes into the result. Absent data ends in false, while a file without a
 * usable root throws, so callers have to handle both.
 */
#include "jucecorvanelib/src/Samples/SampleHelper.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/xml/XmlDocument.h"
#include "basictools/xml/XmlFiles.h"

#include <climits>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "sample";
constexpr const char* kFileName = "samples/SamplesParameters.xml";

// Copies the value, so the text outlives the document. An absent attribute and an empty one look
// the same to the caller.
std::string Attribute(const XmlNode* node, const char* name)
{
    const XmlAttribute* attribute = node->first_attribute(name);
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

/** An integer attribute; absent reads as 0, and so does a text that is not
    wholly one, with a warning. */
int IntAttribute(const XmlNode* node, const char* name)
{
    // Tested separately, because Attribute would turn absence into "" and lead to the warning
    // below for an attribute that is merely optional.
    if (node->first_attribute(name) == nullptr)
        return 0;
    const std::string text = Attribute(node, name);
    if (const std::optional<long long> value = ReadIntegerText(text, INT_MIN, INT_MAX))
        return static_cast<int>(*value);
    CLOG(kCategory, CLog::kWarning, kFileName, ": attribute ", name, " is not a whole number, 0 is used: \"", text,
         "\"");
    return 0;
}
} // namespace

std::string FindSamplesParametersFile()
{
    std::string folder;
    // No separator is added in the join, so the folder has to bring its own.
    return Resources::GetInstance().FindFile(kFileName, folder) ? folder + kFileName : std::string();
}

bool GetSampleHelper(const int& instrumentType, SampleHelper& out)
{
    // A failed search passes "" on, which the long form logs and answers with false.
    return GetSampleHelper(instrumentType, out, FindSamplesParametersFile());
}

bool GetSampleHelper(const int& instrumentType, SampleHelper& out, const std::string& filePath)
{
    out = SampleHelper{};
    std::error_code error;
    // The error_code form makes a path that cannot be queried count as no file instead of
    // throwing.
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, error))
    {
        CLOG_LOCATED(kCategory, CLog::kError, "SamplesParameters.xml file not existing.");
        return false;
    }

    XmlDocument document;
    // The nodes belong to the document, which therefore has to stay alive through the loop. A
    // parse failure and an absent root end in the same exception.
    const XmlNode* root = ParseXmlFile(filePath, document) ? document.RootNode() : nullptr;
    if (root == nullptr)
        throw CException(filePath + ": Node (rootnode) required not defined ", __FILE__, __LINE__);

    // Negative types read as unknown ones: an empty name and no folder.
    const std::uint32_t type = instrumentType < 0 ? kInstrumentTypeCount : static_cast<std::uint32_t>(instrumentType);
    const InstrumentTypeEntry& entry = GetInstrumentTypeEntry(type);
    bool nodeFound = false;
    for (const XmlNode* node = root->first_node("samplesmanager"); node != nullptr;
         node = node->next_sibling("samplesmanager"))
    {
        if (Attribute(node, "value") != entry.baseName)
            continue;
        nodeFound = true;
        // Set before any sample is seen, so a matching node without samples leaves the folder and
        // exportAll in out even though the result is false.
        out.samplesFolder = entry.sampleBankFolder;
        out.exportAll = IntAttribute(node, "export-all") > 0;
        for (const XmlNode* sample = node->first_node("sample"); sample != nullptr;
             sample = sample->next_sibling("sample"))
        {
            // Both vectors grow together, so samples[i] and exportSubfolders[i] describe the same
            // slot.
            out.samples.push_back({Attribute(sample, "param"), IntAttribute(sample, "preview")});
            out.exportSubfolders.push_back(Attribute(sample, "export-subfolder"));
        }
        // A matching node with no samples does not end the search; a later node of the same name
        // may still supply them.
        if (!out.samples.empty())
            return true;
    }
    // Stays quiet when a node exists but lists nothing, and for type 0.
    if (!nodeFound && type != 0 && UsesSamples().count(type) != 0)
        CLOG_LOCATED(kCategory, CLog::kError, "The instrument ", entry.baseName,
                     " has samples but no samplesmanager node defined in SamplesParameters.xml");
    return false;
}

// Compares the last path component alone, so "a.wav" matches at any depth, a folder of that name
// matches too, and a name containing a separator matches nothing. To search on, advance the
// returned iterator and not the one passed in, as these are single-pass iterators. Advancing
// throws on a filesystem error.
std::filesystem::recursive_directory_iterator FindFileInTree(std::filesystem::recursive_directory_iterator start,
                                                             std::filesystem::recursive_directory_iterator end,
                                                             const std::string& name)
{
    const std::filesystem::path wanted(name);
    for (; start != end; ++start)
    {
        if (start->path().filename() == wanted)
            break;
    }
    return start;
}

// Writes the line and nothing else; changing the path is up to the caller.
void LogUserSampleInFactory(const std::string& preset, const std::string& oldPath, const std::string& newPath)
{
    CLOG(kCategory, CLog::kNotice, "Found User sample in Factory for preset ", preset, ", changing path : ", oldPath,
         " to ", newPath);
}

void LogFactorySampleCopy(const std::string& sample, const std::string& preset, const std::string& component,
                          const std::string& folder)
{
    CLOG(kCategory, CLog::kNotice, "Copy Factory Sample : ", sample, " from preset ", preset, " in component ",
         component, " samples folder : ", folder);
}

} // namespace Corvane::JuceCorvaneLib
