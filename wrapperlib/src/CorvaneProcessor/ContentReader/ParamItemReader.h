#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"

#include <string>

namespace Corvane::WrapperLib
{

struct ItemList;
struct ParamDescriptor;

/** Reads the items of a "param" element into the descriptor: plain items,
    named and generated lists, "if" groups, or versioned references to named
    lists; then the default item. Errors throw CException. */
void ReadParamItems(const XmlNode& paramNode, ContentParseContext& context, ParamDescriptor& descriptor);

/** Appends the versioned entry of one "item_list" reference with "version". */
void ReadVersionedItemList(ContentParseContext& context, ParamDescriptor& descriptor, const XmlNode& itemListNode);

/** The item list the element's children give: a single named or generated
    list is shared, anything else builds a list of the element's own. When
    the parameter is transmitted, an automatic item after an explicit value
    throws. */
ItemList& ReadUnversionnedItemList(const XmlNode& element, ContentParseContext& context, const std::string& paramName,
                                   bool transmitted);

} // namespace Corvane::WrapperLib
