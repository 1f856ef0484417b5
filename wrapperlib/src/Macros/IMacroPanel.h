#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The editor's macro panel as the mapping manager and the parameter
    selectors reach it while the panel exists (it registers and unregisters
    itself). Message thread. */
class IMacroPanel
{
public:
    virtual ~IMacroPanel() = default;
    /** A slot is being cleared: when it is the current part slot, every
        control is bound to slot 0's parameters again. */
    virtual void RebindControls(std::uint32_t slot) = 0;
    /** Labels, bindings and selection follow the manager. */
    virtual void UpdatePanel() {}
    /** The macros' toolbar sliders and info knobs follow their mappings. */
    virtual void UpdateMacroEnables() {}
    virtual void EmitOpenEditViewPanel(int /*slot*/) {}
    virtual void EmitOpenMacroPanel() {}
    virtual void EmitCloseMacroPanel() {}
};

} // namespace Corvane::WrapperLib
