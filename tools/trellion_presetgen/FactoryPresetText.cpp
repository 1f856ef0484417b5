/*
 * Reads the line-based preset description into a list of sources in file order. Parse carries the
 * state from line to line: the default designer, the preset being filled (the last in the list)
 * and the keys it has had so far. Lines are cut at a comment and trimmed before they are looked
 * at, and the first bad one ends the reading with its number. Parameter names and values pass
 * through unchecked as text.
 */
#include "tools/trellion_presetgen/FactoryPresetText.h"

#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Corvane::Tools
{

namespace
{
std::string Trim(const std::string& text)
{
    return std::string(stlutils::Trim(text));
}

[[noreturn]] void Fail(int line, const std::string& reason)
{
    throw std::runtime_error("line " + std::to_string(line) + ": " + reason);
}

// Blank parts are dropped, so "Analog, Dark ," gives two entries.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    for (const std::string& part : stlutils::Split(text, ","))
        if (const std::string trimmed = Trim(part); !trimmed.empty())
            parts.push_back(trimmed);
    return parts;
}
} // namespace

std::vector<FactoryPresetSource> FactoryPresetText::Parse(const std::string& text)
{
    std::vector<FactoryPresetSource> presets;
    std::string designer;
    std::set<std::string> presetKeys;
    std::set<std::string> seenPresets;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);)
    {
        ++number;
        // A '#' starts a comment anywhere in a line, so no name or value can contain one. Without
        // it find returns npos and substr keeps the whole line.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        if (line.front() == '[')
        {
            if (line.back() != ']')
                Fail(number, "a preset header ends with ']'");
            // The line has at least two characters here, because a lone "[" fails the test above;
            // size() - 2 cannot wrap around.
            const std::string path = Trim(line.substr(1, line.size() - 2));
            const auto slash = path.find('/');
            FactoryPresetSource preset;
            preset.bank = slash == std::string::npos ? std::string() : Trim(path.substr(0, slash));
            preset.name = slash == std::string::npos ? std::string() : Trim(path.substr(slash + 1));
            // A header without a slash left both parts empty and is caught here. "[A/B/C]" splits
            // into "A" and "B/C" and fails on the second slash.
            if (preset.bank.empty() || preset.name.empty() || preset.name.find('/') != std::string::npos)
                Fail(number, "a preset header is [Bank/Name]");
            // The key is made of the trimmed parts, so "[A / B]" repeats "[A/B]".
            if (!seenPresets.insert(preset.bank + "/" + preset.name).second)
                Fail(number, "preset " + path + " is given twice");
            preset.designer = designer;
            preset.line = number;
            presets.push_back(std::move(preset));
            // Keys must be unique within one preset only.
            presetKeys.clear();
            continue;
        }
        // Only the first '=' splits, so a value may contain more of them.
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            Fail(number, "expected key = value");
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (key.empty() || value.empty())
            Fail(number, "expected key = value");
        if (presets.empty())
        {
            if (key != "designer")
                Fail(number, "only \"designer\" comes before the first preset");
            designer = value;
            continue;
        }
        if (!presetKeys.insert(key).second)
            Fail(number, key + " is given twice");
        FactoryPresetSource& preset = presets.back();
        if (key == "designer")
            preset.designer = value;
        else if (key == "type")
            preset.type = value;
        else if (key == "subtype")
            preset.subtype = value;
        else if (key == "comment")
            preset.comment = value;
        else if (key == "characteristics")
            preset.characteristics = SplitList(value);
        else if (key == "featured")
        {
            if (value != "yes" && value != "no")
                Fail(number, "featured is yes or no");
            preset.featured = value == "yes";
        }
        else
            preset.values.emplace_back(key, value);
    }
    return presets;
}

} // namespace Corvane::Tools
