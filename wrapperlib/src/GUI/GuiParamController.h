#pragma once

#include "wrapperlib/src/Params/IParamListener.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

class IParamManager;

/** A GUI-side listener of one parameter: registers itself with the
    parameter manager for its id on construction and keeps the token the
    manager returns as the origin of its own edits, so that those edits are
    not reported back to it. Message thread only. */
class GuiParamController : public IParamListener
{
public:
    GuiParamController(IParamManager& paramManager, int paramId, void* userData);
    ~GuiParamController() override;

    /** A change of a parameter this controller listens to. */
    virtual void ParamChangedNotification(std::uint32_t id, const ParamValue& value, std::uint32_t origin) = 0;
    /** The bound parameter changed through anyone but this controller. */
    virtual void OnParamValueChanged(const ParamValue& value) = 0;
    /** The engine reported a new value (origin 6). */
    virtual void OnParamValueUpdated(const ParamValue& /*value*/) {}

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t mode) override
    {
        ParamChangedNotification(id, value, mode);
    }

    bool BelongsToGui() const override { return true; }

    std::uint32_t GetOwnOrigin() const { return mOwnOrigin; }
    void* GetUserData() const { return mUserData; }

protected:
    IParamManager& mParamManager;
    /** The id the registration is held for (−1: none). */
    int mRegisteredId;
    std::uint32_t mOwnOrigin;
    void* mUserData;
};

} // namespace Corvane::WrapperLib
