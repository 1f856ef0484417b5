/*
 * Splits a text into words, asks a checker about each and collects the rejected ones with
 * suggestions. The checker is passed in, so the text check does not depend on Hunspell;
 * MakeEnglishSpellChecker supplies one that does.
 */
#include "jucecorvanelib/src/debug/SpellCheck/SpellCheckText.h"

#include "jucecorvanelib/src/Preset/ISpellChecker.h"
#include "jucecorvanelib/src/debug/SpellCheck/HunspellSpellChecker.h"

#include "basictools/resources/Resources.h"

#include <cctype>
#include <filesystem>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kTrailingMarks = "?,;:!+&-.";

std::string FindResource(Resources& resources, const std::string& name)
{
    std::string folder;
    return resources.FindFile(name, folder, false) ? folder + name : std::string();
}

std::string FindDictionaryFile(Resources& resources, const std::string& systemFolder, const std::string& file)
{
    // The resources win over the system folder, and each file is searched separately, so the affix
    // file and the dictionary may come from different places.
    std::string path = FindResource(resources, "dictionary/" + file);
    if (!path.empty())
        return path;
    std::error_code error;
    const std::filesystem::path system = std::filesystem::path(systemFolder) / file;
    return std::filesystem::is_regular_file(system, error) ? system.string() : std::string();
}
} // namespace

std::vector<SpellingMistake> SpellCheckText(ISpellChecker& checker, const std::string& text)
{
    std::vector<SpellingMistake> mistakes;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        // Extraction with >> never yields an empty word, so back() is valid. One mark goes:
        // "cat?!" becomes "cat?".
        if (std::string_view(kTrailingMarks).find(word.back()) != std::string_view::npos)
            word.pop_back();
        // A lone "?" is empty by now and is skipped.
        if (word.empty() || checker.Spell(word))
            continue;
        mistakes.push_back({word, checker.Suggest(word)});
    }
    return mistakes;
}

std::unique_ptr<ISpellChecker> MakeEnglishSpellChecker(Resources& resources, const std::string& systemFolder)
{
    const std::string affix = FindDictionaryFile(resources, systemFolder, "en_US.aff");
    const std::string dictionary = FindDictionaryFile(resources, systemFolder, "en_US.dic");
    if (affix.empty() || dictionary.empty())
        return nullptr;
    // The word list is sought in the resources alone; if absent, its empty path makes Create leave
    // it out.
    return HunspellSpellChecker::Create(affix, dictionary,
                                                            FindResource(resources, "dictionary/en_US_corvane.dic"));
}

} // namespace Corvane::JuceCorvaneLib
