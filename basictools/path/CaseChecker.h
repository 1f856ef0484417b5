#pragma once

#include <string>
#include <unordered_set>

namespace Corvane::JuceCorvaneLib
{

/** Checks that a path has exactly the letter case of the entries on disk, so
    that a GUI file naming "Knob.png" for "knob.png" fails here, not only on
    a case-insensitive file system. Checked paths are remembered until the
    cache is cleared. The image manager and the font registry derive from it.

    Message thread only. */
class CaseChecker
{
public:
    CaseChecker() = default;
    virtual ~CaseChecker() = default;

    /** Clears the cache of checked paths. */
    virtual void Reset();

    /** When enabled and not checked before: walks the path component by
        component and throws CException at the first one that does not exist
        ("Internal error: path doesn't exist: <path reached>") or differs in
        case ("Path <path reached> doesn't have the right case: expected
        <name on disk>", also logged under "gui"). A path that passes is
        remembered. */
    void CheckPath(const std::string& path);

    /** Switching off also forgets every checked path. */
    void SetEnabled(bool on);
    bool IsEnabled() const { return mEnabled; }

private:
    bool mEnabled = false;
    std::unordered_set<std::string> mCheckedPaths;
};

} // namespace Corvane::JuceCorvaneLib
