#pragma once

#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/UndoableChange.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

class BaseController;

/** One parameter moved from an old to a new value. Its name (title, old and
    new text) is built at creation and after every merge. Redo and undo go
    through the controller's edit path as undo changes (source 2). */
class ParameterUndoableChange : public UndoableChange
{
public:
    /** Throws std::out_of_range for a list parameter without items. */
    ParameterUndoableChange(std::uint32_t id, ParamValue oldValue, ParamValue newValue, BaseController& controller);

    Outcome Redo() override { return Apply(mNewValue); }
    Outcome Undo() override { return Apply(mOldValue); }
    /** Takes the new value of a later change of the same parameter. */
    bool MergeWith(const UndoableChange& other) override;
    bool IsNoOp() const override { return mNewValue == mOldValue; }

    std::uint32_t GetParamId() const { return mId; }
    const ParamValue& GetOldValue() const { return mOldValue; }
    const ParamValue& GetNewValue() const { return mNewValue; }

private:
    Outcome Apply(const ParamValue& value);
    void BuildName();
    std::string ValueText(float value) const;

    std::uint32_t mId;
    ParamValue mOldValue;
    ParamValue mNewValue;
    BaseController* mController;
};

} // namespace Corvane::WrapperLib
