/*
 * Collects the findings of a preset validation by issue code and keeps them in step as presets are
 * fixed. The checks read a preset or its file and end in AddIssue; RemoveIssue and UpdateIssues
 * later match entries by filePath. Changes to a list go through Writable, which copies it first if
 * a snapshot from GetSharedIssues still holds it. A code without findings has no map entry, and
 * Empty and the null snapshot depend on that.
 */
#include "jucecorvanelib/src/Preset/PresetIssue.h"

#include "jucecorvanelib/src/Preset/ISpellChecker.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetChecks.h"

#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <locale>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const std::vector<PresetIssue> kNoIssues;

std::string FormatValue(float value)
{
    // The classic locale keeps the point as decimal sign whatever the global locale is, so 0.5
    // gives "0.5".
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

/** A stored bound of a macro: "[_Slot<N>_]__Macro<n>..." holding "_Min" or "_Max" after the number. */
bool IsMacroBoundKey(const std::string& key)
{
    // "_Slot2___Macro3_Min" loses its prefix, leaving "__Macro3_Min": the number is 3, no digit
    // follows and "_Min" is found, so it is a bound. "__Macro12_Min" is not, as a digit follows
    // the 1.
    std::string_view rest(key);
    for (const char* prefix : {"_Slot1_", "_Slot2_"})
    {
        if (rest.substr(0, std::char_traits<char>::length(prefix)) == prefix)
            rest.remove_prefix(std::char_traits<char>::length(prefix));
    }
    constexpr std::string_view macro = "__Macro";
    if (rest.substr(0, macro.size()) != macro || rest.size() < macro.size() + 2)
        return false;
    const char number = rest[macro.size()];
    if (number < '1' || number > '4' || std::isdigit(static_cast<unsigned char>(rest[macro.size() + 1])))
        return false;
    const std::string_view tail = rest.substr(macro.size() + 1);
    return tail.find("_Min") != std::string_view::npos || tail.find("_Max") != std::string_view::npos;
}
} // namespace

PresetIssueList::PresetIssueList(std::string presetsRoot) : root(std::move(presetsRoot)) {}

std::string PresetIssueList::GetPresetPath(const PresetDataId& identity) const
{
    std::string folder = root;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return PresetDataId::GetPresetFilePath(folder + GetInstrumentFullName(identity.instrumentType, true),
                                           identity.factory, identity.pack, identity.name);
}

PresetIssueList::Issues& PresetIssueList::Writable(int code)
{
    // The lookup adds an empty slot for a new code, so a caller must put a finding in or erase the
    // entry. A count above 1 means a snapshot shares the list; the slot then gets its own copy and
    // the snapshot keeps the old one.
    SharedIssues& slot = issues[code];
    if (!slot)
        slot = std::make_shared<Issues>();
    else if (slot.use_count() > 1)
        slot = std::make_shared<Issues>(*slot);
    // Every list is made here as a non-const vector; only this owner writes it.
    return const_cast<Issues&>(*slot);
}

void PresetIssueList::AddIssue(int code, const std::string& message, const PresetData& preset)
{
    const std::string path = GetPresetPath(preset.id);
    Writable(code).push_back(PresetIssue{path, path, message, preset, code});
}

void PresetIssueList::RemoveIssue(const PresetIssue& issue)
{
    const auto found = issues.find(issue.code);
    if (found == issues.end())
        return;
    const Issues& shared = *found->second;
    const auto at = std::find_if(shared.begin(), shared.end(),
                                 [&](const PresetIssue& entry) { return entry.filePath == issue.filePath; });
    if (at != shared.end())
    {
        // An index, not the iterator: Writable may swap in a copy, and `at` belongs to the old
        // list.
        const auto index = at - shared.begin();
        Issues& list = Writable(issue.code);
        list.erase(list.begin() + index);
    }
    // Empty() looks only at the map, so a code with no findings left must go.
    if (found->second->empty())
        issues.erase(found);
}

void PresetIssueList::UpdateIssues(const PresetIssue& fixed)
{
    // The entry is erased first and `fixed` is read afterwards, so it must be a copy and not a
    // reference into this list.
    RemoveIssue(fixed);
    for (auto& [code, shared] : issues)
    {
        // Lists without the file are passed over before Writable, which would copy a shared list
        // for nothing. Writable meets only existing codes here, so the map does not grow during
        // the loop.
        if (code == fixed.code ||
            std::none_of(shared->begin(), shared->end(),
                         [&](const PresetIssue& issue) { return issue.filePath == fixed.filePath; }))
            continue;
        for (PresetIssue& issue : Writable(code))
        {
            if (issue.filePath != fixed.filePath)
                continue;
            issue.preset = fixed.preset;
            issue.filePath = fixed.targetPath;
            issue.targetPath = fixed.targetPath;
        }
    }
}

int PresetIssueList::GetArchiveVersion(const std::string& filePath, const PresetData& preset)
{
    std::ifstream in(filePath, std::ios::binary);
    if (!in)
    {
        AddIssue(34, filePath, preset);
        return -1;
    }
    std::string head(32, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than 32 bytes is cut to what was read; it then gives -1 below, and no padding
    // gets into the message.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    const std::string_view expected = kExpectedArchiveHeader;
    if (std::string_view(head).substr(0, expected.size()) != expected)
        AddIssue(38, filePath + " : " + head, preset);
    // A wrong header has been reported but does not end the call: the digit is still read, and '7'
    // gives 7.
    if (head.size() < 32 || !std::isdigit(static_cast<unsigned char>(head[31])))
        return -1;
    return head[31] - '0';
}

void PresetIssueList::CheckSpelling(const PresetData& preset, ISpellChecker& spellChecker)
{
    if (preset.id.instrumentType == 16 || preset.id.instrumentType == 18)
        return;
    for (const std::string& token : stlutils::Split(preset.id.comment, " \t\r\n"))
    {
        for (const std::string& word : stlutils::Split(token, "?,;:!+&-;."))
        {
            if (spellChecker.Spell(word))
                continue;
            // Each rejected word makes its own issue, with a message such as "Pad: baas -> (bass,
            // base)"; a word misspelt twice is listed twice.
            std::string message = preset.id.name + ": " + word;
            const std::vector<std::string> suggestions = spellChecker.Suggest(word);
            if (!suggestions.empty())
                message += " -> (" + stlutils::join(", ", suggestions) + ")";
            AddIssue(44, message, preset);
        }
    }
}

void PresetIssueList::CheckParameters(PresetIssueList& errors, PresetIssueList& warnings, const PresetData& preset)
{
    const std::string display = GetPresetDisplayPath(preset);
    const auto& values = preset.floatValues;

    // One issue however many bounds lie outside 0 to 1, both ends allowed. A bound of -0.1 is
    // reported here and again under 47.
    if (std::any_of(values.begin(), values.end(), [](const auto& entry) {
            return IsMacroBoundKey(entry.first) && (entry.second < 0.0f || entry.second > 1.0f);
        }))
        errors.AddIssue(12, display, preset);

    if (preset.id.instrumentType == kPresetPlayerInstrumentType)
    {
        for (int part = 1; part <= 2; ++part)
        {
            // A missing switch is no issue, and exactly 0.5 counts as off. One issue stands for
            // both parts.
            const auto onOff = values.find("Part" + std::to_string(part) + "_OnOff");
            if (onOff != values.end() && onOff->second <= 0.5f)
            {
                errors.AddIssue(14, display, preset);
                break;
            }
        }
    }

    for (const char* name : {"HardwareMappingChanged", "_Slot1_HardwareMappingChanged", "_Slot2_HardwareMappingChanged"})
    {
        // The key's presence alone is the finding, whatever its value.
        if (values.count(name) != 0)
        {
            errors.AddIssue(16, display, preset);
            break;
        }
    }

    const auto modWheel = values.find("VST3_CtrlModWheel");
    if (modWheel != values.end() && modWheel->second != 0.0f && preset.id.GetType() != "Template")
        warnings.AddIssue(17, "Mod Wheel activated " + FormatValue(modWheel->second), preset);

    std::vector<std::string> negative;
    for (const auto& [name, value] : values)
    {
        if (value < 0.0f)
            negative.push_back(name);
    }
    if (!negative.empty())
        errors.AddIssue(47, stlutils::join(", ", negative) + " for file " + display, preset);
}

bool PresetIssueList::Empty() const
{
    return issues.empty();
}

std::size_t PresetIssueList::Count() const
{
    std::size_t count = 0;
    for (const auto& entry : issues)
        count += entry.second->size();
    return count;
}

// Take the reference as good only until the list changes; GetSharedIssues gives a result that
// outlives changes.
const PresetIssueList::Issues& PresetIssueList::GetIssues(int code) const
{
    const auto found = issues.find(code);
    return found == issues.end() ? kNoIssues : *found->second;
}

PresetIssueList::SharedIssues PresetIssueList::GetSharedIssues(int code) const
{
    const auto found = issues.find(code);
    return found == issues.end() ? nullptr : found->second;
}

} // namespace Corvane::JuceCorvaneLib
