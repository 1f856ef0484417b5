#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** The value of one parameter: a float (the normalised value of an ordinary
    parameter) or a block of bytes (a data parameter). Blocks of up to 16
    bytes are held inline; larger ones in a heap block the value owns, which
    is reused by later SetData calls while it is at most twice the size
    needed. A float never allocates. */
class ParamValue
{
public:
    enum Kind : std::int32_t
    {
        kFloat = 1,
        kHeapData = 2,
        kInlineData = 3
    };
    static constexpr std::size_t kInlineCapacity = 16;

    /** The float 0. */
    ParamValue() noexcept;
    ParamValue(float value) noexcept;
    ParamValue(const ParamValue& other);
    /** Steals the bytes; the source becomes the float 0. */
    ParamValue(ParamValue&& other) noexcept;
    ParamValue& operator=(const ParamValue& other);
    ParamValue& operator=(ParamValue&& other) noexcept;
    ~ParamValue();

    void SetFloat(float value) noexcept;
    /** Stores a copy of the bytes; null bytes store length zero bytes.
        Throws std::bad_alloc, leaving the value as it was. */
    void SetData(const void* bytes, std::size_t length);

    /** A data value's own storage, for a refill in place: its bytes and their
        capacity (16 when inline, the heap block's size). Null for a float.
        Never allocates, so the audio thread may refill engine values. */
    std::uint8_t* GetDataStorage(std::size_t& capacity) noexcept;
    /** The length after a refill in place, cut to the storage's capacity;
        nothing for a float. */
    void SetDataLength(std::size_t length) noexcept;

    /** The float; a data value logs the misuse under "internal" and gives 0. */
    float GetFloat() const;
    /** The bytes (a float gives its 4 bytes) and their count. */
    void GetData(const void*& bytes, std::size_t& length) const;

    Kind GetKind() const { return mKind; }
    bool IsFloat() const { return mKind == kFloat; }
    bool IsData() const { return mKind != kFloat; }
    /** 4 for a float, the data length otherwise. */
    std::size_t GetSize() const { return static_cast<std::size_t>(mSize); }
    /** The size of the owned heap block, 0 without one. */
    std::size_t GetHeapCapacity() const;

    /** Floats compare as floats (NaN equals NaN); data compares size and
        bytes; a float never equals data. */
    friend bool operator==(const ParamValue& a, const ParamValue& b);
    friend bool operator!=(const ParamValue& a, const ParamValue& b) { return !(a == b); }

private:
    struct HeapBlock
    {
        std::uint8_t* bytes;
        std::uint64_t capacity;
    };
    union Storage
    {
        float value;
        HeapBlock heap;
        std::uint8_t bytes[kInlineCapacity];
    };

    const std::uint8_t* Bytes() const;
    void FreeHeapBlock() noexcept;

    Kind mKind = kFloat;
    Storage mStorage;
    std::uint64_t mSize = sizeof(float);
};

} // namespace Corvane::WrapperLib
