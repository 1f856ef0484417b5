/*
 * Shows a step pattern as a ring of segments and keeps it in step with its parameters.
 * UpdateViewFromModel copies parameter data into mPattern and rebuilds the paths in LayoutSteps,
 * which Draw then only fills. Rotating and duplicating work the other way: they change mPattern
 * first and send it out through WritePattern. The step count exists twice, as the pattern's length
 * in mPattern.count and as the number of segments laid out in mGeometryCount, and the two can
 * differ until the count parameter has been read back.
 */
#include "jucecorvanelib/src/widgets/editors/TranceGateSequencerEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

TranceGateSequencerEditor::TranceGateSequencerEditor(const std::string& name,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     DeclarativeUI::ParamListInfo info)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, info.AddStepSequencerExpectedNames())
{
    // Only these three roles are required. The current step and the two rotate parameters may be
    // unbound and then have the id -1, which UpdateViewFromModel filters out first.
    for (const auto& [role, title] : {std::pair<Role, const char*>{kSteps, "steps"}, {kTies, "ties"}, {kNbSteps, "nb-steps"}})
        if (ids[role] == -1)
            CORVANE_THROW(name + ": Missing required parameter " + title + ".");
}

std::unique_ptr<TranceGateSequencerEditor> TranceGateSequencerEditor::Create(XmlNode& node, const std::string& name,
                                                                             DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, builder.GetContext(), "param"));
    return std::make_unique<TranceGateSequencerEditor>(name, &builder, std::move(info));
}

std::uint32_t TranceGateSequencerEditor::StepCountOf(float value)
{
    // A value of 0.5 gives 15.5, cut to 15, so 17 steps. The smallest pattern has 2 steps, and a k
    // of 30 or more gives the maximum.
    const int k = static_cast<int>(31.0f * value);
    if (k <= 0)
        return 2;
    return k < 30 ? static_cast<std::uint32_t>(k + 2) : static_cast<std::uint32_t>(kMaxSteps);
}

void TranceGateSequencerEditor::SetAttributes(const XmlNode* node, const XmlNode* styleNode,
                                              DeclarativeUI::SShared* context)
{
    if (node == nullptr || context == nullptr)
        return;
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        // The field's present colour serves as the fallback, so a missing attribute leaves it
        // unchanged.
        field = ZColour::GetColourAttributeOr(attribute, node, styleNode, field, *context);
    };
    colour("step-off-color", mColours.stepOff);
    colour("step-on-color", mColours.stepOn);
    colour("step-hover-color", mColours.hover);
    // Has to come between the two reads: a node that sets only the hover colour then uses it for
    // steps that are on as well.
    mColours.hoverOn = mColours.hover;
    colour("step-hover-on-color", mColours.hoverOn);
    colour("step-current-color-on", mColours.currentOn);
    colour("step-current-color-off", mColours.currentOff);
}

bool TranceGateSequencerEditor::TryRegisterSlot(const std::string& name)
{
    using Text = const std::string&;
    const auto setColour = [this](juce::Colour& field) {
        // field refers to a member of mColours, not to a local, so it stays valid after setColour
        // returns for as long as the editor exists. Text that can't be parsed leaves the colour as
        // it was.
        return [this, &field](Text text) {
            if (const auto parsed = ZColour::ParseHexColour(text))
                field = *parsed;
            Repaint();
        };
    };
    if (name == "DuplicateSequence")
        RegisterSlot<void()>(name, [this] { DuplicateSequence(); });
    else if (name == "SetStepOnColor")
        RegisterSlot<void(Text)>(name, setColour(mColours.stepOn));
    else if (name == "SetCurrentStepOnColor")
        RegisterSlot<void(Text)>(name, setColour(mColours.currentOn));
    else if (name == "RotateLeft")
        RegisterSlot<void()>(name, [this] {
            // The rotation touches only mPattern, so the write must follow for the parameters to
            // see it. DuplicateSequence does its own writing.
            RotatePatternLeft();
            WritePattern();
        });
    else if (name == "RotateRight")
        RegisterSlot<void()>(name, [this] {
            RotatePatternRight();
            WritePattern();
        });
    else
        return SmartComponent::TryRegisterSlot(name);
    return true;
}

// -- Pattern ---------------------------------------------------------------------

void TranceGateSequencerEditor::WritePattern()
{
    // The full arrays are sent, including flags beyond the current count, so steps hidden by a
    // shorter pattern keep their state.
    SetParamData(ids[kSteps], std::vector<std::uint8_t>(mPattern.on.begin(), mPattern.on.end()), true);
    SetParamData(ids[kTies], std::vector<std::uint8_t>(mPattern.ties.begin(), mPattern.ties.end()), true);
    // The count is a value: its index n - 2 reads back as n.
    SetParamDiscreteIndex(ids[kNbSteps], static_cast<int>(mPattern.count) - 2, true);
}

// Rotates only the steps in use; those past the count stay where they are. With four steps, 1 0 0
// 1 becomes 0 0 1 1. Ties move along with their steps.
void TranceGateSequencerEditor::RotatePatternLeft()
{
    const std::size_t n = std::min<std::size_t>(mPattern.count, kMaxSteps);
    if (n <= 1)
        return;
    std::rotate(mPattern.on.begin(), mPattern.on.begin() + 1, mPattern.on.begin() + static_cast<long>(n));
    std::rotate(mPattern.ties.begin(), mPattern.ties.begin() + 1, mPattern.ties.begin() + static_cast<long>(n));
}

void TranceGateSequencerEditor::RotatePatternRight()
{
    const std::size_t n = std::min<std::size_t>(mPattern.count, kMaxSteps);
    if (n <= 1)
        return;
    // The last step in use becomes the new first: 1 0 0 1 turns into 1 1 0 0.
    std::rotate(mPattern.on.begin(), mPattern.on.begin() + static_cast<long>(n) - 1,
                mPattern.on.begin() + static_cast<long>(n));
    std::rotate(mPattern.ties.begin(), mPattern.ties.begin() + static_cast<long>(n) - 1,
                mPattern.ties.begin() + static_cast<long>(n));
}

void TranceGateSequencerEditor::DuplicateSequence()
{
    // A doubled pattern has to fit the maximum, so a ring of more than half of it is left
    // unchanged.
    if (mGeometryCount > kMaxSteps / 2)
        return;
    const std::size_t n = mPattern.count;
    std::copy_n(mPattern.on.begin(), n, mPattern.on.begin() + static_cast<long>(n));
    std::copy_n(mPattern.ties.begin(), n, mPattern.ties.begin() + static_cast<long>(n));
    // Cuts the join between the two halves; otherwise a tie on the last step would run on into the
    // repeated first one. The copy was made before this, so the tie at the new end is kept.
    mPattern.ties[n - 1] = 0;
    mPattern.count = static_cast<std::uint32_t>(2 * n);
    // For 8 steps the new count is 16, sent as index 14. mPattern.count already holds 16 here, so
    // the ring is laid out again only because UpdateViewFromModel also compares mGeometryCount.
    SetParamDiscreteIndex(ids[kNbSteps], static_cast<int>(2 * n) - 2, true);
    WritePattern();
}

void TranceGateSequencerEditor::ReadData(Role role, std::array<std::uint8_t, kMaxSteps>& flags)
{
    const auto data = GetParameterController(ids[role]).GetDataValue();
    // Without data the flags keep their last state. Data shorter than the array replaces only the
    // leading flags.
    if (data.data == nullptr)
        return;
    std::memcpy(flags.data(), data.data, std::min(data.size, kMaxSteps));
}

void TranceGateSequencerEditor::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    if (paramId == ids[kSteps] || paramId == ids[kTies])
    {
        ReadData(paramId == ids[kSteps] ? kSteps : kTies, paramId == ids[kSteps] ? mPattern.on : mPattern.ties);
        // Step and tie changes don't move the segments, so only the joined display paths are
        // rebuilt.
        LayoutSteps(false);
    }
    else if (paramId == ids[kNbSteps])
    {
        const std::uint32_t count = StepCountOf(GetParameterController(paramId).GetValue());
        // Comparing both counts catches an edit that has already changed the pattern's length
        // while the ring still has the old number of segments.
        if (count != mPattern.count || count != mGeometryCount)
        {
            mPattern.count = count;
            mGeometryCount = count;
            LayoutSteps(true);
        }
    }
    else if (paramId == ids[kCurrentStep])
    {
        // A negative index counts as step 0, since the cast to unsigned would otherwise make it a
        // huge number.
        const auto step = static_cast<std::uint32_t>(std::max(0, GetParameterController(paramId).GetDiscreteIndex()));
        if (step != mPlayingStep)
        {
            mPlayingStep = step;
            Repaint();
        }
    }
    else if (paramId == ids[kRotateLeft] || paramId == ids[kRotateRight])
    {
        // Works as a trigger: an index of 1 or more rotates by one step for each update received,
        // and 0 does nothing.
        if (GetParameterController(paramId).GetDiscreteIndex() >= 1)
        {
            if (paramId == ids[kRotateLeft])
                RotatePatternLeft();
            else
                RotatePatternRight();
            WritePattern();
        }
    }
}

// -- Layout and drawing ----------------------------------------------------------------

juce::Rectangle<float> TranceGateSequencerEditor::RingSquare() const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // Leaves a margin of two scaled units on each side. At scale 1, a 200 x 100 component gets a
    // square of 96 placed at (52, 2).
    const float d = std::min(w, h) - 4.0f * GetScale();
    return {(w - d) / 2.0f, (h - d) / 2.0f, d, d};
}

void TranceGateSequencerEditor::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // The square depends on the component's size, so the full segments have to be rebuilt too.
    LayoutSteps(true);
}

// Builds two paths per step: full covers that step alone and is used for highlights, while display
// covers a whole run of tied steps and belongs to the first of them. The full paths are renewed
// only when all is set, the display paths on each call.
void TranceGateSequencerEditor::LayoutSteps(bool all)
{
    const juce::Rectangle<float> square = RingSquare();
    // The lower bound of 1 keeps the division below from dividing by zero.
    const std::uint32_t count = std::clamp<std::uint32_t>(mGeometryCount, 1, kMaxSteps);
    const float a = juce::MathConstants<float>::twoPi / static_cast<float>(count);
    const auto segment = [&](juce::Path& path, float from, float to) {
        path.clear();
        // A component smaller than the margin gives a square without a positive width, and its
        // paths stay empty.
        if (square.getWidth() > 0.0f)
            path.addPieSegment(square, from, to, kInnerRadius);
    };
    if (all)
        for (std::size_t i = 0; i < kMaxSteps; ++i)
        {
            StepGeometry& step = mSteps[i];
            if (i < count)
            {
                step.endAngle = static_cast<float>(i + 1) * a;
                segment(step.full, static_cast<float>(i) * a + kGap, step.endAngle - kGap);
            }
            else
            {
                step.endAngle = 0.0f;
                step.full.clear();
            }
        }
    // Steps absorbed into a run get no display path of their own, so old ones must go or Draw
    // would paint over the run.
    for (StepGeometry& step : mSteps)
        step.display.clear();
    const std::size_t n = std::min<std::size_t>({mPattern.count, count, kMaxSteps});
    for (std::size_t i = 0; i < n;)
    {
        std::size_t last = i;
        // A run continues while the current step is tied and the next is on. With on flags 1 1 1 0
        // and ties 1 1 0 0, step 0 gets a segment three steps long, steps 1 and 2 get none, and
        // step 3 gets its own.
        if (mPattern.on[i] != 0)
            while (last + 1 < n && mPattern.ties[last] != 0 && mPattern.on[last + 1] != 0)
                ++last;
        segment(mSteps[i].display, static_cast<float>(i) * a + kGap, static_cast<float>(last + 1) * a - kGap);
        i = last + 1;
    }
    Repaint();
}

void TranceGateSequencerEditor::Draw(juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved(g);
    const std::size_t n = std::min<std::size_t>(mGeometryCount, kMaxSteps);
    const auto exclude = [&g](const juce::Path& path) {
        // Clip regions are rectangle lists: leave the segment's own pixels out.
        juce::Path inverse;
        inverse.addRectangle(g.getClipBounds().toFloat());
        inverse.addPath(path);
        // With the even-odd rule a point inside both the rectangle and the segment counts as
        // outside, so the clip becomes everything but the segment.
        inverse.setUsingNonZeroWinding(false);
        g.reduceClipRegion(inverse);
    };
    // Highlights are drawn before the pattern and then cut out of the clip, so a joined segment
    // filled later can't cover them. The playing step comes first and wins when it is also the
    // hovered one.
    if (mPlayingStep < n)
    {
        const juce::Path& full = mSteps[mPlayingStep].full;
        g.setColour(mPattern.on[mPlayingStep] != 0 ? mColours.currentOn : mColours.currentOff);
        g.fillPath(full);
        exclude(full);
    }
    if (mHovered && *mHovered < n && *mHovered != mPlayingStep)
    {
        const juce::Path& full = mSteps[*mHovered].full;
        g.setColour(mPattern.on[*mHovered] != 0 ? mColours.hoverOn : mColours.hover);
        g.fillPath(full);
        exclude(full);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!mSteps[i].display.isEmpty())
        {
            // A joined segment takes its colour from its first step; the others in the run are on
            // as well.
            g.setColour(mPattern.on[i] != 0 ? mColours.stepOn : mColours.stepOff);
            g.fillPath(mSteps[i].display);
        }
}

} // namespace Corvane::JuceCorvaneLib
