#pragma once

#include <map>
#include <string>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

/** The values an expression's formula reads: numbers for a numeric formula,
    texts for a textual one (both start as copies of the build's constants).
    Each setter answers whether the stored value changed; a missing variable
    is first created with 0 (or "") and then compared. */
class ExpressionVariables
{
public:
    explicit ExpressionVariables(bool textMode = false) : textMode(textMode) {}

    /** Text mode stores the decimal text. */
    bool SetInt(const std::string& name, int value);
    /** Text mode stores the value with six decimals. */
    bool SetDouble(const std::string& name, double value);
    bool SetString(const std::string& name, const std::string& text);

    bool textMode = false;
    std::unordered_map<std::string, double> numbers;
    std::map<std::string, std::string, std::less<>> texts;

private:
    bool StoreNumber(const std::string& name, double value);
    bool StoreText(const std::string& name, const std::string& text);
};

} // namespace Corvane::JuceCorvaneLib
