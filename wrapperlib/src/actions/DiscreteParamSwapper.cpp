/*
 * Mirrors a target parameter and the proxy that the selector picks. Create resolves all ids,
 * checks that there is one proxy for each selector item and registers the swapper. OnParamChanged
 * then either switches the connection or copies a value across the connected pair. Everything the
 * swapper writes carries its own origin, by which it recognises and drops the notifications of its
 * own writes.
 */
#include "wrapperlib/src/actions/DiscreteParamSwapper.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kCreate = "Corvane::WrapperLib::DiscreteParamSwapper::Create";

// Resolves a parameter named by an attribute of the element and throws when the name is unknown;
// the role serves only the error text.
std::uint32_t ReadRequiredParam(XmlNode& element, const char* attribute, const char* role,
                                const ParamIdResolver& resolver, JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    const std::string name = context.GetRequiredAttribute(attribute, &element, nullptr, {});
    const std::uint32_t id = resolver(name);
    if (id == kNoParamId)
        throw CException(std::string("[DISCRETE PARAM SWAPPER] ") + role + ": Unknown Param ID: " + name, kCreate,
                         __LINE__);
    return id;
}
} // namespace

std::unique_ptr<DiscreteParamSwapper> DiscreteParamSwapper::Create(XmlNode& element, const std::string& elementName,
                                                                   const ParamIdResolver& resolver,
                                                                   BaseController& controller,
                                                                   JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    const std::uint32_t selector = ReadRequiredParam(element, "selector_param", "Selector", resolver, context);
    const std::uint32_t target = ReadRequiredParam(element, "target_param", "Target", resolver, context);

    std::vector<std::uint32_t> proxies;
    JuceCorvaneLib::DeclarativeUI::ExpandChildNodes(
        element, context, "proxy_param",
        [&](XmlNode* child) {
            const std::uint32_t id = resolver(context.GetRequiredAttribute("title", child, nullptr, {}));
            if (id == kNoParamId)
                throw CException("[DISCRETE PARAM SWAPPER]  One of the Proxy Params ID undefined",
                                 kCreate, __LINE__);
            // Document order decides the index: the first "proxy_param" child becomes proxy 0,
            // which belongs to the lowest selector position.
            proxies.push_back(id);
        },
        0);

    // Equal counts give every selector item its own proxy. A selector with 3 items and only 2
    // proxies is rejected.
    const std::size_t items = controller.GetParameterDescriptor(selector).GetItemCount();
    if (items != proxies.size())
        throw CException("[DISCRETE PARAM SWAPPER] You should specify as much proxy_param (" +
                             std::to_string(proxies.size()) + ") as items number in selector_param (" +
                             std::to_string(items) + ")",
                         kCreate, __LINE__);

    auto swapper = std::make_unique<DiscreteParamSwapper>(controller, selector, target, std::move(proxies));
    // The returned id is kept as the origin of the swapper's writes. It is fetched before the
    // parameters are registered, so mOrigin is already set when their changes start to arrive.
    swapper->mOrigin = controller.RegisterListener(kNoParamId, swapper.get());
    controller.RegisterController(selector, swapper.get());
    controller.RegisterController(target, swapper.get());
    for (const std::uint32_t proxy : swapper->mProxies)
    {
        if (!InternalParamIds::IsInternalParam(proxy))
            CORVANE_THROW("ParamForcer (" + context.ExpandConstants(elementName) +
                          ") : Only one param should be vst (usualy the param used by engine), others should be "
                          "internal");
        controller.RegisterController(proxy, swapper.get());
    }
    return swapper;
}

DiscreteParamSwapper::DiscreteParamSwapper(BaseController& controller, std::uint32_t selectorId,
                                           std::uint32_t targetId, std::vector<std::uint32_t> proxies)
    : mSelectorId(selectorId), mTargetId(targetId), mProxies(std::move(proxies)), mController(controller)
{
}

void DiscreteParamSwapper::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    // Without this test, a target change copied to the proxy would come back as a proxy change and
    // be written to the target again.
    if (origin == mOrigin)
        return;
    const auto count = static_cast<std::int32_t>(mProxies.size());
    if (id == mSelectorId)
    {
        // A value outside 0..1 (or NaN) still picks a proxy that exists.
        const double scaled = static_cast<double>(count) * static_cast<double>(value.GetFloat());
        const double highest = std::max(count - 1, 0);
        // With 4 proxies, 0.5 scales to 2.0 and picks index 2, while 1.0 scales to 4.0 and is
        // limited to 3. NaN fails the comparison and gives 0. The limit is applied before the cast
        // because converting an out-of-range double to an integer is undefined.
        mCurrentIndex = static_cast<std::int32_t>(scaled >= 0.0 ? std::min(scaled, highest) : 0.0);
        // The value flows from target to proxy, so switching leaves the target as it was. The
        // proxy connected before keeps its last value.
        if (count > 0)
            mController.SetParamValue(mOrigin, mProxies[static_cast<std::size_t>(mCurrentIndex)],
                                      ParamValue(mController.GetParamFloatValue(mTargetId)));
        return;
    }
    // With no proxies, index 0 would already lie outside the vector.
    if (count == 0)
        return;
    // A change of a proxy that is not connected matches neither branch below and is ignored.
    const std::uint32_t connected = mProxies[static_cast<std::size_t>(mCurrentIndex)];
    if (id == mTargetId)
        mController.SetParamValue(mOrigin, connected, value);
    else if (id == connected)
        mController.SetParamValue(mOrigin, mTargetId, value);
}

} // namespace Corvane::WrapperLib
