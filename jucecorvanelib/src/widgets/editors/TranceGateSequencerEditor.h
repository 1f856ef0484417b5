#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The gate pattern editor ("trance-gate-sequencer-editor"): up to 32 steps
    on a ring, each on or off, an on step optionally tied to the next so that
    a tied run shows as one segment. Clicks switch steps, drags around the
    ring paint, erase or tie them and step back over what they painted;
    slots rotate and double the pattern. Every edit writes the parameters;
    the display follows their values. GUI thread only.

    Sources: TranceGateSequencerEditor.cpp (binding, pattern, slots,
    layout, drawing), TranceGateSequencerEditorMouse.cpp (hover, press and
    drag editing). */
class TranceGateSequencerEditor : public DeclarativeUI::SmartComponent,
                                  public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : int
    {
        kSteps = 0,
        kTies,
        kNbSteps,
        kCurrentStep,
        kRotateLeft,
        kRotateRight
    };
    enum DragMode : int
    {
        kNoDrag = 0,
        kPaintOn = 1,
        kPaintTied = 2,
        kErase = 3
    };
    static constexpr std::size_t kMaxSteps = 32;
    static constexpr float kGap = 0.018849557f;
    static constexpr float kInnerRadius = 0.8f;

    struct Pattern
    {
        std::uint32_t count = kMaxSteps;
        std::array<std::uint8_t, kMaxSteps> on{};
        std::array<std::uint8_t, kMaxSteps> ties{};
    };
    struct Colours
    {
        juce::Colour stepOff{0xFF000000};
        juce::Colour stepOn{0xFF0000FF};
        juce::Colour hover{0xFF00FFFF};
        juce::Colour hoverOn{0xFF00FFFF};
        juce::Colour currentOn{0xFFFFC0CB};
        juce::Colour currentOff{0xFFFFC0CB};
    };

    /** Throws CException when "steps", "ties" or "nb-steps" is missing. */
    TranceGateSequencerEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                              DeclarativeUI::ParamListInfo info);

    /** The element's editor. Throws CException. */
    static std::unique_ptr<TranceGateSequencerEditor> Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder);

    /** The step count a "nb-steps" value stands for. */
    static std::uint32_t StepCountOf(float value);

    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    bool TryRegisterSlot(const std::string& name) override;
    bool hitTest(int x, int y) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;

    /** Writes the flags, the ties and the count (as its value index). */
    void WritePattern();
    void RotatePatternLeft();
    void RotatePatternRight();
    /** Doubles a pattern of 16 steps or fewer; the copy is not tied to the original. */
    void DuplicateSequence();
    /** Rebuilds the display segments, and the full ones too when all is set. */
    void LayoutSteps(bool all);

    /** The step whose full segment holds the point; none off the ring. */
    std::optional<std::size_t> StepAt(juce::Point<float> point) const;
    /** The first step whose end angle is not below the angle (clockwise from
        12 o'clock); the last step beyond them all. */
    std::size_t StepAtAngle(float angle) const;

    const Pattern& GetPattern() const { return mPattern; }
    std::uint32_t GetGeometryCount() const { return mGeometryCount; }
    std::uint32_t GetPlayingStep() const { return mPlayingStep; }
    const Colours& GetColours() const { return mColours; }
    const juce::Path& GetFullSegment(std::size_t step) const { return mSteps[step].full; }
    const juce::Path& GetDisplaySegment(std::size_t step) const { return mSteps[step].display; }
    float GetEndAngle(std::size_t step) const { return mSteps[step].endAngle; }
    std::optional<std::size_t> GetHoveredStep() const { return mHovered; }
    int GetDragMode() const { return mDragMode; }

private:
    struct StepGeometry
    {
        float endAngle = 0.0f;
        juce::Path full;
        juce::Path display;
    };

    bool Has(Role role) const { return ids[role] != -1; }
    void ReadData(Role role, std::array<std::uint8_t, kMaxSteps>& flags);
    juce::Rectangle<float> RingSquare() const;
    void ClearTiesAround(std::size_t step);
    void SetHovered(std::optional<std::size_t> step);
    void StartDrag(bool backwards, bool rightButton);
    void StepBack(std::size_t left, bool backwards);
    void PaintStep(std::size_t step, bool backwards);

    Pattern mPattern;
    std::uint32_t mGeometryCount = kMaxSteps;
    std::uint32_t mPlayingStep = 0;
    std::array<StepGeometry, kMaxSteps> mSteps;
    int mDragMode = kNoDrag;
    bool mBackwards = false;
    bool mReversing = false;
    std::optional<std::size_t> mHovered;
    std::optional<std::size_t> mPressed;
    bool mPressedWasOn = false;
    Pattern mSnapshot;
    Colours mColours;
};

} // namespace Corvane::JuceCorvaneLib
