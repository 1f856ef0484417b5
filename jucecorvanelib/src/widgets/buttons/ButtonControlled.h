#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class ParametersAttributes;
class UIBuilder;
} // namespace DeclarativeUI

/** The values a parameter-bound button writes and reads. */
struct ButtonControlledAttributes
{
    bool invert = false;
    float onValue = 1.0f;
    float offValue = 0.0f;
    /** The button never writes the parameter itself. */
    bool midiOnly = false;
};

class ButtonControlled;

/** Fades a button back to off after its parameter left the on value: one
    tick every 10 ms (the last after what remains of the duration), the
    button's opacity falling from full, switched off below half. */
class ButtonTimerReset : public juce::Timer
{
public:
    explicit ButtonTimerReset(ButtonControlled& owner) : mOwner(owner) {}
    ~ButtonTimerReset() override { stopTimer(); }

    void Start();
    void timerCallback() override;
    void SetDurationMs(int ms) { mDurationMs = ms; }
    int GetDurationMs() const { return mDurationMs; }
    int GetStepsLeft() const { return mStepsLeft; }

private:
    int StepCount() const { return (mDurationMs + 9) / 10; }

    ButtonControlled& mOwner;
    int mDurationMs = 0;
    int mStepsLeft = 0;
    float mStartLevel = 0.0f;
};

/** The general Button bound to one parameter ("buttoncontrolled",
    "icon-buttoncontrolled"): its state follows the parameter, a user
    switch writes the on or off value inside a gesture, a press MIDI learn
    takes does nothing, and "automatic-reset-ms" fades it back after a
    change. Base of the modulable and confirmation buttons and the
    keyboard keys. GUI thread only. */
class ButtonControlled : public Button, public DeclarativeUI::IViewControlled, public ButtonControlledAttributes
{
public:
    ButtonControlled(const std::string& name, bool latching, DeclarativeUI::IParameterControllerGenerator* generator,
                     int paramId);
    ButtonControlled(const std::string& name, bool latching, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& paramIds);
    ~ButtonControlled() override;

    /** The creator of both elements. Throws CException. */
    static std::unique_ptr<ButtonControlled> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);
    /** Toggle, icon and switch attributes of the element, then
        SetButtonControlledAttributes; the binding comes after. */
    void ConfigureFromNode(XmlNode& node, DeclarativeUI::UIBuilder& builder);
    /** Reads "invert", "automatic-reset-ms", the on and off values and
        "midi-only". Throws CException. */
    void SetButtonControlledAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder);
    /** Binds the parameter attributes, the learn state and the builder's
        record of assignables. */
    static void BindToBuilder(ButtonControlled& button, XmlNode& node, const std::string& name,
                              DeclarativeUI::UIBuilder& builder, const DeclarativeUI::ParametersAttributes& params);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;
    void SetToggleState(bool on) override;
    void UpdateViewFromModel(int paramId) override;
    const AttributesDescription& GetAttributesDescription() const override;

    /** Writes the state's value (swapped by invert) unless the parameter
        holds it already; emits "ParameterValueChangedWithParamId". */
    virtual void WriteStateToParameter();

    ButtonTimerReset& GetResetTimer() { return mResetTimer; }
    /** The state change of a model update: never writes. */
    void ShowState(bool on) { Button::SetToggleState(on); }

protected:
    /** The press and release of the button's own handling, after the
        enabled check and the interception. */
    void PressFromUser(const juce::MouseEvent& e);
    void ReleaseFromUser(const juce::MouseEvent& e);
    /** Asks the controller whether MIDI learn or a like mode takes the press. */
    bool InterceptPress(const juce::MouseEvent& e);
    bool SwitchesOnPress() const { return mClickOnMouseDown; }
    float ClampedValue() const;
    void DrawLearnOverlay(juce::Graphics& g, const juce::Image& image);

    bool mPressConsumed = false;

private:
    ButtonTimerReset mResetTimer{*this};
    ImageAlphaMask mOverlayAlpha;
};

} // namespace Corvane::JuceCorvaneLib
