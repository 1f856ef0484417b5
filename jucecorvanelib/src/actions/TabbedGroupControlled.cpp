/*
 * Keeps a tabbed group and one discrete parameter in step in both directions. Parameter changes
 * arrive in UpdateViewFromModel and select the page with the parameter's item index; tab clicks
 * and slots go the other way through WriteParameter. Page changes are made by the qualified
 * TabbedGroup::SelectTab, because the override drops its index and re-applies the parameter's
 * page. Once the GUI is loaded, "no-change-after-init" stops the first direction, while clicks and
 * slots still write the parameter.
 */
#include "jucecorvanelib/src/actions/TabbedGroupControlled.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/xml/XmlAttributes.h"

#include <exception>

namespace Corvane::JuceCorvaneLib
{

TabbedGroupControlled::TabbedGroupControlled(const std::string& title,
                                             DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : TabbedGroup(title), IViewControlled(generator, std::vector<int>{paramId}, nullptr)
{
    RegisterSlot<void(int)>("ActivateParameter", [this](int index) { ActivateParameter(index, true); });
    // The per-item slots are numbered from 0, so a four-item parameter gets
    // "ActivateParameterIdx_0" to "ActivateParameterIdx_3".
    const int items = GetParameterControllerAt(0).GetNbItems();
    for (int i = 0; i < items; ++i)
        RegisterSlot<void()>("ActivateParameterIdx_" + std::to_string(i), [this, i] { ActivateParameter(i, false); });
    RegisterSlot<void()>("ResetParameter", [this] { ResetParameter(); });
    RegisterSlot<void()>("RefreshParameter", [this] { TabbedGroup::SelectTab(GetParameterPage(), false); });
}

void TabbedGroupControlled::InitFromXML(XmlNode& node, DeclarativeUI::SShared& context)
{
    TabbedGroup::InitFromXML(node, context);
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("no-change-after-init", &node, nullptr))
        mNoChangeAfterInit = GetXmlBoolAttribute(attribute, XMLUtils::NameOf(node));
}

int TabbedGroupControlled::GetParameterPage() const
{
    return GetParameterControllerAt(0).GetDiscreteIndex();
}

// Spreads the items evenly over 0 to 1: with five items, page 2 gives 2 / 4 = 0.5. The single-item
// case avoids a division by zero.
float TabbedGroupControlled::ValueOfPage(int index) const
{
    const int items = GetParameterControllerAt(0).GetNbItems();
    return items > 1 ? static_cast<float>(index) / static_cast<float>(items - 1) : 0.0f;
}

void TabbedGroupControlled::WriteParameter(float value)
{
    IParameterController& controller = GetParameterControllerAt(0);
    controller.BeginEdit();
    SetValueOnActive(value, true);
    controller.EndEdit();
}

void TabbedGroupControlled::CheckParameter()
{
    const int items = GetParameterControllerAt(0).GetNbItems();
    // One page is a toggle, so it needs an item for off and one for on.
    if (GetPageCount() == 1)
    {
        if (items != 2)
            CORVANE_THROW("Parameter used for tabbed group '" + GetListenerName() +
                          "' with 2 elements should have 2 items instead of " + std::to_string(items));
    }
    else if (items != GetPageCount())
        CORVANE_THROW("There is not as many parameter id as buttons in the tabbed group '" + GetListenerName() +
                      "'. comp: " + std::to_string(GetPageCount()) + " param: " + std::to_string(items));
}

void TabbedGroupControlled::SelectTab(int, bool byClick)
{
    if (IsFollowing())
        TabbedGroup::SelectTab(GetParameterPage(), byClick);
}

// Does not ask IsFollowing itself; a caller that must respect "no-change-after-init" checks it
// first, as UpdateViewFromModel does.
bool TabbedGroupControlled::SelectParameterPage()
{
    // A parameter change is no place for an exception: a page the parameter
    // names but the group lacks is logged.
    try
    {
        TabbedGroup::SelectTab(GetParameterPage(), false);
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, e.what());
        return false;
    }
}

void TabbedGroupControlled::OnTabButton(DeclarativeUI::SmartComponent* component)
{
    auto* button = dynamic_cast<ButtonBase*>(component);
    if (button == nullptr)
        return;
    if (GetPageCount() == 1)
    {
        // The toggle maps to the two ends of the range, 1 for on and 0 for off, which are the two
        // items CheckParameter asks for.
        SetSinglePage(button->GetToggleState());
        WriteParameter(button->GetToggleState() ? 1.0f : 0.0f);
        return;
    }
    const int page = FindTabPage(button);
    if (page == -1)
        return;
    const int selected = PageForTab(*button, page);
    // The page is switched before the parameter is written. Going through the override here would
    // read the parameter's old item and undo the click.
    TabbedGroup::SelectTab(selected, true);
    WriteParameter(ValueOfPage(selected));
}

void TabbedGroupControlled::ActivateParameter(int index, bool unlessCurrent)
{
    if (unlessCurrent && GetParameterPage() == index)
        return;
    WriteParameter(ValueOfPage(index));
    TabbedGroup::SelectTab(index, false);
}

void TabbedGroupControlled::ResetParameter()
{
    // The page is read back from the parameter after the write, so it is the item of the default
    // value.
    WriteParameter(GetParameterControllerAt(0).GetDefaultValue());
    TabbedGroup::SelectTab(GetParameterPage(), false);
}

void TabbedGroupControlled::onAllGUILoaded()
{
    // Announces the starting page to listeners without selecting it again. From the next line on,
    // "no-change-after-init" takes effect.
    mSwitchVisible(GetParameterPage());
    mLoaded = true;
}

void TabbedGroupControlled::UpdateViewFromModel(int)
{
    if (IsFollowing())
        SelectParameterPage();
}

} // namespace Corvane::JuceCorvaneLib
