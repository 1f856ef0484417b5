#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** Stands in for the per-slot preferences store until it is built: it
    records where the file lives and holds the stored values, which nothing
    reads from a file yet. */
class PreferencesStandIn
{
public:
    /** The file becomes the text of `folder` up to its last "/" or "\"
        (without it) followed by "/tmp/plugin.pref.xml"; a folder ending with
        "/" therefore gives "<folder>tmp/plugin.pref.xml". */
    void SetFilePath(const std::string& folder);
    const std::string& GetFilePath() const { return mFilePath; }

    /** Reads nothing: false, the values stay as they are. */
    bool Load() { return false; }

    /** Parameter values by name, in insertion order. */
    std::vector<std::pair<std::string, float>> mFloatValues;
    /** Data parameter values by name (the bytes). */
    std::vector<std::pair<std::string, std::string>> mDataValues;

private:
    std::string mFilePath;
};

} // namespace Corvane::WrapperLib
