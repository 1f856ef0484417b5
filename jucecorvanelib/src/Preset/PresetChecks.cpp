/*
 * Checks a preset against vocabularies, name lists and text rules, and records what it finds as
 * numbered issues in an error list or a warning list. CheckPresetData takes a preset with a loaded
 * PresetCheckReferences, builds the display path and hands both to the helpers for types, comment
 * and names. A finding does not stop the run, so one preset can collect many issues. CheckFileName
 * is a separate entry point because it also needs the name on disk. The codes given to AddIssue
 * are the keys of the text tables at the end.
 */
#include "jucecorvanelib/src/Preset/PresetChecks.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetIssue.h"

#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// An absent list rejects nothing, but a list that is present and empty rejects every value. The
// two states must therefore stay distinct from ReadNameList down to here.
bool Rejects(const std::optional<std::vector<std::string>>& list, const std::string& value)
{
    return list && !Contains(*list, value);
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Compares against the ASCII range, so the result does not depend on the locale. A byte of a
// multi-byte UTF-8 character falls outside it and gives false.
bool IsUpperAsciiLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

/** A stored key of a macro of part 0 of a multi-part record: "__Macro<n>..." or "Macro<n>_Mapped...". */
bool IsUnprefixedMacroKey(const std::string& key)
{
    for (int number = 1; number <= PresetData::kMacroCount; ++number)
    {
        const std::string stored = "__Macro" + std::to_string(number);
        // The character after the number must not be a digit: "__Macro1" and "__Macro1_Name"
        // belong to macro 1, while "__Macro12" does not. The "_Mapped" form below needs no such
        // test, as its underscore already ends the number.
        if (key.rfind(stored, 0) == 0 &&
            (key.size() == stored.size() || !std::isdigit(static_cast<unsigned char>(key[stored.size()]))))
            return true;
        if (key.rfind("Macro" + std::to_string(number) + "_Mapped", 0) == 0)
            return true;
    }
    return false;
}

/** Lines of a reference file; nullopt when the file is absent. */
std::optional<std::vector<std::string>> ReadNameList(const std::string& name)
{
    std::string folder;
    // FindFile fills in the folder that holds the file. It is joined to the relative path below
    // without a separator of its own. A file that is found but cannot be opened is treated like an
    // absent one.
    if (!Resources::GetInstance().FindFile("sounddesign/" + name, folder))
        return std::nullopt;
    std::ifstream in(folder + "sounddesign/" + name);
    if (!in)
        return std::nullopt;
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
    {
        const std::string_view trimmed = stlutils::Trim(line);
        // Blank lines are dropped, so a file of blank lines yields an empty list rather than
        // nullopt. The trimmed view is turned into a string of its own here, before the next
        // getline overwrites the line.
        if (!trimmed.empty())
            names.emplace_back(trimmed);
    }
    return names;
}

void CheckComment(PresetIssueList& warnings, const PresetData& preset, const std::string& display)
{
    const std::string comment(stlutils::Trim(preset.id.comment));
    // A trimmed comment of zero or one character counts as missing and gets issue 20 alone. The
    // early return also guarantees that back() and front() below have a character to read.
    if (comment.size() <= 1)
    {
        warnings.AddIssue(20, display, preset);
        return;
    }
    // From here the findings add up: "warm pad" has 8 characters, no closing mark and a small
    // first letter, so it gets issues 19, 1 and 0.
    if (comment.size() < 20)
        warnings.AddIssue(19, display, preset);
    const char last = comment.back();
    if (last != '.' && last != '?' && last != '!')
        warnings.AddIssue(1, display, preset);
    const char first = comment.front();
    if (!IsUpperAsciiLetter(first) && !std::isdigit(static_cast<unsigned char>(first)) && first != '\'' &&
        first != '"')
        warnings.AddIssue(0, display, preset);
}

void CheckTypes(PresetIssueList& errors, PresetIssueList& warnings, const PresetData& preset,
                const PresetVocabulary& vocabulary, const std::string& display)
{
    const PresetDataId& id = preset.id;
    const std::string forFile = " for file " + display;
    const std::string type = id.GetType();
    const std::string subtype = id.GetSubtype();
    // A preset named exactly "Default" follows rules of its own: type Template, no subtype and no
    // characteristics. It returns before the vocabulary is consulted, so the usual checks cannot
    // contradict these.
    if (id.name == "Default")
    {
        if (type != "Template")
            errors.AddIssue(22, "Expected Type:Template" + forFile, preset);
        if (!subtype.empty())
            errors.AddIssue(11, "Expected empty Subtype" + forFile, preset);
        if (!id.characteristics.empty())
            errors.AddIssue(10, "Expected empty characs" + forFile, preset);
        return;
    }

    // An unknown type has no subtype list to compare with, so only issue 22 is raised and the
    // subtype goes unjudged. For a known type the subtype must be listed, even when it is empty;
    // Template alone may leave it empty without an entry.
    const auto subtypes = vocabulary.types.find(type);
    if (subtypes == vocabulary.types.end())
        errors.AddIssue(22, "Invalid Type " + type + forFile, preset);
    else if (!(type == "Template" && subtype.empty()) && !Contains(subtypes->second, subtype))
        errors.AddIssue(11, "Invalid SubType " + subtype + " [Type:" + type + "]" + forFile, preset);

    std::vector<std::string> refused;
    bool anyValue = false;
    for (const auto& [kind, values] : id.characteristics)
    {
        const auto allowed = vocabulary.characteristics.find(kind);
        for (const std::string& value : values)
        {
            anyValue = true;
            // A kind the vocabulary does not know refuses all its values. A kind with an empty
            // value list adds nothing to either result, so a preset holding only such kinds ends
            // with the warning below.
            if (allowed == vocabulary.characteristics.end() || !Contains(allowed->second, value))
                refused.push_back(value);
        }
    }
    // Refused values are reported together in one error, joined by "|". Code 10 is used for this
    // error and for the warning about having no value, so the list an issue sits in matters as
    // well as its code.
    if (!refused.empty())
        errors.AddIssue(10, stlutils::join("|", refused) + forFile, preset);
    else if (!anyValue)
        warnings.AddIssue(10, "No characteristic on file " + display, preset);
}

void CheckNames(PresetIssueList& errors, const PresetData& preset, const PresetCheckReferences& references,
                const std::string& display)
{
    const PresetDataId& id = preset.id;
    const std::string forFile = " for file " + display;
    if (HasLowerCaseWord(id.pack))
        errors.AddIssue(18, "Pack " + id.pack + forFile, preset);
    if (id.pack.find('_') != std::string::npos)
        errors.AddIssue(6, display, preset);
    if (id.pack != references.brandExemptPack)
    {
        const std::string name = Lower(id.name);
        for (const std::string& word : references.brandWords)
        {
            // The match is a plain substring search on lower-cased text, without word boundaries:
            // a listed word "art" would also hit the name "Starter". An empty word is skipped
            // because find would report it at position 0 of any name. The first hit ends the loop,
            // which keeps it to one issue 29 per preset.
            if (!word.empty() && name.find(Lower(word)) != std::string::npos)
            {
                errors.AddIssue(29, word + forFile, preset);
                break;
            }
        }
    }
    // The limit is inclusive and counted in bytes: 24 passes and 25 is an error. A letter that
    // takes two bytes in UTF-8 counts twice.
    if (id.pack.size() > kMaxPackNameLength)
        errors.AddIssue(21,
                        id.pack + " (" + std::to_string(kMaxPackNameLength) + " characters max for instrument " +
                            GetInstrumentFullName(id.instrumentType, true) + ")",
                        preset);
    if (id.name.find("( ") != std::string::npos)
        errors.AddIssue(2, display, preset);
    if (id.name.find(" )") != std::string::npos)
        errors.AddIssue(3, display, preset);
    if (id.name.find('_') != std::string::npos)
        errors.AddIssue(4, display, preset);
    if (HasLowerCaseWord(id.name))
        errors.AddIssue(5, display, preset);
}

bool HasInvalidVariation(const PresetData& preset)
{
    // The record's own variation is checked for every instrument type; the parts follow only for
    // preset player types.
    if (!preset.IsVariationValid(0))
        return true;
    if (!IsPresetPlayerType(preset.id.instrumentType))
        return false;
    for (int part = 1; part <= 2; ++part)
    {
        // A part without a stored child or without an instrument is skipped before
        // IsVariationValid is asked. That method returns false for a missing child, which would
        // otherwise turn an unused part into issue 7.
        if (preset.children.size() >= static_cast<std::size_t>(part) && preset.id.GetPartInstrument(part) != 0 &&
            !preset.IsVariationValid(part))
            return true;
    }
    return false;
}
} // namespace

// Returns a reference into this object, so the result must not outlive the references it came
// from.
const PresetVocabulary& PresetCheckReferences::For(std::uint32_t instrumentType) const
{
    return UsesEffectVocabularies(instrumentType) ? effects : instruments;
}

PresetCheckReferences PresetCheckReferences::LoadProductReferences()
{
    PresetCheckReferences references;
    references.instruments = {BuiltInTypes(false), BuiltInCharacteristics(false)};
    references.effects = {BuiltInTypes(true), BuiltInCharacteristics(true)};
    // A missing file leaves its list absent and turns that check off, whereas an empty file makes
    // the check reject every name. Missing brand words become an empty list instead, which has the
    // same effect as no check. Only the first name of the exempt pack file is used.
    references.soundDesigners = ReadNameList("designers.txt");
    references.tributeArtists = ReadNameList("tributeartists.txt");
    references.packs = ReadNameList("packs.txt");
    references.brandWords = ReadNameList("brandwords.txt").value_or(std::vector<std::string>{});
    const auto exempt = ReadNameList("brandexemptpack.txt");
    if (exempt && !exempt->empty())
        references.brandExemptPack = exempt->front();
    return references;
}

std::string GetPresetRelativePath(const PresetData& preset)
{
    return std::string(preset.id.factory ? "Factory" : "User") + "/" + preset.id.pack + "/" + preset.id.name;
}

std::string GetPresetDisplayPath(const PresetData& preset)
{
    return GetInstrumentFullName(preset.id.instrumentType, true) + "/" + GetPresetRelativePath(preset);
}

bool IsExemptWord(const std::string& word)
{
    static const std::set<std::string> smallWords{"and", "to",  "in",  "of", "is", "as",  "at",   "a",
                                                  "an",  "it",  "or",  "on", "the", "&",  "n",    "for",
                                                  "into", "w",  "with", "m7", "m9", "bpm", "la",  "du",
                                                  "le",  "un",  "les", "des", "ne", "de",  "it)"};
    // The empty test must come first, since front() needs a character. Words are looked up with
    // their punctuation, which is why "it)" has an entry of its own beside "it".
    return word.empty() || smallWords.count(word) != 0 || std::isdigit(static_cast<unsigned char>(word.front()));
}

std::vector<std::string> SplitWords(const std::string& text)
{
    return stlutils::Split(text, " ");
}

bool HasLowerCaseWord(const std::string& text)
{
    for (const std::string& word : SplitWords(text))
    {
        if (IsExemptWord(word))
            continue;
        // A leading "(" is passed over when something follows it. In "Keys of (warm", "Keys"
        // passes, "of" is exempt and "(warm" is judged by its "w", giving true. The exemption was
        // tested on the whole word, so "(the" is not exempt and counts as lower case.
        const char first = word.front() == '(' && word.size() > 1 ? word[1] : word.front();
        if (first >= 'a' && first <= 'z')
            return true;
    }
    return false;
}

void CheckPresetData(PresetIssueList& errors, PresetIssueList& warnings, const PresetData& preset,
                     const PresetCheckReferences& references)
{
    const PresetDataId& id = preset.id;
    const std::string display = GetPresetDisplayPath(preset);
    const std::string forFile = " for file " + display;

    if (!id.factory)
        errors.AddIssue(8, display, preset);
    if (id.liked)
        errors.AddIssue(9, display, preset);
    if (id.instrumentType == kPresetPlayerInstrumentType && id.mode == PresetDataId::kModeSingle)
        errors.AddIssue(35, display, preset);
    if (HasInvalidVariation(preset))
        errors.AddIssue(7, display, preset);

    CheckTypes(errors, warnings, preset, references.For(id.instrumentType), display);
    if (Rejects(references.soundDesigners, id.soundDesigner))
        errors.AddIssue(23, "Invalid Sound Designer " + id.soundDesigner + forFile, preset);
    // An empty artist is allowed in general and is not looked up. The next check covers the
    // exception, a pack name containing " Tribute" with its leading space. One needs an artist and
    // the other needs none, so a preset gets at most one issue 24.
    if (!id.artist.empty() && Rejects(references.tributeArtists, id.artist))
        errors.AddIssue(24, "Invalid Tribute Artist " + id.artist + forFile, preset);
    if (id.artist.empty() && id.pack.find(" Tribute") != std::string::npos)
        errors.AddIssue(24, "Tribute pack " + id.pack + " have empty Tribute Artist" + forFile, preset);
    if (Rejects(references.packs, id.pack))
        errors.AddIssue(25, "Invalid Pack " + id.pack + forFile, preset);

    // Stops at the first key with the marker, so the preset gets one warning however many such
    // keys it holds.
    for (const auto& entry : preset.stringValues)
    {
        if (entry.first.find(PresetData::kReservedStateMarker) != std::string::npos)
        {
            warnings.AddIssue(15, "Data param __STATE__RESERVED__ found" + forFile, preset);
            break;
        }
    }
    CheckComment(warnings, preset, display);
    CheckNames(errors, preset, references, display);

    if (id.instrumentType == kPresetPlayerInstrumentType)
    {
        // The generic lambda lets one test run over both maps, whose value types differ. Macros
        // may be stored under either map, and a single unprefixed key in one of them is enough for
        // issue 13.
        const auto unprefixed = [](const auto& map) {
            return std::any_of(map.begin(), map.end(), [](const auto& entry) { return IsUnprefixedMacroKey(entry.first); });
        };
        if (unprefixed(preset.floatValues) || unprefixed(preset.stringValues))
            errors.AddIssue(13, display, preset);
    }
}

void PresetData::CheckFileName(PresetIssueList& errors, const std::string& diskName) const
{
    const std::string display = GetPresetDisplayPath(*this);
    if (diskName.size() > kMaxPresetNameLength)
        errors.AddIssue(32,
                        diskName + " (" + std::to_string(kMaxPresetNameLength) + " characters max for instrument " +
                            GetInstrumentFullName(id.instrumentType, true) + ")",
                        *this);
    // The explicit length 3 keeps the NUL in the search set; built from the pointer alone, the
    // string would end before it. A name with a slash gets issue 31 here and issue 30 below,
    // because the two character sets overlap.
    if (diskName.empty() || diskName == "." || diskName == ".." ||
        diskName.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        errors.AddIssue(31, diskName, *this);
    const auto invalid = [](const std::string& name) {
        return std::any_of(name.begin(), name.end(), [](char c) {
            // The cast to unsigned char keeps UTF-8 bytes above 0x7F from comparing as negative,
            // and so as control characters, where char is signed.
            return static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
        });
    };
    // The stored name and the disk name are tested separately, so both can raise issue 30; the
    // suffix tells them apart.
    if (invalid(id.name))
        errors.AddIssue(30, id.name + " - [PDATA]", *this);
    if (invalid(diskName))
        errors.AddIssue(30, diskName + " - [DISK]", *this);
}

const std::map<int, std::string>& IssueNames()
{
    // The checks pass these codes as plain numbers, so changing a key here relabels existing
    // issues without any compile error. A new code needs an entry, or GetIssueName throws for it.
    static const std::map<int, std::string> names{
        {0, "Comment shoud start with a capital letter "},
        {1, "Comment shoud finish with '.'"},
        {2, "[Preset] invalid [( ] instead of [(]"},
        {3, "[Preset] invalid [ )] instead of [)]"},
        {4, "[Preset] name should not contain _"},
        {5, "[Preset] All word should start with a capital letter"},
        {6, "Pack name should not contain _"},
        {7, "Invalid Instrument Variation"},
        {8, "Invalid Factory for file"},
        {9, "Invalid Favorite for file"},
        {10, "Invalid Styles"},
        {11, "Invalid Subtype"},
        {12, "Macro - invalid min or max value"},
        {13, "Macro - corrupted macro on main slot"},
        {14, "Omnirack - All parts should be ON in the studio"},
        {15, "Invalid param __STATE__RESERVED__ on the preset"},
        {16, "Preset have custom control panel assignments"},
        {17, "Guideline"},
        {18, "All pack word should start with a capital letter"},
        {19, "Comment must have at least 20 characters"},
        {20, "No comments"},
        {21, "Pack name length should be"},
        {22, "Invalid Type"},
        {23, "Invalid Sound Designer"},
        {24, "Invalid Tribute Artist"},
        {25, "Invalid Pack"},
        {26, "Invalid PackName for file"},
        {27, "Invalid PresetName for file (does not match the filesystem)"},
        {28, "The sample used by the preset cannot be found on the filesystem"},
        {29, "Preset name holds a brand word of another maker"},
        {30, "Invalid char in preset name"},
        {31, "Filename Check not passed"},
        {32, "Preset name is too long"},
        {33, "Invalid char in sample name"},
        {34, "Invalid file"},
        {35, "Invalid Mode for Omnirack preset file"},
        {36, "Invalid PresetData Version for file"},
        {37, "Invalid PresetDataVersion for file"},
        {38, "Invalid Header Boost for file"},
        {39, "Invalid Metadata PlaylistPreset for file"},
        {40, "Invalid Instrument ID"},
        {42, "Error in algorithm"},
        {43, "Invalid Preset Data for file"},
        {44, "Preset's comment may contain spell errors"},
        {45, "Preset's name may contain spell errors"},
        {46, "Missing or Invalid instrument version"},
        {47, "Preset contains negative parameter values"}};
    return names;
}

const std::string& GetIssueName(int code)
{
    return IssueNames().at(code);
}

const std::map<int, std::string>& IssueHelpTexts()
{
    // Few codes have an entry, so look one up with find; at() throws for the rest.
    static const std::map<int, std::string> texts{
        {10, "Remove characteristics not authorized."},
        {11, "Force the type according to the subtype."},
        {12, "Reset Min-Max to 0-1 and change macro value while keeping the parameter value when it's possible"},
        {13, "Reset invalid (invisible) macro on slot 0, keep existing macros on slot 1."},
        {14, "Set Parts to Active."}};
    return texts;
}

} // namespace Corvane::JuceCorvaneLib
