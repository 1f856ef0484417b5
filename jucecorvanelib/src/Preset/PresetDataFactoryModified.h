#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

class PresetDataId;

/** What the user may change of a factory preset without rewriting it: kept
    in the preset's ".info" side file,
    <presets root>/FactoryEdit/<instrument folder>/<bank>/<name>.info. */
struct PresetDataFactoryModified
{
    bool liked = false;

    bool operator==(const PresetDataFactoryModified& other) const { return liked == other.liked; }
};

/** The side file of a factory preset file <root>/<instrument>/Factory/<bank>/<name>;
    "" (and an error line) when the path is not laid out that way. */
std::string GetFactoryEditPath(const std::string& presetPath);

/** Reads a factory preset's side file; false when there is none or it cannot
    be parsed (the record is then unchanged). */
bool ReadFactoryEditFile(const std::string& presetPath, PresetDataFactoryModified& modified);

/** Writes the identity's liked flag to the factory preset's side file,
    creating its folders. The preset file itself is never touched. */
bool WriteFactoryEditFile(const std::string& presetPath, const PresetDataId& identity);

} // namespace Corvane::JuceCorvaneLib
