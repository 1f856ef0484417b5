/*
 * Turns a row of slider children into a step sequencer that is edited by drawing across the steps.
 * The sliders hold the step values, while the widget's own parameters hold the active length, the
 * playing position, the optional links and accents, and the grid. Parameter changes flow through
 * Refresh, which caches them, and then ApplyStepStates, which puts them on the sliders as colours
 * and widths. Mouse events arrive from the sliders through the listener callbacks, and EditAt
 * turns them into step values. Edits go through SetStepValue, which opens a gesture per step, and
 * must end in CloseTouched.
 */
#include "jucecorvanelib/src/widgets/rack/StepSequencer.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"
#include "jucecorvanelib/src/widgets/rack/ParamIdList.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kFloatMax = std::numeric_limits<float>::max();

std::vector<std::uint8_t> DefaultColumns() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 24, 32}; }

std::vector<std::uint8_t> DefaultRows()
{
    std::vector<std::uint8_t> rows;
    for (std::uint8_t i = 1; i <= 24; ++i)
        rows.push_back(i);
    return rows;
}

// Multiplies the existing alpha, so a translucent colour stays proportionally translucent: 255 by
// 0.35 gives 89. The cap keeps a factor above 1 from wrapping in the 8-bit cast.
juce::Colour ScaleAlpha(juce::Colour colour, float factor)
{
    const int alpha = std::min(255, static_cast<int>(std::lround(colour.getAlpha() * factor)));
    return colour.withAlpha(static_cast<std::uint8_t>(alpha));
}

// Clamps before the cast, as a fraction outside 0 to 1 wouldn't fit 8 bits. The default gradient
// alpha of 0.3 becomes 77.
std::uint8_t AlphaOf(float fraction)
{
    return fraction <= 0.0f ? 0 : (fraction >= 1.0f ? 255 : static_cast<std::uint8_t>(std::lround(fraction * 255.0f)));
}
} // namespace

StepSequencer::StepSequencer(const std::string& name, const Settings& settings,
                             DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mSettings(settings),
      mColumns(settings.columns), mRows(settings.rows), mColumnChoices(DefaultColumns()), mRowChoices(DefaultRows())
{
    // At least two steps are needed, and minSteps may not exceed them: Refresh subtracts minSteps
    // from the unsigned step count, which would wrap round.
    const std::size_t n = settings.steps;
    if (n < 2)
        CORVANE_THROW("Invalid number of steps, must be at least 2");
    if (settings.minSteps > n)
        CORVANE_THROW("[StepSequencer] min-step must not exceed max-step");
    // Positions in the parameter list: 0 is the length and 1 the playing position, followed by the
    // optional blocks and the two grid parameters. With 16 steps, links and accents, the links are
    // at 2 to 17, the accents at 18 to 33, the columns at 34 and the rows at 35. With neither
    // block the columns are at 2 and the rows at 3.
    mLinkStart = settings.link ? 2 : 1;
    mAccentStart = settings.accent ? mLinkStart + n : mLinkStart;
    mColumnPosition = settings.accent ? mAccentStart + n : (settings.link ? mLinkStart + n : 2);
    mRowPosition = mColumnPosition + 1;
    // Refresh reads these blocks without a bounds check of its own, so a short list has to fail
    // here. The grid parameters may be absent, since ReadGridChoices and UpdateViewFromModel test
    // their positions.
    if (settings.link && paramIds.size() < mLinkStart + n)
        CORVANE_THROW("[StepSequencer] Not enough link parameters given");
    if (settings.accent && paramIds.size() < mAccentStart + n)
        CORVANE_THROW("[StepSequencer] Not enough accent parameters given");
    if (paramIds.size() < 2)
        CORVANE_THROW("step-sequencer: 2 parameters expected, " + std::to_string(paramIds.size()) + " declared");
    // Refresh writes into both vectors by index, so they are sized before it is called.
    mLinkValues.assign(n, 0.0f);
    mAccentValues.assign(n, 0.0f);
    Refresh();
    ReadGridChoices(mColumnPosition, mColumnChoices, "column");
    ReadGridChoices(mRowPosition, mRowChoices, "row");
    RegisterSequencerSlots();
}

// The steps got this object as their listener in UpdateAfterChildrenLoading. It is taken out
// before the members go, so that no step calls back into a destroyed sequencer.
StepSequencer::~StepSequencer()
{
    for (const StepSlider& step : mSteps)
        step.Component().RemoveListener(this);
}

std::unique_ptr<StepSequencer> StepSequencer::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto colour = [&](const char* attribute, juce::Colour fallback) {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
        return found == nullptr ? fallback : ZColour::GetColourFromAttribute(found, context);
    };
    const auto flag = [&](const char* attribute, bool fallback) {
        return XMLUtils::GetXmlBoolAttributeOr(attribute, &node, style, fallback);
    };
    const auto number = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, &node, style, fallback, constants, kFloatMax);
    };
    // Used for the step counts, which have no default: an element must declare both.
    const auto count = [&](const char* attribute) {
        return static_cast<std::size_t>(XMLUtils::GetRequiredAttributeAs<unsigned>(
            attribute, &node, style, constants, "", std::numeric_limits<unsigned>::max()));
    };
    Settings settings;
    settings.steps = count("max-step");
    settings.minSteps = count("min-step");
    settings.accentColour = colour("accent-color", settings.accentColour);
    settings.playingColour = colour("current-color", settings.playingColour);
    // Falls back to the playing colour, so it must be read after "current-color".
    settings.axisColour = colour("axis-color", settings.playingColour);
    settings.link = flag("link", true);
    settings.accent = flag("accent", true);
    settings.autoLayout = flag("auto-layout", false);
    settings.glowOnAxis = flag("glow-on-axis", false);
    settings.drawGradient = flag("draw-gradient", true);
    settings.uniformStepsColour = flag("uniform-steps-color", false);
    settings.resetValue = number("reset-value", 0.5f);
    settings.stepMargin = number("step-margin", 4.0f);
    settings.gridColour = colour("grid-color", settings.gridColour);
    // "horizontal-grid" is the number of columns and "vertical-grid" the number of rows. They hold
    // until a change of the matching grid parameter picks a count from its choices.
    settings.columns = XMLUtils::GetAttribute<unsigned>("horizontal-grid", &node, style, 1u, constants,
                                                        std::numeric_limits<unsigned>::max());
    settings.rows = XMLUtils::GetAttribute<unsigned>("vertical-grid", &node, style, 1u, constants,
                                                     std::numeric_limits<unsigned>::max());
    if (settings.drawGradient)
        settings.gradientAlpha = number("gradient-alpha", 0.3f);
    auto sequencer = std::make_unique<StepSequencer>(name, settings, &builder, ParamIdList(params));
    sequencer->InitMidiAssignables(builder.GetMidiConfigManager(), sequencer.get());
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(sequencer.get(), *sequencer,
                                                              context.paramTooltipManager, params);
    return sequencer;
}

// Takes the line counts from the parameter's item texts, all or nothing: "4", "8", "16" replace
// the built-in choices, but one text such as "1/4" discards the whole list, since from_chars must
// consume the full text. Dropping just the bad item would shift the later ones against the
// parameter's value. An empty list also keeps the built-in choices.
void StepSequencer::ReadGridChoices(std::size_t position, std::vector<std::uint8_t>& choices, const char* what)
{
    if (position >= GetParamCount())
        return;
    std::vector<std::uint8_t> read;
    for (const std::string& text : GetParameterControllerAt(position).GetItems())
    {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The grid is drawn with 8-bit line counts; 0 would divide the width.
        if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 254)
        {
            read.clear();
            break;
        }
        read.push_back(static_cast<std::uint8_t>(value));
    }
    if (read.empty())
        CLOG("gui", CLog::kWarning, "[StepSequencer] ", getName().toStdString(), ": the ", what,
             " parameter's values are not all counts of 1 to 254, the built-in choices are kept");
    else
        choices = std::move(read);
}

void StepSequencer::RegisterSequencerSlots()
{
    // Both modes are set, because the release of a slider drag goes back to the saved one. Tools
    // outside the range are ignored.
    RegisterSlot<void(int)>("SelectCurrentTool", [this](int tool) {
        if (tool >= kDraw && tool <= kErase)
            mEditMode = mSavedEditMode = tool;
    });
    // The commands below write through SetStepValue, which leaves a gesture open on each step. No
    // mouse release follows a command, so they close the gestures themselves, with no step
    // excepted.
    const auto finish = [this] { CloseTouched(nullptr); };
    RegisterSlot<void()>("EraseAll", [this, finish] {
        for (std::size_t i = 0; i < mSteps.size(); ++i)
            SetStepValue(i, mSettings.resetValue);
        finish();
    });
    RegisterSlot<void()>("Randomize", [this, finish] {
        for (std::size_t i = 0; i < mSteps.size(); ++i)
            SetStepValue(i, juce::Random::getSystemRandom().nextFloat());
        finish();
    });
    // Moves the step values round by one place; links and accents stay where they are. The values
    // are copied first, as writing in place would overwrite a neighbour before it was read. From
    // 0.1, 0.2, 0.3, left gives 0.2, 0.3, 0.1 and right gives 0.3, 0.1, 0.2.
    const auto shift = [this, finish](bool left) {
        if (mSteps.size() < 2)
            return;
        std::vector<float> values;
        for (const StepSlider& step : mSteps)
            values.push_back(step.GetValue());
        if (left)
            std::rotate(values.begin(), values.begin() + 1, values.end());
        else
            std::rotate(values.rbegin(), values.rbegin() + 1, values.rend());
        for (std::size_t i = 0; i < values.size(); ++i)
            SetStepValue(i, values[i]);
        finish();
    };
    RegisterSlot<void()>("ShiftLeft", [shift] { shift(true); });
    RegisterSlot<void()>("ShiftRight", [shift] { shift(false); });
}

float StepSequencer::ValueAt(std::size_t position) const { return GetParameterControllerAt(position).GetValue(); }

// Adopts the named children as steps. There must be exactly one slider per configured step,
// because the cached links and accents share the steps' indices.
void StepSequencer::UpdateAfterChildrenLoading()
{
    if (GetNamedChildCount() != mSettings.steps)
        CORVANE_THROW("Incompatible number of steps and sliders in sequencer");
    mSteps.clear();
    for (std::size_t i = 0; i < GetNamedChildCount(); ++i)
    {
        const StepSlider step = StepSlider::Of(GetNamedChildAt(i));
        if (!step.IsValid())
            CORVANE_THROW("[StepSequencer] step " + std::to_string(i) + " is not a slider");
        mSteps.push_back(step);
    }
    // The first step's colours stand for the whole row. They must be saved before ApplyStepStates
    // recolours the foregrounds, or the plain colour would be lost.
    const DeclarativeUI::SmartComponent& firstStep = mSteps.front().Component();
    const ZDrawable& first = firstStep.GetCurrentDrawable();
    mStepBackground = first.GetBackground().GetInheritedColour();
    mStepForeground = first.GetForeground().GetInheritedColour();
    mStepDisabled = firstStep.GetDisableColour();
    mBaseWidths.clear();
    for (const StepSlider& step : mSteps)
    {
        step.Component().AddListener(this);
        // With the sliders' own dragging off, a drag can run across several steps under this
        // class's control.
        step.SetOwnDrag(false);
        if (mSettings.link)
            mBaseWidths.push_back(step.Component().getWidth());
    }
    // Forces the first ApplyStepStates to set a colour on each step, even where the inherited
    // colour already matches.
    mColoured.assign(mSteps.size(), false);
    Refresh();
    ApplyStepStates();
}

// Lays the steps out after the base class has placed them, then renews the widths that links start
// from.
void StepSequencer::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mSettings.autoLayout && !mSteps.empty())
    {
        const int n = static_cast<int>(mSteps.size());
        const int available = getWidth();
        const int margin = static_cast<int>(GetScale() * mSettings.stepMargin);
        // Auto layout needs more than one pixel per step besides the margins; otherwise the steps
        // keep the bounds they have.
        if (available > margin * (n - 1) + n)
        {
            int x = 0;
            for (int i = 0; i < n; ++i)
            {
                // Each step takes an equal share of what is still left, so rounding never piles up
                // and the last step ends at the right edge. With 100 pixels, 3 steps and a margin
                // of 4, the widths are 31, 31 and 30 at x 0, 35 and 70.
                DeclarativeUI::SmartComponent& step = mSteps[static_cast<std::size_t>(i)].Component();
                const int w = static_cast<int>(std::lround(static_cast<double>(available - x - (n - 1 - i) * margin) /
                                                           static_cast<double>(n - i)));
                step.setBounds(x, step.getY(), w, step.getHeight());
                x += w + margin;
            }
        }
    }
    if (mSettings.link && !mSteps.empty())
    {
        // Recorded after the layout and before ApplyStepStates widens linked steps, so that a step
        // can return to this width when its link goes off.
        for (std::size_t i = 0; i < mSteps.size(); ++i)
            mBaseWidths[i] = mSteps[i].Component().getWidth();
        ApplyStepStates();
    }
}

// Copies the parameters into the cached state. It doesn't touch the sliders, so the constructor
// can call it before they exist; callers that need the result shown call ApplyStepStates next.
void StepSequencer::Refresh()
{
    const std::size_t n = mSettings.steps;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (mSettings.link)
            mLinkValues[i] = ValueAt(mLinkStart + i);
        if (mSettings.accent)
            mAccentValues[i] = ValueAt(mAccentStart + i);
    }
    // Maps 0 to 1 onto the steps: of 16, a value of 0.5 is step 8. A value of 1 would give 16, one
    // past the end, and is held at 15.
    const float p = ValueAt(1);
    mPlayingStep = std::min(static_cast<std::size_t>(std::max(0.0f, std::floor(static_cast<float>(n) * p))), n - 1);
    // Runs from minSteps at 0 to all steps at 1. With 16 steps and a minimum of 2, a value of 0.5
    // gives 9. The repaint depends on a change, as this method also runs on each drag event.
    const double q = ValueAt(0);
    const std::int64_t length = static_cast<std::int64_t>(
        std::round(q * static_cast<double>(n - mSettings.minSteps) + static_cast<double>(mSettings.minSteps)));
    if (length != mActiveLength)
    {
        mActiveLength = length;
        Repaint();
    }
}

void StepSequencer::UpdateViewFromModel(int paramId)
{
    // Picks the choice whose equal share of 0 to 1 holds the value. With the 15 built-in column
    // choices, 0.5 gives index 7, so 8 columns; 1 would give index 15 and is held at 14, so 32.
    const auto gridIndex = [this](std::size_t position, const std::vector<std::uint8_t>& choices) {
        const int count = static_cast<int>(choices.size());
        const int k = std::clamp(static_cast<int>(std::floor(count * ValueAt(position))), 0, count - 1);
        return static_cast<std::size_t>(choices[static_cast<std::size_t>(k)]);
    };
    // The position is tested first, because the grid parameters may lie beyond the end of the
    // list.
    const auto isAt = [this, paramId](std::size_t position) {
        return position < GetParamCount() && GetParam(position).paramId == paramId;
    };
    if (isAt(mColumnPosition))
    {
        mColumns = gridIndex(mColumnPosition, mColumnChoices);
        Repaint();
    }
    else if (isAt(mRowPosition))
    {
        mRows = gridIndex(mRowPosition, mRowChoices);
        Repaint();
    }
    else
    {
        Refresh();
        ApplyStepStates();
    }
}

// Shows the cached state on the sliders. The playing colour wins over the accent, and the accent
// over the plain foreground. Colours and widths are set where they differ, which spares needless
// updates while the position moves.
void StepSequencer::ApplyStepStates()
{
    for (std::size_t i = 0; i < mSteps.size(); ++i)
    {
        DeclarativeUI::SmartComponent& step = mSteps[i].Component();
        juce::Colour colour = mStepForeground;
        if (i == mPlayingStep)
            colour = mSettings.playingColour;
        else if (mSettings.accent && mAccentValues[i] > 0.0f)
            colour = mSettings.accentColour;
        FilledDrawable& foreground = step.GetCurrentDrawable().GetForeground();
        if (!mColoured[i] || foreground.GetInheritedColour() != colour)
        {
            foreground.SetColour(colour);
            mColoured[i] = true;
        }
        // A linked step reaches to the left edge of the next one and so covers the margin: at x 0
        // with the next at 35, a width of 31 becomes 35. Its own x stays, so the steps after it
        // are unaffected. The last step has no neighbour, and its link value changes nothing here.
        if (mSettings.link && i + 1 < mSteps.size())
        {
            const int width = mLinkValues[i] > 0.0f ? mSteps[i + 1].Component().getX() - step.getX() : mBaseWidths[i];
            if (width != step.getWidth())
                step.setSize(width, step.getHeight());
        }
    }
}

// Finds the last step that starts at or before x, which relies on the steps running from left to
// right. The margin after a step counts as that step: with steps at 0, 35 and 70, x 34 is step 0
// and x 35 is step 1. Positions outside the row give the first or last step.
std::size_t StepSequencer::StepAt(int x) const
{
    std::size_t found = 0;
    for (std::size_t i = 0; i < mSteps.size(); ++i)
        if (mSteps[i].Component().getX() <= x)
            found = i;
    return std::min(found, mSettings.steps - 1);
}

void StepSequencer::SetStepValue(std::size_t i, float v)
{
    if (i >= mSteps.size())
        return;
    const StepSlider& step = mSteps[i];
    // The first write to a step opens its gesture, and mTouched keeps later writes in the same
    // edit from opening it again.
    if (std::find(mTouched.begin(), mTouched.end(), step) == mTouched.end())
    {
        mTouched.push_back(step);
        step.BeginGesture();
    }
    step.SetValue(v);
}

// Ends the gestures of the edit and forgets its steps. The excepted step is dropped from the list
// without an end, because it closes its own gesture.
void StepSequencer::CloseTouched(const DeclarativeUI::SmartComponent* except)
{
    for (const StepSlider& step : mTouched)
        if (&step.Component() != except)
            step.EndGesture();
    mTouched.clear();
}

void StepSequencer::EditAt(int x, int y)
{
    if (x < 0)
        return;
    const float h = static_cast<float>(getHeight());
    // The top is 1 and the bottom 0: in a height of 200, y 50 gives 0.75. The clamp covers drags
    // that leave the widget above or below.
    mCurrentValue = std::clamp((h - static_cast<float>(y)) / h, 0.0f, 1.0f);
    switch (mEditMode)
    {
    case kDraw:
        SetStepValue(mCurrentStep, mCurrentValue);
        break;
    case kLine:
    {
        // Ordered so that lo is never above hi, since the unsigned differences below would wrap in
        // a line drawn to the left.
        const bool forward = mStartStep <= mCurrentStep;
        const std::size_t lo = forward ? mStartStep : mCurrentStep;
        const std::size_t hi = forward ? mCurrentStep : mStartStep;
        const float vlo = forward ? mStartValue : mCurrentValue;
        const float vhi = forward ? mCurrentValue : mStartValue;
        // A line within one step would divide by zero, so it just sets the value. Otherwise values
        // are interpolated: from step 2 at 0.2 to step 6 at 1.0, step 4 gets 2 * 0.8 / 4 + 0.2 =
        // 0.6.
        if (lo == hi)
            SetStepValue(lo, mCurrentValue);
        else
            for (std::size_t i = lo; i <= hi; ++i)
                SetStepValue(i, static_cast<float>(i - lo) * (vhi - vlo) / static_cast<float>(hi - lo) + vlo);
        break;
    }
    case kErase:
        SetStepValue(mCurrentStep, mSettings.resetValue);
        break;
    // Reached in slider drag, where the slider itself changes the value.
    default:
        break;
    }
}

void StepSequencer::SetStepsOwnDrag(bool own)
{
    for (const StepSlider& step : mSteps)
        step.SetOwnDrag(own);
}

// Starts an edit. The event is relative to the pressed slider, so its position is added to get
// sequencer coordinates.
void StepSequencer::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    const StepSlider pressed = StepSlider::Of(component);
    const juce::Point<float> down = e.getMouseDownPosition().toFloat();
    const int x = component->getX() + juce::roundToInt(down.x);
    const int y = component->getY() + juce::roundToInt(down.y);
    if (x < 0 || y < 0)
        return;
    // A right press in draw mode hands the drag to the sliders until the release, which restores
    // the saved tool.
    if (e.mods.isRightButtonDown() && mEditMode == kDraw)
    {
        mEditMode = kSliderDrag;
        SetStepsOwnDrag(true);
    }
    // The pressed step opened its own gesture and closes it at its release.
    if (pressed.IsValid() && mEditMode != kSliderDrag)
        mTouched.push_back(pressed);
    mPressX = juce::roundToInt(down.x);
    // Both ends of a line start at the pressed step; dragging then moves mCurrentStep alone.
    mStartStep = mCurrentStep = StepAt(x);
    const float h = static_cast<float>(getHeight());
    mStartValue = (h - static_cast<float>(y)) / h;
    EditAt(x, y);
    Refresh();
    ApplyStepStates();
    Repaint();
}

// The events keep coming from the pressed slider, even when the pointer is over another step, so
// the step is looked up from the position.
void StepSequencer::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (mEditMode == kSliderDrag)
        return;
    const int x = component->getX() + (juce::roundToInt(e.position.x) - mPressX) + mPressX;
    const int y = component->getY() + juce::roundToInt(e.position.y);
    mCurrentStep = StepAt(x);
    auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(component);
    // Once the pointer leaves the first step, that slider is told so and its tooltip description
    // is switched off, as the edit now concerns other steps. The release switches it on again.
    if (mCurrentStep != mStartStep && bound != nullptr)
    {
        component->mouseExit(e);
        bound->SetParamTooltipDesc(false);
    }
    EditAt(x, y);
    Refresh();
    ApplyStepStates();
    Repaint();
}

void StepSequencer::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (mEditMode == kSliderDrag)
    {
        mEditMode = mSavedEditMode;
        SetStepsOwnDrag(false);
    }
    if (e.mods.isRightButtonDown())
        mEditMode = mSavedEditMode;
    if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(component))
        bound->SetParamTooltipDesc(true);
    // The pressed slider ends its own gesture; the other steps drawn over have theirs ended here.
    CloseTouched(component);
}

// Emphasises the lines that start a group: each third for 12 columns, each fourth for 16, each
// eighth for 32 with a middle strength halfway. The remaining counts above 12, such as 24, use
// groups of eight, and below 12 the lines are equally strong.
juce::Colour StepSequencer::ColumnColour(std::size_t i) const
{
    const juce::Colour grid = mSettings.gridColour;
    const std::size_t c = mColumns;
    if (c < 12)
        return grid;
    if (c == 12)
        return i % 3 == 0 ? grid : ScaleAlpha(grid, 0.35f);
    if (c == 16)
        return i % 4 == 0 ? grid : ScaleAlpha(grid, 0.35f);
    if (c == 32)
        return i % 8 == 0 ? grid : (i % 4 == 0 ? ScaleAlpha(grid, 0.675f) : ScaleAlpha(grid, 0.35f));
    return i % 8 == 0 ? grid : ScaleAlpha(grid, 0.35f);
}

void StepSequencer::Draw(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth() - 2);
    const float h = static_cast<float>(getHeight() - 2);
    // At least 1, because it divides the width. The loop includes i equal to mColumns, which is
    // the closing line on the right: with a width of 202 and 4 columns, the lines are at 1, 51,
    // 101, 151 and 201.
    const float columns = static_cast<float>(std::max<std::size_t>(mColumns, 1));
    juce::Colour last = mSettings.gridColour;
    for (std::size_t i = 0; i <= mColumns; ++i)
    {
        last = ColumnColour(i);
        g.setColour(last);
        g.drawRect(juce::Rectangle<float>(1.0f + static_cast<float>(i) * w / columns, 1.0f, 2.0f, h), 1.0f);
    }
    g.setColour(last);
    g.drawRect(juce::Rectangle<float>(1.0f, 1.0f, w, 2.0f), 1.0f);
    g.drawRect(juce::Rectangle<float>(1.0f, static_cast<float>(getHeight() - 1), w, 2.0f), 1.0f);
    g.setColour(ScaleAlpha(mSettings.gridColour, 0.35f));
    // Starts at 1 because the top edge is already drawn; with 0 or 1 rows nothing is drawn, and no
    // division takes place.
    for (std::size_t j = 1; j < mRows; ++j)
        g.drawRect(juce::Rectangle<float>(1.0f, 1.0f + static_cast<float>(j) * h / static_cast<float>(mRows), w, 2.0f),
                   1.0f);
    juce::Colour chosen = mStepBackground;
    bool first = true;
    for (std::size_t j = 0; j < mSteps.size(); ++j)
    {
        // The background changes at each fourth step: steps 0 to 3 are plain, 4 to 7 have 60% of
        // the alpha, 8 to 11 are plain again. With uniformStepsColour they all stay plain.
        if (j % 4 == 0)
        {
            const bool dim = !first && chosen == mStepBackground && !mSettings.uniformStepsColour;
            chosen = dim ? ScaleAlpha(mStepBackground, 0.6f) : mStepBackground;
            first = false;
        }
        g.setColour(chosen);
        g.fillRect(mSteps[j].Component().getBounds());
    }
}

void StepSequencer::DrawBorder(juce::Graphics& g)
{
    if (mSteps.empty())
    {
        SmartComponent::DrawBorder(g);
        return;
    }
    // The saved state lasts until the method returns, so the clip to the span of the steps also
    // holds for the base border and the disabled overlay below.
    juce::Graphics::ScopedSaveState state(g);
    const int left = mSteps.front().Component().getX();
    g.reduceClipRegion(left, 0, mSteps.back().Component().getRight() - left, getHeight());
    // Half the height is where EditAt puts the value 0.5.
    const float middle = static_cast<float>(getHeight()) / 2.0f;
    juce::Path axis;
    axis.startNewSubPath(0.0f, middle);
    axis.lineTo(static_cast<float>(getWidth()), middle);
    if (mSettings.glowOnAxis)
        ZLookAndFeel::GetInstance().DrawGlowingStroke(g, axis, 2.0f, 16.0f, mSettings.axisColour);
    else
    {
        g.setColour(mSettings.axisColour);
        g.strokePath(axis, juce::PathStrokeType(2.0f));
    }
    if (mSettings.drawGradient)
    {
        // The trail fades in over five widths of the playing step and ends at its right edge: a
        // step 20 wide ending at 160 has its trail from 60. Among the first five steps the fill
        // starts at 0 instead, where the gradient is still transparent if the trail begins later.
        const juce::Component& playing = mSteps[std::min(mPlayingStep, mSteps.size() - 1)].Component();
        const float right = static_cast<float>(playing.getRight());
        const float trail = right - 5.0f * static_cast<float>(playing.getWidth());
        g.setGradientFill(juce::ColourGradient(juce::Colour(0x00FFFFFFu), trail, 0.0f,
                                               mSettings.axisColour.withAlpha(AlphaOf(mSettings.gradientAlpha)),
                                               right, 0.0f, false));
        const float x0 = mPlayingStep >= 5 ? trail : 0.0f;
        g.fillRect(juce::Rectangle<float>(x0, 0.0f, right - x0, static_cast<float>(getHeight())));
    }
    // The length is also the index of the first inactive step: a length of 9 out of 16 covers
    // steps 9 to 15. At full length there is nothing to cover.
    if (mActiveLength >= 0 && static_cast<std::size_t>(mActiveLength) < mSteps.size())
    {
        const juce::Rectangle<int> from = mSteps[static_cast<std::size_t>(mActiveLength)].Component().getBounds();
        const juce::Rectangle<int> to = mSteps.back().Component().getBounds();
        g.setColour(mStepDisabled);
        g.fillRect(juce::Rectangle<int>::leftTopRightBottom(from.getX(), from.getY(), to.getRight(), to.getBottom()));
    }
    SmartComponent::DrawBorder(g);
    if (IsDisabled())
    {
        g.setColour(GetDisableColour());
        g.fillRect(getLocalBounds());
    }
}

} // namespace Corvane::JuceCorvaneLib
