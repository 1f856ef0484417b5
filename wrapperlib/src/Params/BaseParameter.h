#pragma once

#include "basictools/thread/CSpinLock.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/Params/ParamText.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

class ParameterNotifier;

/** The part every live parameter shares: its current value, identity and
    texts, and the controller's notifier that its changes are announced to.
    The item names are the descriptor's and the notifier is the controller's;
    neither is owned. A parameter of the content shares its descriptor's
    name and unit until they are changed for it. Message thread only, but
    for CopyValue. */
class BaseParameter : public ParamInterface
{
public:
    /** items may be null (no items); notifier may be null (no announcements). */
    BaseParameter(std::uint32_t id, ParamText name, bool isList, const std::vector<std::string>* items, ParamText unit,
                  float defaultNorm, ParameterNotifier* notifier);
    BaseParameter(const BaseParameter&) = default;
    BaseParameter& operator=(const BaseParameter&) = delete;

    const ParamValue& GetValue() const override { return mValue; }
    /** The value, for readers off the message thread (host calls): never
        one half replaced. */
    ParamValue CopyValue() const;
    const std::string& GetName() const override { return mName.Get(); }
    std::uint32_t GetId() const override { return mId; }
    float GetDefaultNorm() const override { return mDefaultNorm; }
    bool IsList() const override { return mIsList; }
    std::size_t GetItemCount() const override { return mItems->size(); }

    virtual void SetName(const std::string& name);
    virtual void SetDefaultNorm(float defaultNorm);
    virtual void SetUnit(const std::string& unit);
    /** Calls the notifier's listeners of this parameter. */
    virtual void Notify(const ParamValue& value, std::uint32_t mode);

    /** The only way the controller changes the value: stores it, applies it
        (ApplyValue) and announces it: announce 1 always, 2 when a change is
        pending (this one or an earlier unannounced one), any other value
        never. A data value always counts as a change. mode is the source of
        the change and goes to ApplyValue and to the listeners. */
    void SetValue(const ParamValue& value, std::uint32_t mode, std::uint8_t announce);
    /** Gives a newly built parameter its first value (a float or data): stored
        only, nothing pending, applied to nothing, announced to nobody. */
    void InitValue(const ParamValue& value);

    const std::string& GetUnit() const { return mUnit.Get(); }
    const std::vector<std::string>& GetItems() const { return *mItems; }
    bool IsChangePending() const { return mChangePending; }
    /** Values carried over between parameter sets keep their pending state. */
    void SetChangePending(bool pending) { mChangePending = pending; }

protected:
    void StoreValue(const ParamValue& value);
    /** Passes a stored value on to whatever mirrors it (the host side). */
    virtual void ApplyValue(const ParamValue& value, std::uint32_t mode) = 0;

    /** Written on the message thread only, under mValueLock (which also
        guards a host parameter's texts and mapping against host threads). */
    ParamValue mValue;
    CSpinLock mValueLock;
    ParamText mName;
    ParamText mUnit;
    const std::vector<std::string>* mItems;
    ParameterNotifier* mNotifier;
    std::uint32_t mId;
    float mDefaultNorm;
    bool mIsList;
    bool mChangePending = false;
};

} // namespace Corvane::WrapperLib
