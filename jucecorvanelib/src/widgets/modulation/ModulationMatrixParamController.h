#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The parameters of routings stored in a source × destination matrix: the
    XML declares the parameter of cell (source 0, destination 0) of every
    kind; cell (s, d) has that id + s + nb-src × d. A movable entry reads
    any cell without binding them all. GUI thread only. */
class ModulationMatrixParamController : public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Position : std::size_t
    {
        kFirstAmount = 0,
        kFirstActivated = 1,
        kFirstCurve = 2,
        kFirstSourceActivated = 3,
        kFirstMinRange = 4,
        kFirstMaxRange = 5,
        kDestNames = 6,
        kPresetLoading = 7,
        kGetter = 8
    };

    /** The titles of the positions above, in their order. */
    static const std::vector<std::string>& ExpectedTitles();

    /** Binds the declared list under the matrix titles; nothing is required. */
    ModulationMatrixParamController(DeclarativeUI::IParameterControllerGenerator* generator,
                                    DeclarativeUI::SmartComponent* owner, const DeclarativeUI::ParamListInfo& info);
    ~ModulationMatrixParamController() override;

    /** −1 for first −1 (silently) and, logged, for a cell outside the matrix. */
    std::int32_t GetCellParamId(std::int32_t first, std::uint32_t source, std::uint32_t destination) const;

    /** The owners read the parameters when they rebuild; nothing shows. */
    void UpdateViewFromModel(int) override {}

    bool IsBoundAt(std::size_t position) const { return position < ids.size() && ids[position] != -1; }

    /** Set by the owner after construction. */
    std::uint32_t mNbDest = 0;
    std::uint32_t mNbSrc = 0;
};

} // namespace Corvane::JuceCorvaneLib
