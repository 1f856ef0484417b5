/*
 * Gives a view a hover delay for modulation drags and builds the chosen view from XML. Entering
 * with a modulation source either emits the signal at once or starts a timer, and leaving stops
 * that timer. The template bodies live here, so the usable views are those instantiated below.
 */
#include "jucecorvanelib/src/widgets/modulation/ModulationDragTarget.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/modulation/IDragSource.h"

#include "basictools/exception/CException.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kDefaultDelayMs = 300;

bool IsModulationSource(const juce::DragAndDropTarget::SourceDetails& details)
{
    // The source component is weakly referenced; if it has been deleted, the cast gets null and
    // the answer is false.
    return dynamic_cast<const IDragSource*>(details.sourceComponent.get()) != nullptr;
}
} // namespace

template <class View>
template <typename... ViewArgs>
ModulationDragTargetT<View>::ModulationDragTargetT(int delayMs, ViewArgs&&... viewArgs)
    : View(std::forward<ViewArgs>(viewArgs)...), mDelayMs(delayMs)
{
    // Registered on construction, so the signal exists whether or not anyone asks for it. The
    // explicit this-> is needed because View is a template parameter.
    this->RegisterSignal("IsDraggedOverByASource", &mIsDraggedOver);
}

template <class View>
ModulationDragTargetT<View>::~ModulationDragTargetT()
{
    stopTimer();
}

template <class View>
bool ModulationDragTargetT<View>::isInterestedInDragSource(const SourceDetails& details)
{
    return IsModulationSource(details);
}

template <class View>
void ModulationDragTargetT<View>::itemDragEnter(const SourceDetails& details)
{
    if (!IsModulationSource(details))
        return;
    // With a delay of 0 or less the signal fires inside this call and no timer is involved.
    if (mDelayMs < 1)
        mIsDraggedOver();
    else
        startTimer(mDelayMs);
}

template <class View>
void ModulationDragTargetT<View>::itemDragExit(const SourceDetails&)
{
    stopTimer();
}

template <class View>
void ModulationDragTargetT<View>::timerCallback()
{
    // JUCE timers repeat, so without this the signal would fire again after every further delay
    // while the source stays.
    stopTimer();
    mIsDraggedOver();
}

// The header declares the same instantiations extern. A new view needs a line here, one in the
// header and a branch in Create, otherwise its use fails to link or cannot be chosen from XML.
template class ModulationDragTargetT<DeclarativeUI::SmartComponent>;
template class ModulationDragTargetT<DeclarativeUI::SmartComponentMouseGroup>;
template class ModulationDragTargetT<Button>;

std::unique_ptr<DeclarativeUI::SmartComponent> ModulationDragTarget::Create(XmlNode& node, const std::string& name,
                                                                           DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    // Constants are expanded before the comparison, so the view may be named by a constant. The
    // match is exact: "Button" with a capital is rejected.
    const std::string view = context.ExpandConstants(XMLUtils::GetAttributeOr("view", &node, style, "button"));
    const int delay = XMLUtils::GetAttribute<int>("timer-delay", &node, style, kDefaultDelayMs,
                                                  context.GetDoubleConstants(), INT_MAX);
    if (view == "smartcomponent")
        return std::make_unique<ModulationDragTargetT<DeclarativeUI::SmartComponent>>(delay, name);
    if (view == "smartcomponentmousegroup")
        return std::make_unique<ModulationDragTargetT<DeclarativeUI::SmartComponentMouseGroup>>(delay, name);
    if (view == "button")
    {
        const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
        auto button = std::make_unique<ModulationDragTargetT<Button>>(delay, name, false);
        button->SetToggleAttributes(toggle);
        // The target is always a push button, whatever the node says.
        button->SetToggleable(false);
        return button;
    }
    CORVANE_THROW("[ModulationDragTarget] Unsupported view: " + view +
                  ". You might need to implement it in ModulationDragTarget file first.");
}

} // namespace Corvane::JuceCorvaneLib
