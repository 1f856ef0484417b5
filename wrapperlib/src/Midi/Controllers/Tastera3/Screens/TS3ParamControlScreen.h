#pragma once

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3Screen2L.h"

#include <cstddef>
#include <string>

namespace Corvane::WrapperLib
{

/** A screen of a few controls (parts, master), each showing its title or
    one of its parameters with the parameter's value. */
class TS3ParamControlScreen : public TS3Screen2L
{
public:
    static constexpr std::size_t kParamCount = 5;

    TS3ParamControlScreen(std::string title, IOutputHWManager* hardwareManager);

    /** Keeps the line colours of the built file as the defaults. */
    void OnUIBuilt(SysexShared& context) override;
    bool HandleEvent(const ControllerEvent& event) override;

    virtual std::size_t GetActiveControl() const { return mActiveControl; }
    virtual std::size_t GetControlCount() const = 0;
    virtual void SetActiveControlIndex(std::size_t control);
    /** kParamCount when the control does not exist. */
    virtual std::size_t GetActiveParamIndex(std::size_t control) const;
    virtual std::size_t GetParamCount() const { return kParamCount; }
    virtual void SetActiveParamIndex(std::size_t control, std::size_t param);
    virtual bool ShowsTitle(std::size_t control) const;
    virtual std::string GetValueText(std::size_t control) const;
    virtual void SetValueText(std::size_t control, const std::string& text);
    virtual std::string GetControlParamName(std::size_t control, std::size_t param) const = 0;

    void SetBackToBrowsing(bool on) { mBackToBrowsing = on; }

protected:
    /** The parameter view of the active control, shared by both screens. */
    void ShowParameter(std::size_t control);

    std::optional<std::uint32_t> mDefaultColours[2];
    bool mBackToBrowsing = true;
    std::size_t mActiveControl = 0;
    std::size_t mActiveParams[3] = {0, 0, 0};
    std::string mValueTexts[3];
};

} // namespace Corvane::WrapperLib
