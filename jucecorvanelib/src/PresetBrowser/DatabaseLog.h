#pragma once

namespace Corvane::JuceCorvaneLib
{

/** The log category of the preset database. */
inline constexpr const char* kDatabaseLog = "database";

} // namespace Corvane::JuceCorvaneLib
