#pragma once

#include "jucecorvanelib/src/Preset/ISpellChecker.h"

#include <memory>
#include <string>

class Hunspell;

namespace Corvane
{
class Resources;
}

namespace Corvane::JuceCorvaneLib
{

/** The English spell checker of the validation: a Hunspell dictionary with
    the maker's word list added to it. One thread at a time. */
class HunspellSpellChecker : public ISpellChecker
{
public:
    /** Null when the affix file or the main dictionary is missing; an
        extra word list that is missing is left out. */
    static std::unique_ptr<HunspellSpellChecker> Create(const std::string& affixPath, const std::string& dictionaryPath,
                                                        const std::string& extraDictionaryPath = {});
    ~HunspellSpellChecker() override;

    HunspellSpellChecker(const HunspellSpellChecker&) = delete;
    HunspellSpellChecker& operator=(const HunspellSpellChecker&) = delete;

    bool Spell(const std::string& word) override;
    std::vector<std::string> Suggest(const std::string& word) override;

private:
    explicit HunspellSpellChecker(std::unique_ptr<Hunspell> dictionary);
    std::unique_ptr<Hunspell> hunspell;
};

/** The product's checker: "dictionary/en_US.aff" and "dictionary/en_US.dic"
    with "dictionary/en_US_corvane.dic", found by the resource search; null
    (logged by the search) when a dictionary file is missing. */
std::unique_ptr<ISpellChecker> MakeProductSpellChecker(Resources& resources);

} // namespace Corvane::JuceCorvaneLib
