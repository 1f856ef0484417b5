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

/** A "param_reseter" action: when its discrete source moves to another value
    through an ordinary edit, it writes reset values into the parameters the
    new value's "child" names and into those of the "all" elements, with the
    origin of the triggering change. Changes while a preset loads, the host
    restores a state, a bypass parameter is at 0.5 or more (or, when asked,
    the undo history moves) reset nothing but are remembered, so they do
    not count as a change later. */
class ParamReseter : public IParamAction
{
public:
    /** One reset of a float parameter: the normalised value to write. */
    struct FloatReset
    {
        std::uint32_t mId = kNoParamId;
        float mValue = 0.0f;
    };
    /** One reset of a data parameter: exactly its data size in bytes. */
    struct DataReset
    {
        std::uint32_t mId = kNoParamId;
        std::vector<std::uint8_t> mBytes;
    };
    /** The resets of one value name of the source. */
    struct ResetChild
    {
        std::string mValueName;
        std::vector<FloatReset> mFloatResets;
        std::vector<DataReset> mDataResets;
    };
    struct Resets
    {
        std::vector<FloatReset> mFloats;
        std::vector<DataReset> mData;
    };

    /** Reads the element and registers the resetter for its source and its
        bypass parameter; throws CException on a configuration error, leaving
        nothing registered. */
    static std::unique_ptr<ParamReseter> Create(XmlNode& element, const std::string& elementName,
                                                const ParamIdResolver& resolver, BaseController& controller,
                                                JuceCorvaneLib::DeclarativeUI::SShared& context);

    ParamReseter(BaseController& controller, std::uint32_t sourceId, std::uint32_t bypassId,
                 std::vector<ResetChild> children, Resets all);

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    const std::vector<ResetChild>& GetChildren() const { return mChildren; }
    const Resets& GetAllResets() const { return mAll; }
    float GetLastSourceValue() const { return mLastSourceValue; }
    bool IsBypassed() const { return mBypassed; }

private:
    void WriteResets(const std::vector<FloatReset>& floats, const std::vector<DataReset>& data,
                     std::uint32_t origin);

    BaseController& mController;
    Resets mAll;
    std::uint32_t mSourceId;
    /** −1 before the first notification, so the first edit always counts. */
    float mLastSourceValue = -1.0f;
    std::vector<ResetChild> mChildren;
    bool mBypassOnUndoRedo = false;
    std::uint32_t mBypassId;
    bool mBypassed = false;
};

} // namespace Corvane::WrapperLib
