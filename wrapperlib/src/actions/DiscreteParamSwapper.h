#pragma once

#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "discrete_param_swapper" action: connects a target parameter to one of
    several internal proxy parameters, the one a discrete selector chooses.
    The connected pair stays equal both ways; a newly connected proxy first
    takes the target's value. Until the selector's first change proxy 0 is
    connected. */
class DiscreteParamSwapper : public IParamAction
{
public:
    /** Reads the element and registers the swapper for the selector, the
        target and the proxies, in that order. Throws CException on a
        configuration error, leaving nothing registered. */
    static std::unique_ptr<DiscreteParamSwapper> Create(XmlNode& element, const std::string& elementName,
                                                        const ParamIdResolver& resolver, BaseController& controller,
                                                        JuceCorvaneLib::DeclarativeUI::SShared& context);

    DiscreteParamSwapper(BaseController& controller, std::uint32_t selectorId, std::uint32_t targetId,
                         std::vector<std::uint32_t> proxies);

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    std::int32_t GetCurrentIndex() const { return mCurrentIndex; }
    std::uint32_t GetOrigin() const { return mOrigin; }

private:
    std::int32_t mCurrentIndex = 0;
    std::uint32_t mSelectorId;
    std::uint32_t mTargetId;
    std::vector<std::uint32_t> mProxies;
    BaseController& mController;
    std::uint32_t mOrigin = kNoParamId;
};

} // namespace Corvane::WrapperLib
