#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** The parameters of routings stored in slots: every destination has
    src-limit slots, each an amount and a source selector (and, with
    activation parameters, an on/off switch; the sources' switches come
    first). The XML declares the first slot of every destination; the other
    slots' ids follow from it (+ 1, + 2, ...). GUI thread only. */
class ModulationSlotsParamController : public DeclarativeUI::IViewControlledWithParamList
{
public:
    /** Completes the list and requires every declared position. */
    ModulationSlotsParamController(DeclarativeUI::IParameterControllerGenerator* generator,
                                   DeclarativeUI::SmartComponent* owner, const DeclarativeUI::ParamListInfo& info,
                                   std::uint32_t nbDest, std::uint32_t nbSrc, std::uint32_t srcLimit);
    ~ModulationSlotsParamController() override;

    /** The expected titles placed first and the derived slots appended;
        throws "[ModulationSlotsParamController] Must declare <2D> or  <S+3D>
        param ids" for another count. */
    static DeclarativeUI::ParamListInfo GetParamAttributesWithExpectedNames(const DeclarativeUI::ParamListInfo& info,
                                                                           std::uint32_t nbDest, std::uint32_t nbSrc,
                                                                           std::uint32_t srcLimit,
                                                                           bool& withActivation);

    void UpdateViewFromModel(int) override {}

    bool HasActivation() const { return mWithActivation; }
    /** Positions in the bound list of slot k of destination d. */
    std::size_t AmountPosition(std::uint32_t d, std::uint32_t k) const;
    std::size_t SourcePosition(std::uint32_t d, std::uint32_t k) const { return AmountPosition(d, k) + 1; }
    std::int32_t AmountId(std::uint32_t d, std::uint32_t k) const { return ids[AmountPosition(d, k)]; }
    std::int32_t SourceId(std::uint32_t d, std::uint32_t k) const { return ids[SourcePosition(d, k)]; }

protected:
    std::uint32_t mNbDest;
    std::uint32_t mNbSrc;
    std::uint32_t mSrcLimit;

private:
    static DeclarativeUI::ParamListInfo Complete(const DeclarativeUI::ParamListInfo& info, std::uint32_t nbDest,
                                                 std::uint32_t nbSrc, std::uint32_t srcLimit);
    bool mWithActivation = false;
};

} // namespace Corvane::JuceCorvaneLib
