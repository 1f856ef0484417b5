#pragma once

#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Where the voice parameters of a polyphonic step sequencer lie in the
    title list: three position titles, then pitch, length and velocity per
    step and voice (steps outer), step state per step, track length, on/off. */
struct VoiceTitleLayout
{
    VoiceTitleLayout(std::uint32_t stepCount, std::uint32_t voiceCount);

    std::vector<std::string> Titles() const;
    int Pitch(int step, int voice) const { return pitchBase + step * voices + voice; }
    int Length(int step, int voice) const { return lengthBase + step * voices + voice; }
    int Velocity(int step, int voice) const { return velocityBase + step * voices + voice; }
    int StepState(int step) const { return stateBase + step; }
    /** The step a voice or step-state title belongs to; −1 for the others. */
    int StepOf(int position) const;

    int steps;
    int voices;
    int pitchBase = 3;
    int lengthBase;
    int velocityBase;
    int stateBase;
    int trackLength;
    int onOff;
};

/** What the voice rolls' elements give before construction: sizes ("rows-count"
    128, "steps-count" 64, "max-steps-per-column" 6 voices), "edit" and the
    declared parameters. Throws CException. */
struct VoiceRollElement
{
    const XmlNode* style;
    std::uint32_t rows;
    std::uint32_t steps;
    std::uint32_t voices;
    bool edit;
    DeclarativeUI::ParamListInfo info;
};
VoiceRollElement ReadVoiceRollElement(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context);

/** The zerod roll of a polyphonic step sequencer whose pattern lies in
    plain-value parameters ("pianoroll" with "param-type" "float"): each
    step has a fixed number of voices with pitch, length and velocity, and a
    step state. The voices of a step are the notes in the rows of their
    pitches (row 0 the highest). Reports the edited note as
    "CurentNoteChanged"(step, voice) and follows "SetEditedNote".

    Message thread only. */
class ZerodRollWithFloatParams : public ZerodRoll
{
public:
    ZerodRollWithFloatParams(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const DeclarativeUI::ParamListInfo& info, std::uint32_t rows, std::uint32_t steps,
                             std::uint32_t voices, bool edit);
    ~ZerodRollWithFloatParams() override;

    /** Throws CException. */
    static std::unique_ptr<ZerodRollWithFloatParams> Create(XmlNode& node, const std::string& name,
                                                            DeclarativeUI::UIBuilder& builder);

    virtual void RebuildStep(int step);
    int GetMaxNoteValue() const override { return 128; }
    bool AdjustNoteParam(int row, int step, float delta) override;
    juce::Colour GetNoteColour(float value) const override;
    void WriteParameters() override;
    void WriteGrid(int title) override;
    void EmitEditedNoteInfo() override;
    void UpdateViewFromModel(int paramId) override;

    /** Velocity shown as the saturation of the steps colour, 40 % to all. */
    static juce::Colour VelocityColour(juce::Colour steps, float value);

    const VoiceTitleLayout& GetLayout() const { return mLayout; }
    std::uint32_t GetVoices() const { return mVoices; }
    bool pitchReset = true;

private:
    void SetEditedNote(int step, int voice);
    void ReportVoice(int row, int step);

    std::uint32_t mVoices;
    VoiceTitleLayout mLayout;
    Cell mLastReported;
    boost::signals2::signal<void(int, int)> mNoteChanged;
};

} // namespace Corvane::JuceCorvaneLib
