#pragma once

namespace Corvane::WrapperLib
{

/** Tells whether the calling thread works on the loading parameter set (the
    preset loader's thread during a background load) or on the live one. */
class ILoadingSetSelector
{
public:
    virtual ~ILoadingSetSelector() = default;
    virtual bool IsLoadingSetCurrent() const = 0;
};

} // namespace Corvane::WrapperLib
