/*
 * Holds a float, up to 16 bytes inline, or a larger owned heap block in one union, with mKind
 * telling which member is valid. Every change of content goes through SetFloat, SetData or a move,
 * and these release an owned block before the union is overwritten. GetDataStorage followed by
 * SetDataLength is the path for refilling data without allocating.
 */
#include "wrapperlib/src/Params/ParamValue.h"

#include "basictools/log/CLog.h"

#include <cstring>
#include <memory>

namespace Corvane::WrapperLib
{

ParamValue::ParamValue() noexcept : ParamValue(0.0f) {}

ParamValue::ParamValue(float value) noexcept
{
    // Clears all 16 bytes, not just the four of the float, so that no part of the union stays
    // uninitialised.
    std::memset(&mStorage, 0, sizeof(mStorage));
    mStorage.value = value;
}

ParamValue::ParamValue(const ParamValue& other) : ParamValue()
{
    *this = other;
}

ParamValue::ParamValue(ParamValue&& other) noexcept : mKind(other.mKind), mStorage(other.mStorage), mSize(other.mSize)
{
    // The block now belongs to this value; the source must stop being kHeapData, or both
    // destructors would delete it.
    other.mKind = kFloat;
    other.mSize = sizeof(float);
    std::memset(&other.mStorage, 0, sizeof(other.mStorage));
}

ParamValue& ParamValue::operator=(const ParamValue& other)
{
    if (this == &other)
        return *this;
    if (other.IsFloat())
        SetFloat(other.mStorage.value);
    else
        SetData(other.Bytes(), other.GetSize());
    return *this;
}

ParamValue& ParamValue::operator=(ParamValue&& other) noexcept
{
    // Without this check a self-move would free the block and then reset the value to the float 0.
    if (this == &other)
        return *this;
    FreeHeapBlock();
    mKind = other.mKind;
    mStorage = other.mStorage;
    mSize = other.mSize;
    other.mKind = kFloat;
    other.mSize = sizeof(float);
    std::memset(&other.mStorage, 0, sizeof(other.mStorage));
    return *this;
}

ParamValue::~ParamValue()
{
    FreeHeapBlock();
}

// Leaves mKind and mSize as they are, so a caller that goes on using the value must set both.
void ParamValue::FreeHeapBlock() noexcept
{
    if (mKind == kHeapData)
    {
        delete[] mStorage.heap.bytes;
        mStorage.heap.bytes = nullptr;
        mStorage.heap.capacity = 0;
    }
}

void ParamValue::SetFloat(float value) noexcept
{
    FreeHeapBlock();
    std::memset(&mStorage, 0, sizeof(mStorage));
    mStorage.value = value;
    mKind = kFloat;
    mSize = sizeof(float);
}

void ParamValue::SetData(const void* bytes, std::size_t length)
{
    if (length <= kInlineCapacity)
    {
        // The source may be our own heap block: copy it aside before freeing.
        std::uint8_t copy[kInlineCapacity] = {};
        if (bytes != nullptr && length > 0)
            std::memcpy(copy, bytes, length);
        FreeHeapBlock();
        std::memcpy(mStorage.bytes, copy, sizeof(copy));
        mKind = kInlineData;
        mSize = length;
        return;
    }

    // A block of 100 bytes is reused for lengths 50 to 100; a length of 49 gets a new block, so a
    // once large value does not hold its memory forever. memmove is needed because the source may
    // lie in this same block.
    if (mKind == kHeapData && mStorage.heap.capacity >= length && mStorage.heap.capacity / 2 <= length)
    {
        if (bytes != nullptr)
            std::memmove(mStorage.heap.bytes, bytes, length);
        else
            std::memset(mStorage.heap.bytes, 0, length);
        mSize = length;
        return;
    }

    // Allocate first: a failed allocation leaves the value untouched.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[length]());
    if (bytes != nullptr)
        std::memcpy(block.get(), bytes, length);
    // Freed only after the copy above, as the source may point into the old block.
    FreeHeapBlock();
    mStorage.heap.bytes = block.release();
    mStorage.heap.capacity = length;
    mKind = kHeapData;
    mSize = length;
}

std::uint8_t* ParamValue::GetDataStorage(std::size_t& capacity) noexcept
{
    switch (mKind)
    {
    case kInlineData:
        capacity = kInlineCapacity;
        return mStorage.bytes;
    case kHeapData:
        capacity = static_cast<std::size_t>(mStorage.heap.capacity);
        return mStorage.heap.bytes;
    default:
        capacity = 0;
        return nullptr;
    }
}

// Shortening keeps the kind: a heap value cut to 8 bytes stays kHeapData with its full capacity.
void ParamValue::SetDataLength(std::size_t length) noexcept
{
    std::size_t capacity = 0;
    if (GetDataStorage(capacity) != nullptr)
        mSize = length < capacity ? length : capacity;
}

float ParamValue::GetFloat() const
{
    if (mKind == kFloat)
        return mStorage.value;
    CLOG("internal", CLog::kError, "GetFloat called on a ParamValue containing data.");
    return 0.0f;
}

const std::uint8_t* ParamValue::Bytes() const
{
    return mKind == kHeapData ? mStorage.heap.bytes : mStorage.bytes;
}

void ParamValue::GetData(const void*& bytes, std::size_t& length) const
{
    switch (mKind)
    {
    case kFloat:
    case kInlineData:
        bytes = mStorage.bytes;
        break;
    case kHeapData:
        bytes = mStorage.heap.bytes;
        break;
    default:
        bytes = nullptr;
        break;
    }
    length = GetSize();
}

std::size_t ParamValue::GetHeapCapacity() const
{
    return mKind == kHeapData ? static_cast<std::size_t>(mStorage.heap.capacity) : 0;
}

bool operator==(const ParamValue& a, const ParamValue& b)
{
    if (a.IsFloat() != b.IsFloat())
        return false;
    if (a.IsFloat())
        return !(a.mStorage.value < b.mStorage.value) && !(a.mStorage.value > b.mStorage.value);
    // Inline and heap values can be equal, since SetDataLength can leave a heap block with 16
    // bytes or fewer; Bytes picks the right storage for each side.
    return a.mSize == b.mSize && std::memcmp(a.Bytes(), b.Bytes(), a.GetSize()) == 0;
}

} // namespace Corvane::WrapperLib
