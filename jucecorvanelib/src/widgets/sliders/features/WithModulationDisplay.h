#pragma once

#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFeedback.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Shows the amount of a modulation routed to the slider's parameter as a
    span from the value, and edits it (the parameter titled "mod-amount")
    with dead zones at the neutral amount and at the ends of the modulated
    range. The modulation manager gives it its destination index and shows
    or hides the amount. An amount a in 0..1 means the signed amount
    (2a - 1), negated with "mod-reverse"; 0.5 is no modulation.
    GUI thread only. */
class WithModulationDisplay : public WithFeedback, public ModulationManagerDest
{
public:
    static constexpr float kNeutralAmount = 0.5f;

    using WithFeedback::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    float GetDragSensitivity(const juce::MouseEvent& event, int paramId) override;
    DraggedValue ComputeDraggedValue(float base, float delta, int paramId) override;
    void AppendParamInfo(std::vector<ParamInfo>& list) const override;

    /** Where the span starts: the displayed value of the first parameter. */
    virtual float GetModulationStart() const;
    /** The span length of a signed amount. */
    virtual float ScaleModulationAmount(float amount) const { return amount; }

    // The modulation manager's view of the destination.
    int GetAmountParamIndex() const override { return mAmountParamIdx; }
    int GetActivatedParamIndex() const override { return mActivatedParamIdx; }
    int GetAssignedParamIndex() const override { return mAssignedParamIdx; }
    void SetDestinationIndex(int index) override { SetDestIndex(index); }
    float GetNeutralAmount() const override { return kNeutralAmount; }
    void SetAssignMode(bool on) override { SetModulationShown(on); }

    void SetDestIndex(std::int64_t index);
    std::int64_t GetDestIndex() const { return mDestIndex; }
    void SetModulationShown(bool on);
    bool IsModulationShown() const { return mModulationShown; }
    void SetAmountBipolar(bool twoSided);
    boost::signals2::signal<void(int)>& GetHasModulationSignal() { return mHasModulation; }
    juce::Colour GetModColour() const { return mModColor; }
    /** The colour of the routing shown, set by the modulation editors. */
    void SetModColour(juce::Colour colour);
    juce::Colour GetModHoverColour() const { return mModHoverColor; }

    static void Describe(AttributesDescription& description, std::size_t position);

private:
    int AmountParamId() const;
    int ActivatedParamId() const;
    float Amount() const;
    float SignedAmount() const;
    bool IsActive() const;
    void RepaintWhenDisplaced();

    juce::Colour mModColor{0xFFE88723u};
    juce::Colour mModInactiveColor{0xFFA0A0A0u};
    juce::Colour mModNoAmountColor{0xFFA0A0A0u};
    juce::Colour mModHoverColor{0x00FFFFFFu};
    std::int32_t mAmountClickMods = 0;
    std::int32_t mBaseClickMods = 1;
    bool mModReverse = false;
    bool mShowEmptyAmount = false;
    bool mUseDestIndexAsFeedbackOffset = false;
    float mRangeMultiplier = 1.0f;
    float mDeadZone = 0.075f;
    std::int32_t mAmountParamIdx = -1;
    std::int32_t mActivatedParamIdx = -1;
    bool mModulationShown = false;
    bool mBipolarAmount = false;
    bool mAssignAlwaysOn = false;
    boost::signals2::signal<void(int)> mHasModulation;
    float mLastAmount = kNeutralAmount;
    bool mLastActivated = false;
    bool mShowSliderWhenAssigning = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
