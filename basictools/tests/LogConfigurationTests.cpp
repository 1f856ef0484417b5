/*
 * Feeds log.conf texts to the logger and checks where its lines end up: in the log file, on the
 * console (stderr) or in a capturing sink. Most tests write a file into a temporary folder, call
 * InitLog and then ask the logger or read the output back. InitLog answers whether the
 * configuration was read, so an output that is refused or cannot be opened still gives true.
 * Logger and log folder are global, which is why the fixture resets both around every test.
 */
#include "basictools/log/CLog.h"
#include "basictools/log/LogConfiguration.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>

using Corvane::CLog;
using Corvane::LogConfiguration;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::TempFolder;

namespace
{
class LogConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops a logger left by an earlier test, whose levels and output would otherwise still
        // apply.
        CLog::DestroyInstance();
        CLog::SetLogFolder(mTemp / "logs");
    }
    void TearDown() override
    {
        CLog::DestroyInstance();
        CLog::SetLogFolder("");
    }
    TempFolder mTemp;
};
} // namespace

TEST_F(LogConfigurationTest, AppliesLevelsCsvAndOutputFile)
{
    // The text after # and the spaces around a value are dropped, so level.gui reads as plain
    // debug. Categories without a line of their own follow default_level. PERF_LOGGER is kept as a
    // setting that can be asked for by name, while a key that is absent reads as "".
    const std::string conf = mTemp.WriteFile("log.conf", "# test configuration\n"
                                                         "output = Trellion_Log.txt\n"
                                                         "console = 0\n"
                                                         "csv = 0\n"
                                                         "default_level = error\n"
                                                         "level.gui = debug   # comment after a value\n"
                                                         "PERF_LOGGER = 1\n");
    auto& log = CLog::GetInstance();
    ASSERT_TRUE(log.InitLog(conf));
    EXPECT_TRUE(log.IsEnabled("gui", CLog::kDebug));
    EXPECT_FALSE(log.IsEnabled("other", CLog::kWarning));
    EXPECT_TRUE(log.IsEnabled("other", CLog::kError));
    EXPECT_EQ(log.GetSetting("PERF_LOGGER"), "1");
    EXPECT_EQ(log.GetSetting("PERF_HISTO"), "");

    CLOG("gui", CLog::kDebug, "to the file");
    // Read while the logger is still alive, so a line has to reach the file without waiting for
    // the logger's end.
    const std::string text = TempFolder::ReadFile(mTemp / "logs/Trellion_Log.txt");
    EXPECT_NE(text.find(" | gui | debug | to the file\n"), std::string::npos) << text;
}

TEST_F(LogConfigurationTest, ALogFileThatCannotBeOpenedIsRefusedAndTheLinesStillReachTheConsoleAndTheSink)
{
    struct Case
    {
        const char* label;
        bool unprivileged; // file modes bind root only as another user
        std::string reason;
    };
    // Two ways to make the log folder impossible to create: its parent forbids writing, or a plain
    // file already has its name. The second case leaves the reason empty, so the text after the
    // colon is not checked there.
    for (const Case& c : {Case{"a read-only data folder", true, std::strerror(EACCES)},
                          Case{"a file in the log folder's place", false, ""}})
    {
        SCOPED_TRACE(c.label);
        CLog::DestroyInstance();
        // A folder of its own for each case, so the changed mode does not touch mTemp.
        const TempFolder home;
        const std::string conf = home.WriteFile("log.conf", "output = Trellion_Log.txt\nconsole = 1\n");
        // Comes after log.conf is written, since mode 0555 lets the folder be read and entered but
        // takes no new entries.
        if (c.unprivileged)
            ::chmod(home.Path().c_str(), 0555);
        else
            home.WriteFile("logs", "not a folder");
        CLog::SetLogFolder(home / "logs");
        const CapturingLogSink sink;
        {
            // The optional creates the scope object just for the case that needs it, and the inner
            // block ends it before the folder's mode is put back.
            std::optional<Corvane::Test::UnprivilegedScope> unprivileged;
            if (c.unprivileged)
                unprivileged.emplace();
            // Capturing starts before InitLog because the complaint about the folder may be
            // printed there already.
            testing::internal::CaptureStderr();
            ASSERT_TRUE(CLog::GetInstance().InitLog(conf));
            CLOG("gui", CLog::kError, "still written");
            const std::string console = testing::internal::GetCapturedStderr();
            EXPECT_NE(console.find("[LOG] cannot make the log folder " + home.Path() + "/logs: " + c.reason),
                      std::string::npos)
                << console;
            EXPECT_NE(console.find(" | gui | error | still written"), std::string::npos) << console;
            EXPECT_FALSE(CLog::GetInstance().SetOutputFile("Trellion 3_Log.txt")) << "asked for, refused";
        }
        ::chmod(home.Path().c_str(), 0700);
        EXPECT_TRUE(sink.Contains(" | gui | error | still written"));
        EXPECT_TRUE(CLog::GetInstance().SetOutputFile("")) << "stopping the file is no failure";
    }
}

TEST_F(LogConfigurationTest, RotatesWhenTheSizeIsReached)
{
    // Twenty messages of 48 or 49 characters make 970 even without their prefixes. The current
    // file and two old ones hold 600 bytes at most, so older text has to be dropped and a missing
    // count limit would show up as r_Log.txt.3.
    const std::string conf =
        mTemp.WriteFile("log.conf", "output = r_Log.txt\nconsole = 0\nrotate_size = 200\nrotate_count = 2\n");
    auto& log = CLog::GetInstance();
    ASSERT_TRUE(log.InitLog(conf));
    for (int i = 0; i < 20; ++i)
        CLOG("rot", CLog::kError, "line number ", i, " with some padding to fill the file");
    const std::string folder = mTemp / "logs/";
    EXPECT_TRUE(std::filesystem::exists(folder + "r_Log.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder + "r_Log.txt.1"));
    EXPECT_TRUE(std::filesystem::exists(folder + "r_Log.txt.2"));
    EXPECT_FALSE(std::filesystem::exists(folder + "r_Log.txt.3"));
    EXPECT_LE(std::filesystem::file_size(folder + "r_Log.txt"), 200u);
    // The newest line belongs in the file without a number. The space after 19 makes sure the
    // whole number matched.
    EXPECT_NE(TempFolder::ReadFile(folder + "r_Log.txt").find("line number 19 "), std::string::npos);
}

TEST_F(LogConfigurationTest, TheConsoleVariableWinsOverTheFile)
{
    // The shipped file keeps a plug-in quiet in its host's terminal; a tool
    // that hosts it asks for the console copy through the environment.
    struct Case
    {
        const char* file;
        const char* variable;
        bool printed;
    };
    // Either non-empty value overrules the file, in both directions. With an empty variable the
    // console stays off, as the file says.
    const Case cases[] = {{"console = 0\n", "1", true}, {"console = 1\n", "0", false}, {"console = 0\n", "", false}};
    for (const Case& c : cases)
    {
        // The last argument lets each round replace the value of the round before.
        ASSERT_EQ(::setenv(CLog::kConsoleVariable, c.variable, 1), 0);
        ASSERT_TRUE(CLog::GetInstance().InitLog(mTemp.WriteFile("log.conf", std::string(c.file) + "output = x_Log.txt\n")));
        testing::internal::CaptureStderr();
        CLOG("console", CLog::kError, "seen on the console?");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("seen on the console?") != std::string::npos, c.printed) << c.file << c.variable;
        // The next row must start from a new logger, not from the console setting of this one.
        CLog::DestroyInstance();
    }
    ::unsetenv(CLog::kConsoleVariable);
}

TEST_F(LogConfigurationTest, AnUnwritableLogFilePrintsNothingWithoutTheConsole)
{
    // The log folder's place is taken by a file: the log file cannot be opened.
    CLog::SetLogFolder(mTemp.WriteFile("taken", "") + "/");
    testing::internal::CaptureStderr();
    // The failed log file does not make InitLog fail, and console = 0 silences the logger's own
    // complaint as well. With console = 1 the same situation is expected to print it.
    ASSERT_TRUE(CLog::GetInstance().InitLog(mTemp.WriteFile("log.conf", "console = 0\noutput = x_Log.txt\n")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogConfigurationTest, MissingFileKeepsTheDefaults)
{
    auto& log = CLog::GetInstance();
    EXPECT_FALSE(log.InitLog(mTemp / "no-such.conf"));
    // The defaults let warnings through and stop notices, the next step down.
    EXPECT_TRUE(log.IsEnabled("any", CLog::kWarning));
    EXPECT_FALSE(log.IsEnabled("any", CLog::kNotice));
}

TEST_F(LogConfigurationTest, FileOverItsCapIsIgnoredUnread)
{
    const std::string conf = mTemp / "log.conf";
    {
        std::ofstream create(conf, std::ios::binary);
        // A valid line at the start: a reader that took even the first bytes would set x to debug
        // and fail the check below.
        create << "level.x = debug\n";
    }
    // Exactly one byte past the cap, 1048576 + 1, which gives the 1048577 in the expected message.
    std::filesystem::resize_file(conf, LogConfiguration::kMaxFileBytes + 1); // sparse: never written
    CapturingLogSink sink;
    auto& log = CLog::GetInstance();
    EXPECT_FALSE(log.InitLog(conf));
    EXPECT_FALSE(log.IsEnabled("x", CLog::kDebug));
    EXPECT_TRUE(sink.Contains("log | error | log.conf: the file is too large (1048577 bytes, at most 1048576), "
                              "ignored: " +
                              conf));
}

TEST_F(LogConfigurationTest, OutputOutsideTheLogFolderIsRefused)
{
    // A step to the parent, an absolute path, a subfolder, the bare parent name and a backslash,
    // which Linux itself would allow in a file name. The rule is one plain name, directly in the
    // log folder.
    for (const std::string bad : {"../escape_Log.txt", "/tmp/abs_Log.txt", "sub/x_Log.txt", "..", "a\\b"})
    {
        CLog::DestroyInstance();
        CapturingLogSink sink;
        const std::string conf = mTemp.WriteFile("log.conf", "console = 0\noutput = " + bad + "\n");
        // Only the output line is refused; the rest of the configuration counts as read.
        ASSERT_TRUE(CLog::GetInstance().InitLog(conf));
        EXPECT_TRUE(sink.Contains("log | error | log.conf: the output must be a file name inside the log folder, "
                                  "refused: " +
                                  bad))
            << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(mTemp / "escape_Log.txt"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/abs_Log.txt"));
    // A direct call follows the same rule, but reports the refusal through its result.
    EXPECT_FALSE(CLog::GetInstance().SetOutputFile("../x_Log.txt"));
}

TEST_F(LogConfigurationTest, DestroyInstanceGivesAnUnconfiguredLogger)
{
    const std::string conf = mTemp.WriteFile("log.conf", "console = 0\nlevel.x = debug\n");
    ASSERT_TRUE(CLog::GetInstance().InitLog(conf));
    EXPECT_TRUE(CLog::GetInstance().IsEnabled("x", CLog::kDebug));
    // No reference to the logger is kept across this call; the checks after it fetch the logger
    // again.
    CLog::DestroyInstance();
    EXPECT_FALSE(CLog::GetInstance().IsEnabled("x", CLog::kDebug));
    EXPECT_EQ(CLog::GetInstance().GetSetting("PERF_LOGGER"), "");
}

TEST(LogConfigurationParse, ReportsBadLinesAndKeepsUnknownKeys)
{
    testing::internal::CaptureStdout();
    // The first two lines end up in `errors` and parsing goes on after them. An unknown level is
    // treated differently: it is printed to stdout, not stderr, and the category is kept with
    // level error. A key that is not known is stored with its text unchanged.
    const auto conf = LogConfiguration::Parse("no equals sign\nrotate_size = big\nlevel.gui = loud\nPERF_HISTO = m:0:10:5\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Log level loud not existing.\n");
    ASSERT_EQ(conf.errors.size(), 2u);
    EXPECT_EQ(conf.errors[0], "log.conf: missing '=' in line: no equals sign");
    EXPECT_EQ(conf.errors[1], "log.conf: invalid value for rotate_size: big");
    ASSERT_EQ(conf.categoryLevels.size(), 1u);
    EXPECT_EQ(conf.categoryLevels[0].second, CLog::kError);
    EXPECT_EQ(conf.settings.at("PERF_HISTO"), "m:0:10:5");
}
