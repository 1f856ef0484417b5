#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Lights, for 300 ms, the child indicator of the voice its parameters
    designate ("voicemodulator"): one discrete parameter choosing the voice,
    or one parameter per voice that reaches 1 when the voice plays. Draws
    nothing itself. GUI thread only. */
class VoiceModulator : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kLitMilliseconds = 300;

    VoiceModulator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& paramIds, bool multiMode);
    ~VoiceModulator() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    void SetActiveColour(juce::Colour colour) { mActiveColour = colour; }
    bool IsMultiMode() const { return mMultiMode; }
    bool IsLit(std::size_t index) const { return index < mLit.size() && mLit[index]; }
    int GetLastLit() const { return mLastLit; }

private:
    void OnVoiceParamChanged(int paramId);
    void LightVoice(std::size_t index);
    void UnlightVoice(std::size_t index);
    juce::Colour ColourOf(std::size_t index) const;
    void SetColourOf(std::size_t index, juce::Colour colour);

    juce::Colour mActiveColour{0x00000000u};
    juce::Colour mSavedColour{0x00000000u};
    int mFirstId;
    bool mMultiMode;
    int mLastLit = -1;
    std::vector<bool> mLit;
};

} // namespace Corvane::JuceCorvaneLib
