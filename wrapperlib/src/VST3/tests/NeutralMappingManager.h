/*
 * Gives test doubles a stateless base, so that each double overrides just the calls its test cares
 * about. Actions do nothing and queries answer false, empty or slot 0; binding to a preset manager
 * and clearing a slot are the two calls that return true. Since nothing is stored, calls may come
 * in any order and none changes a later answer: after SetReady(true) or AssignToCurrentTarget the
 * queries reply exactly as before.
 */
#pragma once

#include "wrapperlib/src/Macros/IParamMappingManager.h"

namespace Corvane::WrapperLib::Test
{

/** A mapping manager that maps nothing and answers every question neutrally;
    the base of the tests' mapping doubles. */
class NeutralMappingManager : public IParamMappingManager
{
public:
    void SetControllerNames(const std::vector<std::string>&) override {}
    bool BindToPresetManager(IPresetManager&, std::int32_t) override { return true; }
    void InitializeSlot(std::uint32_t, std::int32_t) override {}
    void SwapSlot(std::uint32_t) override {}
    bool ClearSlot(std::uint32_t, bool) override { return true; }
    void ReleaseSlots() override {}
    void SetReady(bool) override {}
    void RefreshCurrentPage() override {}
    bool IsSuspended() const override { return false; }
    bool IsLoading() const override { return false; }
    bool IsSlotTransferSelected(std::uint32_t) const override { return false; }
    bool AreMappingsEdited() const override { return false; }
    void OnSourceChanged(std::uint32_t, std::uint32_t, const ParamValue&, bool) override {}
    void OnDestinationChanged(std::uint32_t, std::uint32_t) override {}
    // The empty optional is needed to say "no link", because 0 is a usable parameter id and could
    // not stand for it.
    std::optional<std::uint32_t> FindLinkedParam(const std::string&, std::int32_t, bool) const override
    {
        return std::nullopt;
    }
    void ApplyToLinkedParam(std::uint32_t, std::uint32_t, const ParamValue&) override {}
    void OnPageParamChanged(std::uint32_t) override {}
    std::vector<MappedDestination> CollectMappingsForSource(std::uint32_t) const override { return {}; }
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t) const override { return std::nullopt; }
    bool IsSlotButtonHeld(std::uint32_t) const override { return false; }
    bool WasToggledDuringHold(std::uint32_t, std::uint32_t) const override { return false; }
    void AddToggledDuringHold(std::uint32_t, std::uint32_t) override {}
    void SetUsedDuringHold() override {}
    bool IsAssignModeOn() const override { return false; }
    void AssignToCurrentTarget(std::uint32_t) override {}
    // Slot 0 is a real slot, not a "none" value, so a double for a test on another slot has to
    // override this.
    std::int32_t GetCurrentMappingSlot() const override { return 0; }
    void ProcessHwSelectSlotEvent(std::int32_t, std::int32_t) override {}
};

} // namespace Corvane::WrapperLib::Test
