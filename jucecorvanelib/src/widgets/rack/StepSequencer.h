#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/rack/StepSlider.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
} // namespace DeclarativeUI

/** A row of sequencer steps ("step-sequencer"): its children are the step
    sliders, one per step; the sequencer is bound to the active length, the
    playing step, optional per-step link and accent flags and two grid
    parameters. It draws the grid beneath the steps and the axis, the trail
    behind the playing step and the inactive cover above them, colours and
    links the steps, and lets the user draw, line or erase values across the
    steps. Every value goes through the step sliders' own parameters.

    GUI thread only. */
class StepSequencer : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum EditMode : int
    {
        kDraw = 0,
        kLine = 1,
        kErase = 2,
        kSliderDrag = 3
    };

    struct Settings
    {
        std::size_t steps = 0;
        std::size_t minSteps = 0;
        juce::Colour accentColour{0x00000000u};
        juce::Colour playingColour{0x00000000u};
        juce::Colour axisColour{0x00000000u};
        juce::Colour gridColour{0x00000000u};
        bool link = true;
        bool accent = true;
        bool autoLayout = false;
        bool glowOnAxis = false;
        bool drawGradient = true;
        bool uniformStepsColour = false;
        float gradientAlpha = 0.3f;
        float resetValue = 0.5f;
        float stepMargin = 4.0f;
        std::size_t columns = 1;
        std::size_t rows = 1;
    };

    /** Throws CException for fewer than two steps or missing link or accent
        parameters. */
    StepSequencer(const std::string& name, const Settings& settings,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);
    ~StepSequencer() override;

    /** The "step-sequencer" element's sequencer. Throws CException. */
    static std::unique_ptr<StepSequencer> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;
    void DrawBorder(juce::Graphics& g) override;

    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* step, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* step, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* step, const juce::MouseEvent& e) override;

    int GetEditMode() const { return mEditMode; }
    std::int64_t GetActiveLength() const { return mActiveLength; }
    std::size_t GetPlayingStep() const { return mPlayingStep; }
    std::size_t GetColumns() const { return mColumns; }
    std::size_t GetRows() const { return mRows; }
    const std::vector<std::uint8_t>& GetColumnChoices() const { return mColumnChoices; }
    const std::vector<std::uint8_t>& GetRowChoices() const { return mRowChoices; }
    std::size_t GetColumnPosition() const { return mColumnPosition; }
    const StepSlider& GetStep(std::size_t i) const { return mSteps[i]; }

private:
    void RegisterSequencerSlots();
    /** A grid parameter's value texts as 1 … 254, else the built-in choices. */
    void ReadGridChoices(std::size_t position, std::vector<std::uint8_t>& choices, const char* what);
    float ValueAt(std::size_t position) const;
    void Refresh();
    void ApplyStepStates();
    std::size_t StepAt(int x) const;
    void EditAt(int x, int y);
    void SetStepValue(std::size_t i, float v);
    void CloseTouched(const DeclarativeUI::SmartComponent* except);
    void SetStepsOwnDrag(bool own);
    juce::Colour ColumnColour(std::size_t i) const;

    Settings mSettings;
    std::size_t mLinkStart = 1;
    std::size_t mAccentStart = 1;
    std::size_t mColumnPosition = 2;
    std::size_t mRowPosition = 3;
    std::vector<float> mLinkValues;
    std::vector<float> mAccentValues;
    std::vector<int> mBaseWidths;
    std::size_t mPlayingStep = 0;
    std::int64_t mActiveLength = -1;
    std::size_t mColumns = 1;
    std::size_t mRows = 1;
    std::vector<std::uint8_t> mColumnChoices;
    std::vector<std::uint8_t> mRowChoices;
    juce::Colour mStepBackground;
    juce::Colour mStepForeground;
    juce::Colour mStepDisabled;
    int mEditMode = kDraw;
    int mSavedEditMode = kDraw;
    std::size_t mStartStep = 0;
    float mStartValue = 0.0f;
    std::size_t mCurrentStep = 0;
    float mCurrentValue = 0.0f;
    int mPressX = 0;
    std::vector<StepSlider> mSteps;
    std::vector<StepSlider> mTouched;
    std::vector<bool> mColoured;
};

} // namespace Corvane::JuceCorvaneLib
