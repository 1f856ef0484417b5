#pragma once

#include <string>

/** How a parameter's real value reads as text. */
template <typename T>
class AAX_IDisplayDelegate
{
public:
    virtual ~AAX_IDisplayDelegate() = default;

    virtual bool ValueToString(T value, std::string* text) const = 0;
};
