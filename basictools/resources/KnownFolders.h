#pragma once

#include <string>

namespace Corvane
{

/** The user's folders that the system knows by role. */
enum class KnownFolder
{
    Desktop ///< "$XDG_DESKTOP_DIR", else "$HOME/Desktop"
};

/** The folder's absolute path, "" when there is none. */
std::string GetKnownFolderPath(KnownFolder folder);
/** The same, as a found flag and the path in `out` (untouched when false). */
bool GetKnownFolderPath(KnownFolder folder, std::string& out);

/** The user's home folder: "$HOME", else the password database's entry of
    the process's user; "" when neither gives an absolute path. */
std::string GetHomeFolder();

/** An absolute folder from the environment variable, else the home folder
    followed by `fallback`; "" when neither exists. Relative values are
    ignored, as the base-directory convention asks. No trailing "/". */
std::string GetUserBaseFolder(const char* variable, const char* fallback);

} // namespace Corvane
