#pragma once

#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"

#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

struct ParamDescriptor;

/** The seven value-mapping attributes of one element (each may be absent). */
struct MappingAttributes
{
    /** Looks the attributes up on the element by their names. */
    static MappingAttributes FromNode(const XmlNode& node);

    const XmlAttribute* mMapping = nullptr;
    const XmlAttribute* mMin = nullptr;
    const XmlAttribute* mMax = nullptr;
    const XmlAttribute* mPrecision = nullptr;
    const XmlAttribute* mPrecisionFineTune = nullptr;
    const XmlAttribute* mFlipped = nullptr;
    const XmlAttribute* mTable = nullptr;
    /** The element's name, for the messages of the boolean reader. */
    std::string mElementName;
};

/** A mapping of the named curve over 0..1, automatic precisions, not flipped. */
ParamValueMapping MakeValueMapping(const std::string& description);

/** The mapping the attributes give: a curve with its range, or a named value
    table; nothing when they name neither. Errors throw CException. */
std::optional<ParamValueMapping> ReadMappingAttributes(const MappingAttributes& attributes,
                                                       const std::string& paramName,
                                                       const ContentParseContext& context);
std::optional<ParamValueMapping> ReadMappingFromNode(const XmlNode& node, const std::string& paramName,
                                                     const ContentParseContext& context);

/** Sets the descriptor's mapping from the "param" element's attributes, or
    from its versioned "mapping" children (in ascending version order). */
void ReadParamMappings(const XmlNode& paramNode, const MappingAttributes& attributes, ParamDescriptor& descriptor,
                       const ContentParseContext& context);

} // namespace Corvane::WrapperLib
