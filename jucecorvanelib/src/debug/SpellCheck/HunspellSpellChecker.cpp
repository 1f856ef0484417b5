/*
 * Wraps a Hunspell dictionary behind ISpellChecker. Create checks the files and is the way to get
 * an instance, so Spell and Suggest can rely on a non-null dictionary. MakeProductSpellChecker
 * finds the paths through the resources and passes them to Create; a file not found becomes an
 * empty path, which Create treats as missing.
 */
#include "jucecorvanelib/src/debug/SpellCheck/HunspellSpellChecker.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <hunspell/hunspell.hxx>

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool IsFile(const std::string& path)
{
    // The error_code overload reports a failed file query as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string Find(Resources& resources, const std::string& name)
{
    std::string folder;
    return resources.FindFile(name, folder, true) ? folder + name : std::string();
}
} // namespace

std::unique_ptr<HunspellSpellChecker> HunspellSpellChecker::Create(const std::string& affixPath,
                                                                   const std::string& dictionaryPath,
                                                                   const std::string& extraDictionaryPath)
{
    // Checked beforehand because the Hunspell constructor returns no error for a missing file.
    if (!IsFile(affixPath) || !IsFile(dictionaryPath))
        return nullptr;
    auto dictionary = std::make_unique<Hunspell>(affixPath.c_str(), dictionaryPath.c_str());
    if (IsFile(extraDictionaryPath))
        dictionary->add_dic(extraDictionaryPath.c_str());
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<HunspellSpellChecker>(new HunspellSpellChecker(std::move(dictionary)));
}

HunspellSpellChecker::HunspellSpellChecker(std::unique_ptr<Hunspell> dictionary) : hunspell(std::move(dictionary)) {}

// Defined here, where Hunspell is a complete type; the header merely declares it, and unique_ptr
// needs the full type to delete it.
HunspellSpellChecker::~HunspellSpellChecker() = default;

bool HunspellSpellChecker::Spell(const std::string& word)
{
    return hunspell->spell(word);
}

std::vector<std::string> HunspellSpellChecker::Suggest(const std::string& word)
{
    return hunspell->suggest(word);
}

std::unique_ptr<ISpellChecker> MakeProductSpellChecker(Resources& resources)
{
    const std::string affix = Find(resources, "dictionary/en_US.aff");
    const std::string dictionary = Find(resources, "dictionary/en_US.dic");
    const std::string words = Find(resources, "dictionary/en_US_corvane.dic");
    std::unique_ptr<ISpellChecker> checker = HunspellSpellChecker::Create(affix, dictionary, words);
    // The log entry does not replace the null result: callers must still test the pointer.
    if (!checker)
        CLOG("sounddesign", CLog::kWarning, "No English dictionary: validation runs without spelling checks");
    return checker;
}

} // namespace Corvane::JuceCorvaneLib
