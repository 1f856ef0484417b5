#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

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
}

/** The action "multicomponentlistener": whenever the visibility of one of
    its components changes, emits "sendfirstvisible" (int) with the position
    in its list of the first component whose own visible flag is set;
    nothing when none is. A deleted component empties the list. Message
    thread only; owned by the UI builder. */
class MultiComponentListener : public DeclarativeUI::ISmartComponentListener,
                               public DeclarativeUI::Signals,
                               public DeclarativeUI::Slots
{
public:
    /** The "smartcomponent" children (with "array"/"replace" copies) in order. */
    static std::unique_ptr<MultiComponentListener> Create(XmlNode& node, const std::string& title,
                                                          DeclarativeUI::SShared& context);

    explicit MultiComponentListener(const std::string& title);

    /** A component may be listed more than once; its first position counts. */
    void AddComponent(DeclarativeUI::SmartComponent* component);
    const std::vector<DeclarativeUI::SmartComponent*>& GetComponents() const { return mComponents; }

    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* component, bool showing) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    std::vector<DeclarativeUI::SmartComponent*> mComponents;
    boost::signals2::signal<void(int)> mSendFirstVisible;
};

} // namespace Corvane::JuceCorvaneLib
