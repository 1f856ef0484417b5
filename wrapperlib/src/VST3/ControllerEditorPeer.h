/*
 * Gives the editor host a narrow way into the controller: value deliveries, refreshes, holds on
 * the listeners and changes of showing pass through it. It keeps no state of its own, so whatever
 * a call changes lives in the controller.
 */
#pragma once

#include "wrapperlib/src/VST3/IEditorHostPeer.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** The plug-in object as its editor host sees it. */
class ControllerEditorPeer : public IEditorHostPeer
{
public:
    explicit ControllerEditorPeer(BaseController& controller) : mController(controller) {}

    GuiValueCoalescer::Counts GuiValueCounts() override;
    void DeliverGuiValue(std::uint32_t id) override;
    void DeliverGuiRefresh(std::uint32_t id) override;
    void SetGuiCoalescing(std::function<bool(std::uint32_t id)> mark) override;
    bool IsApplyingPreset() const override;
    void DropGuiHolds() override;
    void NoteMissedGuiCalls() override;
    void OnGuiShowingChanged(JucedViewComp& root, bool shown) override;

private:
    // A reference, not an owner: the controller must outlive this object.
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
