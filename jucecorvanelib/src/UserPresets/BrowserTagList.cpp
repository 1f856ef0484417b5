/*
 * Carries the new path of a moved preset into one tag, then writes the tag's JSON file.
 */
#include "jucecorvanelib/src/UserPresets/BrowserTagList.h"

#include "jucecorvanelib/src/Json/TagFile.h"

#include "basictools/log/CLog.h"

#include <exception>

namespace Corvane::JuceCorvaneLib
{

void BrowserTagList::ReplacePresetPath(const std::string& tagName, const std::string& oldPath,
                                       const std::string& newPath)
{
    if (mOwner == nullptr)
        return;
    try
    {
        TagFile tag(tagName, *mOwner);
        tag.ReplacePresetPath(oldPath, newPath);
        // The database goes first; when this returns false the JSON file is not written and keeps
        // the old path.
        if (tag.UpdateDatabase())
            SerializeJsonFile(tag.path, tag.data);
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "The tag ", tagName, " cannot follow the preset moved to ", newPath, ": ",
             e.what());
    }
}

} // namespace Corvane::JuceCorvaneLib
