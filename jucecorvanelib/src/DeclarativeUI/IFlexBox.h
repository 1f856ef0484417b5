#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Marks a flex-box container: its children read the flex-item attributes. */
class IFlexBox
{
public:
    virtual ~IFlexBox() = default;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
