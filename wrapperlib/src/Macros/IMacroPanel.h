#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The editor's macro panel as the mapping manager reaches it while the
    panel exists (it registers and unregisters itself). Message thread. */
class IMacroPanel
{
public:
    virtual ~IMacroPanel() = default;
    /** A slot is being cleared: when it is the current part slot, every
        control is bound to slot 0's parameters again. */
    virtual void RebindControls(std::uint32_t slot) = 0;
};

} // namespace Corvane::WrapperLib
