#pragma once

#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <unordered_map>

namespace Corvane::WrapperLib
{

class ParameterNotifier;

/** An object that reacts to parameter changes. It remembers every notifier
    and id it is registered with and unregisters itself when destroyed; a
    notifier that is cleared makes it forget that notifier. Message thread
    only. */
class IParamListener
{
public:
    IParamListener() = default;
    /** Removes every registration. */
    virtual ~IParamListener();
    IParamListener(const IParamListener&) = delete;
    IParamListener& operator=(const IParamListener&) = delete;

    virtual void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t mode) = 0;
    /** A widget's listener: the notifier holds its calls while the editor
        is off the screen (ParameterNotifier::HoldGuiListeners). */
    virtual bool BelongsToGui() const { return false; }

    /** Drops every registration with the notifier (unless being destroyed). */
    void ForgetNotifier(ParameterNotifier* notifier);

    /** Parameter id → the notifier holding the registration. */
    const std::unordered_map<std::uint32_t, ParameterNotifier*>& GetRegistrations() const { return mRegistrations; }

private:
    friend class ParameterNotifier;

    std::unordered_map<std::uint32_t, ParameterNotifier*> mRegistrations;
    bool mDestroying = false;
};

} // namespace Corvane::WrapperLib
