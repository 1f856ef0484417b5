// Loading, jack discovery, drawing the cables from the parameters, the
// simulation timer and the jacks' visibility.

#include "jucecorvanelib/src/widgets/cables/CableManager.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/MessageThreadRule.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/cables/CableAttributes.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "jucecorvanelib/src/widgets/cables/ICablePointer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr const char* kPrefix = "Cable Manager - ";

/** A count of jacks, one parameter each at most. */
int RequiredCount(const XmlNode& node, std::string_view name, const DeclarativeUI::SShared& context)
{
    // The attribute is required, and the count must lie between 0 and the largest number of
    // parameters the context allows.
    return XMLUtils::ReadAttributeInRange<int>(XMLUtils::GetRequiredXmlAttribute(name, &node, nullptr, {}),
                                               context.GetDoubleConstants(), 0,
                                               DeclarativeUI::ParametersAttributes::MaxParamCount(context));
}

// An absent attribute leaves the field untouched, so the defaults in the settings stand. A present
// one must fit a float even though the field is a double.
void ReadNumber(const XmlNode& node, std::string_view name, double& field)
{
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &node, nullptr))
        field = XMLUtils::ReadAttributeInRange<float>(*attribute, -FLT_MAX, FLT_MAX);
}
} // namespace

// Builds a manager with one parameter per input: position k in paramIds is also the slot of that
// input's jack and cable. The jacks do not exist yet, so the constructor checks the parameters
// alone, and the tables are filled in UpdateAfterChildrenLoading.
CableManager::CableManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds, int nbInputs, int nbOutputs, int noneIndex,
                           const CableSimulationSettings& settings)
    : DeclarativeUI::SmartComponent(name),
      DeclarativeUI::ISmartComponentListener(name + "_Listener"),
      DeclarativeUI::IViewControlled(generator, paramIds, this),
      mNbInputs(nbInputs),
      mNbOutputs(nbOutputs),
      mNoneIndex(noneIndex),
      mDragSourceIndex(noneIndex),
      mSettings(settings),
      mPointer(&ICablePointer::System())
{
    // This extra rope belongs to no input. Tick and WakeSimulation use it without a null check, so
    // it has to exist from here until the simulation is stopped in the destructor. It is added as
    // a child without being shown.
    mCurrentCable = std::make_unique<CableRope>("Current Cable", 0.0, 0.0, 0.0, 0.0, mSettings);
    mCurrentCable->SetPressed(true);
    addChildComponent(mCurrentCable->GetStyle());

    if (static_cast<int>(paramIds.size()) != nbInputs)
        CORVANE_THROW(std::string(kPrefix) + "The number of cable inputs does not match the number of parameters");
    // The first parameter sets the number of values the others must have, which lets ValueCount
    // ask the first one on behalf of all of them.
    const int firstCount = CheckParamIsDiscrete(paramIds.front());
    for (std::size_t k = 1; k < paramIds.size(); ++k)
    {
        // Every cable parameter indexes the one output table.
        if (CheckParamIsDiscrete(paramIds[k]) != firstCount)
            CORVANE_THROW(std::string(kPrefix) + "The cable parameter " + GetParameterControllerAt(k).GetName() +
                          " does not have the values of the first cable parameter");
    }

    const auto slot = [this](void (CableManager::*method)(int, int)) {
        return std::function<void(int, int)>([this, method](int index, int enabled) { (this->*method)(index, enabled); });
    };
    RegisterSlot<void(int, int)>("SetInputMenuItemEnabled", slot(&CableManager::SetInputMenuItemEnabled));
    RegisterSlot<void(int, int)>("SetInputSubMenuEnabled", slot(&CableManager::SetInputSubMenuEnabled));
    RegisterSlot<void(int, int)>("SetOutputMenuItemEnabled", slot(&CableManager::SetOutputMenuItemEnabled));
    RegisterSlot<void(int, int)>("SetOutputSubMenuEnabled", slot(&CableManager::SetOutputSubMenuEnabled));
}

CableManager::~CableManager()
{
    // The order matters: the mouse listener and the simulation go first, because Tick uses
    // mCurrentCable, which is released at the end. An open gesture is ended while the jacks and
    // cables are still there.
    juce::Desktop::getInstance().removeGlobalMouseListener(&mPointerWatch);
    StopSimulation();
    // A gesture cut short by the editor closing still closes its undo step.
    if (mDragState != kIdle)
        EndGesture();
    // Leave the jacks before anything else: deletion is not hiding.
    Unregister();
    mCables.clear();
    mCurrentCable.reset();
}

void CableManager::Unregister()
{
    // The loop runs over a copy, so taking the manager off a jack cannot disturb the list being
    // walked.
    const auto watched = GetWatchedComponents();
    for (DeclarativeUI::SmartComponent* jack : watched)
        jack->RemoveListener(this);
}

std::unique_ptr<DeclarativeUI::SmartComponent> CableManager::Create(XmlNode& node, const std::string& name,
                                                                    DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    // A node may name a list of parameters or a single one. With no list and a single index of 7,
    // the ids become {7}; with neither they stay empty.
    std::vector<int> ids = attributes.paramIndices;
    if (ids.empty() && attributes.paramIndex != -1)
        ids.push_back(attributes.paramIndex);
    const int nbInputs = RequiredCount(node, "nb-inputs", context);
    const int nbOutputs = RequiredCount(node, "nb-outputs", context);
    const int noneIndex = ReadCableIndex(XMLUtils::GetRequiredXmlAttribute("none-index", &node, nullptr, {}), context);

    CableSimulationSettings settings;
    ReadNumber(node, "gravity", settings.mGravity);
    ReadNumber(node, "spring_damping", settings.mSpringDamping);
    ReadNumber(node, "air_damping", settings.mAirDamping);
    ReadNumber(node, "spring_strength", settings.mSpringStrength);
    ReadNumber(node, "delta_time", settings.mDeltaTime);
    ReadNumber(node, "mass", settings.mMass);
    ReadNumber(node, "finger_strength", settings.mFingerStrength);
    ReadNumber(node, "finger_size", settings.mFingerSize);
    ReadNumber(node, "cable_tension", settings.mCableTension);
    if (const XmlAttribute* finger = XMLUtils::FindAttribute("finger_active", &node, nullptr))
        settings.mFingerActive = ParseXmlBool(XMLUtils::ValueOf(*finger), "finger_active", XMLUtils::NameOf(node));

    auto manager = std::make_unique<CableManager>(name, attributes.generator,
                                                  ids, nbInputs, nbOutputs, noneIndex, settings);
    // Walks the direct children in document order and adds the submenus of one kind. An entry
    // without a title or a display order, on itself or in the style, is passed over without an
    // error.
    const auto readSubMenus = [&](std::string_view element, bool input) {
        for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
             child = XMLUtils::NextSiblingElement(*child))
        {
            if (XMLUtils::NameOf(*child) != element)
                continue;
            const XmlAttribute* title = XMLUtils::FindAttribute("title", child, style);
            const XmlAttribute* order = XMLUtils::FindAttribute("display-order", child, style);
            if (title == nullptr || order == nullptr)
                continue;
            const std::string titleText(XMLUtils::ValueOf(*title));
            const std::string orderText(XMLUtils::ValueOf(*order));
            if (input)
                manager->AddInputSubMenu(titleText, orderText);
            else
                manager->AddOutputSubMenu(titleText, orderText);
        }
    };
    readSubMenus("input-submenu", true);
    readSubMenus("output-submenu", false);
    return manager;
}

// The number of values is also the size of the output table. Without parameters it is 0.
int CableManager::ValueCount() const
{
    return GetParamCount() == 0 ? 0 : GetParameterControllerAt(0).GetNbItems();
}

// Finds the jacks by name and fills the three tables. It must run once the children are loaded, as
// a missing jack stops the build with an exception. Inputs and cables are indexed by parameter
// position, outputs by parameter value.
void CableManager::UpdateAfterChildrenLoading()
{
    juce::Desktop::getInstance().addGlobalMouseListener(&mPointerWatch);
    WakeSimulation();
    const std::string name = getName().toStdString();
    mInputs.assign(static_cast<std::size_t>(std::max(mNbInputs, 0)), nullptr);
    mCables.resize(mInputs.size());
    mOutputs.assign(static_cast<std::size_t>(std::max(ValueCount(), 0)), nullptr);

    // Jack names count from 1: a manager named Patch looks for "Patch In 1", "Patch In 2" and so
    // on.
    for (int i = 1; i <= mNbInputs; ++i)
    {
        const std::string jackName = name + " In " + std::to_string(i);
        auto* jack = dynamic_cast<CableInput*>(FindChildRecursive(jackName, true));
        if (jack == nullptr)
            CORVANE_THROW(std::string(kPrefix) + "Cable input not found: " + jackName);
        // The slot comes from the jack's parameter and not from the number in its name. With the
        // ids {12, 10}, a jack for parameter 10 gets slot 1 even if it is called In 1.
        const int k = GetParamIdxFromId(jack->GetParamId());
        if (k < 0 || k >= static_cast<int>(mInputs.size()))
            CORVANE_THROW(std::string(kPrefix) + "Param id for cable input: " + jackName +
                          " not found in the cable manager param list");
        mInputs[static_cast<std::size_t>(k)] = jack;
        jack->AddListener(this);
        const juce::Point<int> at = jack->getPosition();
        // The cable starts with both ends on the same point. UpdateChildrenBounds at the end of
        // this method gives it its real ends.
        auto cable = std::make_unique<CableRope>("Cable Input " + std::to_string(i), at.x, at.y, at.x, at.y, mSettings);
        // Position 0 inserts the cable behind the other children, so the jacks are painted over
        // it.
        addChildComponent(cable->GetStyle(), 0);
        mCables[static_cast<std::size_t>(k)] = std::move(cable);
    }
    // The current cable goes above everything else, without taking the keyboard focus.
    mCurrentCable->GetStyle().toFront(false);
    // This must be set before the call to UpdateChildrenBounds below, which otherwise returns
    // before placing any cable.
    mCablesCreated = true;

    const std::vector<std::string> targets = GetParamCount() == 0 ? std::vector<std::string>{}
                                                                  : GetParameterControllerAt(0).GetItems();
    for (int j = 1; j <= mNbOutputs; ++j)
    {
        const std::string jackName = name + " Out " + std::to_string(j);
        auto* jack = dynamic_cast<CableOutput*>(FindChildRecursive(jackName, true));
        if (jack == nullptr)
            CORVANE_THROW(std::string(kPrefix) + "Cable output not found: " + jackName);
        // An output's slot is the position of its target in the parameter's list of values. With
        // the targets None, A, B, a jack for B gets slot 2, so a cable parameter at 2 is drawn to
        // it. Values that have no jack keep a null slot.
        const auto found = std::find(targets.begin(), targets.end(), jack->GetOutTarget());
        if (found == targets.end())
            CORVANE_THROW(std::string(kPrefix) + "Target : " + jack->GetOutTarget() + ", for cable ouput: " +
                          jackName + " not found in the cable manager out target list");
        const auto p = static_cast<std::size_t>(found - targets.begin());
        if (p < mOutputs.size())
            mOutputs[p] = jack;
        jack->AddListener(this);
    }
    SetJackBorders(false, false);
    UpdateChildrenBounds();
}

void CableManager::UpdateChildrenBounds()
{
    DeclarativeUI::SmartComponent::UpdateChildrenBounds();
    // Bounds can change before the jacks have been found, and then there is nothing to place.
    if (mInputs.empty() || !mCablesCreated)
        return;
    if (mInputs.front() != nullptr)
    {
        // The width of the first input jack is used for all cables, including the current one.
        const int width = mInputs.front()->getWidth();
        for (auto& cable : mCables)
            if (cable != nullptr)
                cable->GetStyle().SetWidth(width);
        mCurrentCable->GetStyle().SetWidth(width);
    }
    // A new layout moves the jacks, so the cable ends have to be computed again.
    UpdateAllCables();
}

void CableManager::UpdateAllCables()
{
    // The components are touched below, so the call must come from the message thread.
    DeclarativeUI::MessageThreadRule::Check("CableManager::UpdateAllCables");
    if (PutOffWhileHidden())
        return;
    for (int k = 0; k < static_cast<int>(mCables.size()); ++k)
        UpdateCable(k);
}

void CableManager::UpdateViewFromModel(int paramId)
{
    if (!mCablesCreated)
        return;
    // The loop does not stop at the first match, so a parameter listed at several positions
    // updates the cable at each of them.
    for (std::size_t k = 0; k < mCables.size() && k < GetParamCount(); ++k)
        if (GetParam(k).paramId == paramId)
            UpdateCable(static_cast<int>(k));
}

// A position outside the parameters reads as no connection, which makes UpdateCable hide the
// cable.
int CableManager::GetCurrentIndex(int k) const
{
    if (k < 0 || static_cast<std::size_t>(k) >= GetParamCount())
        return mNoneIndex;
    return GetParameterControllerAt(static_cast<std::size_t>(k)).GetDiscreteIndex();
}

// The result may be null for a valid position too: a deleted jack leaves its slot empty. GetOutput
// follows the same rule.
CableInput* CableManager::GetInput(int k) const
{
    return k >= 0 && static_cast<std::size_t>(k) < mInputs.size() ? mInputs[static_cast<std::size_t>(k)] : nullptr;
}

CableOutput* CableManager::GetOutput(int p) const
{
    return p >= 0 && static_cast<std::size_t>(p) < mOutputs.size() ? mOutputs[static_cast<std::size_t>(p)] : nullptr;
}

CableRope* CableManager::GetCable(int k) const
{
    return k >= 0 && static_cast<std::size_t>(k) < mCables.size() ? mCables[static_cast<std::size_t>(k)].get()
                                                                   : nullptr;
}

int CableManager::FindInputIndex(const juce::Component* jack) const
{
    // Emptied slots hold null, so searching for a null jack could find one of them. The null test
    // below turns that into -1.
    const auto found = std::find(mInputs.begin(), mInputs.end(), jack);
    return jack == nullptr || found == mInputs.end() ? -1 : static_cast<int>(found - mInputs.begin());
}

int CableManager::FindOutputIndex(const juce::Component* jack) const
{
    const auto found = std::find(mOutputs.begin(), mOutputs.end(), jack);
    return jack == nullptr || found == mOutputs.end() ? -1 : static_cast<int>(found - mOutputs.begin());
}

juce::Point<int> CableManager::CentreOf(const juce::Component& jack) const
{
    // The difference of screen positions works however deeply the jack is nested. Halving is done
    // in integers, so a jack 25 wide has its centre at 12.
    return jack.getScreenPosition() - getScreenPosition() + juce::Point<int>(jack.getWidth() / 2, jack.getHeight() / 2);
}

bool CableManager::IsVisibleInside(const juce::Component* jack) const
{
    // The walk stops at the manager, whose own visibility does not count here. One hidden parent
    // in between is enough to hide the jack, and a null jack counts as hidden.
    for (const juce::Component* c = jack; c != nullptr && c != this; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return jack != nullptr;
}

// Brings one cable in line with its parameter. It is shown only if the value names an output with
// a jack and both jacks are visible inside the manager; otherwise it is hidden.
void CableManager::UpdateCable(int k)
{
    CableRope* cable = GetCable(k);
    if (cable == nullptr || PutOffWhileHidden())
        return;
    ++mCableUpdates;
    const int index = GetCurrentIndex(k);
    const CableInput* input = GetInput(k);
    // Values up to and including the none index mean no cable. With a none index of 0 the first
    // drawable value is 1; with -1 it is 0.
    const CableOutput* output = index > mNoneIndex ? GetOutput(index) : nullptr;
    if (output != nullptr && IsVisibleInside(input) && IsVisibleInside(output))
    {
        cable->GetStyle().SetColour(output->GetCableColour());
        const juce::Point<int> from = CentreOf(*input);
        const juce::Point<int> to = CentreOf(*output);
        cable->Reset(from.x, from.y, to.x, to.y);
        cable->UpdatePathIfMoved();
        cable->GetStyle().setVisible(true);
        // A cable that was just placed has to settle, so the simulation must run even if it had
        // paused.
        WakeSimulation();
    }
    else
        cable->GetStyle().setVisible(false);
}

void CableManager::WakeSimulation()
{
    // The count is cleared even when the simulation is running, so that a pause about to begin is
    // put off.
    mRestTicks = 0;
    if (IsSimulating())
        return;
    // The ropes are handed the present time before the ticks start again, from the same clock that
    // Tick passes to Step.
    const std::uint32_t now = mPointer->GetMilliseconds();
    mCurrentCable->Resume(now);
    for (auto& cable : mCables)
        if (cable != nullptr)
            cable->Resume(now);
    // A frame clock found from this component drives the ticks if there is one; the manager's own
    // timer is the fallback.
    if (DeclarativeUI::FrameClock* clock = DeclarativeUI::FrameClock::Find(*this))
        clock->Attach(*this);
    else
        startTimer(kTimerPeriodMs);
}

void CableManager::StopSimulation()
{
    // Both sources of ticks are stopped, whichever of them was in use; stopping a timer that is
    // not running does nothing.
    stopTimer();
    if (DeclarativeUI::FrameClock* clock = GetFrameClock())
        clock->Detach(*this);
}

// One step of the simulation: it updates the finger position, moves the current cable and the
// visible cables, and counts how long everything has been still.
void CableManager::Tick()
{
    const std::uint32_t now = mPointer->GetMilliseconds();
    const bool buttonDown = mPointer->IsButtonDown();
    const juce::Point<double> finger = mSettings.mFingerPosition;
    // The finger follows the pointer while no button is down, and also during a drag if the finger
    // is not active. Otherwise it stays where it was when the button went down.
    if (!buttonDown || (!mSettings.mFingerActive && mDragState != kIdle))
    {
        const juce::Point<float> local = mPointer->GetScreenPosition() - getScreenPosition().toFloat();
        // Whole pixels let the exact comparison with the previous position below succeed for a
        // still pointer: 10.3 and 10.4 both become 10.
        mSettings.mFingerPosition = {std::round(local.x), std::round(local.y)};
    }
    mCurrentCable->SetPressed(buttonDown);
    mCurrentCable->Step(now);
    mCurrentCable->UpdatePathIfMoved();
    bool resting = !buttonDown && mDragState == kIdle && finger == mSettings.mFingerPosition &&
                   (!mCurrentCable->GetStyle().isVisible() || mCurrentCable->IsAtRest());
    // The cables are direct children: they show when visible and the manager
    // shows. Asked once, as the toolkit asks the window system every time.
    if (isShowing())
        for (auto& cable : mCables)
            if (cable != nullptr && cable->GetStyle().isVisible())
            {
                cable->Step(now);
                cable->UpdatePathIfMoved();
                // Once one cable moves, the others are no longer asked whether they rest, but they
                // have still been stepped.
                resting = resting && cable->IsAtRest();
            }
    // Hanging still under a still pointer, the cables need no timer: an
    // open editor costs next to nothing while nobody touches it.
    mRestTicks = resting ? mRestTicks + 1 : 0;
    if (mRestTicks >= kRestTicksBeforePause)
        StopSimulation();
}

void CableManager::onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* jack, bool showing)
{
    // A drag from the jack that disappears ends first, before any disconnection is written or any
    // cable redrawn.
    if (!showing && jack == mDragJack && mDragState != kIdle)
        EndGesture();
    // Only a user's edit in the editor (a module taken out of the rack)
    // disconnects: a jack hidden by the host's value, a load or a restore
    // leaves the patch as it stands, as it stands with the editor closed.
    if (!showing && isVisible() && isShowing() && GetParamCount() != 0 &&
        !GetParameterControllerAt(0).IsControllerBusy() && GetParameterControllerAt(0).IsAnEditBeingTold())
    {
        // A hidden input clears its own parameter. A hidden output clears the parameter of each
        // input that points to it.
        if (const int k = FindInputIndex(jack); k >= 0)
            WriteNone(k);
        else if (auto* output = dynamic_cast<CableOutput*>(jack))
        {
            const std::vector<std::string>& targets = GetParameterControllerAt(0).GetItems();
            const auto found = std::find(targets.begin(), targets.end(), output->GetOutTarget());
            if (found != targets.end())
            {
                const int p = static_cast<int>(found - targets.begin());
                // Several inputs may share one output: for p = 2 and the values {2, 0, 2}, the
                // inputs 0 and 2 are disconnected.
                for (int k2 = 0; k2 < static_cast<int>(mInputs.size()); ++k2)
                    if (GetCurrentIndex(k2) == p)
                        WriteNone(k2);
            }
        }
    }
    // A hidden jack's cables go at once, written or not.
    if (mCablesCreated)
        UpdateAllCables();
}

void CableManager::onSmartComponentDeleted(DeclarativeUI::SmartComponent* jack)
{
    if (jack == mDragJack)
    {
        // The gesture is ended while mDragJack is still set, and the pointer is cleared afterwards
        // so that it does not dangle.
        if (mDragState != kIdle)
            EndGesture();
        mDragJack = nullptr;
    }
    // Slots are set to null and not erased: a shift would break the match between positions and
    // parameters, or between positions and output values.
    for (auto& input : mInputs)
        if (input == jack)
            input = nullptr;
    for (auto& output : mOutputs)
        if (output == jack)
            output = nullptr;
}

void CableManager::NotifyVisibilityChanged(bool showing)
{
    DeclarativeUI::SmartComponent::NotifyVisibilityChanged(showing);
    // A drag cannot go on in a hidden manager, so its gesture is closed here.
    if (!showing && mDragState != kIdle)
        EndGesture();
    // The simulation may have stopped while the manager was hidden, so showing it starts the ticks
    // again once the cables exist.
    if (showing && mCablesCreated)
        WakeSimulation();
}

void CableManager::WriteIndex(int k, int index)
{
    // A position without a parameter, or an index outside the parameter's values, writes nothing.
    // That includes an index of -1.
    if (k < 0 || static_cast<std::size_t>(k) >= GetParamCount())
        return;
    IParameterController& controller = GetParameterControllerAt(static_cast<std::size_t>(k));
    const int count = controller.GetNbItems();
    if (index < 0 || index >= count)
        return;
    // The index is spread over 0 to 1 with the last value at exactly 1: index 3 of 5 gives 3 / 4 =
    // 0.75. A parameter with a single value gets 0, which avoids a division by zero.
    const float value = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    controller.OnGuiValueChanged(value, true);
}

void CableManager::SetJackBorders(bool inputs, bool outputs)
{
    const auto apply = [](DeclarativeUI::SmartComponent* jack, bool on) {
        // A slot is null when its jack was deleted or when an output value has no jack.
        if (jack == nullptr)
            return;
        jack->SetBorderEnabled(on);
        jack->Repaint();
    };
    for (CableInput* input : mInputs)
        apply(input, inputs);
    for (CableOutput* output : mOutputs)
        apply(output, outputs);
}

// Returns null when the generator, its preset manager or the undo system is absent, so callers
// must check the result.
IUndoSystem* CableManager::GetUndoSystem() const
{
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

} // namespace Corvane::JuceCorvaneLib
