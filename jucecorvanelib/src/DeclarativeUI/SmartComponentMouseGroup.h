#pragma once

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A container that reports, as signals, when the pointer enters or leaves
    the area of itself and all its descendants: "MouseEnterVoid",
    "MouseExitVoid" and "MouseIsOverGroup" (1 on entry, 0 on exit, 0 once
    when the GUI is built). The slot "DisableMouseEvents" (1 off, 0 on)
    silences them. */
class SmartComponentMouseGroup : public SmartComponent, public MouseEnterGroup
{
public:
    explicit SmartComponentMouseGroup(const std::string& name);
    ~SmartComponentMouseGroup() override;

    void InitAfterAllGUILoaded() override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;
    void OnMouseEnterGroup(const juce::MouseEvent& e) override;
    void OnMouseExitGroup(const juce::MouseEvent& e) override;

    bool AreMouseEventsEnabled() const { return mMouseEventsEnabled; }

private:
    bool mMouseEventsEnabled = true;
    std::unique_ptr<boost::signals2::signal<void()>> mEnterSignal;
    std::unique_ptr<boost::signals2::signal<void()>> mExitSignal;
    std::unique_ptr<boost::signals2::signal<void(int)>> mOverSignal;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
