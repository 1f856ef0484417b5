#pragma once

#include "wrapperlib/src/GUI/GuiValueCoalescer.h"

#include <cstdint>
#include <functional>

namespace Corvane::WrapperLib
{

class JucedViewComp;

/** What the editor host needs of the instrument: the parameter counts its
    coalescers flag, the widgets' delivery of one value, the parameter
    notifier's GUI hold and coalescing, and what follows when the shown
    root hides or shows. Called on the message thread. */
class IEditorHostPeer
{
public:
    virtual ~IEditorHostPeer() = default;

    /** The parameters of every slot of the live set, one flag each. */
    virtual GuiValueCoalescer::Counts GuiValueCounts() = 0;
    /** Tells the widgets of a parameter its value (a coalesced host value). */
    virtual void DeliverGuiValue(std::uint32_t id) = 0;
    /** The same for a coalesced refresh (origin 4), as inside the load. */
    virtual void DeliverGuiRefresh(std::uint32_t id) = 0;
    /** The notifier hands the widgets' values to mark (null: none); mark
        answers whether it took the value. */
    virtual void SetGuiCoalescing(std::function<bool(std::uint32_t id)> mark) = 0;
    /** A preset's values are being applied: they reach the widgets at once. */
    virtual bool IsApplyingPreset() const = 0;
    /** The watch ends: the notifier's and the preset manager's GUI holds go,
        with the calls they missed. */
    virtual void DropGuiHolds() = 0;
    /** Values marked for the hidden root were dropped: it catches up later. */
    virtual void NoteMissedGuiCalls() = 0;
    /** The watched root hid or showed; its marks were dropped first. */
    virtual void OnGuiShowingChanged(JucedViewComp& root, bool shown) = 0;
};

} // namespace Corvane::WrapperLib
