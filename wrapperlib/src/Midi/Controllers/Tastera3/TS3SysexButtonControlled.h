#pragma once

#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3SysexButton.h"
#include "wrapperlib/src/Params/IParamListener.h"

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

class IOutputHWOwner;

/** A screen button bound to a plug-in parameter: it shows the value as its
    second text and, toggled on, lets the encoder edit it; or (state
    control) its on/off state is the parameter's. */
class TS3SysexButtonControlled : public TS3SysexButton, public IParamListener
{
public:
    /** Throws "TS3SysexButtonControlled - Unknown parameter for comp <title>"
        when the name resolves to no parameter. */
    TS3SysexButtonControlled(std::string title, IOutputHWOwner& owner, const std::string& paramName);
    ~TS3SysexButtonControlled() override;

    void OnUIBuilt(SysexShared& context) override;
    bool HandleEvent(const ControllerEvent& event) override;
    void SetToggled(bool on, bool notify) override;
    /** The button's attributes, then "unit" and "param-control-state". */
    void SetAttributes(const XmlNode& element, SysexShared& context) override;
    void MarkLongPressed() override;
    std::string GetButtonText(bool active) const override;
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t mode) override;

    std::uint32_t GetParamId() const { return mParamId; }
    const std::string& GetValueText() const { return mValueText; }
    bool HasStateControl() const { return mStateControl; }

    boost::signals2::signal<void(const std::string&, int)> mSendParamValueAndIndex;
    boost::signals2::signal<void()> mResetControl;

private:
    std::string ComputeValueText(float value) const;
    void AnnounceValue();

    IOutputHWOwner& mOwner;
    std::uint32_t mParamId = 0;
    bool mShowUnit = false;
    bool mStateControl = false;
    std::string mValueText;
};

} // namespace Corvane::WrapperLib
