#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParameterContainers.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/xml/XmlAttributes.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentConstants.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentTables.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/DescriptionLog.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>

namespace Corvane::WrapperLib
{

namespace
{

/** A whole-number block attribute ("nbblock", "firstblock"): an expression
    truncated toward zero, 1 when absent. */
std::int64_t ReadBlockNumber(const XmlNode& block, const char* name, bool mayBeNegative, const std::string& blockName,
                             const ContentParseContext& context)
{
    const XmlAttribute* attribute = FindAttribute(block, name);
    if (attribute == nullptr)
        return 1;
    const double value = EvaluateExpression(ValueOf(*attribute), context);
    const auto number = TruncateToInteger(value);
    if (!number || (*number < 0 && !mayBeNegative))
        CORVANE_THROW(std::string("Bad ") + name + " in block " + blockName + ": " +
                      (number ? std::to_string(*number) : WholeNumberText(value)));
    return *number;
}

std::int64_t ReadBlockCount(const XmlNode& block, const std::string& blockName, const ContentParseContext& context)
{
    return ReadBlockNumber(block, "nbblock", false, blockName, context);
}

bool ReadBlockBool(const XmlNode& block, const char* name, bool fallback, const std::string& blockName)
{
    const XmlAttribute* attribute = FindAttribute(block, name);
    return attribute == nullptr ? fallback : GetXmlBoolAttribute(attribute, blockName);
}

class ContainerReader
{
public:
    ContainerReader(ContentParseContext& context, ContentLoader::ParametersParsingHelper& parsingState)
        : mContext(context), mHelper(parsingState)
    {
    }

    void Read(const XmlNode& container, const ParamNamingContext& naming)
    {
        const std::string_view containerName = NameOf(container);
        CLOG(kDescriptionLog, CLog::kInfo, "ReadAndInsertParamsTags ", containerName,
             ", inBlockNodeName:", naming.mNamePrefix);
        ForEachChildElement(container, [&](const XmlNode& child) {
            const std::string_view kind = NameOf(child);
            if (kind == "param")
                ReadParam(child, naming);
            else if (kind == "if")
            {
                if (IfConditionHolds(child, mContext))
                    Read(child, naming);
            }
            else if (kind == "xmlfile_parameters")
                ReadParameterFile(child, naming);
            else if (kind == "block")
                ExpandBlock(child, naming);
            else if (kind != "constants" && kind != "item_list" && kind != "mapping-table")
                CORVANE_THROW("Node not enabled " + std::string(kind) + " under parent " + std::string(containerName));
        });
    }

private:
    void ReadParam(const XmlNode& node, const ParamNamingContext& naming)
    {
        ParamSectionSettings section;
        section.mIsVstSection = mHelper.mIsVstSection;
        section.mMainProcessorName = mHelper.mMainProcessorName;
        section.mAllowAssignableInternalParam = mHelper.mAllowAssignableInternalParam;
        section.mMidiAssignableByDefault = mHelper.mMidiAssignableByDefault;
        ParamDescriptor descriptor;
        ReadParamNode(descriptor, node, mContext, section, naming);
        if (descriptor.mName == "PluginEnabled")
            CLOG(kDescriptionLog, CLog::kWarning,
                 "Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider removing it.");
        mHelper.InsertDescriptor(descriptor, node);
        mHelper.AddParameter(std::move(descriptor));
    }

    void ReadParameterFile(const XmlNode& node, const ParamNamingContext& naming)
    {
        const IncludedFile included = ReadIncludedFile(node, mContext);
        CurrentFileScope scope(mContext, included.mPath);
        ReadItemLists(*included.mRoot, mContext, false);
        ReadMappingTables(*included.mRoot, mContext);
        Read(*included.mRoot, naming);
    }

    void ExpandBlock(const XmlNode& block, const ParamNamingContext& outer)
    {
        const std::string name = GetRequiredXmlAttribute(&block, "name");
        const std::int64_t count = ReadBlockCount(block, name, mContext);
        const std::int64_t first = ReadBlockNumber(block, "firstblock", true, name, mContext);
        const XmlAttribute* groupName = FindAttribute(block, "group_name");
        const XmlAttribute* parentGroupName = FindAttribute(block, "parent_group_name");
        const XmlAttribute* displayName = FindAttribute(block, "display_name");

        bool underscore = ReadBlockBool(block, "underscore", true, name);
        // A nameless single block only groups: nothing to join its children to.
        if (name.empty() && (groupName != nullptr || parentGroupName != nullptr) && count == 1)
            underscore = false;
        const bool noPrefix = ReadBlockBool(block, "block_procname_no_prefix", false, name);
        const std::string procName = AttributeOr(block, "block_procname", "");
        const XmlAttribute* nameListAttribute = FindAttribute(block, "name_list");
        const XmlAttribute* displayListAttribute = FindAttribute(block, "display_name_list");
        const auto instances = static_cast<std::size_t>(count);
        const ItemList* nameList =
            nameListAttribute == nullptr
                ? nullptr
                : &GetBlockItemList(mContext, std::string(ValueOf(*nameListAttribute)), name, instances);
        const ItemList* displayList =
            displayListAttribute == nullptr
                ? nullptr
                : &GetBlockItemList(mContext, std::string(ValueOf(*displayListAttribute)), name, instances);

        for (std::int64_t k = 1; k <= count; ++k)
        {
            const auto i = static_cast<std::size_t>(k - 1);
            const std::string suffix = count == 1 ? std::string() : std::to_string(first + k - 1);
            const std::string instanceKey = "block" + std::to_string(k);

            std::string instanceName;
            if (const XmlAttribute* explicitName = FindAttribute(block, instanceKey + "_name"))
                instanceName = ValueOf(*explicitName);
            else if (nameList != nullptr)
                instanceName = nameList->mItems[i];
            else
                instanceName = name + suffix;
            const std::string fullName = outer.mNamePrefix.empty()
                                             ? instanceName
                                             : outer.mNamePrefix + (outer.mUnderscore ? "_" : "") + instanceName;

            std::string display;
            if (const XmlAttribute* explicitDisplay = FindAttribute(block, instanceKey + "_displayname"))
                display = ResolveBlockIndices(ValueOf(*explicitDisplay), fullName, 0);
            else if (displayList != nullptr)
                display = displayList->mItems[i];
            else if (displayName != nullptr)
            {
                display = ResolveBlockIndices(ValueOf(*displayName), fullName, 0);
                if (!display.empty())
                    display += suffix;
            }
            else
                display = instanceName;

            ParamNamingContext inner;
            inner.mNamePrefix = fullName;
            if (display.empty() || outer.mDisplayPrefix.empty())
                inner.mDisplayPrefix = display.empty() ? outer.mDisplayPrefix : display;
            else
                inner.mDisplayPrefix = outer.mDisplayPrefix + (outer.mUnderscore ? " " : "") + display;
            if (!outer.mEngineNamePrefix.empty())
                inner.mEngineNamePrefix = outer.mEngineNamePrefix + (outer.mUnderscore ? "_" : "");
            if (!procName.empty())
                inner.mEngineNamePrefix += procName + suffix;
            inner.mUnderscore = underscore;
            inner.mNoPrefix = noPrefix;

            const std::string& label = display.empty() ? instanceName : display;
            const std::string group =
                groupName != nullptr ? ResolveBlockIndices(ValueOf(*groupName), fullName, 0) : std::string();
            if (parentGroupName != nullptr)
            {
                inner.mParentGroup = ValueOf(*parentGroupName);
                inner.mGroup = groupName != nullptr ? group : label;
                if (inner.mParentGroup.empty())
                {
                    inner.mParentGroup =
                        outer.mParentGroup.empty() ? inner.mGroup : outer.mParentGroup + " " + inner.mGroup;
                    inner.mGroup.clear();
                }
            }
            else if (!outer.mParentGroup.empty())
            {
                inner.mParentGroup = outer.mParentGroup;
                inner.mGroup = groupName != nullptr ? group : (outer.mGroup.empty() ? label : outer.mGroup);
            }
            else
            {
                inner.mParentGroup = groupName != nullptr ? group : label;
                inner.mGroup = outer.mGroup;
            }
            Read(block, inner);
        }
    }

    ContentParseContext& mContext;
    ContentLoader::ParametersParsingHelper& mHelper;
};
} // namespace

std::size_t CountParameters(const XmlNode& container, ContentLoader::ParametersParsingHelper& parsingState,
                            ContentParseContext& context)
{
    std::size_t count = 0;
    ForEachChildElement(container, [&](const XmlNode& child) {
        if (NameOf(child) != "xmlfile_parameters")
            return;
        const IncludedFile included = ReadIncludedFile(child, context);
        CurrentFileScope scope(context, included.mPath);
        ParseConstants(*included.mRoot, context);
        count += CountParameters(*included.mRoot, parsingState, context);
    });
    ForEachChildElement(container, [&](const XmlNode& child) {
        if (NameOf(child) != "block")
            return;
        const std::string name = GetRequiredXmlAttribute(&child, "name");
        const std::int64_t instances = ReadBlockCount(child, name, context);
        count += CountParameters(child, parsingState, context) * static_cast<std::size_t>(instances);
    });
    ForEachChildElement(container, [&](const XmlNode& child) {
        if (NameOf(child) == "param")
            ++count;
    });
    ForEachChildElement(container, [&](const XmlNode& child) {
        if (NameOf(child) == "if" && IfConditionHolds(child, context))
            count += CountParameters(child, parsingState, context);
    });
    parsingState.mNodeParamCounts[&container] = count;
    return count;
}

void ReadAndInsertParamsTags(const XmlNode& container, ContentParseContext& context,
                             ContentLoader::ParametersParsingHelper& parsingState, const ParamNamingContext& naming)
{
    ContainerReader(context, parsingState).Read(container, naming);
}

std::string ResolveBlockIndices(std::string_view text, const std::string& instanceName, int offset)
{
    constexpr std::string_view kMarker = "IDX_";
    std::string result(text);
    std::size_t position = 0;
    while ((position = result.find(kMarker, position)) != std::string::npos)
    {
        const std::size_t nameStart = position + kMarker.size();
        std::size_t nameEnd = result.find_first_of(" _", nameStart);
        nameEnd = std::min(nameEnd == std::string::npos ? result.size() : nameEnd,
                           std::min(result.find(kMarker, nameStart), result.size()));
        const std::string blockName = result.substr(nameStart, nameEnd - nameStart);
        if (blockName.empty())
            CORVANE_THROW("Empty block name in '" + std::string(text) + "' for parameter " + instanceName);

        // The first occurrence of the block name that a number follows.
        std::size_t match = instanceName.find(blockName);
        while (match != std::string::npos &&
               !(match + blockName.size() < instanceName.size() &&
                 std::isdigit(static_cast<unsigned char>(instanceName[match + blockName.size()]))))
            match = instanceName.find(blockName, match + 1);
        if (match == std::string::npos)
            CORVANE_THROW("Couldn't find idx in block " + blockName + " for parameter " + instanceName);

        const std::size_t digitsStart = match + blockName.size();
        std::size_t digitsEnd = digitsStart;
        while (digitsEnd < instanceName.size() && std::isdigit(static_cast<unsigned char>(instanceName[digitsEnd])))
            ++digitsEnd;
        const std::string digits = instanceName.substr(digitsStart, digitsEnd - digitsStart);
        const std::optional<long long> read = ReadIntegerText(std::string_view(digits), 0, LLONG_MAX / 2);
        if (!read)
            CORVANE_THROW("Bad block index for parameter " + instanceName + ": " + digits);
        const long long index = *read;
        const std::string replacement = std::to_string(index + offset);
        result.replace(position, nameEnd - position, replacement);
        position += replacement.size();
    }
    return result;
}

const ItemList& GetBlockItemList(const ContentParseContext& context, const std::string& listName,
                                 const std::string& blockName, std::size_t instanceCount)
{
    const auto found = context.mItemLists.find(listName);
    if (found == context.mItemLists.end())
        CORVANE_THROW("can't find item_list " + listName + " for block " + blockName);
    const std::size_t items = found->second->mItems.size();
    if (items != instanceCount)
        CORVANE_THROW("item_list " + listName + " has " + std::to_string(items) + " values but block " + blockName +
                      " expects " + std::to_string(instanceCount));
    return *found->second;
}

} // namespace Corvane::WrapperLib
