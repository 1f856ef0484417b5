#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** Emits "oneParamChanged" once per burst of changes of its parameters: a
    burst ends when no change came for the quiet period. Message thread. */
class ParamChangedNotifier : public DeclarativeUI::IViewControlled,
                             public DeclarativeUI::ISmartComponentListener,
                             public DeclarativeUI::Signals,
                             public juce::Timer
{
public:
    static constexpr const char* kSignal = "oneParamChanged";

    ParamChangedNotifier(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& paramIds, int intervalMs);
    ~ParamChangedNotifier() override;

    /** The "param_changed_notifier" action. Throws CException. */
    static std::unique_ptr<ParamChangedNotifier> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::SShared& context);

    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    int GetIntervalMs() const { return mIntervalMs; }
    bool IsInBurst() const { return mChanged; }

private:
    bool mChanged = false;
    boost::signals2::signal<void()> mOneParamChanged;
    int mIntervalMs;
};

} // namespace Corvane::JuceCorvaneLib
