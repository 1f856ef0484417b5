#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <map>

namespace Corvane::JuceCorvaneLib
{

/** "filterscreen_multimode": the multimode biquad filter: low-pass,
    high-pass, band-pass and notch in one, two or three second-order
    sections (first order for the 6 dB modes), and all-pass modes drawn as
    their phase. The mode follows "Type" (or "Family" and "Slope"), or only
    the "SetMode" slot with "slotModeOnly". */
class MultiModeBiquadScreen : public IFilterScreen
{
public:
    enum Title : int
    {
        kType = kFirstOwn,
        kFamily,
        kSlope
    };

    MultiModeBiquadScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const DeclarativeUI::ParamListInfo& info, bool withQ, bool slotModeOnly);

    /** Throws CException. */
    static std::unique_ptr<MultiModeBiquadScreen> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;

    /** Whether the mode changed. */
    bool SetModeIndex(int mode);
    /** Throws "Unknown filter mode <name>". */
    bool SetModeByName(const std::string& name);

    int GetMode() const { return mMode; }
    int GetFamily() const { return mFamily; }
    int GetSlope() const { return mSlope; }

private:
    static const std::map<std::string, int>& Modes();

    int mMode = 1;
    int mFamily = 0;
    int mSlope = 0;
    WrapperLib::ParamValueMapping mQMapping;
    bool mWithQ = false;
    bool mSlotModeOnly = false;
};

} // namespace Corvane::JuceCorvaneLib
