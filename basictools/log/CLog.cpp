#include "basictools/log/CLog.h"

#include "basictools/log/LogConfiguration.h"
#include "basictools/path/PathTools.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include <sys/syscall.h>
#include <unistd.h>

namespace Corvane
{

namespace
{
constexpr const char* kLevelNames[CLog::kLevelCount] = {"debug", "info", "notice", "warning",
                                                        "error", "except", "assert"};
constexpr const char* kLevelColors[CLog::kLevelCount] = {"\033[34m", "",         "",        "\033[33m",
                                                         "\033[31m", "\033[35m", "\033[31m"};

std::mutex gFolderMutex;
std::string gLogFolder;

std::string DefaultLogFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg != nullptr && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    return base + "/Corvane/logs/";
}

int CurrentThreadId()
{
    static thread_local int tid = static_cast<int>(::syscall(SYS_gettid));
    return tid;
}

void AppendCsvField(std::string& out, std::string_view field)
{
    out += '"';
    for (char c : field)
    {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}
} // namespace

CLog::~CLog() = default;

void CLog::ReleaseAtUnload()
{
    delete &GetInstance();
}

void CLog::DestroyInstance()
{
    CLog& log = GetInstance();
    std::lock_guard<std::mutex> lock(log.mWriteMutex);
    log.ResetLocked();
}

void CLog::ResetLocked()
{
    mStart = std::chrono::steady_clock::now();
    mConsole = true;
    mColors = false;
    mCsv = false;
    mRotateSize = 0;
    mRotateCount = 3;
    mFile.Close();
    mSink = nullptr;
    mSettings.clear();
    mCategories.ResetAll(kWarning);
}

const char* CLog::LevelName(int level)
{
    if (level < 0 || level >= kLevelCount)
        return "unknown";
    return kLevelNames[level];
}

int CLog::ParseLevelName(std::string_view text)
{
    for (int i = 0; i < kLevelCount; ++i)
        if (text == kLevelNames[i])
            return i;
    std::cout << "Log level " << text << " not existing." << std::endl;
    return kError;
}

void CLog::SetLogFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(gFolderMutex);
    gLogFolder = folder;
    if (!gLogFolder.empty() && gLogFolder.back() != '/')
        gLogFolder += '/';
}

std::string CLog::GetLogFolder()
{
    std::lock_guard<std::mutex> lock(gFolderMutex);
    if (gLogFolder.empty())
        gLogFolder = DefaultLogFolder();
    return gLogFolder;
}

CLog::CLog() : mCategories(kWarning), mStart(std::chrono::steady_clock::now()) {}

std::string CLog::FileName(std::string_view path)
{
    return GetFileNameFromPath(path, "/\\");
}

void CLog::ThrowLogicError(std::string_view text)
{
    throw std::logic_error(std::string(text));
}

std::string CLog::FormatLine(std::string_view category, int level, std::string_view message) const
{
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart).count();
    const std::string thread = "T" + std::to_string(CurrentThreadId());
    std::string line;
    line.reserve(message.size() + category.size() + 48);
    if (mCsv)
    {
        line += std::to_string(elapsed);
        line += ',';
        line += thread;
        line += ',';
        AppendCsvField(line, category);
        line += ',';
        line += LevelName(level);
        line += ',';
        AppendCsvField(line, message);
    }
    else
    {
        line += std::to_string(elapsed);
        line += " | ";
        line += thread;
        line += " | ";
        line += category;
        line += " | ";
        line += LevelName(level);
        line += " | ";
        line += message;
    }
    line += '\n';
    return line;
}

void CLog::Write(std::string_view category, int level, std::string_view message) noexcept
{
    try
    {
        std::lock_guard<std::mutex> lock(mWriteMutex);
        const std::string line = FormatLine(category, level, message);
        if (mConsole)
        {
            const bool colour = mColors && level >= 0 && level < kLevelCount && kLevelColors[level][0] != '\0';
            if (colour)
                std::fputs(kLevelColors[level], stderr);
            std::fwrite(line.data(), 1, colour ? line.size() - 1 : line.size(), stderr);
            if (colour)
                std::fputs("\033[0m\n", stderr);
        }
        mFile.Write(line);
        if (mSink != nullptr)
            mSink->Write(line);
    }
    catch (...)
    {
        // Logging never throws.
    }
}

void CLog::SetCategoryLevel(std::string_view category, int level)
{
    std::lock_guard<std::mutex> lock(mWriteMutex);
    std::cout << "[LOG] Setting category " << category << " to level " << LevelName(level) << std::endl;
    mCategories.SetLevel(category, level);
}

void CLog::SetOutput(Output* sink)
{
    std::lock_guard<std::mutex> lock(mWriteMutex);
    mSink = sink;
}

CLog::Output* CLog::GetOutput()
{
    std::lock_guard<std::mutex> lock(mWriteMutex);
    return mSink;
}

bool CLog::InitLog(const std::string& configurationPath)
{
    auto configuration = LogConfiguration::ReadFile(configurationPath);
    if (!configuration)
        return false;
    // A tool that hosts the plug-in turns the console copy on for itself.
    if (const char* console = std::getenv(kConsoleVariable); console != nullptr && console[0] != '\0')
        configuration->console = std::string_view(console) != "0";
    ApplyConfiguration(*configuration);
    return true;
}

void CLog::OpenFileLocked(const std::string& name)
{
    mFile.Close();
    if (name.empty())
        return;
    std::string error;
    // Without the console a plug-in prints nothing into its host's terminal.
    if (!mFile.Open(GetLogFolder() + name, mRotateSize, mRotateCount, error) && mConsole)
        std::cerr << "[LOG] " << error << std::endl;
}

void CLog::ApplyConfiguration(const LogConfiguration& configuration)
{
    {
        std::lock_guard<std::mutex> lock(mWriteMutex);
        mConsole = configuration.console;
        mColors = configuration.colors;
        mCsv = configuration.csv;
        mRotateSize = configuration.rotateSize;
        mRotateCount = configuration.rotateCount;
        mSettings = configuration.settings;
        mCategories.ResetAll(configuration.defaultLevel);
        for (const auto& [category, level] : configuration.categoryLevels)
            mCategories.SetLevel(category, level);
        if (configuration.outputFile)
            OpenFileLocked(*configuration.outputFile);
    }
    for (const std::string& error : configuration.errors)
        Log("log", kError, error);
}

bool CLog::SetOutputFile(const std::string& name)
{
    if (!name.empty() && !LogConfiguration::IsPlainFileName(name))
    {
        Log("log", kError, "the log output must be a file name inside the log folder, refused: ", name);
        return false;
    }
    std::lock_guard<std::mutex> lock(mWriteMutex);
    OpenFileLocked(name);
    return name.empty() || mFile.IsOpen();
}

std::string CLog::GetSetting(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(mWriteMutex);
    const auto it = mSettings.find(key);
    return it == mSettings.end() ? std::string() : it->second;
}

std::ostream& operator<<(std::ostream& os, const CLog::Location& location)
{
    return os << GetFileNameFromPath(location.file, "/\\") << ":" << location.line << " ["
              << GetFileNameFromPath(location.function, ":") << "] ";
}

} // namespace Corvane
