/*
 * Turns a two-state value into one of two texts fixed at construction; a value other than T(0)
 * counts as true, so 2 shows the same text as 1.
 */
#pragma once

#include "platform/aax/AAX_IDisplayDelegate.h"

#include <string>
#include <utility>

/** One text for the false state, another for the true state. */
template <typename T>
class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CBinaryDisplayDelegate(std::string falseText, std::string trueText)
        : mFalseText(std::move(falseText)), mTrueText(std::move(trueText))
    {
    }

    bool ValueToString(T value, std::string* text) const override
    {
        if (text == nullptr)
            return false;
        *text = value != T(0) ? mTrueText : mFalseText;
        return true;
    }

private:
    std::string mFalseText;
    std::string mTrueText;
};
