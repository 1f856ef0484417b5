#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"

#include <string_view>
#include <vector>

namespace Corvane::WrapperLib
{

/** Reads every "item_list" child of root into the context's named lists
    (emptied first on request); a name already there throws CException. */
void ReadItemLists(const XmlNode& root, ContentParseContext& context, bool clearFirst);

/** Reads every "mapping-table" child of root into the descriptor set's named
    tables; without a descriptor set the values are only checked. */
void ReadMappingTables(const XmlNode& root, ContentParseContext& context);

/** The numbers of a mapping table's "values": commas, blanks, tabs and the
    letter "f" separate them. A position where no number starts throws
    CException "mapping-table '<name>': Can't convert value to float: <rest>". */
std::vector<float> ParseMappingTableValues(std::string_view tableName, std::string_view values);

} // namespace Corvane::WrapperLib
