#pragma once

#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A ButtonControlled ("modbutton") that is also a modulation destination:
    bound to its on/off parameter, an on/off mod amount and optionally a
    four-state feedback telling whether an assignment drives the value.
    While the modulation manager's edit mode is on, a click toggles the mod
    amount instead of the value. GUI thread only. */
class ModulableButton : public ButtonControlled, public DeclarativeUI::ModulationManagerDest
{
public:
    /** Throws CException unless the parameters are on/off, mod amount (two
        values) and an optional feedback of four values. */
    ModulableButton(const std::string& name, bool latching, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& paramIds);

    static std::unique_ptr<ModulableButton> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void AppendParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const override;

    void SetModulationEditMode(bool on);
    // The modulation manager's view of the button: its mod amount is entry 1.
    int GetAmountParamIndex() const override { return 1; }
    int GetActivatedParamIndex() const override { return -1; }
    int GetAssignedParamIndex() const override { return -1; }
    void SetDestinationIndex(int) override {}
    float GetNeutralAmount() const override { return 0.0f; }
    void SetAssignMode(bool on) override { SetModulationEditMode(on); }

    bool IsInModulationEditMode() const { return mModEditMode; }
    int GetFeedback() const { return mFeedback; }
    juce::Colour mModColour{0xFFE88723u};

private:
    IParameterController& ModAmount() const { return GetParameterControllerAt(1); }
    bool HasModulation() const { return ModAmount().GetValue() > 0.0f; }
    void ToggleModAmount();
    void UpdateEnablement();

    bool mModEditMode = false;
    bool mHasFeedback = false;
    int mFeedback = 0;
    boost::signals2::signal<void(int)> mHasModulationSignal;
    ImageAlphaMask mOverlayAlpha;
};

} // namespace Corvane::JuceCorvaneLib
