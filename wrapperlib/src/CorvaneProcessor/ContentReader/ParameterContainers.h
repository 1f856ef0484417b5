#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamNodeReader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Corvane::WrapperLib
{

struct ItemList;

/** The number of parameters a container ("vst", "internal", "block", "if"
    or an included file's root) produces, stored in the helper's
    mNodeParamCounts. Reads the constants of the parameter files it includes. */
std::size_t CountParameters(const XmlNode& container, ContentLoader::ParametersParsingHelper& parsingState,
                            ContentParseContext& context);

/** Reads a container in document order: every "param" is read and added
    through the helper, blocks are expanded once per instance, "if" groups
    and included parameter files are read in place. */
void ReadAndInsertParamsTags(const XmlNode& container, ContentParseContext& context,
                             ContentLoader::ParametersParsingHelper& parsingState, const ParamNamingContext& naming);

/** The text with every "IDX_<block>" replaced by the number that follows
    <block> in the instance name, plus offset ("IDX_Osc" in Osc2_Env1 gives
    "2"). Throws CException when a block has no number there. */
std::string ResolveBlockIndices(std::string_view text, const std::string& instanceName, int offset);

/** The named item list giving a block's instance names, which must have one
    item per instance. */
const ItemList& GetBlockItemList(const ContentParseContext& context, const std::string& listName,
                                 const std::string& blockName, std::size_t instanceCount);

} // namespace Corvane::WrapperLib
