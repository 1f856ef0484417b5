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

/** A "param_forcer" action: every parameter of its group snaps back to one
    fixed value whenever someone else changes it. Its own writes carry its
    origin code, so their echoes are ignored. It sets nothing when created. */
class ParamForcer : public IParamAction
{
public:
    /** Reads the element (the "multiple_params" children first, then "val")
        and registers the forcer for its parameters; throws CException on a
        configuration error, leaving nothing registered. */
    static std::unique_ptr<ParamForcer> Create(XmlNode& element, const ParamIdResolver& resolver,
                                               BaseController& controller,
                                               JuceCorvaneLib::DeclarativeUI::SShared& context);

    /** The parameters of the "multiple_params" children ("param", constants
        expanded), in order, duplicates kept. A name the resolver does not
        know throws "ParamForcer: unknown param ". */
    static std::vector<std::uint32_t> ReadParamGroup(XmlNode& element, const ParamIdResolver& resolver,
                                                     JuceCorvaneLib::DeclarativeUI::SShared& context);

    ParamForcer(float value, std::vector<std::uint32_t> paramIds, BaseController& controller);

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    float GetForcedValue() const { return mValue; }
    const std::vector<std::uint32_t>& GetParamIds() const { return mParamIds; }
    std::uint32_t GetOrigin() const { return mOrigin; }

private:
    float mValue;
    std::vector<std::uint32_t> mParamIds;
    BaseController& mController;
    std::uint32_t mOrigin = kNoParamId;
};

} // namespace Corvane::WrapperLib
