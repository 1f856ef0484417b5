/*
 * Gives a list parameter its items and its default position. ReadParamItems scans the children
 * once to choose between versioned references, resolved by ReadVersionedItemList, and one list
 * from ReadUnversionnedItemList, which shares an existing list where it can and otherwise runs an
 * ItemReader over the children. The default item comes last because its index is checked against
 * the finished list. Named lists live in the context's map and must be registered there before an
 * element refers to them.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamItemReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/ConstantExpansion.h"
#include "basictools/version/VersionTriple.h"
#include "basictools/xml/XmlAttributes.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentConstants.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/DescriptionLog.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/GeneratedItemLists.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Corvane::WrapperLib
{

namespace
{
// Limit on the byte length of a "text" value; 256 itself passes. Texts of generated ranges aren't
// measured.
constexpr std::size_t kMaxItemLength = 256;

// Returns the shared list itself, not a copy, so a change through the reference shows wherever
// that list is used.
ItemList& FindNamedList(const ContentParseContext& context, const std::string& name)
{
    const auto found = context.mItemLists.find(name);
    if (found == context.mItemLists.end())
        CORVANE_THROW("Item List " + name + " not existing");
    return *found->second;
}

// Fills one list while walking the children, stepping into "if" groups as it goes. mCounter is the
// value the next item takes when it names none, so three plain items get 0, 1 and 2.
struct ItemReader
{
    ContentParseContext& mContext;
    const std::string& mParamName;
    bool mTransmitted;
    ItemList& mList;
    std::int32_t mCounter = 0;

    void ReadChildren(const XmlNode& element)
    {
        ForEachChildElement(element, [this](const XmlNode& child) { ReadChild(child); });
    }

    // The children of an "if" that holds are read as if they stood in its place, to any depth.
    // Other element names are passed over without an error.
    void ReadChild(const XmlNode& child)
    {
        const std::string_view kind = NameOf(child);
        if (kind == "if")
        {
            if (IfConditionHolds(child, mContext))
                ReadChildren(child);
        }
        else if (kind == "item_list")
            AppendNamedList(child);
        else if (kind == "item")
            ReadItem(child);
    }

    void AppendNamedList(const XmlNode& child)
    {
        if (FindAttribute(child, "version") != nullptr)
            CORVANE_THROW(mParamName + ": can't have versionned item_list inside another item_list.");
        mList.Append(FindNamedList(mContext, GetRequiredXmlAttribute(&child, "name")));
        // Automatic numbering resumes after the list's last value: 4 gives 5, an empty list gives
        // 0.
        mCounter = mList.mProcessorValues.empty() ? 0 : mList.mProcessorValues.back() + 1;
    }

    void ReadItem(const XmlNode& child)
    {
        const XmlAttribute* text = FindAttribute(child, "text");
        if (text == nullptr)
        {
            if (FindAttribute(child, "from") == nullptr)
                CORVANE_THROW("Attribute (text) required not defined");
            GetPrecomputedFromToList(&mList, child, mParamName, mContext, mCounter);
            return;
        }
        if (text->value_size() > kMaxItemLength)
            CORVANE_THROW("Item too long " + std::string(ValueOf(*text)));
        mList.mItems.emplace_back(ValueOf(*text));

        std::int32_t value = mCounter;
        const XmlAttribute* processorValue = FindAttribute(child, "processorvalue");
        if (processorValue != nullptr)
        {
            // One explicit value ends automatic numbering for the whole list, so later items are
            // expected to give theirs.
            mList.mAutomaticValues = false;
            const double number = ReadLenientNumber(ValueOf(*processorValue));
            // Comparing the truncated value with the original refuses fractions: 2.5 becomes 2 and
            // differs, while 3.0 passes as 3.
            const auto whole = TruncateToInteger(number);
            if (!whole || static_cast<double>(*whole) != number || *whole < std::numeric_limits<std::int32_t>::min() ||
                *whole > std::numeric_limits<std::int32_t>::max())
            {
                CLOG(kDescriptionLog, CLog::kError, "Node item in ", mParamName,
                     " uses a non int discrete value, the items should be mapped to int values for the processor");
                CORVANE_THROW(mParamName +
                              " uses a non int discrete value, the items should be mapped to int values for the "
                              "processor");
            }
            value = static_cast<std::int32_t>(*whole);
        }
        else if (!mList.mAutomaticValues)
        {
            // Logged for untransmitted parameters too; those keep the counter's value, whereas a
            // transmitted one is refused further down.
            CLOG(kDescriptionLog, CLog::kError, "Node item in ", mParamName,
                 " uses item without specifying the value for the processor\n",
                 "If you prefer to have automatic values use just never set the processor value for any of the "
                 "items and values will be starting at zero like an enumeration");
        }
        mList.mProcessorValues.push_back(value);
        if (mTransmitted && !mList.mAutomaticValues && processorValue == nullptr)
            CORVANE_THROW("Attribute (processorvalue) required not defined");
        // Counts items rather than following explicit values: after a first item with value 10 the
        // counter is 1.
        ++mCounter;
    }
};

std::size_t CountChildElements(const XmlNode& element)
{
    std::size_t count = 0;
    ForEachChildElement(element, [&count](const XmlNode&) { ++count; });
    return count;
}

// Skips comments and text nodes; null when there is no element. The caller dereferences the result
// only after counting exactly one element.
const XmlNode* FirstChildElement(const XmlNode& element)
{
    for (XmlNode* child = element.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            return child;
    return nullptr;
}

// Stores the index as a position from 0 to 1: index 2 among 5 items gives 2 / 4 = 0.5. A missing
// attribute or an empty list gives 0.
void ReadDefaultItem(const XmlNode& paramNode, ContentParseContext& context, ParamDescriptor& descriptor)
{
    const XmlAttribute* defaultItem = FindAttribute(paramNode, "default_item");
    const std::size_t count = descriptor.GetItemCount();
    if (defaultItem == nullptr || count == 0)
    {
        descriptor.mDefaultValue = ParamValue(0.0f);
        return;
    }
    const double index = std::trunc(EvaluateExpression(ValueOf(*defaultItem), context));
    if (!(index >= 0.0 && index < static_cast<double>(count)))
        CORVANE_THROW(descriptor.mName + ": default_item " + WholeNumberText(index) + " invalid. Parameter has " +
                      std::to_string(count) + " discrete values.");
    // A single item would divide by zero, so it takes 0.
    const float normalized = count == 1 ? 0.0f : static_cast<float>(index / static_cast<double>(count - 1));
    descriptor.mDefaultValue = ParamValue(normalized);
    descriptor.mResetValueNorm = normalized;
}
} // namespace

void ReadParamItems(const XmlNode& paramNode, ContentParseContext& context, ParamDescriptor& descriptor)
{
    descriptor.mIsList = true;
    descriptor.mItemList = nullptr;
    descriptor.mVersionedMappings.clear();

    bool versioned = false;
    bool plain = false;
    // A child that isn't a versioned item_list counts as plain, whatever its name, and rules out
    // versioned ones beside it.
    ForEachChildElement(paramNode, [&](const XmlNode& child) {
        if (NameOf(child) == "item_list" && FindAttribute(child, "version") != nullptr)
            versioned = true;
        else
            plain = true;
    });
    if (versioned)
    {
        if (plain)
            CORVANE_THROW(descriptor.mName + ": can't have versionned item_list and normal items in the same param.");
        ForEachChildElement(paramNode,
                            [&](const XmlNode& child) { ReadVersionedItemList(context, descriptor, child); });
    }
    else
    {
        // The transmission must be settled before this call, since it decides whether a missing
        // processor value throws.
        const bool transmitted = descriptor.mTransmission != Transmission::kNotTransmitted;
        descriptor.mItemList = &ReadUnversionnedItemList(paramNode, context, descriptor.mName, transmitted);
    }
    ReadDefaultItem(paramNode, context, descriptor);
}

void ReadVersionedItemList(ContentParseContext& context, ParamDescriptor& descriptor, const XmlNode& itemListNode)
{
    ItemList& list = FindNamedList(context, GetRequiredXmlAttribute(&itemListNode, "name"));
    const std::string versionText =
        stlutils::ReplaceConstants(GetRequiredXmlAttribute(&itemListNode, "version"), context.mStringConstants);
    const VersionTriple version(versionText);
    auto& entries = descriptor.mVersionedMappings;
    // Comparing with the last entry is enough because entries are kept in ascending order; equal
    // versions pass.
    if (!entries.empty() && version < entries.back().mVersion)
        CORVANE_THROW("Versionned item lists must be ordered by version number");
    VersionedMappingEntry entry;
    entry.mVersion = version;
    entry.mItemList = &list;
    entries.push_back(std::move(entry));
    // Overwritten by each call, so the list of the highest version read stays current.
    descriptor.mItemList = &list;
}

ItemList& ReadUnversionnedItemList(const XmlNode& element, ContentParseContext& context, const std::string& paramName,
                                   bool transmitted)
{
    // A lone named list or range is shared, not rebuilt; a null list argument asks the generator
    // for the shared one.
    if (CountChildElements(element) == 1)
    {
        const XmlNode& child = *FirstChildElement(element);
        if (NameOf(child) == "item_list")
            return FindNamedList(context, GetRequiredXmlAttribute(&child, "name"));
        if (FindAttribute(child, "from") != nullptr)
        {
            std::int32_t nextValue = 0;
            return GetPrecomputedFromToList(nullptr, child, paramName, context, nextValue);
        }
    }
    if (context.mDescriptors == nullptr)
        CORVANE_THROW(paramName + ": no descriptor set to hold the item list.");
    ItemList& list = context.mDescriptors->AppendEntry();
    // Only a capacity hint: "if" groups and ranges can add more items than there are direct
    // children.
    const std::size_t children = CountChildElements(element);
    list.mItems.reserve(children);
    list.mProcessorValues.reserve(children);
    ItemReader reader{context, paramName, transmitted, list};
    reader.ReadChildren(element);
    return list;
}

} // namespace Corvane::WrapperLib
