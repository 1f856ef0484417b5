#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetData;
class PresetIssueList;

/** The type vocabulary (type -> its subtypes) and the characteristic
    vocabulary (kind -> allowed values) of one instrument category. */
struct PresetVocabulary
{
    std::map<std::string, std::vector<std::string>> types;
    std::map<std::string, std::vector<std::string>> characteristics;
};

/** What the validation checks a preset against. A list that is absent
    accepts every value. */
struct PresetCheckReferences
{
    PresetVocabulary instruments;
    /** For the instruments of the effect category. */
    PresetVocabulary effects;
    std::optional<std::vector<std::string>> soundDesigners;
    std::optional<std::vector<std::string>> tributeArtists;
    std::optional<std::vector<std::string>> packs;
    /** Words of other makers' products that preset names must not hold
        (compared lower-cased). */
    std::vector<std::string> brandWords;
    /** The one pack whose names may hold them. */
    std::string brandExemptPack;

    const PresetVocabulary& For(std::uint32_t instrumentType) const;

    /** The product's own: the built-in vocabularies and the optional lists
        of the resources' "sounddesign/" folder (one name a line:
        "designers.txt", "tributeartists.txt", "packs.txt",
        "brandwords.txt", "brandexemptpack.txt"). */
    static PresetCheckReferences LoadProductReferences();
};

/** The longest preset name. */
constexpr std::size_t kMaxPresetNameLength = 64;
/** The longest pack name. */
constexpr std::size_t kMaxPackNameLength = 24;
/** The text of an archive header this product's readers accept. */
constexpr const char* kExpectedArchiveHeader = "22 serialization::archive 10 0 ";

/** The main checks of one preset (types, characteristics, designer,
    artist, pack and name texts, flags, mode, variations, macros, comment):
    issues into errors or warnings. */
void CheckPresetData(PresetIssueList& errors, PresetIssueList& warnings, const PresetData& preset,
                     const PresetCheckReferences& references);

/** "<instrument full name>/<Factory|User>/<pack>/<name>": how issues name a preset. */
std::string GetPresetDisplayPath(const PresetData& preset);
/** "<Factory|User>/<pack>/<name>". */
std::string GetPresetRelativePath(const PresetData& preset);

/** Words the capitalisation rules leave alone: the small words, compared
    exactly, and words that begin with a digit. */
bool IsExemptWord(const std::string& word);
/** The text cut at spaces; runs of spaces give no empty word. */
std::vector<std::string> SplitWords(const std::string& text);
/** Whether some non-exempt word starts in lower case (after a leading "(").
    */
bool HasLowerCaseWord(const std::string& text);

/** Issue code -> its text; every code 0..47 but 41. */
const std::map<int, std::string>& IssueNames();
/** Throws std::out_of_range for a code the table does not hold. */
const std::string& GetIssueName(int code);
/** The help texts of the fixable codes 10 to 14. */
const std::map<int, std::string>& IssueHelpTexts();

} // namespace Corvane::JuceCorvaneLib
