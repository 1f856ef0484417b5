#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
} // namespace DeclarativeUI

/** The action "multienvautozoom": on "LastPtPositionAsked" emits
    "SendLastPtPosition" with the rightmost last-point position of its
    envelope editors (0 when none reports one), so that one zoom fits them
    all. Message thread only. */
class MultiEnvAutoZoom : public DeclarativeUI::Signals,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::ISmartComponentListener
{
public:
    static std::unique_ptr<MultiEnvAutoZoom> Create(XmlNode& node, const std::string& title,
                                                    DeclarativeUI::SShared& context);

    explicit MultiEnvAutoZoom(const std::string& title);

    void AddOwner(DraggablePoint::Owner* owner);
    double GetLastPointPosition() const;

private:
    /** Editors are components: held safely, as nothing here watches them. */
    std::vector<juce::Component::SafePointer<juce::Component>> mOwners;
    boost::signals2::signal<void(double)> mSendLastPtPosition;
};

} // namespace Corvane::JuceCorvaneLib
