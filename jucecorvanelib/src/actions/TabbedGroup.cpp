#include "jucecorvanelib/src/actions/TabbedGroup.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ResizableTabbedGroup.h"
#include "jucecorvanelib/src/actions/ResizableTabbedGroupControlled.h"
#include "jucecorvanelib/src/actions/TabbedGroupControlled.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
bool ContainsControl(const TabbedGroupPage& page, const SmartComponent* control)
{
    return std::find(page.controls.begin(), page.controls.end(), control) != page.controls.end();
}

} // namespace

bool TabbedGroup::FindGroupParameter(XmlNode& node, const std::string& title, DeclarativeUI::SShared& context,
                                     int& paramId)
{
    XmlNode* defaultNode = node.first_node("default");
    if (defaultNode == nullptr)
        return false;
    XmlNode* declaration = nullptr;
    if (XMLUtils::FindAttribute("param", defaultNode, nullptr) != nullptr)
        declaration = defaultNode;
    else
        declaration = defaultNode->first_node("param");
    if (declaration == nullptr)
        return false;
    const DeclarativeUI::ParametersAttributes parameters(*declaration, title, context, "param");
    if (parameters.paramIndex == -1)
        CORVANE_THROW("No parameter found for tabbed group " + title);
    paramId = parameters.paramIndex;
    return true;
}

std::unique_ptr<TabbedGroup> TabbedGroup::Create(XmlNode& node, const std::string& title,
                                                 DeclarativeUI::SShared& context, bool resizable)
{
    int paramId = -1;
    const bool controlled = FindGroupParameter(node, title, context, paramId);
    std::unique_ptr<TabbedGroup> group;
    ResizableTabbedGroupBase* resizing = nullptr;
    if (resizable && controlled)
    {
        auto made = std::make_unique<ResizableTabbedGroupControlled>(title, context.controllerGenerator, paramId);
        resizing = made.get();
        group = std::move(made);
    }
    else if (resizable)
    {
        auto made = std::make_unique<ResizableTabbedGroup>(title);
        resizing = made.get();
        group = std::move(made);
    }
    else if (controlled)
        group = std::make_unique<TabbedGroupControlled>(title, context.controllerGenerator, paramId);
    else
        group = std::make_unique<TabbedGroup>(title);
    group->InitFromXML(node, context);
    if (resizing != nullptr)
        resizing->InitFromXML(node, context);
    return group;
}

TabbedGroup::TabbedGroup(const std::string& title) : ISmartComponentListener(title)
{
    RegisterSignal("SwitchVisible", &mSwitchVisible);
    RegisterSignal("SwitchVisibleByClick", &mSwitchVisibleByClick);
    RegisterSignal("ChangeFinished", &mChangeFinished);
    RegisterSignal("ChangeFinishedForComponent", &mChangeFinishedForComponent);
    RegisterSlot<void()>("AllVisible", [this] { AllVisible(); });
    RegisterSlot<void(int)>("SetActive", [this](int index) { SelectTab(index, false); });
    RegisterSlot<void(int)>("HidePage", [this](int index) { HidePage(index); });
    RegisterSlot<void(int)>("ShowPage", [this](int index) { ShowPage(index); });
    RegisterSlot<void()>("SetPrevious", [this] { SetPrevious(); });
    RegisterSlot<void()>("ResetActive", [this] { SelectTab(0, false); });
}

TabbedGroup::~TabbedGroup() = default;

void TabbedGroup::InitFromXML(XmlNode& node, DeclarativeUI::SShared& context)
{
    const std::string_view nodeName = XMLUtils::NameOf(node);
    const auto& constants = context.GetDoubleConstants();
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("select-on-mouse-entry", &node, nullptr))
        mSelectOnMouseEntry = GetXmlBoolAttribute(attribute, nodeName);
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("set-active-on-show", &node, nullptr))
        mSetActiveOnShow = GetXmlBoolAttribute(attribute, nodeName);
    mAllOffIndex = XMLUtils::GetAttribute<int>("all-off-idx", &node, nullptr, -1, constants, INT_MAX);
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("bring-to-front", &node, nullptr))
        mBringToFront = xml_tools::ReadBoolAttribute(attribute, nodeName, constants);
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("bring-controls-to-front", &node, nullptr))
        mBringControlsToFront = xml_tools::ReadBoolAttribute(attribute, nodeName, constants);
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("close-instead-of-open", &node, nullptr))
        mCloseInsteadOfOpen = xml_tools::ReadBoolAttribute(attribute, nodeName, constants);
    if (mBringToFront && mCloseInsteadOfOpen)
        CORVANE_THROW("Attributes bring-to-front and close-instead-of-open are exclusives");
}

void TabbedGroup::AddController(SmartComponent* button, std::vector<SmartComponent*> components, SmartComponent* off)
{
    AddPage(dynamic_cast<ButtonBase*>(button), std::move(components), off);
}

void TabbedGroup::AddPage(ButtonBase* tab, std::vector<SmartComponent*> controls, SmartComponent* off)
{
    const int index = GetPageCount();
    mPages.push_back(TabbedGroupPage{tab, std::move(controls)});
    const std::string suffix = std::to_string(index);
    RegisterSlot<void()>("HidePage_" + suffix, [this, index] { HidePage(index); });
    RegisterSlot<void()>("SetActivePage_" + suffix, [this, index] { SelectTab(index, false); });
    if (tab != nullptr)
    {
        RegisterSlot<void()>("SetActivePage_" + tab->getName().toStdString(),
                             [this, index] { SelectTab(index, false); });
        tab->AddListener(this);
        tab->SetToggleState(index == 0);
    }
    for (SmartComponent* control : mPages.back().controls)
    {
        control->AddListener(this);
        if (!mBringToFront)
        {
            if ((index == 0) != mCloseInsteadOfOpen)
                control->Show();
            else
                control->Hide();
        }
        else if (index == 0)
            control->toFront(false);
    }
    if (mOff != nullptr)
        CORVANE_THROW("Cannot add another connection when using a tabbed group controlled by one toggle for component " +
                      GetListenerName());
    if (off != nullptr)
    {
        mOff = off;
        off->AddListener(this);
        RegisterSlot<void()>("HidePage_1", [this] { HidePage(1); });
        RegisterSlot<void()>("SetActivePage_1", [this] { SelectTab(1, false); });
    }
}

void TabbedGroup::ApplyControl(SmartComponent& control, bool on) const
{
    if (mBringToFront)
    {
        if (on)
            control.toFront(false);
        return;
    }
    if (on != mCloseInsteadOfOpen)
        control.Show();
    else
        control.Hide();
}

void TabbedGroup::SelectTab(int index, bool byClick)
{
    if (mPages.size() == 1)
    {
        SetSinglePage(index > 0);
        return;
    }
    if (index < 0 || index >= GetPageCount())
        CORVANE_THROW("Idx " + std::to_string(index) + " not valid for tabbed button group " + GetListenerName());
    const TabbedGroupPage& selected = mPages[static_cast<std::size_t>(index)];
    bool anotherWasOn = false;
    for (int i = 0; i < GetPageCount(); ++i)
    {
        if (i == index)
            continue;
        const TabbedGroupPage& page = mPages[static_cast<std::size_t>(i)];
        if (page.tab != nullptr)
        {
            if (page.tab->GetToggleState())
            {
                mPrevious = i;
                anotherWasOn = true;
            }
            page.tab->SetToggleState(false);
        }
        if (!mBringToFront)
            for (SmartComponent* control : page.controls)
                if (!ContainsControl(selected, control))
                    ApplyControl(*control, false);
    }
    if (!anotherWasOn && mAllOffIndex != -1)
        mPrevious = mAllOffIndex;
    if (selected.tab != nullptr)
    {
        selected.tab->SetToggleState(true);
        if (mBringControlsToFront)
            selected.tab->toFront(false);
    }
    for (SmartComponent* control : selected.controls)
        ApplyControl(*control, true);
    if (byClick)
        mSwitchVisibleByClick(index);
    mSwitchVisible(index);
    mChangeFinishedForComponent(index);
    mChangeFinished();
}

void TabbedGroup::SetSinglePage(bool on)
{
    const bool shown = on != mCloseInsteadOfOpen;
    if (mOff != nullptr)
    {
        if (shown)
            mOff->Hide();
        else
            mOff->Show();
    }
    if (!mPages.empty())
    {
        const TabbedGroupPage& page = mPages.front();
        if (page.tab != nullptr)
        {
            page.tab->SetToggleState(on);
            if (on && mBringControlsToFront)
                page.tab->toFront(false);
        }
        for (SmartComponent* control : page.controls)
        {
            if (!mBringToFront)
            {
                if (shown)
                    control->Show();
                else
                    control->Hide();
            }
            else if (shown)
                control->toFront(false);
        }
    }
    mChangeFinished();
}

int TabbedGroup::FindTabPage(const SmartComponent* button) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (button != nullptr && mPages[static_cast<std::size_t>(i)].tab == button)
            return i;
    return -1;
}

int TabbedGroup::PageForTab(const ButtonBase& button, int page) const
{
    return mAllOffIndex == -1 || button.GetToggleState() ? page : mAllOffIndex;
}

void TabbedGroup::OnTabButton(SmartComponent* component)
{
    auto* button = dynamic_cast<ButtonBase*>(component);
    if (button == nullptr)
        return;
    if (mPages.size() == 1)
    {
        SetSinglePage(button->GetToggleState());
        return;
    }
    const int page = FindTabPage(button);
    if (page != -1)
        SelectTab(PageForTab(*button, page), true);
}

void TabbedGroup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (!mSelectOnMouseEntry && FindTabPage(component) != -1)
        OnTabButton(component);
}

void TabbedGroup::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    if (mSelectOnMouseEntry)
        OnTabButton(component);
}

void TabbedGroup::ForgetPages()
{
    mPages.clear();
    mOff = nullptr;
}

void TabbedGroup::onSmartComponentDeleted(SmartComponent*)
{
    ForgetPages();
}

bool TabbedGroup::IsPageIndex(int inIdx, const char* message) const
{
    if (inIdx >= 0 && inIdx < GetPageCount())
        return true;
    CLOG("gui", CLog::kError, message, CLOG_VAR(inIdx), CLog::Var("mName", GetListenerName()));
    return false;
}

void TabbedGroup::ShowPage(int index)
{
    if (!IsPageIndex(index, "Invalid index for TabbedGroup::ShowPage "))
        return;
    const TabbedGroupPage& page = mPages[static_cast<std::size_t>(index)];
    if (page.tab != nullptr)
        page.tab->Show();
    for (SmartComponent* control : page.controls)
        ApplyControl(*control, true);
}

void TabbedGroup::HidePage(int index)
{
    if (!IsPageIndex(index, "Inavlid index for TabbedGroup::HidePage "))
        return;
    const TabbedGroupPage& page = mPages[static_cast<std::size_t>(index)];
    if (page.tab != nullptr)
        page.tab->Hide();
    if (!mBringToFront)
        for (SmartComponent* control : page.controls)
            ApplyControl(*control, false);
}

void TabbedGroup::AllVisible()
{
    for (const TabbedGroupPage& page : mPages)
    {
        if (page.tab != nullptr)
            page.tab->Show();
        for (SmartComponent* control : page.controls)
        {
            if (mCloseInsteadOfOpen)
                control->Hide();
            else
                control->Show();
        }
    }
}

void TabbedGroup::SetPrevious()
{
    if (mPrevious == -1)
        return;
    const int previous = mPrevious;
    SelectTab(previous, false);
    mPrevious = -1;
}

} // namespace Corvane::JuceCorvaneLib
