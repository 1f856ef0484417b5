/*
 * Turns a stream of parameter changes into one signal per burst. The change callback emits on the
 * first change and restarts a countdown on each one; the timer callback ends the burst by clearing
 * the flag they share. The signal marks the start of a burst, not its end.
 */
#include "jucecorvanelib/src/widgets/meters/ParamChangedNotifier.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/meters/MeterParams.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

ParamChangedNotifier::ParamChangedNotifier(const std::string& name,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const std::vector<int>& paramIds, int intervalMs)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(name), mIntervalMs(intervalMs)
{
    RegisterSignal(kSignal, &mOneParamChanged);
}

ParamChangedNotifier::~ParamChangedNotifier()
{
    stopTimer();
}

std::unique_ptr<ParamChangedNotifier> ParamChangedNotifier::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::SShared& context)
{
    const std::vector<int> ids = DeclaredParamIds(node, name, context);
    const double interval = XMLUtils::GetComputedAttributeOr("timer-interval", &node, nullptr, 1500.0,
                                                             context.GetDoubleConstants(),
                                                             std::numeric_limits<double>::max());
    return std::make_unique<ParamChangedNotifier>(name, context.controllerGenerator, ids,
                                                  XMLUtils::TruncateToInt(interval));
}

void ParamChangedNotifier::UpdateViewFromModel(int)
{
    // With 1500 ms, changes at 0, 1000 and 2000 ms emit once, at 0; the flag clears at 3500 ms.
    // Without the restart below, a tick could fall inside the burst and cause a second signal.
    if (!mChanged)
        mOneParamChanged();
    mChanged = true;
    stopTimer();
    startTimer(mIntervalMs);
}

void ParamChangedNotifier::timerCallback()
{
    // Keeps running; a quiet tick only leaves the flag clear.
    mChanged = false;
}

} // namespace Corvane::JuceCorvaneLib
