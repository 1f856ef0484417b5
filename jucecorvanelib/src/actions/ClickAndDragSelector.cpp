/*
 * Turns one mouse press into a stroke over sibling buttons and sliders. Create resolves the names
 * in the XML and hooks the selector to the children; a click then records mDragValue, drag events
 * hit-test the parent and hand the stroke to the component found, and the mouse up closes it.
 * Slider and ISlider are handled as separate kinds, so each has its own drag method, last-slider
 * pointer and touched list. mSwitched tells that the pointer has left the pressed slider; the
 * release resets it together with mDragValue.
 */
#include "jucecorvanelib/src/actions/ClickAndDragSelector.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ISlider;
using DeclarativeUI::SmartComponent;

namespace
{

// Keeps the list free of duplicates, so the release sends a slider one mouseUp even when the
// pointer crossed it several times. An entry whose component was deleted reads as null and cannot
// match a live item.
template <typename T>
void AddOnce(std::vector<juce::Component::SafePointer<T>>& list, T* item)
{
    if (std::none_of(list.begin(), list.end(), [item](const auto& p) { return p.getComponent() == item; }))
        list.emplace_back(item);
}

// Mouse positions arrive with fractions while the hit test takes whole pixels. Rounding goes to
// the nearest: (10.6, 4.2) becomes (11, 4).
juce::Point<int> RoundedPoint(juce::Point<float> point)
{
    return {juce::roundToInt(point.x), juce::roundToInt(point.y)};
}

} // namespace

std::unique_ptr<ClickAndDragSelector> ClickAndDragSelector::Create(XmlNode& node, const std::string& title,
                                                                   DeclarativeUI::SShared& context)
{
    const std::string parentName = context.GetRequiredAttribute("parent-name", &node, nullptr, {});
    const auto parent = context.components.find(parentName);
    // An entry holding a null pointer counts as not found, since the parent is dereferenced below
    // to look up the children.
    if (parent == context.components.end() || parent->second == nullptr)
        CORVANE_THROW("Parentcomponent " +
                      std::string(XMLUtils::ValueOf(*XMLUtils::FindAttribute("parent-name", &node, nullptr))) +
                      " not found for ClickAndDragSelector " + title);
    auto selector = std::make_unique<ClickAndDragSelector>(title, parent->second);
    DeclarativeUI::ForEachChildNode(
        node, context,
        [&](XmlNode* child) {
            if (XMLUtils::NameOf(*child) != "children")
                return;
            const std::string name = context.GetRequiredAttribute("component", child, nullptr, {});
            SmartComponent* found = parent->second->FindChildRecursive(name, true);
            if (found == nullptr)
                CORVANE_THROW("Child component " + name + " not found for ClickAndDragSelector " + title);
            selector->AddChild(found);
        },
        0);
    return selector;
}

ClickAndDragSelector::ClickAndDragSelector(const std::string& title, SmartComponent* parent)
    : ISmartComponentListener(title), mParent(parent)
{
}

void ClickAndDragSelector::AddChild(SmartComponent* child)
{
    // The check comes first, so a refused child is neither stored nor listened to. Without a click
    // on mouse down, mDragValue would still be -1 while the drag is under way.
    if (!child->GetClickOnMouseDown())
        CORVANE_THROW("Button " + child->getName().toStdString() +
                      " should be istrigonmousedown=\"1\" to be used on ClickAndDragSelector");
    // The pointer must stay visible to travel across the row.
    if (auto* slider = dynamic_cast<Slider*>(child))
        slider->SetUnboundedDrag(false);
    if (auto* slider = dynamic_cast<ISlider*>(child))
        slider->mUnboundedDrag = false;
    // The pointer is stored raw; onSmartComponentDeleted has to drop it before it dangles.
    mChildren.push_back(child);
    child->AddListener(this);
}

template <typename T>
T* ClickAndDragSelector::ChildAt(juce::Point<int> point) const
{
    if (mParent == nullptr)
        return nullptr;
    // The component found may be the parent itself or something nested in a child; the cast turns
    // whatever is not a T into null.
    return dynamic_cast<T*>(mParent->getComponentAt(point));
}

void ClickAndDragSelector::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    const std::string name = component->getName().toStdString();
    if (auto* button = dynamic_cast<Button*>(component))
    {
        // This is the state DragButton spreads over the row: 1 for on, 0 for off.
        mDragValue = button->GetToggleState() ? 1.0f : 0.0f;
        CLOG("gui", CLog::kDebug, "Click on button ", name, " on the ClickAndDragSelector : ", mDragValue);
    }
    else if (auto* slider = dynamic_cast<Slider*>(component))
    {
        // Lifts the lock an earlier stroke may have left here: DragSlider disables the drag of a
        // source the pointer leaves, and this class enables it again at the next click, not at the
        // release.
        slider->SetDragDisabled(false);
        slider->SetFollowMouse(true);
        mDragValue = slider->GetDisplayValue();
        CLOG("gui", CLog::kDebug, "Click on slider ", name, " on the ClickAndDragSelector : ", mDragValue);
    }
    else if (auto* islider = dynamic_cast<ISlider*>(component))
    {
        islider->mDragLocked = false;
        const float value = islider->GetParameterController(-1).GetValue();
        // A reversed slider is read from its other end: a parameter at 0.2 gives 0.8.
        mDragValue = islider->mReverse ? 1.0f - value : value;
        CLOG("gui", CLog::kDebug, "Click on slider ", name, " on the ClickAndDragSelector : ", mDragValue);
    }
}

void ClickAndDragSelector::onSmartComponentMouseDrag(SmartComponent* source, const juce::MouseEvent& e)
{
    if (mParent == nullptr)
        return;
    // JUCE keeps sending drag events to the pressed component, so the source stays the same while
    // the target changes. The event's position is relative to the source and must be converted
    // before the parent can be searched.
    const juce::Point<int> point = mParent->getLocalPoint(source, e.getPosition());
    juce::Component* target = mParent->getComponentAt(point);
    // Runs for slider sources too: a slider pressed at 0.3 switches on the buttons it crosses, one
    // pressed at 0 switches them off.
    DragButton(*source, target);
    if (auto* slider = dynamic_cast<Slider*>(source))
        DragSlider(*slider, target, e);
    else if (auto* islider = dynamic_cast<ISlider*>(source))
        DragISlider(*islider, target, e);
}

void ClickAndDragSelector::DragButton(SmartComponent& source, juce::Component* target)
{
    auto* button = dynamic_cast<Button*>(target);
    const bool on = mDragValue > 0.0f;
    // A button already in the wanted state is left alone, so the many drag events over one button
    // write its parameter once.
    if (button == nullptr || button->GetToggleState() == on)
        return;
    CLOG("gui", CLog::kInfo, "Drag on button ", source.getName().toStdString(), "->",
         button->getName().toStdString(), " on the ClickAndDragSelector : ", mDragValue);
    // The state must be set first: WriteStateToParameter takes no argument and works from it.
    button->SetToggleState(on);
    if (auto* controlled = dynamic_cast<ButtonControlled*>(button))
        controlled->WriteStateToParameter();
}

void ClickAndDragSelector::DragSlider(Slider& source, juce::Component* target, const juce::MouseEvent& e)
{
    Slider* out = dynamic_cast<Slider*>(target);
    if (e.mods.isShiftDown())
    {
        // With shift down and no slider driven yet, the one under the pointer is still used.
        if (mLastSlider != nullptr)
            out = mLastSlider.getComponent();
    }
    else if (out == nullptr)
    {
        // Off the row: search at the press's height (or x), so that a drag
        // above or below the bars still drives the one under the pointer.
        const juce::MouseEvent relative = e.getEventRelativeTo(mParent.getComponent());
        // For a vertical fader pressed at (20, 50) with the pointer now at (80, -30), the point
        // searched is (80, 50).
        const juce::Point<int> now = RoundedPoint(relative.position);
        const juce::Point<int> start = RoundedPoint(relative.mouseDownPosition);
        juce::Point<int> point;
        switch (source.GetStyle())
        {
        case Slider::kVerticalFader:
        case Slider::kVerticalBar:
        case Slider::kVerticalFaderAndBar:
        case Slider::kDraggableIcon:
            point = {now.x, start.y};
            break;
        case Slider::kHorizontalFader:
        case Slider::kHorizontalBar:
        case Slider::kHorizontalFaderAndBar:
            point = {start.x, now.y};
            break;
        default:
            break;
        }
        out = ChildAt<Slider>(point);
        // Over a gap the last driven slider keeps the stroke; if there is none, the call ends
        // below.
        if (out == nullptr)
            out = mLastSlider.getComponent();
    }
    if (out == nullptr)
        return;
    if (out != &source)
    {
        // Stays set until the release. After A to B and back to A, A is the source again but still
        // needs the mouseDown below, because its own drag was disabled on leaving it.
        mSwitched = true;
        source.SetDragDisabled(true);
        source.SetDriveFlag(false);
        source.mouseExit(e);
    }
    if (mSwitched)
    {
        out->SetDragDisabled(true);
        out->mouseDown(e);
    }
    // The source gets the real mouse up from JUCE, so it is not listed. The last slider was listed
    // when it became the last, so the search is spared.
    if (out != &source && out != mLastSlider.getComponent())
        AddOnce(mTouchedSliders, out);
    mLastSlider = out;
}

void ClickAndDragSelector::DragISlider(ISlider& source, juce::Component* target, const juce::MouseEvent& e)
{
    ISlider* out = dynamic_cast<ISlider*>(target);
    if (e.mods.isShiftDown())
    {
        // Unlike in DragSlider, shift before any slider was driven does nothing, even with the
        // pointer over one.
        if (mLastISlider == nullptr)
            return;
        out = mLastISlider.getComponent();
    }
    else if (out == nullptr)
    {
        const juce::MouseEvent relative = e.getEventRelativeTo(mParent.getComponent());
        const juce::Point<int> now = RoundedPoint(relative.position);
        const juce::Point<int> start = RoundedPoint(relative.mouseDownPosition);
        const juce::Point<int> point = source.mHorizontal != 0 ? juce::Point<int>{start.x, now.y}
                                                               : juce::Point<int>{now.x, start.y};
        out = ChildAt<ISlider>(point);
        if (out == nullptr)
            out = mLastISlider.getComponent();
    }
    if (out == nullptr)
        return;
    if (out != &source)
    {
        mSwitched = true;
        source.mDragLocked = true;
        source.SetDriveFlag(false);
        source.mouseExit(e);
        out->SetDriveFlag(false);
    }
    if (mSwitched)
    {
        source.mDragLocked = true;
        out->mouseDown(e);
        // Cleared again after the press, so the flag is off whatever mouseDown did to it. The
        // release sets it back on the touched sliders.
        out->SetDriveFlag(false);
    }
    if (out != &source && out != mLastISlider.getComponent())
        AddOnce(mTouchedISliders, out);
    mLastISlider = out;
}

void ClickAndDragSelector::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& e)
{
    // The mouseUp calls below can be reported back to this listener by the children being
    // released; such a nested call must not end the stroke halfway.
    if (mReleasing)
        return;
    mReleasing = true;
    // The loops run over local lists, so a change to the members during a mouseUp cannot upset
    // them. Entries of sliders deleted during the stroke are null and skipped.
    const auto sliders = std::move(mTouchedSliders);
    const auto isliders = std::move(mTouchedISliders);
    mTouchedSliders.clear();
    mTouchedISliders.clear();
    for (const auto& slider : sliders)
        if (slider != nullptr)
            slider->mouseUp(e);
    for (const auto& slider : isliders)
    {
        if (slider == nullptr)
            continue;
        slider->mouseUp(e);
        slider->SetDriveFlag(true);
    }
    mLastSlider = nullptr;
    mLastISlider = nullptr;
    mReleasing = false;
    mDragValue = -1.0f;
    mSwitched = false;
    // The pressed component is not in the touched lists, yet its flag was cleared when the pointer
    // left it, so it is restored here.
    if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(component))
        bound->SetDriveFlag(true);
}

// The loss of one child ends the whole selector: the others stop reporting to it and all pointers
// are dropped. The deleted child is skipped because it is already being destroyed. With mParent
// null, a late drag event returns at once.
void ClickAndDragSelector::onSmartComponentDeleted(SmartComponent* deleted)
{
    for (SmartComponent* child : mChildren)
        if (child != deleted)
            child->RemoveListener(this);
    mChildren.clear();
    mTouchedSliders.clear();
    mTouchedISliders.clear();
    mLastSlider = nullptr;
    mLastISlider = nullptr;
    mParent = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
