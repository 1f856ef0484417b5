/*
 * Keeps a formula's variables as numbers or as text, and reports whether a write changed anything
 * so that callers can skip needless evaluations.
 */
#include "jucecorvanelib/src/actions/ExpressionVariables.h"

#include "basictools/stl/CLocaleNumbers.h"

#include <cstdio>

namespace Corvane::JuceCorvaneLib
{

bool ExpressionVariables::StoreNumber(const std::string& name, double value)
{
    // NaN never equals itself, so storing it reports a change every time.
    double& stored = numbers[name];
    if (stored == value)
        return false;
    stored = value;
    return true;
}

bool ExpressionVariables::StoreText(const std::string& name, const std::string& text)
{
    std::string& stored = texts[name];
    if (stored == text)
        return false;
    stored = text;
    return true;
}

bool ExpressionVariables::SetInt(const std::string& name, int value)
{
    if (textMode)
        return StoreText(name, std::to_string(value));
    return StoreNumber(name, static_cast<double>(value));
}

bool ExpressionVariables::SetDouble(const std::string& name, double value)
{
    if (textMode)
    {
        // The longest "%f" output, a sign, 309 digits, the point and six decimals, fits. Changes
        // beyond the sixth decimal are lost and count as unchanged.
        char text[512];
        SnprintfC(text, sizeof text, "%f", value);
        return StoreText(name, text);
    }
    return StoreNumber(name, value);
}

bool ExpressionVariables::SetString(const std::string& name, const std::string& text)
{
    return StoreText(name, text);
}

} // namespace Corvane::JuceCorvaneLib
