#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{
class PresetData;
}

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** The two sample trees of an instrument, each "" or ending with "/". */
struct SampleFolders
{
    std::string factory;
    std::string user;
};

/** Checks and repairs the sample references of a preset about to become a
    factory preset: the preview slot is emptied, a factory sample found only
    in the user tree is copied into the factory tree, a user sample whose
    file (same name, same size) is in the factory tree is pointed at it.
    Paths that could leave their tree are reported and left alone. Without
    a factory tree nothing is checked. `modified` tells whether the preset
    changed; the report has one "\n"-ended line per problem ("" when none). */
std::string CheckPresetSamples(PresetData& preset, bool& modified, const SampleFolders& folders);

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
