#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** "filterscreen_multimode": the multimode biquad filter: low-pass,
    high-pass, band-pass and notch in one, two or three second-order
    sections (first order for the 6 dB modes), and all-pass modes drawn as
    their phase. The mode follows "Type" (or "Family" and "Slope"), or only
    the "SetMode" slot with "slotModeOnly".

    A filter whose types are not the mode table's gives "modes": one row of
    mode names per value of "Mode" (rows split by ';'), one name per value
    of "Type" (split by ','; a row's last name serves the types past it).
    Its shapes add to the table: the engine multimode filter's shelves and
    bell by "Gain" (dB), its ladder low-pass and its cascades of first-order
    sections (a high-pass, and a band-pass and band-reject whose edges lie
    8^r above and below the cutoff, r the normalised resonance).

    Those shapes draw the engine filter's own response: the quality it takes
    from the resonance's plain value, its digital designs at 48 kHz.
    "engine-design" draws the table's low-pass, high-pass, band-pass and
    notch of one section as the engine filter's too. */
class MultiModeBiquadScreen : public IFilterScreen
{
public:
    enum Title : int
    {
        kType = kFirstOwn,
        kFamily,
        kSlope,
        kMode,
        kGain
    };
    /** The shapes past the table's 17 modes. */
    enum ExtraMode : int
    {
        kLowShelf12 = 17,
        kHighShelf12,
        kBell12,
        kLadderLP24,
        kCascadeHP24,
        kCascadeBP24,
        kCascadeBR24
    };

    /** The rate the engine filter's designs are drawn at. */
    static constexpr float kEngineSampleRate = 48000.0f;

    MultiModeBiquadScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const DeclarativeUI::ParamListInfo& info, bool withQ, bool slotModeOnly,
                          bool engineDesign = false);

    /** Throws CException. */
    static std::unique_ptr<MultiModeBiquadScreen> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;

    /** Whether the mode changed. */
    bool SetModeIndex(int mode);
    /** Throws "Unknown filter mode <name>". */
    bool SetModeByName(const std::string& name);
    /** The "modes" attribute's rows; throws CException on an unknown name
        or an empty row or list. */
    void SetModeTable(const std::string& table);

    int GetMode() const { return mMode; }
    /** The engine filter type the current mode draws, -1 for a curve of the
        screen's own. */
    int GetEngineType() const;
    float GetGainDb() const { return mGainDb; }
    int GetFamily() const { return mFamily; }
    int GetSlope() const { return mSlope; }

private:
    static const std::map<std::string, int>& Modes();
    /** The table's mode for the current "Mode" and "Type"; whether it changed. */
    bool ApplyModeTable();
    void ComputeEngineResponse(int type, const std::vector<float>& frequencies, std::vector<float>& values) const;

    int mMode = 1;
    int mFamily = 0;
    int mSlope = 0;
    WrapperLib::ParamValueMapping mQMapping;
    bool mWithQ = false;
    bool mSlotModeOnly = false;
    bool mEngineDesign = false;
    std::vector<std::vector<int>> mModeTable;
    int mTypeIndex = 0;
    int mModeRow = 0;
    float mGainDb = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
