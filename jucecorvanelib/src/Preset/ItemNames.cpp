/*
 * Checks user-typed names and builds path keys. ValidateItemName tests its rules in a fixed order
 * and returns the code of the first one broken, which GetItemNameErrorMessage turns into text.
 * GetCanonicalPathKey works independently of both and asks the file system.
 */
#include "jucecorvanelib/src/Preset/ItemNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const std::set<std::string>& ReservedDeviceNames()
{
    // Holds upper-case spellings only, so a name must be upper-cased before it is looked up.
    static const std::set<std::string> names = [] {
        std::set<std::string> reserved{"CON", "PRN", "AUX", "NUL"};
        for (char digit = '1'; digit <= '9'; ++digit)
        {
            reserved.insert(std::string("COM") + digit);
            reserved.insert(std::string("LPT") + digit);
        }
        return reserved;
    }();
    return names;
}

constexpr std::size_t kMaxNameBytes = 255;

bool IsNotAllowedCharacter(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass as control characters,
    // rejecting UTF-8 letters.
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
}
} // namespace

int ValidateItemName(const std::string& name)
{
    // Comes first because front() and back() below need a non-empty string.
    if (name.empty())
        return 1;
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (ReservedDeviceNames().count(upper) != 0)
        return 4;
    if (name.front() == ' ' || name.back() == ' ')
        return 2;
    if (name.front() == '.' || name.back() == '.')
        return 3;
    // These names become files and folders: no separator, control character
    // or name longer than the file system takes.
    if (name.size() > kMaxNameBytes || std::any_of(name.begin(), name.end(), IsNotAllowedCharacter))
        return 6;
    return 0;
}

std::string GetItemNameErrorMessage(const std::string& kind, int code)
{
    switch (code)
    {
    case 0:
        return {};
    case 1:
        return kind + " name cannot be empty.";
    case 2:
        return kind + " name cannot start or end with a " + "space.";
    case 3:
        return kind + " name cannot start or end with a " + "dot.";
    case 4:
        return kind + " name cannot be used because it's reserved by the system.";
    case 5:
        return kind + " already exists.";
    // Covers code 6 and any unlisted code.
    default:
        return "This " + kind + " name is not allowed.";
    }
}

std::string GetCanonicalPathKey(const std::string& path, bool canonical)
{
    namespace fs = std::filesystem;
    // With an error code the calls report file system failures here instead of throwing them, and
    // the given path is used.
    std::error_code error;
    const fs::path resolved = canonical ? fs::canonical(path, error) : fs::weakly_canonical(path, error);
    std::string key = error ? path : resolved.generic_string();
    // Also applies to the fallback path, which may still contain backslashes. "c:/banks" and
    // "C:/banks" thus share one key.
    if (key.size() >= 3 && key[1] == ':' && (key[2] == '\\' || key[2] == '/'))
        key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

} // namespace Corvane::JuceCorvaneLib
