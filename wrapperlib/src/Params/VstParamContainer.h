#pragma once

#include "wrapperlib/src/Params/VstParam.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::WrapperLib
{

/** Slot 0's host-visible parameters, in the order the host counts them (ids
    ascending, as they are added; slot 0's ids are their indices). It owns
    them and finds one by id without a table of its own. Written while its
    parameter set's write lock is held, read under its read lock. */
class VstParamContainer
{
public:
    VstParamContainer() = default;
    VstParamContainer(const VstParamContainer&) = delete;
    VstParamContainer& operator=(const VstParamContainer&) = delete;

    /** Room for that many parameters. */
    void Reserve(std::size_t count) { mParams.reserve(count); }
    /** Appends a parameter whose id is above every id held. */
    void Add(std::unique_ptr<VstParam> param);
    std::int32_t Count() const { return static_cast<std::int32_t>(mParams.size()); }
    /** The parameter at the host's index; null outside. */
    VstParam* GetByIndex(std::int32_t index) const;
    /** The parameter of the id; null when none has it. */
    VstParam* Find(std::uint32_t id) const;
    void Clear() { mParams.clear(); }
    /** Exchanges every parameter with the other container's. */
    void Swap(VstParamContainer& other) noexcept { mParams.swap(other.mParams); }

private:
    std::vector<std::unique_ptr<VstParam>> mParams;
};

} // namespace Corvane::WrapperLib
