#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Corvane::Tools
{

/** One factory preset as its text describes it. */
struct FactoryPresetSource
{
    std::string bank;
    std::string name;
    std::string designer;
    std::string type;
    std::string subtype;
    std::vector<std::string> characteristics;
    /** The text the browser shows about the preset. */
    std::string comment;
    /** Listed in the featured presets (the first one is the default preset). */
    bool featured = false;
    /** Parameter name and value text, in file order. */
    std::vector<std::pair<std::string, std::string>> values;
    /** Line of the preset's header, for messages. */
    int line = 0;
};

/** Reads the factory presets' text description:

        # comment
        designer = Corvane          (before the first preset: every preset's default)
        [Bank/Preset Name]
        type = Bass
        subtype = Synth Bass
        characteristics = Analog, Dark
        comment = A sawtooth through a closing filter.
        featured = yes
        Filter1_Cutoff = 1.2 kHz    (any other key: a parameter and its value)

    Throws std::runtime_error "line <n>: <reason>" for a line it cannot read,
    a preset without a bank or a name, a preset given twice, or a key given
    twice within one preset. */
class FactoryPresetText
{
public:
    static std::vector<FactoryPresetSource> Parse(const std::string& text);
};

} // namespace Corvane::Tools
