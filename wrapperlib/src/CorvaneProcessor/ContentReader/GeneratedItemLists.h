#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

struct ItemList;
struct ParamDescriptor;

/** The items of a numeric range element ("from" with "to", or with "nb" and
    "step", and "text" before every number). Each distinct range is generated
    once per read and shared through the context's named lists.

    With list null the shared list is returned; otherwise the range's items
    are appended to list, which is returned. nextValue is the processor value
    of the next item; on return it is one more than the last value of the
    result (unchanged when the result is empty). Errors throw CException
    prefixed by contextName. */
ItemList& GetPrecomputedFromToList(ItemList* list, const XmlNode& node, const std::string& contextName,
                                   ContentParseContext& context, std::int32_t& nextValue);

/** The host-visible program-change parameter "VST_ProgramChange_<channel>":
    128 items "0" to "127", not transmitted, never saved. */
ParamDescriptor& MakeProgramChangeDescriptor(ParamDescriptor& descriptor,
                                             ContentLoader::ParametersParsingHelper& parsingState, int channel);

} // namespace Corvane::WrapperLib
