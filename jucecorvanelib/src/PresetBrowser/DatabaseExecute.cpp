// Database: running statements with bound values, busy retries and the
// small query helpers.
#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>

namespace Corvane::JuceCorvaneLib
{

namespace
{

struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHolder = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

/** Holds the connection's own mutex (serialized mode) for a whole statement
    run. Every call below enters it again, and entering a recursive mutex the
    thread already holds costs a counter instead of a lock and an unlock per
    column read. Other threads on the connection wait as they would for any
    single call; the busy retries sleep outside it. */
class ConnectionLock
{
public:
    explicit ConnectionLock(sqlite3* connection) : mMutex(connection != nullptr ? sqlite3_db_mutex(connection) : nullptr)
    {
        if (mMutex != nullptr)
            sqlite3_mutex_enter(mMutex);
    }
    ~ConnectionLock()
    {
        if (mMutex != nullptr)
            sqlite3_mutex_leave(mMutex);
    }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* mMutex;
};

bool OnlyBlanks(const char* begin, const char* end)
{
    return std::all_of(begin, end, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';'; });
}

int Bind(sqlite3_stmt* statement, int index, const SqlValue& value)
{
    switch (value.GetKind())
    {
    case SqlValue::Kind::kInteger:
        return sqlite3_bind_int64(statement, index, value.Integer());
    case SqlValue::Kind::kReal:
        return sqlite3_bind_double(statement, index, value.Real());
    case SqlValue::Kind::kText:
        // The values outlive the statement: SQLite need not copy them.
        return sqlite3_bind_text64(statement, index, value.Text().data(), value.Text().size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    case SqlValue::Kind::kNull:
        break;
    }
    return sqlite3_bind_null(statement, index);
}
} // namespace

int Database::execute(const std::string& sql, RowCallback callback, void* data)
{
    return Run(nullptr, sql, nullptr, 0, callback, data);
}

int Database::execute(const std::string& sql, const std::vector<SqlValue>& values, RowCallback callback, void* data)
{
    return Run(nullptr, sql, values.data(), values.size(), callback, data);
}

int Database::ExecuteTyped(const std::string& sql, const std::vector<SqlValue>& values, StatementRowCallback callback,
                           void* data)
{
    return Run(nullptr, sql, values.data(), values.size(), nullptr, data, callback);
}

bool Database::IsBusy(int result)
{
    return (result & 0xFF) == SQLITE_BUSY;
}

int Database::ExecuteOn(sqlite3* connection, const std::string& sql)
{
    return Run(connection, sql, nullptr, 0, nullptr, nullptr);
}

int Database::Run(sqlite3* connection, const std::string& sql, const SqlValue* values, std::size_t valueCount,
                  RowCallback callback, void* data, StatementRowCallback rowCallback)
{
    if (!mLoaded)
        return kNotLoaded;
    CLOG(kDatabaseLog, CLog::kNotice, "[execute] ", sql);

    int result = SQLITE_ERROR; // of the last attempt that completed
    std::string message;
    bool onMain = false;
    bool waited = false;
    for (int attempt = 0; attempt <= kBusyRetries; ++attempt)
    {
        if (attempt > 0)
        {
            if (onMain)
            {
                ++mMainLockWaits;
                NoteLockWait();
            }
            if (mSleep)
                mSleep(kBusyRetryPause);
            else
                std::this_thread::sleep_for(kBusyRetryPause);
        }
        message.clear();
        sqlite3* target = connection != nullptr ? connection : GetConnection();
        onMain = target == mMainConnection;
        const bool mayWait = onMain ? mWaitForLocks.load() : !ThreadLockWaitsStopped();
        try
        {
            result = RunOnce(target, sql, values, valueCount, callback, rowCallback, data, message);
        }
        catch (const std::exception& error)
        {
            CLOG(kDatabaseLog, CLog::kNotice, "[execute] PREVIOUS CMD THROW");
            message = error.what();
            break;
        }
        catch (...)
        {
            CLOG(kDatabaseLog, CLog::kNotice, "[execute] PREVIOUS CMD THROW");
            message.clear();
            break;
        }
        if (result != SQLITE_BUSY)
            break;
        waited = waited || mayWait;
        // The host's thread meets another program's lock once and goes on.
        if (!mayWait)
            break;
    }
    if ((result & 0xFF) == SQLITE_BUSY && onMain)
        ++mMainBusyResults;
    if (result != SQLITE_OK)
    {
        // A lock met by a connection that does not wait is no failure: its
        // caller tries again once the lock goes.
        const bool expectedLock = result == SQLITE_BUSY && !waited;
        CLOG(kDatabaseLog, expectedLock ? CLog::kInfo : CLog::kError, "[execute] query failed with error code ",
             result, " (", message.empty() ? std::string("Unknown sqlite error") : message, "): ", sql);
        NoteResult(result);
    }
    return result;
}

void Database::NoteResult(int result)
{
    switch (result & 0xFF)
    {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        mDamageSeen = true;
        break;
    case SQLITE_FULL:
        mDiskFullSeen = true;
        break;
    default:
        break;
    }
}

int Database::RunOnce(sqlite3* connection, const std::string& sql, const SqlValue* values, std::size_t valueCount,
                      RowCallback callback, StatementRowCallback rowCallback, void* data, std::string& message)
{
    const ConnectionLock lock(connection);
    const char* tail = sql.c_str();
    const char* const end = tail + sql.size();
    bool bound = false;
    std::vector<char*> texts;
    std::vector<char*> names;
    while (tail < end && !OnlyBlanks(tail, end))
    {
        sqlite3_stmt* prepared = nullptr;
        const char* next = nullptr;
        int result = sqlite3_prepare_v2(connection, tail, static_cast<int>(end - tail), &prepared, &next);
        StatementHolder statement(prepared);
        if (result != SQLITE_OK)
        {
            message = sqlite3_errmsg(connection);
            return result;
        }
        tail = next;
        if (!statement)
            continue; // a comment
        const auto parameters = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement.get()));
        if (valueCount > 0 || parameters > 0)
        {
            if (bound || !OnlyBlanks(tail, end))
            {
                message = "a text with bound values must hold one statement";
                return SQLITE_MISUSE;
            }
            if (parameters != valueCount)
            {
                message = "the statement has " + std::to_string(parameters) + " parameters for " +
                          std::to_string(valueCount) + " values";
                return SQLITE_RANGE;
            }
            for (std::size_t i = 0; i < valueCount; ++i)
            {
                result = Bind(statement.get(), static_cast<int>(i) + 1, values[i]);
                if (result != SQLITE_OK)
                {
                    message = sqlite3_errmsg(connection);
                    return result;
                }
            }
            bound = true;
        }

        names.clear();
        while ((result = sqlite3_step(statement.get())) == SQLITE_ROW)
        {
            if (rowCallback != nullptr)
            {
                if (rowCallback(data, statement.get()) != 0)
                {
                    message = sqlite3_errstr(SQLITE_ABORT);
                    return SQLITE_ABORT;
                }
                continue;
            }
            if (callback == nullptr)
                continue;
            const int columns = sqlite3_column_count(statement.get());
            if (names.empty())
            {
                for (int column = 0; column < columns; ++column)
                    names.push_back(const_cast<char*>(sqlite3_column_name(statement.get(), column)));
            }
            texts.assign(static_cast<std::size_t>(columns), nullptr);
            for (int column = 0; column < columns; ++column)
                texts[static_cast<std::size_t>(column)] =
                    reinterpret_cast<char*>(const_cast<unsigned char*>(sqlite3_column_text(statement.get(), column)));
            if (callback(data, columns, texts.data(), names.data()) != 0)
            {
                message = sqlite3_errstr(SQLITE_ABORT);
                return SQLITE_ABORT;
            }
        }
        if (result != SQLITE_DONE)
        {
            message = sqlite3_errmsg(connection);
            return result;
        }
    }
    if (valueCount > 0 && !bound)
    {
        message = "values given for a text without a statement";
        return SQLITE_MISUSE;
    }
    return SQLITE_OK;
}

int Database::InsertRows(const std::string& head, std::size_t columnsPerRow, const std::vector<SqlValue>& values,
                         const std::string& tail)
{
    if (!mLoaded)
        return kNotLoaded;
    if (columnsPerRow == 0 || values.size() % columnsPerRow != 0)
    {
        CLOG(kDatabaseLog, CLog::kError, "InsertRows: ", values.size(), " values do not make rows of ", columnsPerRow,
             ": ", head);
        return SQLITE_MISUSE;
    }
    const int limit = sqlite3_limit(GetConnection(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    const std::size_t rowsPerStatement = std::max<std::size_t>(1, static_cast<std::size_t>(limit) / columnsPerRow);
    std::string row = "(";
    for (std::size_t column = 0; column < columnsPerRow; ++column)
        row += column == 0 ? "?" : ", ?";
    row += ")";

    const std::size_t rowCount = values.size() / columnsPerRow;
    for (std::size_t first = 0; first < rowCount; first += rowsPerStatement)
    {
        const std::size_t rows = std::min(rowsPerStatement, rowCount - first);
        std::string sql = head;
        sql.reserve(head.size() + rows * (row.size() + 2) + tail.size());
        for (std::size_t i = 0; i < rows; ++i)
        {
            if (i > 0)
                sql += ", ";
            sql += row;
        }
        sql += tail;
        const int result =
            Run(nullptr, sql, values.data() + first * columnsPerRow, rows * columnsPerRow, nullptr, nullptr);
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
}

long long Database::QueryInt(const std::string& sql, const std::vector<SqlValue>& values)
{
    std::string text;
    execute(sql, values, ReadSingleStringCallback, &text);
    return ParseLeadingInteger(text.c_str());
}

std::string Database::EscapeQuotes(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        escaped += c;
        if (c == '\'')
            escaped += '\'';
    }
    return escaped;
}

} // namespace Corvane::JuceCorvaneLib
