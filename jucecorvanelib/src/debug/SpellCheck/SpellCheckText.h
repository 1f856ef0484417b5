#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Corvane
{
class Resources;
}

namespace Corvane::JuceCorvaneLib
{
class ISpellChecker;

/** A word the dictionary rejects, with its proposals, best first. */
struct SpellingMistake
{
    std::string word;
    std::vector<std::string> suggestions;
};

/** The words of the text the checker rejects, in text order. Words are
    separated by white space; one trailing punctuation mark of "?,;:!+&-."
    is not part of the word. */
std::vector<SpellingMistake> SpellCheckText(ISpellChecker& checker, const std::string& text);

/** The editors' English checker: "dictionary/en_US.aff" and
    "dictionary/en_US.dic" from the resources, else from the system's
    hunspell folder, with the product's word list
    "dictionary/en_US_corvane.dic" added when found. Null without a
    dictionary. */
std::unique_ptr<ISpellChecker> MakeEnglishSpellChecker(Resources& resources,
                                                       const std::string& systemFolder = "/usr/share/hunspell/");

} // namespace Corvane::JuceCorvaneLib
