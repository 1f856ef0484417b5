/*
 * Fills the named item lists and value tables from the direct children of a root element, skipping
 * children with other names. Lists are registered in the context and tables in the descriptor set,
 * and a repeated name throws in both cases.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentTables.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/TablePotardMapping.h"
#include "basictools/xml/XmlAttributes.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamItemReader.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <charconv>
#include <memory>

namespace Corvane::WrapperLib
{

void ReadItemLists(const XmlNode& root, ContentParseContext& context, bool clearFirst)
{
    if (clearFirst)
        context.mItemLists.clear();
    ForEachChildElement(root, [&context](const XmlNode& child) {
        if (NameOf(child) != "item_list")
            return;
        const std::string name = GetRequiredXmlAttribute(&child, "name");
        // Checked before the list is built, because emplace would silently keep the first entry.
        // Without clearFirst, names from earlier calls count as well.
        if (context.mItemLists.count(name) != 0)
            CORVANE_THROW("Duplicated Item List name " + name);
        ItemList& list = ReadUnversionnedItemList(child, context, name, false);
        context.mItemLists.emplace(name, &list);
    });
}

// Separators are skipped one by one and produce no entry, so "0, 0.5f,,1" gives 0, 0.5 and 1, and
// an empty text gives an empty vector.
std::vector<float> ParseMappingTableValues(std::string_view tableName, std::string_view values)
{
    std::vector<float> numbers;
    const char* position = values.data();
    const char* const end = values.data() + values.size();
    while (position != end)
    {
        const char c = *position;
        if (c == ',' || c == ' ' || c == '\t' || c == 'f')
        {
            ++position;
            continue;
        }
        float number = 0.0f;
        const auto result = std::from_chars(position, end, number);
        // A number outside the range of float, such as 1e99, fails here too, with the same
        // message.
        if (result.ec != std::errc())
            CORVANE_THROW("mapping-table '" + std::string(tableName) +
                          "': Can't convert value to float: " + std::string(position, end));
        numbers.push_back(number);
        // A successful conversion consumes at least one character, so the loop moves forward and
        // ends.
        position = result.ptr;
    }
    return numbers;
}

void ReadMappingTables(const XmlNode& root, ContentParseContext& context)
{
    ForEachChildElement(root, [&context](const XmlNode& child) {
        if (NameOf(child) != "mapping-table")
            return;
        const std::string name = GetRequiredXmlAttribute(&child, "name");
        std::vector<float> numbers = ParseMappingTableValues(name, GetRequiredXmlAttribute(&child, "values"));
        // Stands after the parse on purpose of the check: bad values throw even when there is
        // nowhere to store the table.
        if (context.mDescriptors == nullptr)
            return;
        auto table = std::make_unique<MappingTools::TablePotardMapping>(std::move(numbers));
        // When the name is taken, emplace leaves the existing table in place and the new one is
        // destroyed as the exception leaves.
        if (!context.mDescriptors->mMappingTables.emplace(name, std::move(table)).second)
            CORVANE_THROW("Custom mapping '" + name + "' already defined");
    });
}

} // namespace Corvane::WrapperLib
