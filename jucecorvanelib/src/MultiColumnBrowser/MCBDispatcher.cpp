/*
 * Routes commands to one active browser out of a group and repeats that browser's signals to the
 * outside. Slots, keys, clicks and the bound parameter all end either in a call on the active
 * browser or in SetActiveBrowser, which switches the visible one. The shared state is a list of
 * borrowed browser pointers and an optional index into it. The list is filled in
 * UpdateAfterChildrenLoading, so selecting by name or by parameter finds nothing before that. The
 * index may be unset or past the end, so it is checked before it is used.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Used both to register signals and to accept them from a browser, so a name added here works in
// both directions.
const std::array<const char*, 4> kNameSignals = {"ItemNameChanged", "ParentItemNameChanged",
                                                 "FirstColumnItemNameChanged", "ItemPathChanged"};

// Each name is passed unchanged to RunSlot, so a browser has to know the same slot name.
const std::array<const char*, 11> kRelayedSlots = {"CloseBrowser", "OpenBrowser",          "Previous",
                                                   "Next",         "NavigateToPrevious",   "NavigateToNext",
                                                   "Validate",     "Back",                 "ToggleVisibleBrowser",
                                                   "SelectRandom", "RefreshData"};

/** The first declared parameter binds to "selected-item". */
DeclarativeUI::ParamListInfo SelectedItemParam(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context)
{
    DeclarativeUI::ParametersAttributes declared(node, name, context, "param");
    DeclarativeUI::ParamListInfo info;
    info.titles = {"selected-item"};
    // A single index takes precedence over a list, and only the first entry of a list is used.
    // With neither, ids stays empty and UpdateViewFromModel ignores every call.
    if (declared.paramIndex >= 0)
        info.ids = {declared.paramIndex};
    else if (!declared.paramIndices.empty())
        info.ids = {declared.paramIndices.front()};
    if (!info.ids.empty())
        info.names = {"selected-item"};
    return info;
}

} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> MCBDispatcher::Create(XmlNode& node, const std::string& name,
                                                                      DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<MCBDispatcher>(node, name, builder);
}

// The parameter info comes from a free function because it is needed while the base classes are
// built, before any member of this class exists.
MCBDispatcher::MCBDispatcher(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
    : SmartComponent(name),
      IViewControlledWithParamList(&builder, this, SelectedItemParam(node, name, builder.GetContext()))
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    // Only stored here; the child browsers are not loaded yet, so the name is looked up in
    // UpdateAfterChildrenLoading.
    mDefaultBrowser = context.ExpandConstants(XMLUtils::GetAttributeOr("default-browser", &node, style, ""));
}

MCBDispatcher::~MCBDispatcher()
{
    // The browsers are children held by the base class and outlive this body. Clearing their back
    // pointer keeps them from calling a dispatcher that is already partly destroyed.
    for (IMCBBrowser* browser : mBrowsers)
        browser->SetDispatcher(nullptr);
    mBrowsers.clear();
}

void MCBDispatcher::CollectBrowsers()
{
    // Emptied first so that loading again does not list a browser twice. Only direct children
    // count, and their order defines the indexes used by the slots and by ActiveBrowserChanged.
    mBrowsers.clear();
    for (const auto& child : GetNamedChildren())
        if (auto* browser = dynamic_cast<IMCBBrowser*>(child.component.get()))
            mBrowsers.push_back(browser);
}

void MCBDispatcher::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    CollectBrowsers();
    // The default is activated before the loop below gives the browsers this dispatcher.
    if (!mDefaultBrowser.empty())
        SetActiveBrowserByName(mDefaultBrowser);
    for (IMCBBrowser* browser : mBrowsers)
        browser->SetDispatcher(this);
}

IMCBBrowser* MCBDispatcher::GetActiveBrowser()
{
    if (mActiveIndex && *mActiveIndex < mBrowsers.size())
        return mBrowsers[*mActiveIndex];
    // An empty group returns null silently; the error is logged only when there are browsers to
    // choose from. Callers must handle null in both cases.
    if (!mBrowsers.empty())
        CLOG("gui", CLog::kError, getName().toStdString(), " has no active browser.");
    return nullptr;
}

void MCBDispatcher::SetActiveBrowser(std::uint64_t index)
{
    // Choosing the current index again does nothing: no Show and no signal.
    if (mActiveIndex && *mActiveIndex == index)
        return;
    // Stored before the browsers are touched, so anything that calls back during Show is compared
    // with the new index. The value is not limited to the list: with 3 browsers, index 5 makes all
    // of them invisible, and GetActiveBrowser then returns null.
    mActiveIndex = index;
    for (std::size_t k = 0; k < mBrowsers.size(); ++k)
    {
        // The others are only made invisible here, whereas Show on the dispatcher calls their
        // Hide.
        if (k == index)
            mBrowsers[k]->Show();
        else
            mBrowsers[k]->setVisible(false);
    }
    if (mActiveBrowserChanged)
        (*mActiveBrowserChanged)(static_cast<int>(index));
}

void MCBDispatcher::SetActiveBrowserByName(const std::string& name)
{
    // An unknown name leaves the active browser as it is.
    for (std::size_t k = 0; k < mBrowsers.size(); ++k)
        if (mBrowsers[k]->getName().toStdString() == name)
            SetActiveBrowser(k);
}

void MCBDispatcher::Show()
{
    setVisible(true);
    // Without an active browser this is null, which matches no entry, so every browser is hidden.
    IMCBBrowser* active = GetActiveBrowser();
    for (IMCBBrowser* browser : mBrowsers)
    {
        if (browser == active)
            browser->Show();
        else
            browser->Hide();
    }
}

bool MCBDispatcher::keyPressed(const juce::KeyPress& key)
{
    IMCBBrowser* active = GetActiveBrowser();
    // Returning false when there is no active browser lets JUCE offer the key to the parent
    // component.
    return active != nullptr && active->keyPressed(key);
}

void MCBDispatcher::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // The group closes when the editor is resized under it.
    if (isShowing())
        Hide();
}

bool MCBDispatcher::TryRegisterSignal(const std::string& name)
{
    for (const char* signal : kNameSignals)
        if (name == signal)
        {
            // The map entry starts as a null pointer and is filled once, so asking for the same
            // name again does not register it twice.
            auto& owned = mNameSignals[name];
            if (!owned)
            {
                owned = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
                RegisterSignal(name, owned.get());
            }
            return true;
        }
    if (name == "ActiveBrowserChanged")
    {
        if (!mActiveBrowserChanged)
        {
            mActiveBrowserChanged = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(name, mActiveBrowserChanged.get());
        }
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

bool MCBDispatcher::TryRegisterSlot(const std::string& name)
{
    for (const char* slot : kRelayedSlots)
        if (name == slot)
        {
            const std::string relayed = slot;
            // The active browser is looked up when the slot runs, not when it is registered, so
            // one connection follows later switches. The name is captured by value.
            RegisterSlot<void()>(name, [this, relayed] {
                if (IMCBBrowser* active = GetActiveBrowser())
                    active->RunSlot(relayed);
            });
            return true;
        }
    if (name == "ChangeActiveBrowserIndex")
    {
        RegisterSlot<void(int)>(name, [this](int index) {
            // The sign is kept through the 64-bit step, so -1 becomes the largest unsigned value,
            // which lies past any list and leaves no browser visible.
            SetActiveBrowser(static_cast<std::uint64_t>(static_cast<std::int64_t>(index)));
        });
        return true;
    }
    if (name == "ChangeActiveBrowserString")
    {
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) { SetActiveBrowserByName(text); });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

void MCBDispatcher::UpdateViewFromModel(int paramId)
{
    // The empty test must come first because the other two read ids[0].
    if (ids.empty() || paramId != ids[0] || ids[0] == -1)
        return;
    const std::string text = GetParameterController(ids[0]).GetDataText();
    if (text.empty())
        return;
    for (std::size_t k = 0; k < mBrowsers.size(); ++k)
    {
        // A browser without a data tree cannot hold the item and is skipped.
        MCBTreeNode* tree = mBrowsers[k]->GetDataTree();
        if (tree == nullptr)
            continue;
        bool found = false;
        // The search starts at the children of the root, so the root's own path is not compared.
        // The match is on the full path text and must be exact.
        for (const auto& top : tree->GetChildren())
            if (top && top->AnyOf([&text](MCBTreeNode* node) { return node->GetFullPath(false) == text; }))
            {
                found = true;
                break;
            }
        if (found)
        {
            // The first browser in child order that holds the path wins; if none does, the active
            // browser stays.
            SetActiveBrowser(k);
            return;
        }
    }
}

void MCBDispatcher::OnBrowserSignal(IMCBBrowser& browser, const std::string& signal, const std::string& text)
{
    // Signals from inactive browsers are dropped, so listeners hear only the browser that is
    // shown.
    if (!mActiveIndex || *mActiveIndex >= mBrowsers.size() || mBrowsers[*mActiveIndex] != &browser)
        return;
    for (const char* name : kNameSignals)
        if (signal == name)
        {
            // Uses find so that a name nobody registered does not add an empty entry. Such a
            // signal is dropped without a message; only names outside kNameSignals reach the error
            // below.
            const auto found = mNameSignals.find(signal);
            if (found != mNameSignals.end() && found->second)
                (*found->second)(text);
            return;
        }
    CLOG("gui", CLog::kError, "Signal not found for browser ", getName().toStdString(), " : ", signal);
}

void MCBDispatcher::OnBrowserClicked(IMCBBrowser& browser)
{
    // A click in the browser that is already active needs no switch; a click in another one makes
    // it active.
    if (mActiveIndex && *mActiveIndex < mBrowsers.size() && mBrowsers[*mActiveIndex] == &browser)
        return;
    SetActiveBrowserByName(browser.getName().toStdString());
}

void MCBDispatcher::OnBrowserHideRequested(IMCBBrowser& browser)
{
    // Only the visible active browser may close the group. Switching and showing also hide the
    // inactive browsers, and a request from one of those must not hide the whole dispatcher.
    if (mActiveIndex && *mActiveIndex < mBrowsers.size() && mBrowsers[*mActiveIndex] == &browser &&
        browser.isVisible())
        Hide();
}

} // namespace Corvane::JuceCorvaneLib
