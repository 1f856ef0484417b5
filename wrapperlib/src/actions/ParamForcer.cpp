/*
 * Holds a group of parameters at one fixed value by writing it back after each foreign change.
 * Create reads the group and the value, registers the object for each parameter and obtains the
 * origin code that marks its writes; OnParamChanged compares that code to tell an echo from a
 * foreign change.
 */
#include "wrapperlib/src/actions/ParamForcer.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <charconv>

namespace Corvane::WrapperLib
{

namespace
{
/** The value as the C format "%f" writes it, whatever the locale. */
std::string FormatFixed(double value)
{
    // Large enough for any finite double: the longest has 309 digits before the point, and sign,
    // point and 6 decimals make 317 characters. to_chars adds no terminator, so the string is
    // built from the end pointer.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}
} // namespace

std::vector<std::uint32_t> ParamForcer::ReadParamGroup(XmlNode& element, const ParamIdResolver& resolver,
                                                       JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    std::vector<std::uint32_t> ids;
    JuceCorvaneLib::DeclarativeUI::ExpandChildNodes(
        element, context, "multiple_params",
        [&](XmlNode* child) {
            const std::string name = context.GetRequiredAttribute("param", child, nullptr, {});
            const std::uint32_t id = resolver(name);
            if (id == kNoParamId)
                CORVANE_THROW("ParamForcer: unknown param ");
            ids.push_back(id);
        },
        0);
    return ids;
}

std::unique_ptr<ParamForcer> ParamForcer::Create(XmlNode& element, const ParamIdResolver& resolver,
                                                 BaseController& controller,
                                                 JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    std::vector<std::uint32_t> ids = ReadParamGroup(element, resolver, context);
    const XmlAttribute* val = element.first_attribute("val");
    if (val == nullptr)
        CORVANE_THROW("ParamForcer: you must specify a val ");
    const auto value = static_cast<float>(ActionFileParsingHelper::ParseDecimalPrefix(std::string(val->value(), val->value_size())));
    // Written as a negated comparison so that NaN is rejected too.
    if (!(value >= 0.0f) || value > 1.0f)
        CORVANE_THROW("ParamForcer: val attribute's value must be 0 <= x <= 1, but is " + FormatFixed(value));

    auto forcer = std::make_unique<ParamForcer>(value, std::move(ids), controller);
    // The controller receives a raw pointer, so registration waits until nothing in the
    // configuration can be refused any more.
    for (const std::uint32_t id : forcer->mParamIds)
        controller.RegisterController(id, forcer.get());
    forcer->mOrigin = controller.RegisterListener(kNoParamId, forcer.get());
    return forcer;
}

ParamForcer::ParamForcer(float value, std::vector<std::uint32_t> paramIds, BaseController& controller)
    : mValue(value), mParamIds(std::move(paramIds)), mController(controller)
{
}

void ParamForcer::OnParamChanged(std::uint32_t id, const ParamValue&, std::uint32_t origin)
{
    // Stops the recursion: with a forced value of 0.5, a foreign 0.8 causes a write of 0.5 under
    // mOrigin, and the notification of that write ends here.
    if (origin == mOrigin)
        return;
    mController.SetParamValue(mOrigin, id, ParamValue(mValue));
}

} // namespace Corvane::WrapperLib
