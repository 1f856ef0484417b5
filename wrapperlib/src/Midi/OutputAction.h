#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::WrapperLib
{

/** What an output action sends; the values index the handler table. */
enum class OutputActionType : std::int64_t
{
    kSetValue = 0,
    kSetLed = 1,
    kSetLedColor = 2,
    kLcd = 3,
    kSendCurrentValues = 4,
    kRpn = 5,
    kNrpn = 6,
    kSetValueWide = 7,
    kSetLedColorString = 8,
    kConnect = 9,
    kSetProperty = 10,
    kSoftConnect = 11,
};

constexpr int kOutputActionTypeCount = 12;
constexpr int kMaxProtocolVersion = 3;

/** The name used in the controllers file ("" for a type out of range). */
std::string_view GetOutputActionTypeName(OutputActionType type);
/** The type of a name, compared exactly; false for an unknown name. */
bool FindOutputActionType(std::string_view name, OutputActionType& type);

/** One action a controller binds to a parameter, a CC number, its start or
    its closing. */
struct OutputAction
{
    OutputActionType mType = OutputActionType::kSetValue;
    std::int32_t mVersion = 1;
    std::int32_t mParamId = -1;
    std::int32_t mCCNumber = -1;
    std::int32_t mSubCommandId = -1;
    std::int32_t mItemId = -1;
    /** 0 stands for "all other items off". */
    std::vector<std::int32_t> mItems;
    std::vector<std::string> mValues;
    std::int32_t mOnValue = -1;
    std::int32_t mDiscreteCount = 0;
    bool mTransmitFromCC = false;
    bool mTransmitFromRpn = false;
    bool mTransmitFromOther = true;
    /** Steady-clock nanoseconds of the last controller change not echoed. */
    std::int64_t mEchoTimeStamp = 0;
    bool mOnlyIfChanged = false;
    bool mAsync = false;
    std::uint8_t mIndex = 0;
    bool mUseMultipleItems = false;
};

} // namespace Corvane::WrapperLib
