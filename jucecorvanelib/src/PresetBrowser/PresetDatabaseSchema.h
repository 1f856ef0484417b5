#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The preset database's tables and indexes as data, and the statements
    that create them. The database is a cache of the preset, tag and
    playlist files: it may be emptied and rebuilt from them at any time. */
namespace PresetDatabaseSchema
{

/** 51: a characteristic's name is unique within its type only; 52: the
    index that counts visible presets. A file of an older version is emptied
    and filled again from the files. */
constexpr int kVersion = 52;

struct Table
{
    std::string name;
    std::string label; // in the creation log
    std::vector<std::pair<std::string, std::string>> columns; // name, type and constraints
    std::vector<std::string> constraints;                     // primary key, foreign keys, unique
    bool createIfNotExists = true;                             // false: a plain CREATE TABLE
};

struct Index
{
    std::string name;
    std::string statement;
};

/** The 27 tables in the order of creation. */
const std::vector<Table>& Tables();
/** The 6 indexes in the order of creation. */
const std::vector<Index>& Indexes();

/** "CREATE TABLE IF NOT EXISTS `Name` (`column` TYPE …, constraints)". */
std::string CreateStatement(const Table& table);

/** The schema's table of that name, compared without case (as SQLite
    does); nullptr when there is none. */
const Table* FindTable(const std::string& name);
/** Whether the table of the schema has that column (compared without case). */
bool HasColumn(const Table& table, const std::string& column);

} // namespace PresetDatabaseSchema

} // namespace Corvane::JuceCorvaneLib
