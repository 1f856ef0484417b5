#pragma once

#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/tables/SharedTableBuilder.h"

#include <cstdint>
#include <memory>

namespace Corvane::Processor
{

/** A module's handle on one shared table: borrowed from ModuleConfig, or
    built and owned when the config gave none. Lookup interpolates linearly
    and holds the end entries outside the table's range. */
class LookupTable
{
public:
    /** Borrows given, or builds the table of kind when given is empty. Throws
        std::bad_alloc. */
    void Acquire(const TableView& given, TableKind kind);

    /** Frees an owned table; forgets a borrowed one. */
    void Release();

    bool IsOwned() const { return mOwned != nullptr; }
    bool IsValid() const { return mData != nullptr; }
    const float* Data() const { return mData; }
    std::int32_t Size() const { return mSize; }

    float Lookup(float x) const
    {
        const float position = x * mScale + mOffset;
        if (!(position > 0.0f))
            return mData[0];
        if (position >= mLast)
            return mData[mSize - 1];
        const int index = static_cast<int>(position);
        const float fraction = position - static_cast<float>(index);
        return mData[index] + (mData[index + 1] - mData[index]) * fraction;
    }

private:
    const float* mData = nullptr;
    std::unique_ptr<float[]> mOwned;
    std::int32_t mSize = 0;
    float mScale = 0.0f;
    float mOffset = 0.0f;
    float mLast = 0.0f;
};

} // namespace Corvane::Processor
