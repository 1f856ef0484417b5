// Diagnostic commands of the console: log levels and the performance
// recorder.

#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "wrapperlib/src/Remote/IPerformanceRecorder.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <filesystem>

namespace Corvane::WrapperLib
{

std::string RemoteController::CommandLogs(const Tokens& tokens)
{
    if (tokens.size() != 3)
        return "Error: incorrect number of arguments in command 'logs'\n";
    const int level = CLog::ParseLevelName(tokens[2]);
    CLog::GetInstance().SetCategoryLevel(tokens[1], level);
    return "[LOG] Category " + tokens[1] + " updated to " + tokens[2] + "\n";
}

std::string RemoteController::CommandPerf(const Tokens& tokens)
{
    IPerformanceRecorder* recorder = mController->GetPerformanceRecorder();
    if (recorder == nullptr)
        return "Error: no access to perf manager.";
    if (tokens.size() < 2)
        return "Error: incorrect number of arguements in command 'perf'";
    const std::string& command = tokens[1];
    if (command == "start")
    {
        recorder->StartRecording(tokens[2].empty() ? "FromRco" : tokens[2]);
        return "Started recording performance statistics.";
    }
    if (command == "stop")
    {
        recorder->StopRecording();
        return "Stopped recording performance statistics.";
    }
    if (command == "dump")
    {
        const std::string fileName = tokens[2].empty() ? "perflog.json" : tokens[2];
        PerformanceDumpOptions options;
        for (std::size_t i = 2; i < tokens.size(); ++i)
        {
            if (tokens[i] == "no_named_dps")
                options.mNamedPoints = false;
            else if (tokens[i] == "only_named_dps")
            {
                options.mAudioProcessingPoints = false;
                options.mRenderFramePoints = false;
                options.mNamedPoints = true;
            }
        }
        // A plain name goes into the user's log folder, an absolute path where it says.
        std::string path = fileName;
        if (fileName.front() != '/')
        {
            if (fileName.find('/') != std::string::npos)
                return "Error: path must be absolute: " + fileName;
            const std::string folder = Resources::GetInstance().GetUserLogFolder();
            if (folder.empty())
                return "Error: no log folder";
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            path = folder + fileName;
        }
        recorder->WriteReport(path, options);
        return "Dumped performance statistics to file '" + fileName + "'.";
    }
    if (command == "clean_named_dps")
    {
        recorder->ClearNamedDataPoints();
        return {};
    }
    if (command == "get_named_dp_value")
    {
        const std::optional<float> value = recorder->GetNamedDataPoint(tokens[2]);
        return value ? Fixed(*value) : "null";
    }
    return "Error: unknown perf command '" + command + "'";
}

} // namespace Corvane::WrapperLib
