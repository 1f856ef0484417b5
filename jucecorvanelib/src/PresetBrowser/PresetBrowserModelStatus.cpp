// PresetBrowserModel: the Status rows (the cross-instance update marker)
// and the deletion of rows nothing refers to any more.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/PresetBrowser/PresetDatabaseSchema.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Reads and writes rows of the Status table by name, and deletes rows of one table that no row of
// another refers to. SetStatus and GetStatus are the plain write and read; ExchangeStatus joins
// them in one transaction on the kUpdateStatusName row, so that its caller learns which value it
// replaced. GetStatus gets its result through a StatusRow, two borrowed pointers that the row
// callback fills while the query runs. DeleteUnreferencedRows builds its statement from text and
// therefore checks names and condition against the schema first.
struct StatusRow
{
    std::string* value;
    std::uint64_t* timestamp;
};

/** Rows of exactly (value, timestamp); a timestamp without digits throws. */
int ReadStatusRowCallback(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount != 2)
        return 0;
    const auto& row = *static_cast<StatusRow*>(data);
    // A NULL column leaves its target as GetStatus set it beforehand: an empty value, or time 0.
    if (columnTexts[0] != nullptr)
        *row.value = columnTexts[0];
    if (columnTexts[1] != nullptr)
    {
        // The lower bound of 0 keeps negative numbers out, so the cast to unsigned below cannot
        // change the number.
        const std::optional<long long> timestamp = ReadIntegerText(std::string_view(columnTexts[1]), 0, LLONG_MAX);
        if (!timestamp)
            throw std::invalid_argument(std::string("status timestamp is not a number: ") + columnTexts[1]);
        *row.timestamp = static_cast<std::uint64_t>(*timestamp);
    }
    return 0;
}

/** "<column> <comparison> <integer>" over a column of the table, blanks
    allowed between the parts. */
bool IsSafeExtraCondition(const PresetDatabaseSchema::Table& table, const std::string& condition)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // isalpha is undefined for negative values, which a plain char outside ASCII can have; hence
    // the cast.
    const auto isNameChar = [&](char c) { return c == '_' || std::isalpha(static_cast<unsigned char>(c)) || isDigit(c); };
    std::size_t i = 0;
    const std::size_t n = condition.size();
    const auto skipBlanks = [&] {
        while (i < n && isBlank(condition[i]))
            ++i;
    };
    skipBlanks();
    const std::size_t nameStart = i;
    while (i < n && isNameChar(condition[i]))
        ++i;
    if (i == nameStart || isDigit(condition[nameStart]) ||
        !PresetDatabaseSchema::HasColumn(table, condition.substr(nameStart, i - nameStart)))
        return false;
    skipBlanks();
    bool comparison = false;
    // The two-character operators come first. For "idx <= 5", trying "<" first would leave i on
    // the "=", where no digit follows, and the condition would be refused.
    for (const char* op : {"==", "!=", "<>", "<=", ">=", "=", "<", ">"})
    {
        if (condition.compare(i, std::strlen(op), op) == 0)
        {
            i += std::strlen(op);
            comparison = true;
            break;
        }
    }
    if (!comparison)
        return false;
    skipBlanks();
    if (i < n && condition[i] == '-')
        ++i;
    const std::size_t digitsStart = i;
    while (i < n && isDigit(condition[i]))
        ++i;
    const std::size_t digits = i - digitsStart;
    skipBlanks();
    // Eighteen digits always fit a signed 64-bit integer. The test i == n refuses any tail: "idx >
    // 3 OR 1" stops at the "O" and fails.
    return digits > 0 && digits <= 18 && i == n;
}
} // namespace

int PresetBrowserModel::SetStatus(const std::string& name, const std::string& value)
{
    return SetStatus(name, value, static_cast<std::uint64_t>(Now()));
}

int PresetBrowserModel::SetStatus(const std::string& name, const std::string& value, std::uint64_t timestamp)
{
    return database.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                            {name, value, std::to_string(timestamp)});
}

// A name without a row never reaches the callback, so the outputs keep the empty value and time 0
// set here. The result code alone does not tell a missing row from a found one.
int PresetBrowserModel::GetStatus(const std::string& name, std::string& value, std::uint64_t& timestamp)
{
    value.clear();
    timestamp = 0;
    StatusRow row{&value, &timestamp};
    return database.execute("SELECT value,timestamp FROM Status WHERE name = ?", {name}, ReadStatusRowCallback, &row);
}

// On success value goes in as the new text and comes out as the one stored before: with "A"
// stored, passing "B" stores "B" and hands back "A". On failure value keeps the caller's text. The
// timestamp comes from the read, so it is the previous row's time, or 0 without a row.
int PresetBrowserModel::ExchangeStatus(std::string& value, std::uint64_t& timestamp)
{
    // Both checkpoints stand outside the transaction, because SQLite cannot checkpoint while the
    // same connection has a write transaction open.
    database.WalCheckpoint();
    ScopedTransaction transaction(database);
    if (transaction.Failed())
        return transaction.BeginResult();
    std::string previous;
    const int read = GetStatus(kUpdateStatusName, previous, timestamp);
    if (read != SQLITE_OK)
    {
        transaction.Commit();
        return read;
    }
    const int written = SetStatus(kUpdateStatusName, value);
    // The previous value goes back only when the new one is really stored:
    // the caller starts an update on the strength of it.
    const bool ownTransaction = transaction.Begun();
    // A failed commit after a successful write still has to come back as an error, so SQLITE_ERROR
    // replaces the SQLITE_OK of the write.
    if (ownTransaction && !transaction.Commit())
        return written != SQLITE_OK ? written : SQLITE_ERROR;
    if (written == SQLITE_OK)
        value = previous;
    database.WalCheckpoint();
    return written;
}

// An empty keyColumn means key_id. If the referencing column holds no values at all, NOT IN is
// true for every row, and everything that meets extraCondition is deleted.
void PresetBrowserModel::DeleteUnreferencedRows(const std::string& table, const std::string& referencingColumn,
                                                const std::string& referencingTable,
                                                const std::string& extraCondition, const std::string& keyColumn)
{
    const std::string key = keyColumn.empty() ? "key_id" : keyColumn;
    const PresetDatabaseSchema::Table* target = PresetDatabaseSchema::FindTable(table);
    const PresetDatabaseSchema::Table* referencing = PresetDatabaseSchema::FindTable(referencingTable);
    // Names become part of the statement: only the schema's own are taken.
    if (target == nullptr || referencing == nullptr || !PresetDatabaseSchema::HasColumn(*target, key) ||
        !PresetDatabaseSchema::HasColumn(*referencing, referencingColumn) ||
        (!extraCondition.empty() && !IsSafeExtraCondition(*target, extraCondition)))
    {
        CLOG(kDatabaseLog, CLog::kError, "DeleteUnreferencedRows refused: not a table, column or condition of the "
                                      "schema: ", table, ".", key, " / ", referencingTable, ".", referencingColumn,
             " / ", extraCondition);
        return;
    }
    // NULLs are left out of the sub-select: one NULL would make NOT IN match
    // nothing and keep every unreferenced row.
    std::string sql = "DELETE FROM " + target->name + " WHERE " + key + " NOT IN (SELECT DISTINCT " +
                      referencingColumn + " FROM " + referencing->name + " WHERE " + referencingColumn +
                      " IS NOT NULL)";
    if (!extraCondition.empty())
        sql += " AND " + extraCondition;
    database.execute(sql);
}

} // namespace Corvane::JuceCorvaneLib
