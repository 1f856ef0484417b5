#pragma once

#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "proxy_param" action: keeps a group of parameters equal. A change of
    one member by someone else is written into every other member that does
    not hold that value yet, with the proxy's origin code; the echoes of
    those writes are ignored. At most one member is host-visible. */
class ProxyParam : public IParamAction
{
public:
    /** Reads the element's "multiple_params" children and registers the
        proxy for them in order; a second host-visible member throws before
        it is registered. Nothing stays registered after a throw. */
    static std::unique_ptr<ProxyParam> Create(XmlNode& element, const ParamIdResolver& resolver,
                                              BaseController& controller,
                                              JuceCorvaneLib::DeclarativeUI::SShared& context);

    ProxyParam(BaseController& controller, std::vector<std::uint32_t> paramIds);

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    const std::vector<std::uint32_t>& GetParamIds() const { return mParamIds; }
    std::uint32_t GetOrigin() const { return mOrigin; }

private:
    BaseController& mController;
    std::vector<std::uint32_t> mParamIds;
    std::uint32_t mOrigin = kNoParamId;
};

} // namespace Corvane::WrapperLib
