/*
 * Implements a button whose press opens the tips menu, and which reports hovering over a watched
 * component. InitAfterAllGUILoaded must run before hovering is reported or removal can be
 * confirmed, as it looks up the watched component and the message popup. Menu answers become
 * writes to the on and edit parameters, while "Remove All" goes through the popup and fires a
 * signal only after Ok. The menu and the popup answer later, so their callbacks hold safe pointers
 * to the button.
 */
#include "jucecorvanelib/src/widgets/HighlightMenu.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"
#include "jucecorvanelib/src/widgets/WidgetNames.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::vector<std::string> ExpectedMenuTitles()
{
    // These titles must come in the order of the Role values, which index the resulting ids.
    const auto& titles = WidgetNames::HighlightMenu::kExpectedTitles;
    return {titles.begin(), titles.end()};
}
} // namespace

HighlightMenu::HighlightMenu(const std::string& name, bool toggleable,
                             DeclarativeUI::IParameterControllerGenerator* generator,
                             DeclarativeUI::ParamListInfo info, std::string watchedName,
                             DeclarativeUI::SShared* context)
    : Button(name, toggleable),
      IViewControlledWithParamList(generator, this, info.AddExpectedNames(ExpectedMenuTitles())),
      ISmartComponentListener(name),
      mWatchedName(std::move(watchedName)),
      mContext(context)
{
    // Hover is not required; Write skips it when it is unbound.
    CheckRequiredParam(kOn);
    CheckRequiredParam(kEdit);
    RegisterSignal(kRemoveAllSignal, &mRemoveAll);
}

HighlightMenu::~HighlightMenu()
{
    // Null if the watched component was deleted first, see onSmartComponentDeleted.
    if (mWatched != nullptr)
        mWatched->RemoveListener(this);
}

std::unique_ptr<HighlightMenu> HighlightMenu::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    // Without a "button" attribute the component watches itself.
    std::string watched = name;
    if (const XmlAttribute* button = XMLUtils::FindAttribute("button", &node, style))
        watched = context.ExpandConstants(XMLUtils::ValueOf(*button));
    auto menu = std::make_unique<HighlightMenu>(name, toggle.toggleable, &builder, std::move(info),
                                                std::move(watched), &context);
    menu->SetToggleAttributes(toggle);
    return menu;
}

void HighlightMenu::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    if (mContext == nullptr)
        return;
    const auto found = mContext->components.find(mWatchedName);
    // A missing watched component is tolerated: the menu still works, only the hover is not
    // reported.
    if (found != mContext->components.end() && found->second != nullptr)
    {
        mWatched = found->second;
        mWatched->AddListener(this);
    }
    mPopup = mContext->GetRequiredComponentAs<IMessagePopup>("MessagePopup", getName().toStdString(), {});
}

void HighlightMenu::UpdateViewFromModel(int /*paramId*/)
{
    // No state is copied from the model, since BuildTipsMenu reads the parameters each time the
    // menu opens.
    repaint();
}

void HighlightMenu::mouseDown(const juce::MouseEvent& e)
{
    // The button may delete itself through its own click handling.
    juce::Component::SafePointer<HighlightMenu> self(this);
    Button::mouseDown(e);
    if (self != nullptr)
        ShowTipsMenu();
}

bool HighlightMenu::IsSet(std::size_t role) const
{
    return GetParameterControllerAt(role).GetValue() > 0.5f;
}

void HighlightMenu::Write(std::size_t role, double value)
{
    // An id of -1 marks an unbound role, so the write is dropped.
    if (ParamList::ids[role] != -1)
        SetParamNormValue(ParamList::ids[role], value, false);
}

void HighlightMenu::SetHover(int value)
{
    Write(kHover, value);
    // Sent even when the hover parameter is unbound, so listeners to the button still learn of the
    // hover.
    EmitDiscreteValueChanged(value);
}

void HighlightMenu::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // A click sets hover to the on switch's value: with tips on it stays 1, with tips off it falls
    // to 0 though the mouse is still there.
    if (component == mWatched && mWatched != nullptr)
        Write(kHover, GetParameterControllerAt(kOn).GetValue());
}

void HighlightMenu::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == mWatched && mWatched != nullptr)
        SetHover(1);
}

void HighlightMenu::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == mWatched && mWatched != nullptr)
        SetHover(0);
}

void HighlightMenu::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // Forgetting the pointer keeps the destructor from calling a deleted component.
    if (component == mWatched)
        mWatched = nullptr;
}

juce::PopupMenu HighlightMenu::BuildTipsMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Sound Design Tips");
    // The last argument draws the tick, so the menu shows the current state of each switch.
    menu.addItem(kShowTips, "Show Tips", true, IsSet(kOn));
    menu.addItem(kEditTips, "(Advanced) Edit Tips", true, IsSet(kEdit));
    menu.addSeparator();
    menu.addItem(kRemoveAll, "Remove All", true, false);
    return menu;
}

void HighlightMenu::ApplyTipsMenuResult(int result)
{
    switch (result)
    {
    case kShowTips:
        Write(kOn, IsSet(kOn) ? 0.0 : 1.0);
        break;
    case kEditTips:
        // Editing needs visible tips, so switching it on also switches them on. Switching it off
        // leaves them: from on 0, edit 0 the first choice gives 1, 1 and the second 1, 0.
        if (IsSet(kEdit))
            Write(kEdit, 0.0);
        else
        {
            Write(kEdit, 1.0);
            Write(kOn, 1.0);
        }
        break;
    case kRemoveAll:
        // Without the popup there is no way to confirm, so nothing is removed.
        if (mPopup == nullptr)
            break;
        mPopup->SetKind(IMessagePopup::kWarning);
        mPopup->IMessagePopup::ShowMessage(kConfirmation);
        // The popup may still hold this callback after the button is gone; the safe pointer then
        // turns Ok into a no-op.
        mPopup->SetButton(0, "Ok", [self = juce::Component::SafePointer<HighlightMenu>(this)] {
            if (self != nullptr)
                self->mRemoveAll();
            return true;
        });
        mPopup->SetButton(1, "Cancel", [] { return true; });
        // A slot may have no button, hence the null check.
        for (int i = 0; i < 2; ++i)
            if (ButtonBase* button = mPopup->GetButtonSlot(i).button)
                button->setEnabled(true);
        mPopup->GetComponent().Show();
        break;
    // JUCE uses 0 for a menu closed without a choice, which must change nothing.
    default:
        break;
    }
}

void HighlightMenu::ShowTipsMenu()
{
    juce::PopupMenu menu = BuildTipsMenu();
    // The answer can arrive after the button was deleted, and is then ignored.
    MenuRunner::Show(menu, *this, [self = juce::Component::SafePointer<HighlightMenu>(this)](int result) {
        if (self != nullptr)
            self->ApplyTipsMenuResult(result);
    });
}

} // namespace Corvane::JuceCorvaneLib
