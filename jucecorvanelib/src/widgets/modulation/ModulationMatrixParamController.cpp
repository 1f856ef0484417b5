/*
 * Maps a matrix cell to its parameter id by arithmetic, starting from the id declared for the
 * first cell. The base class receives the declared list matched against fixed titles, and the
 * owner must set both matrix sizes before asking for cells.
 */
#include "jucecorvanelib/src/widgets/modulation/ModulationMatrixParamController.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

const std::vector<std::string>& ModulationMatrixParamController::ExpectedTitles()
{
    // The index of a title is its Position value, so both lists must change together.
    static const std::vector<std::string> titles{"first-amount",     "first-activated",
                                                 "first-curve",      "first-source-activated",
                                                 "first-min-range",  "first-max-range",
                                                 "dest-names",       "preset-loading",
                                                 "__internal-param-getter__"};
    return titles;
}

ModulationMatrixParamController::ModulationMatrixParamController(
    DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::SmartComponent* owner,
    const DeclarativeUI::ParamListInfo& info)
    : IViewControlledWithParamList(generator, owner, info.AddExpectedNames(ExpectedTitles()))
{
}

ModulationMatrixParamController::~ModulationMatrixParamController() = default;

std::int32_t ModulationMatrixParamController::GetCellParamId(std::int32_t first, std::uint32_t source,
                                                             std::uint32_t destination) const
{
    // -1 marks an undeclared kind, which is normal and therefore not logged.
    if (first == -1)
        return -1;
    // Both sizes start at 0, so until the owner sets them each lookup with a declared first id
    // ends here.
    if (source >= mNbSrc)
    {
        CLOG("param", CLog::kError, "ModulationMatrixParamController: out of range src index.");
        return -1;
    }
    if (destination >= mNbDest)
    {
        CLOG("param", CLog::kError, "ModulationMatrixParamController: out of range dest index.");
        return -1;
    }
    // Sources vary fastest. With 4 sources and first id 100, source 2 of destination 1 gives 100 +
    // 2 + 4 × 1 = 106.
    return first + static_cast<std::int32_t>(source + mNbSrc * destination);
}

} // namespace Corvane::JuceCorvaneLib
