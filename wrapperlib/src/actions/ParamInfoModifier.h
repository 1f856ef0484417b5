#pragma once

#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "param_info_modifier" action: the value of a discrete source selects
    one "child" entry, which gives the destination parameter its display
    name and, optionally, its value mapping, unit and default, in that
    order, and may then reset it to that default (origin 2). Every change of
    the source applies its entry again; nothing is applied at creation. */
class ParamInfoModifier : public IParamAction
{
public:
    struct Entry
    {
        std::string mName;
        bool mResetOnChange = false;
        std::optional<float> mDefault;
        std::optional<ParamValueMapping> mMapping;
        std::optional<std::string> mUnit;
    };

    /** Reads the element and registers the action for its source; throws
        CException on a configuration error, also when the source has no
        value texts or more value texts than entries. */
    static std::unique_ptr<ParamInfoModifier> Create(XmlNode& element, const ParamIdResolver& resolver,
                                                     BaseController& controller,
                                                     JuceCorvaneLib::DeclarativeUI::SShared& context);

    ParamInfoModifier(BaseController& controller, std::uint32_t sourceId, std::uint32_t destinationId,
                      std::vector<Entry> entries);

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    const std::vector<Entry>& GetEntries() const { return mEntries; }

private:
    std::vector<Entry> mEntries;
    BaseController& mController;
    std::uint32_t mSourceId;
    std::uint32_t mDestinationId;
};

} // namespace Corvane::WrapperLib
