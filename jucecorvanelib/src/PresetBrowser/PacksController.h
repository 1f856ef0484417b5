#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

namespace Corvane::JuceCorvaneLib
{

/** The banks (used twice: the banks filter and the browser's bank panel).
    Listed factory banks first, then user banks, each group without regard
    to case, the bank named "Factory" last of all. */
class PacksController : public SmartFilledController
{
public:
    static constexpr const char* kFactoryBank = "Factory";

    SqlFragment BuildListQuery(const std::string& joins, const SqlFragment& conditions, const std::string& alias,
                               const SqlFragment& extraSelect, const std::string& prefix) const override;
    void RefreshViews() override;
    /** The home view shows no bank while "Factory" is the only one. */
    void SetExtraView(IFilterListView* view) override;

private:
    void FillExtraView() const;
};

} // namespace Corvane::JuceCorvaneLib
