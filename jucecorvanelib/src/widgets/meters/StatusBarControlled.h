#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/meters/CircularStatusBar.h"
#include "jucecorvanelib/src/widgets/meters/ProgressBar.h"
#include "jucecorvanelib/src/widgets/meters/StatusBar.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A status bar showing a progress parameter (a float) and optionally a
    status parameter (data holding text): the percentage while the task
    runs, the status text when set, and a clear (timer 0) the time to hide
    after the task ends or rests at 0 without a status. Updates while the
    bar is hidden are stored only. Message thread only. */
template <typename T>
class StatusBarControlled : public T, public DeclarativeUI::IViewControlled
{
public:
    template <typename... Args>
    StatusBarControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<int>& paramIds, Args&&... args)
        : T(name, std::forward<Args>(args)...), IViewControlled(generator, paramIds, this)
    {
    }

    /** Reads "time-to-hide" and "close-on-hide", binds the parameters and
        checks their kinds. Throws CException. */
    using Maker = std::function<std::unique_ptr<StatusBarControlled>(const std::vector<int>& paramIds)>;
    static std::unique_ptr<StatusBarControlled> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder, const Maker& make);

    void UpdateViewFromModel(int paramId) override;

    int GetProgressParamId() const { return mProgressParamId; }
    int GetStatusParamId() const { return mStatusParamId; }
    int GetTimeToHide() const { return mTimeToHide; }
    void SetTimeToHide(int milliseconds) { mTimeToHide = milliseconds; }

private:
    int mProgressParamId = -1;
    int mStatusParamId = -1;
    int mTimeToHide = 1000;
};

extern template class StatusBarControlled<StatusBar>;
extern template class StatusBarControlled<ProgressBar>;
extern template class StatusBarControlled<CircularStatusBar>;

/** True when the element declares parameters ("param", "multi-param" or
    "multiple_params" children): the bound bar is made instead. */
bool DeclaresParameters(const XmlNode& node);

} // namespace Corvane::JuceCorvaneLib
