/*
 * Copies the table of default colour tags into tag records on the first call and keeps them until
 * the program ends. The search by name runs over that same list, so the pointer it returns stays
 * valid and isn't owned by the caller.
 */
#include "jucecorvanelib/src/Json/DefaultTags.h"

#include "jucecorvanelib/src/PresetBrowser/DefaultColourTags.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

const std::vector<JsonData::Tag>& DefaultTags()
{
    // One table of the colour tags: the database's own.
    static const std::vector<JsonData::Tag> tags = [] {
        std::vector<JsonData::Tag> records;
        for (const DefaultColourTag& tag : DefaultColourTags())
        {
            // The presets aren't filled in, so each record keeps an empty list.
            JsonData::Tag record;
            record.version = tag.version;
            record.idx = tag.idx;
            record.name = tag.name;
            record.display_name = tag.displayName;
            record.color = tag.colour;
            record.show_in_menu = tag.showInMenu;
            records.push_back(std::move(record));
        }
        return records;
    }();
    return tags;
}

const JsonData::Tag* FindDefaultTag(const std::string& name)
{
    const auto& tags = DefaultTags();
    const auto found = std::find_if(tags.begin(), tags.end(), [&](const JsonData::Tag& tag) { return tag.name == name; });
    return found == tags.end() ? nullptr : &*found;
}

} // namespace Corvane::JuceCorvaneLib
