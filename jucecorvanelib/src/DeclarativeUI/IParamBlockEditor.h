#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Marks the editors that show one block of a repeated parameter group and
    must hear when a block selector rebinds them: their slot
    "UpdatingParamBlock" (int) gets 1 before the rebinding and 0 after. */
class IParamBlockEditor
{
public:
    static constexpr const char* kUpdatingSlot = "UpdatingParamBlock";

    virtual ~IParamBlockEditor() = default;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
