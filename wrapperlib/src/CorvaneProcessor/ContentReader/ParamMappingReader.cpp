/*
 * Converts mapping attributes into a ParamValueMapping, either a named curve with its range or a
 * table registered in the descriptor set. ReadMappingAttributes does the conversion for an
 * element's own attributes and, through ReadMappingFromNode, for each "mapping" child.
 * ReadParamMappings applies it to a parameter: the attributes come first, and only when they name
 * no mapping are the versioned children read. A parameter with neither keeps the mapping its
 * descriptor already had.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamMappingReader.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/stl/ConstantExpansion.h"
#include "basictools/version/VersionTriple.h"
#include "basictools/xml/XmlAttributes.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

namespace Corvane::WrapperLib
{

namespace
{
float EvaluateRangeEnd(const XmlAttribute* attribute, const char* name, const std::string& paramName,
                       const ContentParseContext& context)
{
    if (attribute == nullptr)
        CORVANE_THROW(paramName + ": Attribute (" + name + ") required not defined");
    return static_cast<float>(EvaluateExpression(ValueOf(*attribute), context));
}

// The fine-tune precision follows the display one unless it is given and not -1: 2 with -1 gives 2
// and 2, 2 with 3 gives 2 and 3. Without a display precision the fine-tune attribute isn't read.
void ReadPrecisionsAndFlip(const MappingAttributes& attributes, ParamValueMapping& mapping)
{
    if (attributes.mPrecision != nullptr)
    {
        const int display = static_cast<int>(ReadLenientInteger(ValueOf(*attributes.mPrecision)));
        int fineTune = display;
        if (attributes.mPrecisionFineTune != nullptr)
        {
            const int given = static_cast<int>(ReadLenientInteger(ValueOf(*attributes.mPrecisionFineTune)));
            if (given != -1)
                fineTune = given;
        }
        mapping.SetPrecisions(display, fineTune);
    }
    if (attributes.mFlipped != nullptr)
        mapping.SetInverted(GetXmlBoolAttribute(attributes.mFlipped, attributes.mElementName));
}
} // namespace

// The result points into the XML document, which must outlive it; a missing attribute stays null.
MappingAttributes MappingAttributes::FromNode(const XmlNode& node)
{
    MappingAttributes attributes;
    attributes.mMapping = FindAttribute(node, "mapping");
    attributes.mMin = FindAttribute(node, "mapping-min");
    attributes.mMax = FindAttribute(node, "mapping-max");
    attributes.mPrecision = FindAttribute(node, "mapping-precision");
    attributes.mPrecisionFineTune = FindAttribute(node, "mapping-precision-finetune");
    attributes.mFlipped = FindAttribute(node, "mapping-flipped");
    attributes.mTable = FindAttribute(node, "mapping-table");
    attributes.mElementName = std::string(NameOf(node));
    return attributes;
}

ParamValueMapping MakeValueMapping(const std::string& description)
{
    return ParamValueMapping(MappingTools::CreatePotardMappingFromString(description));
}

// Precision and flip attributes alone name no mapping, so an element with nothing else gives an
// empty result.
std::optional<ParamValueMapping> ReadMappingAttributes(const MappingAttributes& attributes,
                                                       const std::string& paramName, const ContentParseContext& context)
{
    std::optional<ParamValueMapping> mapping;
    if (attributes.mMapping != nullptr || attributes.mMin != nullptr || attributes.mMax != nullptr)
    {
        if (attributes.mTable != nullptr)
            CORVANE_THROW("mapping-table is not compatible with mapping, mapping-min, and mapping-max.");
        // A range without a curve name means a linear curve.
        const std::string description =
            attributes.mMapping != nullptr ? std::string(ValueOf(*attributes.mMapping)) : "linear";
        mapping = context.mLoader != nullptr ? context.mLoader->CreateValueMapping(description)
                                             : MakeValueMapping(description);
        // A curve that yields plain values by itself needs no range, so the two bounds are neither
        // required nor evaluated for it.
        if (!mapping->CurveGivesPlainValues())
        {
            const float min = EvaluateRangeEnd(attributes.mMin, "mapping-min", paramName, context);
            const float max = EvaluateRangeEnd(attributes.mMax, "mapping-max", paramName, context);
            // The curve learns the range too; a curve that refuses it throws.
            mapping->SetRange(min, max);
        }
    }
    else if (attributes.mTable != nullptr)
    {
        const std::string name(ValueOf(*attributes.mTable));
        const MappingTools::TablePotardMapping* table = nullptr;
        // A missing descriptor set ends in the same "not found" error as an unknown table name.
        if (context.mDescriptors != nullptr)
        {
            const auto found = context.mDescriptors->mMappingTables.find(name);
            if (found != context.mDescriptors->mMappingTables.end())
                table = found->second.get();
        }
        if (table == nullptr)
            CORVANE_THROW("mapping-table '" + name + "' not found.");
        // The two parameters come from the table, since this branch is reached only without
        // mapping-min and mapping-max.
        mapping.emplace(MappingTools::PotardMappingVariant(*table), table->GetFirstParameter(),
                        table->GetSecondParameter());
    }
    else
        return std::nullopt;
    ReadPrecisionsAndFlip(attributes, *mapping);
    return mapping;
}

std::optional<ParamValueMapping> ReadMappingFromNode(const XmlNode& node, const std::string& paramName,
                                                     const ContentParseContext& context)
{
    return ReadMappingAttributes(MappingAttributes::FromNode(node), paramName, context);
}

void ReadParamMappings(const XmlNode& paramNode, const MappingAttributes& attributes, ParamDescriptor& descriptor,
                       const ContentParseContext& context)
{
    const std::string& name = descriptor.mName;
    // Attributes and "mapping" children exclude each other; the children are looked for here just
    // to refuse them.
    if (auto mapping = ReadMappingAttributes(attributes, name, context))
    {
        descriptor.mMapping = std::move(*mapping);
        if (HasChildElement(paramNode, "mapping"))
            CORVANE_THROW(name + ": can't have <mapping> child node if the param already has mapping attributes");
        return;
    }
    auto& entries = descriptor.mVersionedMappings;
    bool anyChild = false;
    for (XmlNode* child = paramNode.first_node("mapping"); child != nullptr; child = child->next_sibling("mapping"))
    {
        // The lookup goes by name alone, so a processing instruction named "mapping" has to be
        // skipped by its type.
        if (child->type() != rapidxml::node_element)
            continue;
        const XmlAttribute* versionAttribute = FindAttribute(*child, "version");
        if (versionAttribute == nullptr)
            CORVANE_THROW(name + ": Attribute (version) required not defined");
        const VersionTriple version(stlutils::ReplaceConstants(ValueOf(*versionAttribute), context.mStringConstants));
        auto mapping = ReadMappingFromNode(*child, name, context);
        // A child naming neither curve, bound nor table carries no mapping and is refused.
        if (!mapping)
            CORVANE_THROW(name + ": missing mapping info in <mapping> child node.");
        // The entries must stay in ascending order: after 1.0.0 and 2.0.0 a 1.5.0 is refused,
        // while a second 2.0.0 passes.
        for (const VersionedMappingEntry& entry : entries)
            if (version < entry.mVersion)
                CORVANE_THROW("Versionned mappings must be ordered by version number");
        VersionedMappingEntry entry;
        entry.mVersion = version;
        entry.mMapping = std::move(*mapping);
        entries.push_back(std::move(entry));
        anyChild = true;
    }
    // The last entry has the highest version and becomes the current mapping; without children the
    // descriptor's mapping is left alone.
    if (anyChild)
        descriptor.mMapping = entries.back().mMapping;
}

} // namespace Corvane::WrapperLib
