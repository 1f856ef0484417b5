#pragma once

#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"

#include "basictools/log/CLog.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** A connection of the test's own, beside the one under test (another
    plug-in instance, or a file prepared by hand). */
class RawConnection
{
public:
    explicit RawConnection(const std::string& path)
    {
        if (sqlite3_open(path.c_str(), &mHandle) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        sqlite3_busy_timeout(mHandle, 2000);
    }
    ~RawConnection() { sqlite3_close_v2(mHandle); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    /** Runs the statements; throws with SQLite's message on failure. */
    void Exec(const std::string& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(mHandle, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        {
            const std::string text = message != nullptr ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(text + ": " + sql);
        }
    }
    /** The first column of every row. */
    std::vector<std::string> Column(const std::string& sql)
    {
        JuceCorvaneLib::StringListTarget target;
        target.columnCount = 1;
        char* message = nullptr;
        if (sqlite3_exec(mHandle, sql.c_str(), JuceCorvaneLib::ReadStringListCallback, &target, &message) !=
            SQLITE_OK)
        {
            const std::string text = message != nullptr ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(text + ": " + sql);
        }
        return target.texts;
    }
    std::string Text(const std::string& sql)
    {
        const auto column = Column(sql);
        return column.empty() ? std::string() : column.front();
    }
    long long Int(const std::string& sql) { return std::stoll(Text(sql)); }

private:
    sqlite3* mHandle = nullptr;
};

/** The first column of every row through the connection under test. */
inline std::vector<std::string> ColumnOf(JuceCorvaneLib::Database& database, const std::string& sql,
                                         const std::vector<JuceCorvaneLib::SqlValue>& values = {})
{
    JuceCorvaneLib::StringListTarget target;
    target.columnCount = 1;
    database.execute(sql, values, JuceCorvaneLib::ReadStringListCallback, &target);
    return target.texts;
}

/** Statement lines reach the log sink while it lives (category "database" at
    debug); the logger is reset afterwards. */
class DatabaseLogScope
{
public:
    DatabaseLogScope() { CLog::GetInstance().SetCategoryLevel("database", CLog::kDebug); }
    ~DatabaseLogScope() { CLog::DestroyInstance(); }
};

} // namespace Corvane::Test
