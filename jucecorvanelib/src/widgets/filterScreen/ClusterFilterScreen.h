#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

/** "filterscreen_cluster": one to five identical filters spread around the
    cutoff: peaks, band-passes, a low-pass and high-pass pair or notches in
    cascade, each mode on its own fixed dB range. */
class ClusterFilterScreen : public IFilterScreen
{
public:
    enum Title : int
    {
        kMode = kFirstOwn,
        kSpread,
        kNbFilters
    };
    static constexpr int kMaxFilters = 5;

    ClusterFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const DeclarativeUI::ParamListInfo& info);

    /** Throws CException. */
    static std::unique_ptr<ClusterFilterScreen> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;

    /** The centre of filter k of the current count, Hz. */
    float GetCentre(int k) const;
    int GetMode() const { return mMode; }
    int GetFilterCount() const { return mFilterCount; }
    float GetSpread() const { return mSpread; }

private:
    int mMode = 6;
    float mSpread = 0.0f;
    int mFilterCount = 1;
    WrapperLib::ParamValueMapping mBandPassQ;
    WrapperLib::ParamValueMapping mLowHighQ;
    WrapperLib::ParamValueMapping mPeakQ;
    WrapperLib::ParamValueMapping mNotchQ;
};

} // namespace Corvane::JuceCorvaneLib
