#pragma once

#include <string>

namespace Corvane::WrapperLib
{

/** Stands in for the per-slot preferences store until it is built: it only
    records where the file lives. */
class PreferencesStandIn
{
public:
    /** The file becomes the text of `folder` up to its last "/" or "\"
        (without it) followed by "/tmp/plugin.pref.xml"; a folder ending with
        "/" therefore gives "<folder>tmp/plugin.pref.xml". */
    void SetFilePath(const std::string& folder);
    const std::string& GetFilePath() const { return mFilePath; }

private:
    std::string mFilePath;
};

} // namespace Corvane::WrapperLib
