/*
 * Plays lists of timed steps on components by turning root-relative rectangles into affine
 * transforms on a timer. Create reads the XML into mAnimated; Animate then opens a Run per
 * component in mRuns, and timerCallback advances those runs until none is running. GoToStep takes
 * a run from one step to the next and ends it when the list is used up. mAnimated lasts between
 * animations while mRuns holds the batch in progress; both are keyed by raw component pointers, so
 * DropDeleted has to come before those keys are used as components. While disabled or immediate,
 * no run is opened and ApplyStep places the end state directly.
 */
#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/timing/CTiming.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
// A missing attribute counts as 0, which is also what leaves no-start off when it is not given.
double Expression(const XmlNode& step, std::string_view name)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &step, nullptr);
    return attribute == nullptr ? 0.0 : ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*attribute));
}

// The rectangle values stay fractions here and are multiplied by the root's size when a step is
// used. With a root 800 wide, an initial-pos-x of 0.25 means x = 200.
MultipleStepComponentAnimator::Step ReadStep(const XmlNode& element)
{
    MultipleStepComponentAnimator::Step step;
    step.timeMs = XMLUtils::ReadAttributeInRange<double>(
        XMLUtils::GetRequiredXmlAttribute("time-ms", &element, nullptr, {}), -DBL_MAX, DBL_MAX);
    if (const XmlAttribute* easing = XMLUtils::FindAttribute("easing", &element, nullptr))
        step.easing = GetEasingFromString(XMLUtils::ValueOf(*easing));
    step.noStart = Expression(element, "no-start") != 0.0;
    const char* initial[4] = {"initial-pos-x", "initial-pos-y", "initial-width", "initial-height"};
    const char* final[4] = {"final-pos-x", "final-pos-y", "final-width", "final-height"};
    for (int i = 0; i < 4; ++i)
    {
        step.initial[i] = Expression(element, initial[i]);
        step.final[i] = Expression(element, final[i]);
    }
    const std::string_view nodeName = XMLUtils::NameOf(element);
    if (const XmlAttribute* toFront = XMLUtils::FindAttribute("to-front", &element, nullptr))
        step.toFront = GetXmlBoolAttribute(toFront, nodeName);
    // The flag is stored per step, but AnimateComponent and GoToStep consult the first step's flag
    // alone, so that one decides for the whole run.
    if (const XmlAttribute* image = XMLUtils::FindAttribute("draw-as-image", &element, nullptr))
        step.drawAsImage = ParseXmlBool(XMLUtils::ValueOf(*image), "draw-as-image", nodeName);
    return step;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

// Builds the animator in dependency order: root, parameters, then steps. An unknown root or
// component name throws, so a typing error in the XML stops the build instead of leaving a
// component still.
std::unique_ptr<MultipleStepComponentAnimator> MultipleStepComponentAnimator::Create(XmlNode& node,
                                                                                     const std::string& title,
                                                                                     DeclarativeUI::SShared& context)
{
    SmartComponent* root = context.rootComponent;
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("component", &node, nullptr))
    {
        const std::string name(XMLUtils::ValueOf(*attribute));
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("The Animator root component " + name + " has not been found.");
        root = found->second;
    }
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    std::vector<int> ids;
    int disable = -1;
    int position = -1;
    if (parameters.paramIndices.empty())
    {
        // A single parameter is taken as the disable switch; a position parameter can be bound
        // only through the list form below.
        disable = parameters.paramIndex;
        if (disable != -1)
            ids.push_back(disable);
    }
    else
    {
        ids = parameters.paramIndices;
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            // Roles are found by substring in the entry's text. "Disable" is tested first, so an
            // entry containing both words becomes the disable parameter, and when several entries
            // match one role the last wins. An id that matches neither is still bound, but
            // UpdateViewFromModel ignores it.
            const std::string entry = i < parameters.entries.size() ? parameters.entries[i] : std::string();
            if (Contains(entry, "Disable"))
                disable = ids[i];
            else if (Contains(entry, "Position"))
                position = ids[i];
        }
    }
    auto animator = std::make_unique<MultipleStepComponentAnimator>(title, root, context.controllerGenerator, ids,
                                                                    disable, position);
    if (const XmlAttribute* oneWay = XMLUtils::FindAttribute("is-one-way", &node, context.GetStyledNode(&node)))
        animator->SetOneWay(xml_tools::ReadBoolAttribute(oneWay, XMLUtils::NameOf(node), context.GetDoubleConstants()));
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (XMLUtils::NameOf(*child) != "smartcomponent")
            continue;
        const std::string name = context.GetRequiredAttribute("title", child, nullptr, {});
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("[MultipleStepComponentAnimator] Unknown component " + name);
        // A step without time-ms is passed over silently. The others are appended in document
        // order, which is the order forward playback follows.
        for (XmlNode* element = child->first_node(); element != nullptr; element = element->next_sibling())
            if (XMLUtils::NameOf(*element) == "step" && XMLUtils::FindAttribute("time-ms", element, nullptr) != nullptr)
                animator->AddStep(found->second, ReadStep(*element));
        // Read after the steps because SetInitialStep has an effect only on a component that
        // AddStep has already entered in mAnimated.
        const int initial = XMLUtils::GetAttribute<int>("init-step", child, nullptr, -1, INT_MAX);
        if (initial != -1)
            animator->SetInitialStep(found->second, initial);
    }
    return animator;
}

// Keeps the root twice: mRoot becomes null when the root is deleted, while mWatchedRoot keeps the
// plain address so that listener callbacks can still recognise which component they are about.
MultipleStepComponentAnimator::MultipleStepComponentAnimator(const std::string& title, SmartComponent* root,
                                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                                             const std::vector<int>& paramIds, int disableParam,
                                                             int positionParam)
    : ISmartComponentListener(title),
      IViewControlled(generator, paramIds, nullptr),
      mRoot(root),
      mWatchedRoot(root),
      mDisableParam(disableParam),
      mPositionParam(positionParam)
{
    if (root != nullptr)
        root->AddListener(this);
    RegisterSignal("mscompanim_isrunning", &mIsRunning);
    RegisterSignal("mscompanim_ended", &mEnded);
    RegisterSignal("mscompanim_direction", &mDirection);
    RegisterSlot<void(int)>("animate", [this](int d) { Animate(d); });
    RegisterSlot<void()>("animateVoid", [this] { Animate(1); });
    RegisterSlot<void()>("interuptVoid", [this] { Interrupt(); });
}

// The timer is stopped first so that no tick can follow. The safe pointers then leave out
// components that are already deleted, whose listener lists no longer exist.
MultipleStepComponentAnimator::~MultipleStepComponentAnimator()
{
    stopTimer();
    if (mRoot != nullptr)
        mRoot->RemoveListener(this);
    for (auto& [key, animated] : mAnimated)
        if (animated.component != nullptr)
            animated.component->RemoveListener(this);
}

// The first step for a component creates its entry and starts watching it; later steps are
// appended to the same list. A null safe pointer is how a fresh entry is told from an existing
// one.
void MultipleStepComponentAnimator::AddStep(SmartComponent* component, const Step& step)
{
    Animated& animated = mAnimated[component];
    if (animated.component == nullptr)
    {
        animated.component = component;
        // Watched only to hear of its deletion.
        if (component != mWatchedRoot)
            component->AddListener(this);
    }
    animated.steps.push_back(step);
}

// The index is not checked here; onAllGUILoaded ignores one that lies outside the step list.
void MultipleStepComponentAnimator::SetInitialStep(SmartComponent* component, int step)
{
    const auto found = mAnimated.find(component);
    if (found != mAnimated.end())
        found->second.initialStep = step;
}

// An empty mClock tests false and falls back to the steady clock.
std::int64_t MultipleStepComponentAnimator::Now() const
{
    return mClock ? mClock() : CTiming::SteadyNowNs();
}

// Returns -1 both for an unknown component and for one that has not been placed on a step yet.
int MultipleStepComponentAnimator::GetCurrentStep(SmartComponent* component) const
{
    const auto found = mAnimated.find(component);
    return found == mAnimated.end() || !found->second.hasCurrent ? -1 : found->second.currentStep;
}

// The bounds must have a width and height other than zero, as both are divisors; Place checks this
// before calling.
juce::AffineTransform MultipleStepComponentAnimator::TransformOnto(juce::Rectangle<int> bounds, double x, double y,
                                                                   double w, double h)
{
    const double cx = bounds.getX();
    const double cy = bounds.getY();
    const float sx = static_cast<float>(w / bounds.getWidth());
    const float sy = static_cast<float>(h / bounds.getHeight());
    // Scaling acts about the parent's origin, so it also shifts the left edge, and that shift is
    // taken off here. Bounds at x 10 and 100 wide, mapped onto x 50 and width 200, give sx = 2 and
    // tx = 40 - 10 = 30: the left edge 10 goes to 50 and the right edge 110 to 250.
    const float tx = static_cast<float>(x - cx) - (sx - 1.0f) * static_cast<float>(cx);
    const float ty = static_cast<float>(y - cy) - (sy - 1.0f) * static_cast<float>(cy);
    return juce::AffineTransform(sx, 0.0f, tx, 0.0f, sy, ty);
}

// The transform is worked out afresh from the untransformed bounds each time, so successive ticks
// do not build up on one another.
void MultipleStepComponentAnimator::Place(SmartComponent& component, double x, double y, double w, double h) const
{
    if (component.getWidth() <= 0 || component.getHeight() <= 0)
        return;
    component.setTransform(TransformOnto(component.getBounds(), x, y, w, h));
}

// Places a component at once, without a run or any signal. It serves disabled and immediate
// requests, the initial step and root resizes. Unknown or deleted components, a missing root and
// an index outside the list are ignored.
void MultipleStepComponentAnimator::ApplyStep(SmartComponent* component, int i, bool useFinal)
{
    const auto found = mAnimated.find(component);
    if (found == mAnimated.end() || found->second.component == nullptr || mRoot == nullptr)
        return;
    Animated& animated = found->second;
    if (i < 0 || i >= static_cast<int>(animated.steps.size()))
        return;
    const Step& step = animated.steps[static_cast<std::size_t>(i)];
    const double* f = useFinal ? step.final : step.initial;
    const double rw = mRoot->getWidth();
    const double rh = mRoot->getHeight();
    if (step.toFront)
        component->toFront(false);
    // For a root of 800 by 600, the fractions 0.5, 0.25, 0.5, 0.5 give a rectangle at 400, 150
    // that is 400 wide and 300 high.
    Place(*component, f[0] * rw, f[1] * rh, f[2] * rw, f[3] * rh);
    // Remembered so that onSmartComponentResized can place the same step again for the new root
    // size.
    animated.currentStep = i;
    animated.hasCurrent = true;
}

// Starts or turns round the runs of all components that have steps, then announces the direction
// and ticks once. Any d above 0 is reduced to 1, because the run code computes with the values 0
// and 1.
void MultipleStepComponentAnimator::Animate(int d)
{
    d = d > 0 ? 1 : 0;
    mLastDirection = d == 1;
    if (isTimerRunning())
        stopTimer();
    DropDeleted();
    for (auto& [component, animated] : mAnimated)
        if (!animated.steps.empty())
            AnimateComponent(component, animated, d);
    mDirection(d);
    // The first tick runs now instead of one timer interval later. It stamps the runs' start time
    // and starts the timer; when disabled or immediate it sends the end signals instead.
    timerCallback();
}

// Chooses between three cases: a jump to the end state, a fresh run, or the reversal of a run in
// progress.
void MultipleStepComponentAnimator::AnimateComponent(SmartComponent* component, Animated& animated, int d)
{
    if (mOneWay && d == 0)
        return;
    const int count = static_cast<int>(animated.steps.size());
    if (mDisabled || mImmediate)
    {
        // Forward ends on the last step's final rectangle, backward on the first step's initial
        // one, the same places a full run would lead to.
        ApplyStep(component, d != 0 ? count - 1 : 0, d != 0);
        return;
    }
    const auto found = mRuns.find(component);
    if (found == mRuns.end())
    {
        if (animated.steps.front().drawAsImage)
            component->SetBufferToImage(true, true);
        // Starts one place outside the list, so that GoToStep's move by one lands on the first
        // step to play. With 3 steps, forward passes -1 and gets step 0; backward passes 3 and
        // gets step 2.
        GoToStep(component, animated, d, d != 0 ? -1 : count);
        return;
    }
    Run& run = found->second;
    // A finished run stays in mRuns until the whole batch has ended, so it can be found here
    // without being in motion.
    if (!run.running)
        return;
    run.direction = 1 - run.direction;
    std::swap(run.start, run.target);
    // The time left becomes the time spent, so a linear run turns round without a jump. From 0 to
    // 100 over 200 ms, 50 ms in stands at 25; swapped, 150 ms of the way from 100 to 0 is again
    // 25.
    run.elapsed = run.duration - run.elapsed;
}

// Takes the neighbour of step i in direction d and loads it into the component's run. When there
// is no neighbour, or the root is gone, the run is marked as finished but kept in the map, since
// timerCallback may be looping over mRuns at that moment.
void MultipleStepComponentAnimator::GoToStep(SmartComponent* component, Animated& animated, int d, int i)
{
    const int j = d == 1 ? i + 1 : i - 1;
    Run& run = mRuns[component];
    if (j >= 0 && j < static_cast<int>(animated.steps.size()) && mRoot != nullptr)
    {
        animated.currentStep = j;
        animated.hasCurrent = true;
        const Step& step = animated.steps[static_cast<std::size_t>(j)];
        const double r[4] = {static_cast<double>(mRoot->getWidth()), static_cast<double>(mRoot->getHeight()),
                             static_cast<double>(mRoot->getWidth()), static_cast<double>(mRoot->getHeight())};
        Run next;
        next.step = j;
        next.direction = d;
        for (int k = 0; k < 4; ++k)
        {
            // Playing backward swaps the two rectangles, so a step leads from its final to its
            // initial one.
            next.start[k] = (d != 0 ? step.initial[k] : step.final[k]) * r[k];
            next.target[k] = (d != 0 ? step.final[k] : step.initial[k]) * r[k];
        }
        if (step.noStart)
        {
            // With no-start, the motion begins where the component is seen now, that is its bounds
            // with the current transform applied, in place of the declared starting rectangle.
            const juce::Rectangle<float> here =
                component->getBounds().toFloat().transformedBy(component->getTransform());
            next.start[0] = here.getX();
            next.start[1] = here.getY();
            next.start[2] = here.getWidth();
            next.start[3] = here.getHeight();
        }
        next.duration = step.timeMs;
        next.easing = step.easing;
        next.running = true;
        if (step.toFront)
            component->toFront(false);
        // Replaces the whole run, so elapsed and lastTick return to 0. Time spent beyond the
        // previous step's duration is not carried into this one.
        run = next;
        return;
    }
    const int index = run.step;
    const int direction = run.direction;
    // A default Run has running set to false, which is what timerCallback looks for to detect the
    // end of the batch.
    run = Run{};
    run.step = index;
    run.direction = direction;
    if (!animated.steps.empty() && animated.steps.front().drawAsImage)
    {
        component->SetBufferToImage(false, true);
        component->repaint();
    }
}

// Progress is limited to 1, and the result is held at the target in case the easing goes beyond
// it. From 100 to 200, an eased value of 1.1 would give 210 and is held to 200; from 200 to 100 it
// would give 90 and is held to 100.
double MultipleStepComponentAnimator::Interpolate(const Run& run, double start, double target) const
{
    const double p = run.duration <= 0.0 ? 1.0 : std::min(1.0, run.elapsed / run.duration);
    const double v = ComputeEasing(static_cast<float>(p), run.easing) * (target - start) + start;
    return target >= start ? std::min(v, target) : std::max(v, target);
}

void MultipleStepComponentAnimator::TickComponent(SmartComponent* component, Animated& animated, Run& run,
                                                  std::int64_t now)
{
    // Accumulated in fractions of a millisecond: whole-millisecond steps
    // would lose time at every fast tick.
    run.elapsed += static_cast<double>(now - run.lastTick) / 1.0e6;
    run.lastTick = now;
    if (run.start[0] != run.target[0] || run.start[1] != run.target[1])
        Place(*component, Interpolate(run, run.start[0], run.target[0]), Interpolate(run, run.start[1], run.target[1]),
              Interpolate(run, run.start[2], run.target[2]), Interpolate(run, run.start[3], run.target[3]));
    // The placement above has already used the full progress when this is reached, so the step's
    // end is shown before the next one is loaded. A 100 ms step ticked at 0, 40, 80 and 120 ms
    // ends at 120. Direction and step are passed by value because GoToStep overwrites this same
    // run.
    if (run.running && (run.elapsed > run.duration || run.duration <= 0.0))
        GoToStep(component, animated, run.direction, run.step);
}

// Serves both as the timer's tick and as the direct first call from Animate. It advances the runs,
// reports that they are running, and closes the batch once the last one has stopped.
void MultipleStepComponentAnimator::timerCallback()
{
    if (mDisabled || mImmediate)
    {
        stopTimer();
        mIsRunning(0);
        mEnded();
        return;
    }
    DropDeleted();
    if (mRuns.empty())
        return;
    const std::int64_t now = Now();
    for (auto& [component, run] : mRuns)
    {
        // Zero marks a run, or a newly loaded step, that has not been ticked yet. Its first tick
        // adds no time and so shows the starting position.
        if (run.lastTick == 0)
            run.lastTick = now;
        TickComponent(component, mAnimated[component], run, now);
    }
    if (!isTimerRunning())
        startTimer(kTickMs);
    mIsRunning(1);
    const bool running = std::any_of(mRuns.begin(), mRuns.end(), [](const auto& entry) { return entry.second.running; });
    if (running)
        return;
    // Cleared before the end signals go out, so a slot that calls Animate in reply begins a new
    // batch and does not meet the finished runs.
    mRuns.clear();
    stopTimer();
    mIsRunning(0);
    mEnded();
}

// Components stay where the last tick left them. mEnded is not sent, so listeners can tell an
// interruption from a completed run.
void MultipleStepComponentAnimator::Interrupt()
{
    mRuns.clear();
    if (isTimerRunning())
    {
        stopTimer();
        mIsRunning(0);
    }
}

// The run is erased first, while the iterator still gives its key. Erasing from mAnimated returns
// the next valid iterator, which is why the loop advances in two places.
void MultipleStepComponentAnimator::DropDeleted()
{
    for (auto it = mAnimated.begin(); it != mAnimated.end();)
    {
        if (it->second.component == nullptr)
        {
            mRuns.erase(it->first);
            it = mAnimated.erase(it);
        }
        else
            ++it;
    }
}

// Losing the root ends all motion, as the fractions then have nothing to refer to. If the root was
// itself animated, its entry in mAnimated is left for DropDeleted.
void MultipleStepComponentAnimator::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mWatchedRoot)
    {
        mWatchedRoot = nullptr;
        mRoot = nullptr;
        mRuns.clear();
        stopTimer();
        return;
    }
    mRuns.erase(component);
    mAnimated.erase(component);
}

// Only the root's size matters, since the rectangles are fractions of it. Components that have not
// been placed on a step yet are left alone.
void MultipleStepComponentAnimator::onSmartComponentResized(SmartComponent* component)
{
    if (component != mWatchedRoot || mRoot == nullptr)
        return;
    for (auto& [animatedComponent, animated] : mAnimated)
        if (animated.hasCurrent && animated.component != nullptr)
            ApplyStep(animatedComponent, animated.currentStep, mLastDirection);
}

// Any disable value above 0 disables. The position is split at 0.5, with 0.5 itself meaning
// forward, and a change that stays on the same side starts nothing. Before loading has finished,
// position changes are ignored; onAllGUILoaded reads the value afterwards.
void MultipleStepComponentAnimator::UpdateViewFromModel(int paramId)
{
    if (paramId != mDisableParam && paramId != mPositionParam)
        return;
    const float v = std::clamp(GetParameterController(paramId).GetValue(), 0.0f, 1.0f);
    if (paramId == mDisableParam)
        mDisabled = v > 0.0f;
    else if (paramId == mPositionParam)
    {
        const bool p = v >= 0.5f;
        if (p != mLastDirection && mLoaded)
        {
            mLastDirection = p;
            Animate(p ? 1 : 0);
        }
    }
}

// Puts components on their initial steps, then brings them in line with the position parameter.
// mLoaded must be set before that, or UpdateViewFromModel would ignore the position.
void MultipleStepComponentAnimator::onAllGUILoaded()
{
    for (auto& [component, animated] : mAnimated)
        if (animated.initialStep >= 0 && animated.initialStep < static_cast<int>(animated.steps.size()))
            ApplyStep(component, animated.initialStep, false);
    mLoaded = true;
    if (mPositionParam != -1)
    {
        const bool disabled = mDisabled;
        // Disabled for the length of this call so that a position of 0.5 or more jumps to the end
        // state and does not play an animation on opening. The earlier setting is put back
        // afterwards.
        mDisabled = true;
        UpdateViewFromModel(mPositionParam);
        mDisabled = disabled;
    }
}

} // namespace Corvane::JuceCorvaneLib
