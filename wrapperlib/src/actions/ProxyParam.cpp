#include "wrapperlib/src/actions/ProxyParam.h"

#include "basictools/exception/CException.h"
#include "wrapperlib/src/actions/ParamForcer.h"
#include "wrapperlib/src/VST3/BaseController.h"

namespace Corvane::WrapperLib
{

std::unique_ptr<ProxyParam> ProxyParam::Create(XmlNode& element, const ParamIdResolver& resolver,
                                               BaseController& controller,
                                               JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    auto proxy =
        std::make_unique<ProxyParam>(controller, ParamForcer::ReadParamGroup(element, resolver, context));
    bool hostVisibleSeen = false;
    for (const std::uint32_t id : proxy->mParamIds)
    {
        if (!InternalParamIds::IsInternalParam(id))
        {
            if (hostVisibleSeen)
                CORVANE_THROW("ParamForcer: Only one param should be vst(usualy the param used by engine) , others "
                              "should be internal ");
            hostVisibleSeen = true;
        }
        controller.RegisterController(id, proxy.get());
    }
    proxy->mOrigin = controller.RegisterListener(kNoParamId, proxy.get());
    return proxy;
}

ProxyParam::ProxyParam(BaseController& controller, std::vector<std::uint32_t> paramIds)
    : mController(controller), mParamIds(std::move(paramIds))
{
}

void ProxyParam::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    if (origin == mOrigin)
        return;
    // A copy: the writes below may change what the reference shows.
    const ParamValue received = value;
    const float x = received.GetFloat();
    for (const std::uint32_t other : mParamIds)
    {
        if (other == id)
            continue;
        // Equal, or unordered (a NaN on either side): nothing to write.
        const float current = mController.GetParamFloatValue(other);
        if (!(current < x) && !(current > x))
            continue;
        mController.SetParamValue(mOrigin, other, received);
    }
}

} // namespace Corvane::WrapperLib
