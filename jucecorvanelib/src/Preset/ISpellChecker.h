#pragma once

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A spelling dictionary as the preset checks ask it. Not thread-safe: one
    thread at a time. */
class ISpellChecker
{
public:
    virtual ~ISpellChecker() = default;
    /** Whether the dictionary accepts the word. */
    virtual bool Spell(const std::string& word) = 0;
    /** Replacement proposals for a rejected word, best first; may be empty. */
    virtual std::vector<std::string> Suggest(const std::string& word) = 0;
};

} // namespace Corvane::JuceCorvaneLib
