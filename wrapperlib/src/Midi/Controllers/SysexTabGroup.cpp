/*
 * Makes a set of buttons act as tabs, each with a page of components that is shown while its
 * button is on. SetAttributes reads the tabs from XML and connects to their buttons, and OnUIBuilt
 * then selects the initial one. After that, button presses and slots all lead to SetState, which
 * swaps pages and signals the change. mCurrent is the shared state that keeps the toggle signals
 * coming back from the buttons from starting another switch.
 */
#include "wrapperlib/src/Midi/Controllers/SysexTabGroup.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/Midi/Controllers/SysexButton.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include <algorithm>
#include <climits>

namespace Corvane::WrapperLib
{

using namespace JuceCorvaneLib::XMLUtils;

SysexTabGroup::SysexTabGroup(std::string title) : ISysexAction(std::move(title))
{
    RegisterSignal("StateChanged", &mStateChanged);
    RegisterSlot<void()>("Prev", [this] {
        if (mCurrent != 0)
            SetState(mCurrent - 1, false, true);
    });
    RegisterSlot<void()>("Next", [this] {
        if (mCurrent + 1 < mTabs.size())
            SetState(mCurrent + 1, false, true);
    });
    // A negative index becomes a huge unsigned number and ends in SetState without a change.
    RegisterSlot<void(int)>("SetActive",
                            [this](int index) { SetState(static_cast<std::uint64_t>(index), false, true); });
    RegisterSlot<void()>("Reset", [this] { SetState(mInitial, false, true); });
}

SysexTabGroup::~SysexTabGroup() = default;

bool SysexTabGroup::Page::Contains(const SysexComponent* component) const
{
    return std::find(mComponents.begin(), mComponents.end(), component) != mComponents.end();
}

void SysexTabGroup::OnUIBuilt(SysexShared&)
{
    // Exclusive, because the other tabs' components may still be visible from the build; without
    // notify, the initial button doesn't send its own toggle signals.
    SetState(mInitial, true, false);
}

void SysexTabGroup::SetAttributes(const XmlNode& element, SysexShared& context)
{
    const auto& numbers = context.GetDoubleConstants();
    mAllOffIndex = GetAttribute<int>("all-off-idx", &element, nullptr, -1, numbers, INT_MAX);
    for (XmlNode* child = FirstChildElement(element); child != nullptr; child = NextSiblingElement(*child))
    {
        const std::string_view tag = NameOf(*child);
        // Just stored here, so this element may stand before the controllers; SetState checks the
        // range later.
        if (tag == "default")
            mInitial = static_cast<std::uint64_t>(
                GetRequiredAttributeAs<int>("index", child, nullptr, numbers, {}, INT_MAX));
        else if (tag == "controller")
            ParseControllerChild(*child, context);
        else
            CLOG("controllers", CLog::kError, ": Unknown tag ", tag, " in tab_group ", mTitle);
    }
}

void SysexTabGroup::ParseControllerChild(const XmlNode& element, SysexShared& context)
{
    const std::string control = context.GetRequiredAttribute("control", &element, nullptr, {});
    // The tab's index is its position in mTabs, taken before the button is appended below.
    const std::uint64_t index = mTabs.size();
    auto activate = [this, index] { SetState(index, false, true); };
    // Spaces become underscores in the slot name, so "Tab 1" gives "SetActive_Tab_1". The lookup
    // below still uses the unchanged name, and a title is used as written.
    std::string slotName = control;
    std::replace(slotName.begin(), slotName.end(), ' ', '_');
    RegisterSlot<void()>("SetActive_" + slotName, activate);
    if (FindAttribute("title", &element, nullptr) != nullptr)
        RegisterSlot<void()>("SetActive_" + context.GetRequiredAttribute("title", &element, nullptr, {}), activate);

    // The button and the page's components must already be in the context when the tab group is
    // read.
    const auto found = context.mComponents.find(control);
    if (found == context.mComponents.end())
        CORVANE_THROW("[SYXML] Cannot find reference to component named " + control + " in XML");
    auto* button = dynamic_cast<SysexButton*>(found->second);
    if (button == nullptr)
        CORVANE_THROW("[SYXML] Cannot point non-button component '" + control + "' to tab group '" + mTitle + "'");
    // Switched off before the handlers below are connected, so this reset can't start a tab
    // change.
    button->SetToggled(false, true);
    mButtonConnections.emplace_back(button->mToggleOn.connect([this, index] {
        CLOG("controllers", CLog::kNotice, ": controller button pressed => index=", index);
        SetState(index, false, true);
    }));
    mButtonConnections.emplace_back(button->mToggleOff.connect([this, index, button] {
        // When SetState turns the old button off, mCurrent already names the new tab, and the
        // signal is ignored. What gets past this test is the active button being switched off by
        // itself.
        if (index != mCurrent)
            return;
        // An all-off index selects that tab; -1 means there is none, and the button is put back on
        // silently so that one tab stays active.
        if (mAllOffIndex != -1)
            SetState(static_cast<std::uint64_t>(mAllOffIndex), false, true);
        else
            button->SetToggled(true, false);
    }));
    mTabs.push_back(button);

    Page page;
    for (XmlNode* child = FirstChildElement(element); child != nullptr; child = NextSiblingElement(*child))
    {
        if (NameOf(*child) != "component")
            continue;
        const std::string name = context.GetRequiredAttribute("name", child, nullptr, {});
        const auto component = context.mComponents.find(name);
        if (component == context.mComponents.end())
            CORVANE_THROW("[SYXML] Cannot find component named " + name + " in tab_group " + mTitle);
        if (!page.Contains(component->second))
            page.mComponents.push_back(component->second);
    }
    // Held on the heap so that the address registered next stays valid when the page is moved into
    // mPages.
    page.mActivated = std::make_unique<boost::signals2::signal<void(int)>>();
    RegisterSignal("Activated_" + std::to_string(index), page.mActivated.get());
    mPages[button] = std::move(page);
}

void SysexTabGroup::SetState(std::uint64_t index, bool exclusive, bool notify)
{
    if (index == mCurrent)
        return;
    if (index >= mTabs.size())
    {
        CLOG("controllers", CLog::kError, mTitle, " - Trying to set a state that doesn't exists : ", index);
        return;
    }
    const std::uint64_t previous = mCurrent;
    // Set before any button is toggled: the buttons' handlers call back into this group and rely
    // on it.
    mCurrent = index;
    CLOG("controllers", CLog::kDebug, ": Set state [", previous, " => ", index, "]");
    SysexButton* newButton = mTabs[index];
    Page& newPage = mPages[newButton];
    std::vector<SysexComponent*> show;
    if (exclusive)
    {
        // Here show stays empty: the other pages are hidden, and the new page's components keep
        // the visibility they have.
        for (SysexButton* tab : mTabs)
        {
            if (tab == newButton)
                continue;
            tab->SetToggled(false, true);
            Page& page = mPages[tab];
            // The new page keeps the components it shares with the others.
            for (SysexComponent* component : page.mComponents)
                if (!newPage.Contains(component))
                    component->SetVisible(false);
            (*page.mActivated)(0);
        }
    }
    else if (previous != kNone)
    {
        SysexButton* oldButton = mTabs[previous];
        Page& oldPage = mPages[oldButton];
        oldButton->SetToggled(false, true);
        // With an old page {A, B} and a new page {B, C}, A is hidden and C shown, while B is left
        // alone and doesn't flicker.
        for (SysexComponent* component : oldPage.mComponents)
            if (!newPage.Contains(component) && component->IsVisible())
            {
                CLOG("controllers", CLog::kNotice, ": Deactivating ", component->GetTitle());
                component->SetVisible(false);
            }
        for (SysexComponent* component : newPage.mComponents)
            if (!oldPage.Contains(component))
                show.push_back(component);
        (*oldPage.mActivated)(0);
    }
    // Does nothing when the change came from pressing this button, which is then already on.
    newButton->SetToggled(true, notify);
    for (SysexComponent* component : show)
        if (!component->IsVisible())
        {
            CLOG("controllers", CLog::kNotice, ": Activating ", component->GetTitle());
            component->SetVisible(true);
        }
    (*newPage.mActivated)(1);
    // Sent last, so listeners find buttons and pages already switched.
    mStateChanged(static_cast<int>(index));
}

} // namespace Corvane::WrapperLib
