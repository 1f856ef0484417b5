#pragma once

#include "basictools/stl/CLocaleNumbers.h"
#include "platform/aax/AAX_IDisplayDelegate.h"

#include <cstdio>
#include <string>

/** The value as a decimal number with a fixed count of decimals, followed
    by `spaces` blanks (the room before a unit the host may append). */
template <typename T>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    explicit AAX_CNumberDisplayDelegate(int decimals = 2, int spaces = 0) : mDecimals(decimals), mSpaces(spaces) {}

    bool ValueToString(T value, std::string* text) const override
    {
        if (text == nullptr)
            return false;
        char buffer[64];
        Corvane::SnprintfC(buffer, sizeof(buffer), "%.*f", mDecimals, static_cast<double>(value));
        *text = buffer;
        text->append(static_cast<std::size_t>(mSpaces > 0 ? mSpaces : 0), ' ');
        return true;
    }

private:
    int mDecimals;
    int mSpaces;
};
