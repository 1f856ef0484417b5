/*
 * Resets a set of parameters when a discrete source parameter changes. Create resolves the source
 * and the optional bypass parameter, then turns the child elements into lists of ready-made
 * values, so name lookup, expressions and range checks are finished before the first change
 * arrives. OnParamChanged then finds the child whose name equals the source's current value text
 * and passes its lists to WriteResets, followed by the common lists. The last source value is
 * remembered, even while resets are suspended, so that only a real change triggers writes.
 */
#include "wrapperlib/src/actions/ParamReseter.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/actions/ActionCommon.h"

#include <algorithm>
#include <cstring>

namespace Corvane::WrapperLib
{

namespace
{
using JuceCorvaneLib::DeclarativeUI::SShared;
namespace XMLUtils = JuceCorvaneLib::XMLUtils;

const XmlAttribute* Find(const XmlNode& node, const char* name)
{
    return node.first_attribute(name);
}

// Copies by explicit length, so the result does not depend on a terminator after the value.
std::string Raw(const XmlAttribute& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

double Evaluate(const XmlAttribute& attribute, const SShared& context)
{
    return ArithmeticExpression::Evaluate(Raw(attribute), context.GetDoubleConstants());
}

/** The normalised value a float parameter is reset to. */
float FloatResetValue(const XmlNode& node, const ParamDescriptor& descriptor, const SShared& context)
{
    const XmlAttribute* norm = Find(node, "defaultvalnorm");
    const XmlAttribute* mapped = Find(node, "defaultvalmapped");
    const XmlAttribute* item = Find(node, "default_item");
    // The two groups of tests cover the three possible pairs, so at most one of the attributes can
    // be present below this check.
    if ((norm != nullptr && (mapped != nullptr || item != nullptr)) || (mapped != nullptr && item != nullptr))
        CORVANE_THROW("[ParamReseter] param " + descriptor.mName +
                      ": \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive.");
    if (norm != nullptr)
        return static_cast<float>(Evaluate(*norm, context));
    // A plain value goes through the parameter's own mapping. For a range of ids, the same text
    // can thus give different normalised values.
    if (mapped != nullptr)
        return descriptor.mMapping.PlainToNormalized(static_cast<float>(Evaluate(*mapped, context)));
    if (item != nullptr)
    {
        const int index = XMLUtils::TruncateToInt(Evaluate(*item, context));
        const std::size_t count = descriptor.GetItemCount();
        // The sign is tested before the conversion to an unsigned type, where -1 would become a
        // huge number. With 4 discrete values, indices 0 to 3 pass.
        if (index < 0 || static_cast<std::size_t>(index) >= count)
            CORVANE_THROW("[ParamReseter] " + descriptor.mName + ": default_item " + std::to_string(index) +
                          " invalid. Parameter has " + std::to_string(count) + " discrete values.");
        return ActionCommon::IndexValue(static_cast<std::size_t>(index), count);
    }
    // With none of the three attributes given, the parameter goes back to its descriptor's
    // default.
    return descriptor.mDefaultValue.GetFloat();
}

/** The bytes a data parameter is reset to: its data size, read from
    "datainitval" as "datainitype" says. */
std::vector<std::uint8_t> DataResetBytes(const XmlNode& node, const ParamDescriptor& descriptor)
{
    const XmlAttribute* text = Find(node, "datainitval");
    if (text == nullptr)
        CORVANE_THROW("[ParamReseter] When using data, you must provide a data reset value.");
    const std::string value = Raw(*text);
    const XmlAttribute* typeAttribute = Find(node, "datainitype");
    const std::string type = typeAttribute != nullptr ? Raw(*typeAttribute) : "float";
    // The length comes from the parameter's default data block, not from the text, so a reset
    // keeps the size of the block.
    std::vector<std::uint8_t> bytes(descriptor.mDefaultValue.GetSize(), 0);
    if (type == "float")
    {
        // The block is filled with whole 4-byte cells, so a size of 10 is refused while 8 holds
        // two copies of the value.
        if (bytes.size() % 4 != 0)
            CORVANE_THROW("When using datainitval, the datasize should be a multiple of " + std::to_string(4));
        const auto cell = static_cast<float>(ReadLenientNumber(value));
        std::uint32_t bits = 0;
        std::memcpy(&bits, &cell, sizeof(bits));
        // Shifting writes the least significant byte first on any host. The value 1.0 has the bits
        // 0x3F800000 and is stored as 00 00 80 3F, repeated to the end of the block.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(bits >> (8 * (i % 4)));
    }
    else if (type == "byte")
    {
        const std::int64_t byte = ReadLenientInteger(value);
        // Checked on the wide integer, because the narrowing below would silently turn 256 into 0.
        if (byte < 0 || byte > 255)
            CORVANE_THROW("byte datainitval must be between 0 and 255.");
        std::fill(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(byte));
    }
    else if (type == "bytes")
    {
        const std::vector<std::string> pieces = stlutils::Split(value, ",", false);
        // The list must match the block exactly: it is neither padded nor repeated, unlike the
        // single-value forms above.
        if (pieces.size() != bytes.size())
            CORVANE_THROW("bytes datainitval : you need to provide as many values as there are bytes in the data. "
                          "Expected `" +
                          std::to_string(bytes.size()) + "` but found `" + std::to_string(pieces.size()) + "`");
        for (std::size_t k = 0; k < pieces.size(); ++k)
        {
            const std::int64_t byte = ReadLenientInteger(pieces[k]);
            if (byte < 0 || byte > 255)
                CORVANE_THROW("bytes datainitval must be between 0 and 255 (received token `" + pieces[k] +
                              "` at index " + std::to_string(k) + ")");
            bytes[k] = static_cast<std::uint8_t>(byte);
        }
    }
    return bytes;
}

/** Reads the "param" declarations of a "child" or "all" element. */
void ReadDeclarations(XmlNode& parent, const ParamIdResolver& resolver, BaseController& controller,
                      SShared& context, std::vector<ParamReseter::FloatReset>& floats,
                      std::vector<ParamReseter::DataReset>& data)
{
    using namespace JuceCorvaneLib::DeclarativeUI;
    // The callback runs for the nodes produced by the expansion, and the results are appended to
    // the caller's lists, so several declarations add up in order.
    ExpandChildNodes(
        parent, context, "param",
        [&](XmlNode* node) {
            const auto name = ActionCommon::ExpandedAttribute(*node, "name", context);
            const XmlAttribute* first = Find(*node, "first");
            const XmlAttribute* nb = Find(*node, "nb");
            // With a name, neither range attribute may appear; without one, both are required.
            // This is what makes the dereferences of first and nb below valid.
            if (name ? (first != nullptr || nb != nullptr) : (first == nullptr || nb == nullptr))
                CORVANE_THROW("[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" "
                              "and \"nb\" attributes.");
            std::vector<std::uint32_t> ids;
            if (name)
            {
                ids.push_back(resolver(*name));
            }
            else
            {
                const std::uint32_t firstId = resolver(context.ExpandConstants(Raw(*first)));
                const int count = XMLUtils::TruncateToInt(Evaluate(*nb, context));
                // Ids in a range are consecutive: a first id of 1000010 with a count of 3 gives
                // 1000010, 1000011 and 1000012. A count of zero or less gives none.
                for (int k = 0; k < count; ++k)
                    // An unknown first parameter gives ids nobody accepts.
                    ids.push_back(firstId == kNoParamId ? kNoParamId : firstId + static_cast<std::uint32_t>(k));
            }
            for (const std::uint32_t id : ids)
            {
                const ParamDescriptor& descriptor = controller.GetParameterDescriptor(id);
                // The type is decided per id, so one range may mix float and data parameters. The
                // node's attributes are evaluated again for each id, against that parameter's own
                // mapping and item count.
                if (descriptor.mDefaultValue.IsFloat())
                    floats.push_back({id, FloatResetValue(*node, descriptor, context)});
                else
                    data.push_back({id, DataResetBytes(*node, descriptor)});
            }
        },
        ExpandFlags::NumericLoopConstants);
}
} // namespace

std::unique_ptr<ParamReseter> ParamReseter::Create(XmlNode& element, const std::string& elementName,
                                                   const ParamIdResolver& resolver, BaseController& controller,
                                                   SShared& context)
{
    const auto source = ActionCommon::ExpandedAttribute(element, "src", context);
    const std::uint32_t sourceId = source ? resolver(*source) : kNoParamId;
    // A missing attribute and a name that does not resolve end in the same error, since without a
    // source there is nothing to react to.
    if (sourceId == kNoParamId)
        CORVANE_THROW("[ParamReseter] master param not found");
    const auto bypass = ActionCommon::ExpandedAttribute(element, "bypass-param", context);
    // The bypass is optional: an absent or unresolved name leaves kNoParamId, and no bypass is
    // registered further down.
    const std::uint32_t bypassId = bypass ? resolver(*bypass) : kNoParamId;

    const ParamDescriptor& sourceDescriptor = controller.GetParameterDescriptor(sourceId);
    // The children are tied to the source's value texts, so a parameter without an item list
    // cannot serve as source.
    if (!sourceDescriptor.mIsList)
        CORVANE_THROW("[ParamReseter] SrcParam must be discrete: " + sourceDescriptor.mName + " [" + elementName +
                      "]");
    const std::vector<std::string>& valueNames = sourceDescriptor.GetItemList().mItems;

    std::vector<ResetChild> children;
    Resets all;
    using namespace JuceCorvaneLib::DeclarativeUI;
    ForEachChildNode(
        element, context,
        [&](XmlNode* node) {
            const std::string kind = ActionCommon::NameOf(*node);
            if (kind == "child")
            {
                ResetChild child;
                child.mValueName = context.GetRequiredAttribute("name", node, nullptr, {});
                // The comparison is exact, and OnParamChanged later searches by the same text. The
                // order of the children therefore need not follow the order of the values.
                if (std::find(valueNames.begin(), valueNames.end(), child.mValueName) == valueNames.end())
                    CORVANE_THROW("[ParamReseter] Child name:  " + child.mValueName + " not in params names.");
                ReadDeclarations(*node, resolver, controller, context, child.mFloatResets, child.mDataResets);
                children.push_back(std::move(child));
            }
            else if (kind == "all")
            {
                // Further "all" elements append to the same lists, which apply whatever value the
                // source takes.
                ReadDeclarations(*node, resolver, controller, context, all.mFloats, all.mData);
            }
            else
            {
                CORVANE_THROW("[ParamReseter] Unknown node " + kind);
            }
        },
        ExpandFlags::NumericLoopConstants);
    if (children.size() != valueNames.size())
        CORVANE_THROW("[ParamReseter] Number of child:  " + std::to_string(children.size()) +
                      " != Numbers of param values: " + std::to_string(valueNames.size()));

    auto reseter = std::make_unique<ParamReseter>(controller, sourceId, bypassId, std::move(children), std::move(all));
    // The object receives changes only after reading and validation have succeeded. The controller
    // is given a raw pointer, and the caller owns the object.
    controller.RegisterController(sourceId, reseter.get());
    if (bypassId != kNoParamId)
        controller.RegisterController(bypassId, reseter.get());
    reseter->mBypassOnUndoRedo = XMLUtils::GetBoolAttributeOr("bypass-on-undo-redo", &element, nullptr, false,
                                                              context.GetDoubleConstants());
    return reseter;
}

ParamReseter::ParamReseter(BaseController& controller, std::uint32_t sourceId, std::uint32_t bypassId,
                           std::vector<ResetChild> children, Resets all)
    : mController(controller), mAll(std::move(all)), mSourceId(sourceId), mChildren(std::move(children)),
      mBypassId(bypassId)
{
}

void ParamReseter::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    const float v = value.IsFloat() ? value.GetFloat() : 0.0f;
    // Handled before the suspension test, so the bypass state also follows changes made by a
    // preset load or with a silent origin. Values from 0.5 upwards switch it on.
    if (id == mBypassId)
    {
        mBypassed = v >= 0.5f;
        return;
    }
    // Undo and redo suspend the resets only when the element asked for it; the other conditions
    // apply regardless.
    const bool suspended = mBypassed || ActionCommon::IsApplyingPresetOrState(mController) ||
                           origin == ParamOrigin::kSilent || origin == ParamOrigin::kRefresh ||
                           (mBypassOnUndoRedo && ActionCommon::IsUndoingOrRedoing(mController));
    if (id != mSourceId)
        return;
    if (suspended)
    {
        // Remembered, so that it does not count as a change afterwards.
        mLastSourceValue = v;
        return;
    }
    // A source notified with its old value triggers nothing. A data block, read as 0 above, skips
    // this comparison and goes on to the resets.
    if (value.IsFloat() && ActionCommon::EqualOrUnordered(v, mLastSourceValue))
        return;
    // Stored before the writes, so a nested notification carrying the same float value stops at
    // the comparison above instead of starting the resets again.
    mLastSourceValue = v;

    const std::vector<std::string>& valueNames = mController.GetParameterDescriptor(mSourceId).GetItemList().mItems;
    // Stays null if the source has no value texts or no child carries the selected one; the common
    // resets are written even so.
    const ResetChild* chosen = nullptr;
    if (!valueNames.empty())
    {
        const std::string& name = valueNames[ActionCommon::ValueIndex(v, valueNames.size())];
        for (const ResetChild& child : mChildren)
            if (child.mValueName == name)
            {
                chosen = &child;
                break;
            }
    }
    if (chosen != nullptr)
        WriteResets(chosen->mFloatResets, chosen->mDataResets, origin);
    // Written after the child's own resets, so a parameter present in both lists ends up with the
    // common value.
    WriteResets(mAll.mFloats, mAll.mData, origin);
}

// Writes floats first, then data blocks, in the order they were declared. The origin of the
// source's change is passed on, so the resets count as part of the same kind of change.
void ParamReseter::WriteResets(const std::vector<FloatReset>& floats, const std::vector<DataReset>& data,
                               std::uint32_t origin)
{
    for (const FloatReset& reset : floats)
        mController.SetParamValue(origin, reset.mId, ParamValue(reset.mValue));
    for (const DataReset& reset : data)
    {
        ParamValue bytes;
        bytes.SetData(reset.mBytes.data(), reset.mBytes.size());
        mController.SetParamValue(origin, reset.mId, bytes);
    }
}

} // namespace Corvane::WrapperLib
