/*
 * Keeps a parameter's value and takes each change through a fixed sequence: SetValue notes whether
 * it is pending, stores it, hands it to the derived class and then announces it. StoreValue swaps
 * the value in under the same lock that CopyValue takes.
 */
#include "wrapperlib/src/Params/BaseParameter.h"

#include "wrapperlib/src/Params/ParameterNotifier.h"

#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
// Replaces a null item list, so mItems can be dereferenced without a check.
const std::vector<std::string> kNoItems;

enum Announce : std::uint8_t
{
    kAnnounceAlways = 1,
    kAnnounceIfChanged = 2
};
} // namespace

BaseParameter::BaseParameter(std::uint32_t id, ParamText name, bool isList, const std::vector<std::string>* items,
                             ParamText unit, float defaultNorm, ParameterNotifier* notifier)
    : mName(std::move(name)),
      mUnit(std::move(unit)),
      mItems(items != nullptr ? items : &kNoItems),
      mNotifier(notifier),
      mId(id),
      mDefaultNorm(defaultNorm),
      mIsList(isList)
{
}

void BaseParameter::SetName(const std::string& name)
{
    mName.Set(name);
}

void BaseParameter::SetDefaultNorm(float defaultNorm)
{
    mDefaultNorm = defaultNorm;
}

void BaseParameter::SetUnit(const std::string& unit)
{
    mUnit.Set(unit);
}

ParamValue BaseParameter::CopyValue() const
{
    const CSpinLock::ScopedLock lock(mValueLock);
    return mValue;
}

void BaseParameter::StoreValue(const ParamValue& value)
{
    // Copied (and allocated) before the lock; the old value is freed after it.
    ParamValue stored(value);
    {
        const CSpinLock::ScopedLock lock(mValueLock);
        std::swap(mValue, stored);
    }
}

void BaseParameter::Notify(const ParamValue& value, std::uint32_t mode)
{
    if (mNotifier != nullptr)
        mNotifier->NotifyListeners(mId, value, mode);
}

void BaseParameter::SetValue(const ParamValue& value, std::uint32_t mode, std::uint8_t announce)
{
    // Must come before StoreValue, which overwrites the value compared here. An unannounced change
    // from 0.2 to 0.5 stays pending, so setting 0.5 again with announce 2 still notifies.
    if (mChangePending || !value.IsFloat() || value != mValue)
        mChangePending = true;
    StoreValue(value);
    ApplyValue(mValue, mode);
    if (announce == kAnnounceAlways || (announce == kAnnounceIfChanged && mChangePending))
    {
        // Cleared before the listeners run, so a change made by a listener does not lose its
        // pending state afterwards.
        mChangePending = false;
        Notify(mValue, mode);
    }
}

void BaseParameter::InitValue(const ParamValue& value)
{
    StoreValue(value);
    mChangePending = false;
}

} // namespace Corvane::WrapperLib
