/*
 * Runs a combobox whose choices are buttons in a separate panel, found by name. Create resolves
 * the panel and InitCustomComponent attaches listeners and slots; RebuildItemButtons then pairs
 * buttons with the parameter's items and UpdateItemButtons sets their state. A press opens the
 * panel through OpenCustomComp, and clicks inside it return through the listener methods, which
 * switch the index and may close it. mItemButtons runs parallel to the item list, with null for an
 * item that has no button, and mOpened decides whether clicks count.
 */
#include "jucecorvanelib/src/widgets/panels/ComboboxCustom.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
namespace ComboboxCustomNames = WidgetNames::ComboboxCustom;

namespace
{
/** Whether an element below node carries that title: a panel declared inside the box. */
bool DeclaresTitle(const XmlNode& node, const std::string& title, DeclarativeUI::SShared& context)
{
    // Searches depth first below the node, leaving out the node itself. Titles have their
    // constants expanded before the comparison, because the panel name passed in was expanded too.
    for (const XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute("title", child, nullptr);
            attribute != nullptr && context.ExpandConstants(XMLUtils::ValueOf(*attribute)) == title)
            return true;
        if (DeclaresTitle(*child, title, context))
            return true;
    }
    return false;
}
} // namespace

// InitCustomComponent throws for a null or unsuitable panel, so a finished box starts with both
// the panel and its handler set.
ComboboxCustom::ComboboxCustom(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               int paramId, SmartComponent* panel)
    : Combobox(name, generator, paramId), ISmartComponentListener(name + "_Listener"), mCustomComponent(panel)
{
    SetShowPopup(false);
    InitCustomComponent();
}

ComboboxCustom::~ComboboxCustom()
{
    // The box does not own the panel, which may live on; a listener left behind would be called
    // after the box is gone.
    ForgetButtons();
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener(this);
    if (mCustomComponent != nullptr)
        mCustomComponent->RemoveListener(this);
}

std::unique_ptr<ComboboxCustom> ComboboxCustom::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const NodeReader r = NodeReader::For(node, context);
    const std::optional<std::string> panelName = r.Expanded(ComboboxCustomNames::kCustomComp);
    if (!panelName)
        CORVANE_THROW("Attribute (custom-comp) required not defined");
    SmartComponent* panel = builder.FindComponent(*panelName);
    // A panel declared inside the box is not known to the builder yet at this point, so this case
    // gets its own message, telling the GUI's author to move the definition.
    if (panel == nullptr && DeclaresTitle(node, *panelName, context))
        CORVANE_THROW("The RootComponent has not yet loaded its children so the custom component " + *panelName +
                      " cannot be found. \nPlease move the custom component definition outside of this component");
    if (panel == nullptr)
        CORVANE_THROW("The custom component " + *panelName + " has not been found.");
    auto box = std::make_unique<ComboboxCustom>(name, &builder, params.paramIndex, panel);
    box->SetComboboxAttributes(node, builder, params, true);
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(box.get(), *box, context.paramTooltipManager, params);

    DeclarativeUI::ReferencePosition& position = box->mReferencePosition;
    if (const std::string references = r.Text("rf-container-ref"); !references.empty())
    {
        // Names given here take the place of the box itself, which the constructor entered as the
        // reference. "A;B" is split into two names, and one that is not found is skipped.
        position.references.clear();
        position.referenceNames = stlutils::Split(references, ";");
        for (const std::string& reference : position.referenceNames)
            if (SmartComponent* found = builder.FindComponent(reference))
                position.references[name] = found;
    }
    position.ReadAttributes(&node, r.style, name, context);
    box->mCloseOnClick = r.Expression(ComboboxCustomNames::kCloseOnClick, 1) > 0;
    box->mSetItemText = r.Bool(ComboboxCustomNames::kSetItemText, false);
    box->mCustomCompText = r.Text(ComboboxCustomNames::kCustomCompText);
    box->mCloseOnDoubleClick = r.Expression(ComboboxCustomNames::kCloseOnDoubleClick, 0) > 0;
    box->mItemUseTextArray = r.Bool(ComboboxCustomNames::kItemUseTextArray, false);
    return box;
}

void ComboboxCustom::InitCustomComponent()
{
    const std::string name = getName().toStdString();
    if (mCustomComponent == nullptr)
        CORVANE_THROW("The window associated to ComboboxCustom " + name +
                      " has not been found. It needs to be defined in the root XML");
    mCustomComponent->AddListener(this);
    // The panel must also be a handler, because OpenCustomComp passes the position to it that way.
    mCustomHandler = dynamic_cast<ReferencePositionHandler*>(mCustomComponent);
    if (mCustomHandler == nullptr)
        CORVANE_THROW("The window associated to ComboboxCustom " + name + " needs to be a ReferencePositionHandler.");
    mReferencePosition.references[name] = this;
    mReferencePosition.referenceName = name;
    // For a panel "Menu" this looks for "Menu_Close". The button is optional: without it the
    // pointer stays null.
    mCloseButton = dynamic_cast<ButtonBase*>(
        mCustomComponent->FindChildRecursive(mCustomComponent->getName().toStdString() + "_Close", true));
    if (mCloseButton != nullptr)
        mCloseButton->AddListener(this);
    // Two slots open the panel because senders differ in signature; the string argument is
    // ignored.
    RegisterSlot<void(const std::string&)>(std::string(ComboboxCustomNames::kOpenCustomComp), [this](const std::string&) { OpenCustomComp(); });
    RegisterSlot<void()>(std::string(ComboboxCustomNames::kOpenCustomCompVoid), [this] { OpenCustomComp(); });
    RegisterSlot<void()>(std::string(ComboboxCustomNames::kCloseCustomComp), [this] { CloseCustomComp(); });
}

void ComboboxCustom::ForgetButtons()
{
    for (ButtonBase* button : mItemButtons)
        if (button != nullptr)
            button->RemoveListener(this);
    mItemButtons.clear();
}

void ComboboxCustom::RebuildItemButtons()
{
    // Old buttons are released before the early return, so the list is left empty when there is no
    // panel or controller, and no button is registered twice.
    ForgetButtons();
    if (mCustomComponent == nullptr || !HasController())
        return;
    const std::vector<std::string>& texts = GetParameterController(-1).GetItems();
    const std::string panel = mCustomComponent->getName().toStdString();
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        // With the panel "Menu" and the items "Sine" and "Saw", the second button is "Menu_Saw"
        // when item texts are used, otherwise "Menu2_Item", counted from one.
        const std::string buttonName =
            mItemUseTextArray ? panel + "_" + texts[i] : panel + std::to_string(i + 1) + "_Item";
        auto* button = dynamic_cast<ButtonBase*>(mCustomComponent->FindChildRecursive(buttonName, true));
        if (button != nullptr)
            button->AddListener(this);
        // A missing button is stored as null, since the position in this list is the item index
        // passed to SwitchToIdx.
        mItemButtons.push_back(button);
    }
}

void ComboboxCustom::UpdateItemButtons()
{
    if (mCustomComponent == nullptr || !HasController())
        return;
    if (!mCustomCompText.empty())
        mCustomComponent->SetText(mCustomCompText);
    const int displayed = GetParamIdxDisplayed();
    const std::vector<std::string>& texts = GetParameterController(-1).GetItems();
    const std::vector<std::int32_t>& toDisplay = GetParamToDisplay();
    for (std::size_t i = 0; i < mItemButtons.size(); ++i)
    {
        ButtonBase* button = mItemButtons[i];
        if (button == nullptr)
            continue;
        const int index = static_cast<int>(i);
        button->SetToggleState(index == displayed);
        button->setEnabled(!IsItemDisabled(index));
        // A negative entry hides the button, and an index beyond the list stays visible: with {0,
        // -1, 2} the second button is hidden and a fourth one is shown.
        button->setVisible(i >= toDisplay.size() || toDisplay[i] >= 0);
        if (mSetItemText && i < texts.size())
            button->SetText(texts[i]);
    }
    // The displayed button is switched on once more after the loop, so it has the last word over
    // the toggles of the others. The range test covers a negative index and one past the list.
    if (displayed >= 0 && static_cast<std::size_t>(displayed) < mItemButtons.size() &&
        mItemButtons[static_cast<std::size_t>(displayed)] != nullptr)
        mItemButtons[static_cast<std::size_t>(displayed)]->SetToggleState(true);
}

void ComboboxCustom::OpenCustomComp()
{
    if (mCustomComponent == nullptr)
        return;
    // Set before Show, because UpdateChildrenBounds and the click handlers return early while it
    // is false.
    mOpened = true;
    // The list has one entry per item, nulls included, so a differing size means that the items
    // changed since the last build.
    if (HasController() && GetParameterController(-1).GetItems().size() != mItemButtons.size())
        RebuildItemButtons();
    UpdateItemButtons();
    // Copied at each opening, so a panel used by several boxes takes the position of the one that
    // opens it.
    if (mCustomHandler != nullptr)
        mCustomHandler->GetReferencePosition() = mReferencePosition;
    mCustomComponent->Show();
}

void ComboboxCustom::Close()
{
    // Cleared before hiding, so that a notification sent during Hide already finds the box closed.
    mOpened = false;
    if (mCustomComponent != nullptr)
        mCustomComponent->Hide();
    mOpened = false;
}

void ComboboxCustom::CloseCustomComp()
{
    Close();
}

void ComboboxCustom::mouseDown(const juce::MouseEvent& e)
{
    if (!HasController())
        return;
    IParameterController& controller = GetParameterController(-1);
    // MIDI assignment is offered the press first; when it takes an exclusive one, the panel stays
    // closed.
    const bool taken = controller.SelectForMidiAssignment(e.mods.isRightButtonDown(), false);
    if (taken && controller.IsPressExclusive())
        return;
    if (IsAllowed() && controller.IsValid() && !controller.GetItems().empty())
    {
        // The base handler may run code that destroys this box. The safe pointer then turns null,
        // and no member is touched.
        juce::Component::SafePointer<juce::Component> self(this);
        SmartComponent::mouseDown(e);
        if (self != nullptr)
            OpenCustomComp();
        return;
    }
    CLOG("parameters", CLog::kError, "\n[LOG] ## isMouseEnabled() = ", IsAllowed() ? 1 : 0,
         "\n[LOG] ## GetParameterController().IsValid() = ", controller.IsValid() ? 1 : 0);
}

void ComboboxCustom::UpdateAfterChildrenLoading()
{
    RebuildItemButtons();
    Combobox::UpdateAfterChildrenLoading();
    if (mCustomComponent != nullptr && mCustomComponent->getParentComponent() != nullptr)
    {
        try
        {
            // A trial placement on a copy, so the box's own position stays unchanged. A panel that
            // does not fit leads to a warning instead of ending the loading.
            DeclarativeUI::ReferencePosition placed = mReferencePosition;
            placed.InitRefPosition(*mCustomComponent);
        }
        catch (const CException& e)
        {
            CLOG("gui", CLog::kWarning, getName().toStdString(), ": the panel does not fit: ", e.what());
        }
    }
}

void ComboboxCustom::UpdateChildrenBounds()
{
    Combobox::UpdateChildrenBounds();
    if (!mOpened || mCustomHandler == nullptr || mCustomComponent == nullptr)
        return;
    const DeclarativeUI::ReferencePosition& position = mCustomHandler->GetReferencePosition();
    juce::Component* parent = mCustomComponent->getParentComponent();
    if (position.references.empty() || parent == nullptr)
        return;
    // The position is a fraction of the parent's size, so an open panel follows a resize: x = 0.25
    // in a parent 800 wide gives 200.
    mCustomComponent->setTopLeftPosition(static_cast<int>(static_cast<float>(parent->getWidth()) * position.x),
                                         static_cast<int>(static_cast<float>(parent->getHeight()) * position.y));
}

void ComboboxCustom::UpdateViewFromModel(int paramId)
{
    Combobox::UpdateViewFromModel(paramId);
    // A hidden panel can be left as it is, since OpenCustomComp updates the buttons before showing
    // it.
    if (!mItemButtons.empty() && mCustomComponent != nullptr && mCustomComponent->isVisible())
        UpdateItemButtons();
}

int ComboboxCustom::IndexOfButton(const SmartComponent* component) const
{
    // Null entries are passed over, so a null component cannot match an item without a button.
    for (std::size_t i = 0; i < mItemButtons.size(); ++i)
        if (mItemButtons[i] != nullptr && mItemButtons[i] == component)
            return static_cast<int>(i);
    return -1;
}

void ComboboxCustom::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    // The box goes on listening while closed, so clicks in a panel that something else opened have
    // to be ignored here.
    if (!mOpened)
        return;
    // The null test matters when there is no close button: a null component would otherwise equal
    // the null pointer and close the panel.
    if ((component == mCustomComponent && mCloseOnClick) || (component != nullptr && component == mCloseButton))
    {
        Close();
        return;
    }
    const int index = IndexOfButton(component);
    if (index < 0)
        return;
    // Switching the parameter can run code that deletes this box, hence the check before members
    // are used again.
    juce::Component::SafePointer<juce::Component> self(this);
    SwitchToIdx(index);
    if (self == nullptr)
        return;
    // In double-click mode a single click selects and refreshes the toggles but leaves the panel
    // open; onSmartComponentDoubleClicked closes it.
    if (mCloseOnDoubleClick)
        UpdateItemButtons();
    else
        Close();
    Emit(kClickOnItem, index);
}

void ComboboxCustom::onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (!mOpened || !mCloseOnDoubleClick)
        return;
    const int index = IndexOfButton(component);
    if (index < 0)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    SwitchToIdx(index);
    if (self == nullptr)
        return;
    Close();
    Emit(kClickOnItem, index);
}

bool ComboboxCustom::onSmartComponentSetVisible(SmartComponent* component, bool visible)
{
    // Keeps the flag right when the panel is hidden by something other than Close.
    if (component == mCustomComponent && !visible)
        mOpened = false;
    return true;
}

void ComboboxCustom::onSmartComponentDeleted(SmartComponent* component)
{
    // The component being deleted is left out of the RemoveListener calls below, while the others
    // may still be alive and must forget this box.
    if (component == mCustomComponent || component == mCloseButton || IndexOfButton(component) >= 0)
    {
        // The panel and its buttons go together: drop every pointer into it.
        for (ButtonBase* button : mItemButtons)
            if (button != nullptr && button != component)
                button->RemoveListener(this);
        mItemButtons.clear();
        if (mCloseButton != nullptr && mCloseButton != component)
            mCloseButton->RemoveListener(this);
        mCloseButton = nullptr;
        if (mCustomComponent != nullptr && mCustomComponent != component)
            mCustomComponent->RemoveListener(this);
        // With the panel null, OpenCustomComp and the button methods return early, so the box can
        // live on without it.
        mCustomComponent = nullptr;
        mCustomHandler = nullptr;
        mOpened = false;
    }
}

} // namespace Corvane::JuceCorvaneLib
