#pragma once

#include "basictools/log/LogCategoryTable.h"
#include "basictools/log/LogFileOutput.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace Corvane
{

struct LogConfiguration;

/** The process-wide (module-wide) logger.

    A message has a category, a level (0 "debug" .. 6 "assert") and a text; it
    is written when its level is at or above the level of its category.
    Categories never configured use the default level ("warning").

    Threading: any thread may log. IsEnabled for a category already seen takes
    no lock and allocates nothing, so real-time code may ask it; formatting and
    writing a message allocate and lock, so the audio thread never writes in
    its steady state.

    Lifetime: the logger object lives as long as the module. DestroyInstance
    returns it to the unconfigured state (the state a newly created logger
    has) under its mutex instead of freeing it, so a thread that is still
    logging while the last plug-in object goes away never touches freed
    memory. */
class CLog
{
public:
    enum Level : int
    {
        kDebug = 0,
        kInfo = 1,
        kNotice = 2,
        kWarning = 3,
        kError = 4,
        kExcept = 5,
        kAssert = 6
    };
    static constexpr int kLevelCount = 7;

    /** A sink that receives every formatted line (with its line break). */
    class Output
    {
    public:
        virtual ~Output() = default;
        virtual void Write(const std::string& line) = 0;
    };

    /** Source position written in front of a message: "file.cpp:12 [Function] ". */
    struct Location
    {
        const char* file;
        int line;
        const char* function;
    };

    /** A dumped variable, written as "\n[LOG] ## name = value". */
    template <typename T>
    struct VarRef
    {
        std::string_view name;
        const T& value;
    };
    template <typename T>
    static VarRef<T> Var(std::string_view name, const T& value)
    {
        return VarRef<T>{name, value};
    }

    static CLog& GetInstance()
    {
        // Never destroyed: threads may still log while the module's statics go away.
        static CLog* const instance = new CLog();
        return *instance;
    }
    /** Drops the configuration, the outputs and the sink: the next use sees an
        unconfigured logger. */
    static void DestroyInstance();
    /** Frees the logger itself. Only as its module is unloaded, when no thread
        of the module is left: nothing may log afterwards. */
    static void ReleaseAtUnload();

    /** Called when a plug-in object is created. The first live object points
        the log folder at the user's log folder and applies the "log.conf"
        that Resources finds; every call counts one more live object. */
    static void LoadConfiguration();
    /** Called when a plug-in object is destroyed: one live object less, and
        the last one resets the logger (DestroyInstance). */
    static void ReleaseConfiguration();

    static const char* LevelName(int level);
    /** Exact, case-sensitive level name to 0..6; any other text prints
        "Log level <text> not existing." on standard output and gives 4. */
    static int ParseLevelName(std::string_view text);

    /** The folder the log file is written into (process-wide, kept across
        DestroyInstance). Defaults to "$XDG_DATA_HOME/Corvane/logs/". */
    static void SetLogFolder(const std::string& folder);
    static std::string GetLogFolder();

    bool IsEnabled(std::string_view category, int level)
    {
        return level >= mCategories.GetLevel(category);
    }

    /** Formats the values one after another and writes them when enabled. */
    template <typename... Args>
    void Log(std::string_view category, int level, const Args&... args) noexcept
    {
        if (IsEnabled(category, level))
            LogEnabled(category, level, args...);
    }

    /** Formats and writes without asking IsEnabled again. Kept out of line so
        that the check above stays cheap where it is inlined. */
    template <typename... Args>
    [[gnu::noinline]] void LogEnabled(std::string_view category, int level, const Args&... args) noexcept
    {
        try
        {
            std::ostringstream os;
            (os << ... << args);
            Write(category, level, os.str());
        }
        catch (...)
        {
        }
    }

    /** Formats one line and writes it to the console, the file and the sink. */
    void Write(std::string_view category, int level, std::string_view message) noexcept;

    /** Sets a category's level at run time (prints the change on standard output). */
    void SetCategoryLevel(std::string_view category, int level);
    int GetCategoryLevel(std::string_view category) { return mCategories.GetLevel(category); }

    /** Replaces the line sink; nullptr leaves none. */
    void SetOutput(Output* sink);
    Output* GetOutput();

    /** The environment variable that, when set, replaces the file's
        "console" key: "0" turns the console copy off, any other text on. */
    static constexpr const char* kConsoleVariable = "CORVANE_LOG_CONSOLE";

    /** Reads a configuration file ("log.conf" syntax) and applies it, the
        console variable winning over the file. False when the file cannot be
        read (the current settings stay). */
    bool InitLog(const std::string& configurationPath);
    void ApplyConfiguration(const LogConfiguration& configuration);

    /** Writes the log file "<name>" in the log folder from now on ("" stops). */
    bool SetOutputFile(const std::string& name);

    /** A configuration key this logger does not interpret (PERF_ keys); "" when absent. */
    std::string GetSetting(const std::string& key) const;

    /** Logs a failed condition at "error" in the category; never throws. */
    template <typename... Vars>
    void ConditionFailed(std::string_view category, std::string_view condition, std::string_view file, int line,
                         std::string_view message, const Vars&... values) noexcept
    {
        Log(category, kError, "Condition failed  => ", condition, "\nin file : ", FileName(file), ":", line, "\n",
            message, values...);
    }

    /** Logs a failed assertion at "error"; throws std::logic_error carrying the
        text when "except" is enabled for the category. Returns whether
        "assert" is enabled for it. */
    template <typename... Vars>
    bool AssertFailed(std::string_view text, std::string_view file, int line, std::string_view category,
                      const Vars&... values)
    {
        Log(category, kError, "assert fail  => ", text, "\nat file : ", FileName(file), ":", line, "\n", values...);
        if (IsEnabled(category, kExcept))
            ThrowLogicError(text);
        return IsEnabled(category, kAssert);
    }

    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

private:
    CLog();
    ~CLog(); // lives as long as the module: see ReleaseAtUnload
    void ResetLocked();

    static std::string FileName(std::string_view path);
    [[noreturn]] static void ThrowLogicError(std::string_view text);
    std::string FormatLine(std::string_view category, int level, std::string_view message) const;
    void OpenFileLocked(const std::string& name);

    LogCategoryTable mCategories;

    mutable std::mutex mWriteMutex; // guards everything below
    std::chrono::steady_clock::time_point mStart;
    bool mConsole = true;
    bool mColors = false;
    bool mCsv = false;
    std::uint64_t mRotateSize = 0;
    int mRotateCount = 3;
    LogFileOutput mFile;
    Output* mSink = nullptr;
    std::map<std::string, std::string> mSettings;
};

std::ostream& operator<<(std::ostream& os, const CLog::Location& location);

template <typename T>
std::ostream& operator<<(std::ostream& os, const CLog::VarRef<T>& var)
{
    return os << "\n[LOG] ## " << var.name << " = " << var.value;
}

} // namespace Corvane

/** Logs the values when the category passes the level. */
#define CLOG(category, level, ...) ::Corvane::CLog::GetInstance().Log((category), (level), __VA_ARGS__)
/** The source position of the calling line, for CLOG_LOCATED. */
#define CLOG_HERE (::Corvane::CLog::Location{__FILE__, __LINE__, __func__})
/** Logs with the "file.cpp:12 [Function] " prefix. */
#define CLOG_LOCATED(category, level, ...) CLOG((category), (level), CLOG_HERE, __VA_ARGS__)
/** A variable dump line for CLOG, CLOG_CONDITION and CLOG_ASSERT. */
#define CLOG_VAR(x) ::Corvane::CLog::Var(#x, (x))
/** Logs "Condition failed" when the condition is false; never throws. */
#define CLOG_CONDITION(category, condition, message, ...)                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::Corvane::CLog::GetInstance().ConditionFailed((category), #condition, __FILE__, __LINE__, (message),     \
                                                            ##__VA_ARGS__);                                            \
    } while (0)
