/*
 * Turns the discrete value of one parameter into display settings for another. Create resolves
 * both parameters, reads the child elements into an ordered list of entries, checks that the list
 * covers the source's values, and only then registers the finished object with the controller.
 * From then on OnParamChanged converts the source's normalised value to a position in that list
 * and pushes the entry's settings to the destination through the controller. The position of a
 * child element therefore decides which source value it belongs to; its name is only the title
 * shown.
 */
#include "wrapperlib/src/actions/ParamInfoModifier.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamMappingReader.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/actions/ActionCommon.h"

#include <cmath>

namespace Corvane::WrapperLib
{

namespace
{
using JuceCorvaneLib::DeclarativeUI::SShared;

constexpr const char* kParamInfoModifierCreate = "Corvane::WrapperLib::ParamInfoModifier::Create";

// Resolves the parameter named by a required attribute and throws if the slot's instrument lacks
// it, so callers get a usable id. The name is handed back for later error messages.
std::uint32_t ReadParam(XmlNode& element, const char* attribute, const ParamIdResolver& resolver,
                        const SShared& context, std::string& name)
{
    name = context.GetRequiredAttribute(attribute, &element, nullptr, {});
    const std::uint32_t id = resolver(name);
    if (id == kNoParamId)
        CORVANE_THROW("[DISCRETE PARAM CONVERTER] Unknown param " + name);
    return id;
}

ParamInfoModifier::Entry ReadEntry(XmlNode& child, const SShared& context, const ContentParseContext& parseContext)
{
    ParamInfoModifier::Entry entry;
    entry.mName = context.GetRequiredAttribute("name", &child, nullptr, {});
    // The presence of the attribute sets the flag; its text is not read.
    entry.mResetOnChange = child.first_attribute("reset_on_change") != nullptr;
    // The mapping has to be read before the defaults, because a default given as a plain value is
    // converted through it below.
    entry.mMapping = ReadMappingFromNode(child, entry.mName, parseContext);
    const XmlAttribute* mapped = child.first_attribute("defaultvalmapped");
    const XmlAttribute* norm = child.first_attribute("defaultvalnorm");
    if (mapped != nullptr && norm != nullptr)
        CORVANE_THROW("Param " + entry.mName + ": can't have both defaultvalnorm and defaultvalmapped.");
    if (mapped != nullptr)
    {
        if (!entry.mMapping)
            CORVANE_THROW("Param " + entry.mName + ": can't defaultvalmapped without a mapping.");
        entry.mDefault = entry.mMapping->PlainToNormalized(static_cast<float>(ReadLenientNumber(ValueOf(*mapped))));
    }
    else if (norm != nullptr)
    {
        // A normalised default is stored as written and, unlike the mapped form, needs no mapping.
        entry.mDefault = static_cast<float>(ReadLenientNumber(ValueOf(*norm)));
    }
    if (const XmlAttribute* unit = child.first_attribute("unit"))
        entry.mUnit = std::string(ValueOf(*unit));
    return entry;
}
} // namespace

std::unique_ptr<ParamInfoModifier> ParamInfoModifier::Create(XmlNode& element, const ParamIdResolver& resolver,
                                                             BaseController& controller, SShared& context)
{
    std::string sourceName;
    std::string destinationName;
    const std::uint32_t sourceId = ReadParam(element, "src", resolver, context, sourceName);
    const std::uint32_t destinationId = ReadParam(element, "dest", resolver, context, destinationName);

    // Mappings read as the content description reads them, with this file's
    // constants and the instrument's named value tables.
    ContentParseContext parseContext;
    parseContext.mNumericConstants = context.GetDoubleConstants();
    parseContext.mStringConstants.insert(context.GetStringConstants().begin(), context.GetStringConstants().end());
    // The value tables come from the instrument in the destination's slot, since the mappings read
    // here are applied to the destination and not to the source.
    parseContext.mDescriptors = FindInstrumentParamDesc(controller.GetSlotInstrument(GetSlotFromParamId(destinationId)));

    std::vector<Entry> entries;
    ActionCommon::ForEachElement(element, [&](XmlNode& child) {
        const std::string kind = ActionCommon::NameOf(child);
        if (kind != "child")
            throw CException("[DISCRETE PARAM CONVERTER] Unknown node " + kind, kParamInfoModifierCreate, __LINE__);
        entries.push_back(ReadEntry(child, context, parseContext));
    });
    // Every value of the source must select an entry.
    const std::size_t valueCount = controller.GetParameterDescriptor(sourceId).GetItemCount();
    // Surplus entries are accepted, missing ones are not. With 3 values, normalised positions 0 to
    // 1 give indices 0 to 2, so 3 entries are the minimum.
    if (valueCount == 0 || entries.size() < valueCount)
        CORVANE_THROW("[DISCRETE PARAM CONVERTER] Param " + sourceName + ": " + std::to_string(entries.size()) +
                      " child nodes for " + std::to_string(valueCount) + " values");

    auto modifier = std::make_unique<ParamInfoModifier>(controller, sourceId, destinationId, std::move(entries));
    // Registration comes last, so an error thrown while reading leaves no pointer behind in the
    // controller. The controller gets a raw pointer, while ownership goes to the caller.
    controller.RegisterController(sourceId, modifier.get());
    return modifier;
}

ParamInfoModifier::ParamInfoModifier(BaseController& controller, std::uint32_t sourceId, std::uint32_t destinationId,
                                     std::vector<Entry> entries)
    : mEntries(std::move(entries)), mController(controller), mSourceId(sourceId), mDestinationId(destinationId)
{
}

void ParamInfoModifier::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t)
{
    if (id != mSourceId || !value.IsFloat())
        return;
    // Scales the normalised value to the highest index and drops the fraction. With 4 values the
    // factor is 3: 0.5 gives 1.5 and selects entry 1, and 1.0 gives entry 3.
    const auto highest = static_cast<double>(mController.GetParameterDescriptor(mSourceId).GetItemCount()) - 1.0;
    const double index = std::trunc(highest * static_cast<double>(value.GetFloat()));
    // A value outside 0..1 selects no entry.
    if (!(index >= 0.0) || index >= static_cast<double>(mEntries.size()))
        return;
    const Entry& entry = mEntries[static_cast<std::size_t>(index)];
    mController.SetParamTitle(mDestinationId, entry.mName);
    // Optional settings that the entry lacks are not touched, so the destination keeps whatever an
    // earlier entry gave it.
    if (entry.mMapping)
        mController.SetParamMapping(mDestinationId, *entry.mMapping);
    if (entry.mUnit)
        mController.SetParamUnits(mDestinationId, *entry.mUnit);
    if (entry.mDefault)
    {
        mController.SetParamDefault(mDestinationId, *entry.mDefault);
        // The reset is written under the system origin, not under the origin of the source's
        // change, which this method ignores.
        if (entry.mResetOnChange)
            mController.SetParamValue(ParamOrigin::kSystem, mDestinationId, ParamValue(*entry.mDefault));
    }
}

} // namespace Corvane::WrapperLib
