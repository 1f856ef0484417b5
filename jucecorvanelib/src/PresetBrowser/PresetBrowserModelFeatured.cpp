// PresetBrowserModel: the featured preset lists read from each
// instrument's "presets.featured.xml".
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/xml/XMLReader.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Rebuilds one instrument's rows in the Featured table from an XML file in that instrument's
// folder under the data root. The items are first read into a list of paths with forward slashes;
// each path is then looked up in Preset_Id and, if it has a row, stored with that row's key and a
// position. A path without a row leaves at most a log line, so a preset has to be indexed before
// its featured entry can be stored.
constexpr const char* kFeaturedFileName = "presets.featured.xml";
constexpr const char* kIgnoreMissingAttribute = "ignore-not-existing";

struct FeaturedItem
{
    std::string path;
    // Silences just the error for a path that is neither indexed nor an existing file; the notice
    // for a file not yet indexed is still logged.
    bool ignoreMissing;
};
} // namespace

bool PresetBrowserModel::LoadFeaturedPresets(std::uint32_t instrumentKey)
{
    std::string file = (dataRoot / GetInstrumentFullName(instrumentKey, true) / kFeaturedFileName).generic_string();
    std::replace(file.begin(), file.end(), '\\', '/');
    const XMLReader reader(file); // reports a missing or unreadable file itself
    // Leaving before the DELETE keeps the rows of an earlier load when the file cannot be read.
    if (!reader.IsValid())
        return false;

    database.execute("DELETE FROM Featured WHERE instrument_key = ?", {instrumentKey});

    std::string root = dataRoot.generic_string();
    std::replace(root.begin(), root.end(), '\\', '/');
    const std::string itemName(GetXmlAttributeName(0));
    const std::string pathName(GetXmlAttributeName(1));
    std::vector<FeaturedItem> items;
    for (const XmlNode* item = FindXmlChild(reader.GetRootNode(), itemName); item != nullptr;
         item = NextXmlSibling(item))
    {
        const XmlAttribute* ignore = item->first_attribute(kIgnoreMissingAttribute);
        const bool ignoreMissing = ignore != nullptr && GetXmlBoolAttribute(ignore, item->name());
        // Paths are relative to the data root, with or without a leading "/".
        std::string path = GetRequiredXmlAttribute(item, pathName);
        std::replace(path.begin(), path.end(), '\\', '/');
        // npos means the path is empty or made of slashes alone; substr(npos) would throw, so such
        // an item becomes the root plus "/".
        const std::size_t start = path.find_first_not_of('/');
        items.push_back({root + "/" + (start == std::string::npos ? std::string() : path.substr(start)), ignoreMissing});
    }

    ScopedTransaction transaction(database);
    if (transaction.Failed())
        return false;
    // The first item of the file gets the highest index, so a descending
    // order by index lists the file's order.
    std::int64_t counter = 0;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        // Items without a row are counted too. For a, b, c the backward walk gives c 1, b 2 and a
        // 3; if b is not indexed, a and c keep 3 and 1, so gaps are normal.
        ++counter;
        // Declared inside the loop so that a path without a row cannot inherit the key of the item
        // before it.
        std::string key;
        database.execute("SELECT key_id FROM Preset_Id WHERE file_path = ?", {it->path}, ReadSingleStringCallback,
                         &key);
        if (!key.empty())
            database.execute("INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (?, ?, ?)",
                             {instrumentKey, ParseLeadingInteger(key.c_str()), counter});
        else if (GetPathStatus(it->path) == PathStatus::kFile)
            // Not indexed yet: the next population's read finds it.
            CLOG("database", CLog::kNotice, "Preset ", it->path, " from ", kFeaturedFileName, " not indexed yet.");
        else if (!it->ignoreMissing)
            CLOG("database", CLog::kError, "Preset ", it->path, " from ", kFeaturedFileName, " not found in db.");
    }
    // When an outer transaction was joined, success is reported here and the commit is left to its
    // holder.
    return !transaction.Begun() || transaction.Commit();
}

} // namespace Corvane::JuceCorvaneLib
