#pragma once

#include "basictools/mapping/BipolarExpPotardMapping.h"
#include "basictools/mapping/BipolarPolynomialPotardMapping.h"
#include "basictools/mapping/BipolarVariableCenterInvPowPotardMapping.h"
#include "basictools/mapping/EnveloppeTimeMapping.h"
#include "basictools/mapping/ExponentialPotardMapping.h"
#include "basictools/mapping/HarmonicMapping.h"
#include "basictools/mapping/InvPolynomialPotardMapping.h"
#include "basictools/mapping/InversePotardMapping.h"
#include "basictools/mapping/LinearPotardMapping.h"
#include "basictools/mapping/MixerTimeMapping.h"
#include "basictools/mapping/PiecewiseLinearPotardMapping.h"
#include "basictools/mapping/PolynomialPotardMapping.h"
#include "basictools/mapping/ReversePotardMapping.h"
#include "basictools/mapping/SemiToneToFreqMapping.h"
#include "basictools/mapping/TablePotardMapping.h"
#include "basictools/mapping/VuMeterMapping.h"

#include <type_traits>
#include <variant>

namespace Corvane::MappingTools
{

/** Holds one curve by value (kinds 1 to 15), or refers to a table curve it
    does not own (kind 16; the table must outlive every holder referring to
    it). Copying copies the kind and its parameters; moving leaves the
    source with the linear curve. No operation allocates. */
class PotardMappingVariant
{
public:
    enum Kind : unsigned
    {
        kLinear = 1,
        kReverse,
        kPolynomial,
        kInvPolynomial,
        kExponential,
        kBipolarExp,
        kBipolarPolynomial,
        kBipolarVariableCenterInvPow,
        kEnveloppeTime,
        kMixerTime,
        kVuMeter,
        kHarmonic,
        kPiecewiseLinear,
        kInverse,
        kSemiToneToFreq,
        kTable
    };

    /** The linear curve. */
    PotardMappingVariant() = default;

    /** Holds a copy of the curve. */
    template <typename Mapping, typename = std::enable_if_t<std::is_base_of_v<IPotardMapping, Mapping> &&
                                                            !std::is_same_v<Mapping, TablePotardMapping>>>
    PotardMappingVariant(const Mapping& mapping) : mValue(mapping)
    {
    }

    /** Refers to the table without owning it. */
    PotardMappingVariant(const TablePotardMapping& table) : mValue(&table) {}
    PotardMappingVariant(TablePotardMapping&&) = delete; // would dangle

    PotardMappingVariant(const PotardMappingVariant&) = default;
    PotardMappingVariant& operator=(const PotardMappingVariant&) = default;
    PotardMappingVariant(PotardMappingVariant&& other) noexcept;
    PotardMappingVariant& operator=(PotardMappingVariant&& other) noexcept;

    Kind GetKind() const { return static_cast<Kind>(mValue.index() + 1); }

    const IPotardMapping& Get() const;
    const IPotardMapping* operator->() const { return &Get(); }

    /** Passes the plain range to the held curve; a table reference ignores it.
        Throws what the curve throws for a range it refuses. */
    void SetRange(float min, float max);

    /** The held curve of that type, or nullptr. */
    template <typename Mapping>
    const Mapping* GetIf() const
    {
        if constexpr (std::is_same_v<Mapping, TablePotardMapping>)
        {
            const auto* table = std::get_if<const TablePotardMapping*>(&mValue);
            return table != nullptr ? *table : nullptr;
        }
        else
        {
            return std::get_if<Mapping>(&mValue);
        }
    }

private:
    // In the order of the kinds.
    std::variant<LinearPotardMapping, ReversePotardMapping, PolynomialPotardMapping, InvPolynomialPotardMapping,
                 ExponentialPotardMapping, BipolarExpPotardMapping, BipolarPolynomialPotardMapping,
                 BipolarVariableCenterInvPowPotardMapping, EnveloppeTimeMapping, MixerTimeMapping, VuMeterMapping,
                 HarmonicMapping, PiecewiseLinearPotardMapping, InversePotardMapping, SemiToneToFreqMapping,
                 const TablePotardMapping*>
        mValue;
};

} // namespace Corvane::MappingTools
