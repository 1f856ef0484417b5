#pragma once

#include <string>
#include <vector>

namespace Corvane::HostBridge
{

/** Finds the plug-in module the bridge wraps. Candidates are absolute paths
    of the module library inside a "trellion_plugin.vst3" bundle, in this
    order: beside the bridge module, in "$HOME/.vst3/", "/usr/local/lib/vst3/"
    and "/usr/lib/vst3/"; never the process's working directory.

    A candidate is taken when it is a regular file that can be opened for
    reading and that nobody but its owner (root or this user) can replace:
    the file, the bundle's folders and the folder holding the bundle must
    belong to root or to the user and must not be writable by other users
    (a folder with the sticky bit may be). Loading a module runs its code in
    the host, so a module others could have planted is refused. */
class CPluginLocator
{
public:
    /** The standard candidates, in order of preference. */
    static std::vector<std::string> StandardCandidates();
    /** The library path inside a bundle folder. */
    static std::string LibraryInBundle(const std::string& bundleFolder);

    /** The first candidate that opens and is trusted; "" when none. Logs
        "VST file not found on <path>" for each that does not open and "VST
        file refused (writable by other users): <path>" for each that is not
        trusted; candidates after the selected one are not looked at. */
    static std::string Select(const std::vector<std::string>& candidates);

    /** Whether the path is a regular file this process can open for reading. */
    static bool CanOpenForReading(const std::string& path);
    /** Whether the module at the path and its bundle's folders are safe from other users. */
    static bool IsTrusted(const std::string& path);
};

} // namespace Corvane::HostBridge
