/*
 * Reads and writes the tag and playlist records as JSON files. Both overloads of each public
 * function go through one shared template or helper, so the two kinds of record get the same size
 * limit, logging and write as a whole; only the record reader or writer handed in differs.
 * Standard exceptions raised while parsing or writing end there as a logged false, whereas
 * GetModelOf throws to its caller.
 */
#include "jucecorvanelib/src/Json/JsonFile.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"

#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "preset";

template <typename Record, typename Reader>
bool ParseRecordFile(const std::string& path, nlohmann::json& document, Record& data, Reader read)
{
    if (GetPathStatus(path) == PathStatus::kMissing)
        return false;
    try
    {
        std::string text;
        // Each refusal throws into the handler below, so an oversized file logs its own line and
        // then the general one.
        switch (ReadWholeFile(path, kMaxJsonFileBytes, text))
        {
        case FileReadResult::kRead:
            break;
        case FileReadResult::kTooLarge:
            CLOG(kCategory, CLog::kError, "File too large: ", path);
            throw std::runtime_error("the file is too large");
        default:
            throw std::runtime_error("cannot read the file");
        }
        // Malformed text throws before the assignment, so document keeps what it held before the
        // call.
        document = nlohmann::json::parse(text);
        // The reader fills a local record, and data is replaced only once the whole record was
        // accepted.
        Record record;
        if (!read(document, record))
            throw std::runtime_error("incomplete record");
        data = std::move(record);
        return true;
    }
    catch (const std::exception&)
    {
        CLOG(kCategory, CLog::kError, "[INVALID JSON] The json file is not valid ", path);
        return false;
    }
}

bool WriteRecordFile(const std::string& path, const nlohmann::json& object)
{
    try
    {
        // Complete before anything touches the disk: invalid UTF-8 fails here.
        const std::string text = object.dump();
        namespace fs = std::filesystem;
        const fs::path file = fs::u8path(path);
        // An existing file proves that its folder exists. A bare file name has no parent, and
        // create_directories would be handed an empty path.
        if (GetPathStatus(path) == PathStatus::kMissing && file.has_parent_path())
            fs::create_directories(file.parent_path());
        if (!WriteFileAtomically(path, text))
            throw std::runtime_error(" (the file could not be written)");
        return true;
    }
    catch (const std::exception& error)
    {
        CLOG(kCategory, CLog::kError, "[INVALID JSON] The json data is not valid ", path, error.what());
        return false;
    }
}
} // namespace

bool ParseJsonFile(const std::string& path, nlohmann::json& document, JsonData::Tag& data)
{
    return ParseRecordFile(path, document, data, JsonData::ReadTagJson);
}

bool ParseJsonFile(const std::string& path, nlohmann::json& document, JsonData::Playlist& data)
{
    return ParseRecordFile(path, document, data, JsonData::ReadPlaylistJson);
}

bool SerializeJsonFile(const std::string& path, const JsonData::Tag& data)
{
    return WriteRecordFile(path, JsonData::WriteTagJson(data));
}

bool SerializeJsonFile(const std::string& path, const JsonData::Playlist& data)
{
    return WriteRecordFile(path, JsonData::WritePlaylistJson(data));
}

PresetBrowserModel& GetModelOf(IPresetBrowserController& controller)
{
    PresetBrowserModel* model = controller.GetModel();
    // The null test comes first, so the data root is only asked of a model that exists.
    if (model == nullptr || model->GetDataRoot().empty())
        CORVANE_THROW("The preset database is not available");
    return *model;
}

} // namespace Corvane::JuceCorvaneLib
