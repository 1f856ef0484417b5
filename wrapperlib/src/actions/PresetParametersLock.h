#pragma once

#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "preset_parameters_lock" action: keeps lockable parameters out of
    preset loads. It remembers the value of every lockable parameter (its
    recall value), following ordinary edits and taking a snapshot whenever
    the lock switch changes; after a preset was applied, RecallLockedValues
    writes the recall values back while the switch is on. A slot record
    keeps its locks in a list of their own, which the preset loader walks. */
class PresetParametersLock : public IParamAction
{
public:
    using FloatRecall = std::unordered_map<std::uint32_t, float>;
    using DataRecall = std::unordered_map<std::uint32_t, std::vector<std::uint8_t>>;

    /** Reads the element; every recall value starts as the parameter's
        current value. Registers the lock for its parameters and its switch;
        throws CException on a configuration error, leaving nothing
        registered. */
    static std::unique_ptr<PresetParametersLock> Create(XmlNode& element, const ParamIdResolver& resolver,
                                                        BaseController& controller,
                                                        JuceCorvaneLib::DeclarativeUI::SShared& context);

    PresetParametersLock(BaseController& controller, std::uint32_t lockParamId, FloatRecall floats, DataRecall data);
    ~PresetParametersLock() override = default;

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    /** With the switch strictly above 0.5, writes back (origin 4) every
        lockable parameter whose value differs from its recall value and
        tells the preset manager each one was modified; true when anything
        was written. Runs on the thread that loads the preset. */
    bool RecallLockedValues();

    std::uint32_t GetLockParamId() const { return mLockParamId; }
    const FloatRecall& GetFloatRecall() const { return mFloatRecall; }
    const DataRecall& GetDataRecall() const { return mDataRecall; }

private:
    void TakeSnapshot();
    void TellModified(std::uint32_t id);

    std::uint32_t mLockParamId;
    FloatRecall mFloatRecall;
    DataRecall mDataRecall;
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
