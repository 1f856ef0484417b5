/*
 * Declares the screen that reduces one mode choice to a band-pass flag and a morph amount, then
 * computes its curve from the two.
 */
#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

/** The state-variable filter: band-pass, or a morph from low-pass (0) through
    notch (0.5) to high-pass (1). */
class StateVariableFilterScreen : public IFilterScreen
{
public:
    enum Title : int
    {
        // Position of "Mode", the one name the constructor adds to the expected parameters.
        kMode = kFirstOwn
    };

    StateVariableFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                              const DeclarativeUI::ParamListInfo& info);

    /** "filterscreen_statevariable"; throws CException. */
    static std::unique_ptr<StateVariableFilterScreen> Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
    {
        return CreateScreen<StateVariableFilterScreen>(node, name, builder);
    }

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;

    bool IsBandPass() const { return mBandPass; }
    float GetMorph() const { return mMorph; }

private:
    // While set, the response ignores mMorph.
    bool mBandPass = false;
    // Goes back to 0 whenever band-pass is chosen, so comparing both fields is enough to detect a
    // change.
    float mMorph = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
