/*
 * Expands a short declared parameter list into one entry per destination and slot. The XML gives
 * only the first slot of each destination; later slots get consecutive ids and are appended in an
 * order that AmountPosition reproduces. The expansion happens before the base class is
 * constructed, so it uses static functions only.
 */
#include "jucecorvanelib/src/widgets/modulation/ModulationSlotsParamController.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ParamListInfo;

namespace
{
std::uint64_t DeclaredWithActivation(std::uint32_t nbDest, std::uint32_t nbSrc)
{
    // One activation per source, then three parameters per destination: 4 sources and 2
    // destinations make 10. The 64-bit sum avoids overflow.
    return static_cast<std::uint64_t>(nbSrc) + 3u * static_cast<std::uint64_t>(nbDest);
}
} // namespace

ParamListInfo ModulationSlotsParamController::GetParamAttributesWithExpectedNames(const ParamListInfo& info,
                                                                                   std::uint32_t nbDest,
                                                                                   std::uint32_t nbSrc,
                                                                                   std::uint32_t srcLimit,
                                                                                   bool& withActivation)
{
    const std::uint64_t n = info.ids.size();
    // The number of ids alone selects the layout; there is no separate switch for it.
    withActivation = n == DeclaredWithActivation(nbDest, nbSrc);
    std::vector<std::string> expected;
    if (withActivation)
        for (std::uint32_t i = 0; i < nbSrc; ++i)
            expected.push_back("src" + std::to_string(i) + "-activated");
    for (std::uint32_t k = 0; k < nbDest; ++k)
    {
        const std::string dest = "dest" + std::to_string(k) + "-";
        expected.push_back(dest + "amount-first");
        expected.push_back(dest + "src-first");
        if (withActivation)
            expected.push_back(dest + "activated-first");
    }
    // Must come before the expansion, which indexes info.ids on the assumption that the count fits
    // one of the two layouts.
    if (n != 2u * static_cast<std::uint64_t>(nbDest) && !withActivation)
        CORVANE_THROW("[ModulationSlotsParamController] Must declare " +
                      std::to_string(2u * static_cast<std::uint64_t>(nbDest)) + " or  " +
                      std::to_string(DeclaredWithActivation(nbDest, nbSrc)) + " param ids");

    ParamListInfo result = info.AddExpectedNames(expected);
    const std::size_t stride = withActivation ? 3 : 2;
    const std::size_t offset = withActivation ? nbSrc : 0;
    static const char* const kRoles[] = {"INTERNAL-amount-", "INTERNAL-src-", "INTERNAL-bypass-"};
    // Slot 0 is the declared one, so this starts at 1; a srcLimit of 0 or 1 adds nothing. The slot
    // loop is the outer one, which keeps all destinations of a slot together.
    for (std::uint32_t j = 1; j < srcLimit; ++j)
        for (std::uint32_t k = 0; k < nbDest; ++k)
        {
            const std::size_t q = k * stride + offset;
            for (std::size_t role = 0; role < stride; ++role)
            {
                const std::string title =
                    "dest" + std::to_string(k) + "-" + kRoles[role] + std::to_string(j);
                // Ids of later slots follow the first one directly: a first amount id of 50 gives
                // 52 for slot 2. The model must number its parameters that way.
                result.ids.push_back(info.ids[q + role] + static_cast<std::int32_t>(j));
                result.titles.push_back(title);
                result.names.push_back(title);
            }
        }
    return result;
}

ParamListInfo ModulationSlotsParamController::Complete(const ParamListInfo& info, std::uint32_t nbDest,
                                                       std::uint32_t nbSrc, std::uint32_t srcLimit)
{
    bool withActivation = false;
    return GetParamAttributesWithExpectedNames(info, nbDest, nbSrc, srcLimit, withActivation);
}

// The info argument is still the declared list, while the base holds the expanded one. The
// activation flag must therefore be computed from info.
ModulationSlotsParamController::ModulationSlotsParamController(DeclarativeUI::IParameterControllerGenerator* generator,
                                                               DeclarativeUI::SmartComponent* owner,
                                                               const ParamListInfo& info, std::uint32_t nbDest,
                                                               std::uint32_t nbSrc, std::uint32_t srcLimit)
    : IViewControlledWithParamList(generator, owner, Complete(info, nbDest, nbSrc, srcLimit)), mNbDest(nbDest),
      mNbSrc(nbSrc), mSrcLimit(srcLimit), mWithActivation(info.ids.size() == DeclaredWithActivation(nbDest, nbSrc))
{
    const std::uint64_t required =
        mWithActivation ? DeclaredWithActivation(nbDest, nbSrc) : 2u * static_cast<std::uint64_t>(nbDest);
    // Only the declared positions are checked, since the appended ids are derived from them.
    for (std::size_t p = 0; p < required; ++p)
        CheckRequiredParam(p);
}

ModulationSlotsParamController::~ModulationSlotsParamController() = default;

std::size_t ModulationSlotsParamController::AmountPosition(std::uint32_t d, std::uint32_t k) const
{
    const std::size_t stride = mWithActivation ? 3 : 2;
    const std::size_t offset = mWithActivation ? mNbSrc : 0;
    // Here d is the destination and k the slot. With 4 sources, 2 destinations and activation,
    // destination 1 in slot 2 is at 4 + 3 × (1 + 2 × 2) = 19. The source parameter follows at the
    // next position. Neither argument is range checked.
    return offset + stride * (static_cast<std::size_t>(d) + static_cast<std::size_t>(k) * mNbDest);
}

} // namespace Corvane::JuceCorvaneLib
