/*
 * Runs a copy and paste dialogue over a set of icons: the first click picks the source, later
 * clicks pick destinations, and PasteDone returns the icons to idle. The copying itself is left to
 * whoever is connected to the two signals, which learn the chosen index from the parameters.
 * Parameter 0 holds that index, the next mCount are indicators, and the last mCount are flags read
 * back to tell which components form a selection. mPasting separates the two phases, and
 * mTransactionOpen records that the undo transaction is owned here.
 */
#include "jucecorvanelib/src/actions/CopySelector.h"

#include "jucecorvanelib/src/DeclarativeUI/ICopyIcon.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ICopyIcon;
using DeclarativeUI::SmartComponent;

std::unique_ptr<CopySelector> CopySelector::Create(XmlNode& node, const std::string& title,
                                                   DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    const auto& constants = context.GetDoubleConstants();
    // Two parameters per component.
    const int count = XMLUtils::GetAttribute<int>("nb-components", &node, nullptr, 6, constants,
                                                  DeclarativeUI::ParametersAttributes::MaxParamCount(context));
    // Only the value 1 turns this on; any other number leaves it off.
    const bool showOnCopy = XMLUtils::GetAttribute<int>("show-on-copy", &node, nullptr, 0, constants, INT_MAX) == 1;
    const auto countError = [&] {
        return "[Copy Selector] " + title + " expects " + std::to_string(1 + 2 * count) + " parameters and " +
               std::to_string(count) + " components";
    };
    const std::vector<int>& ids = parameters.paramIndices;
    // With 6 components the list must hold 13 parameters. Testing the count first keeps a negative
    // one away from the unsigned conversion.
    if (count < 1 || ids.size() != static_cast<std::size_t>(1 + 2 * count))
        CORVANE_THROW(countError());

    auto selector = std::make_unique<CopySelector>(title, context.controllerGenerator, ids, count, showOnCopy);
    if (const XmlAttribute* name = XMLUtils::FindAttribute("transaction_name", &node, nullptr))
        selector->SetTransactionName(std::string(XMLUtils::ValueOf(*name)));
    const XmlAttribute* copy = XMLUtils::FindAttribute("copy-text", &node, nullptr);
    const XmlAttribute* copied = XMLUtils::FindAttribute("copied-text", &node, nullptr);
    const XmlAttribute* paste = XMLUtils::FindAttribute("paste-text", &node, nullptr);
    // The three texts are taken together or not at all. They are set before the icons are added
    // because AddIcon displays the copy text at once.
    if (copy != nullptr && copied != nullptr && paste != nullptr)
        selector->SetTexts({std::string(XMLUtils::ValueOf(*copy)), std::string(XMLUtils::ValueOf(*copied)),
                            std::string(XMLUtils::ValueOf(*paste))});

    int icons = 0;
    for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        if (XMLUtils::NameOf(*child) != "component")
            continue;
        const std::string name = XMLUtils::GetRequiredAttribute("name", child, nullptr, {});
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("[Copy Selector] Component " + name + " does not exist.");
        auto* icon = dynamic_cast<ICopyIcon*>(found->second);
        if (icon == nullptr)
            CORVANE_THROW("[Copy Selector] Component " + name + " is not an CopyIcon.");
        selector->AddIcon(*icon);
        ++icons;
    }
    // One icon too many is refused like one too few, since indicators and selection flags are laid
    // out by the count.
    if (icons != count)
        CORVANE_THROW(countError());
    selector->SetResetToFirstIndex(
        XMLUtils::GetBoolAttributeOr("reset-to-first-index", &node, nullptr, true, context.GetDoubleConstants()));
    return selector;
}

CopySelector::CopySelector(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds, int count, bool showOnCopy)
    : ISmartComponentListener(title),
      IViewControlled(generator, paramIds, nullptr),
      mCount(count),
      mSelection(static_cast<std::size_t>(count), false),
      mShowOnCopy(showOnCopy)
{
    RegisterSignal("TrigCopy", &mTrigCopy);
    RegisterSignal("TrigPaste", &mTrigPaste);
    RegisterSlot<void()>("PasteDone", [this] { PasteDone(); });
}

void CopySelector::AddIcon(ICopyIcon& icon)
{
    mIcons.push_back(&icon);
    icon.GetIconComponent().AddListener(this);
    ShowText(icon, mTexts.copy);
}

void CopySelector::ShowText(ICopyIcon& icon, const std::string& text)
{
    SmartComponent& component = icon.GetIconComponent();
    component.SetText(text);
    component.repaint();
}

bool CopySelector::IsSelected(int index) const
{
    // Component indices start at 1 while the vector starts at 0. Index 0, the reset value, and
    // anything out of range count as not selected.
    return index >= 1 && index <= mCount && mSelection[static_cast<std::size_t>(index - 1)];
}

CopySelector::~CopySelector()
{
    if (!mTransactionOpen)
        return;
    // A paste still open at destruction must not leave its transaction open. The exception is
    // caught because one leaving a destructor would end the program.
    try
    {
        if (IUndoSystem* undo = FindUndo())
            undo->EndTransaction(false);
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "[CopySelector] Closing the paste's transaction failed: ", e.what());
    }
}

IUndoSystem* CopySelector::FindUndo() const
{
    // Null when there is no generator, preset manager or undo system; the callers then go on
    // without a transaction.
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

void CopySelector::SelectIndex(int index)
{
    IParameterController& selected = GetParameterControllerAt(0);
    const int values = selected.GetNbItems();
    // The index is normalised to the parameter's range: index 3 of 7 values gives 3 / 6 = 0.5.
    // With one value or none, 0 is sent, which avoids dividing by zero.
    selected.OnGuiValueChanged(values > 1 ? static_cast<float>(index) / static_cast<float>(values - 1) : 0.0f, true);
    mCurrentIndex = static_cast<unsigned>(index < 0 ? 0 : index);
    // While copying, one indicator is lit. While pasting with 2 and 4 selected, picking 2 lights
    // both, but picking 3 lights 3 alone.
    const bool selection = mPasting && IsSelected(index);
    // Once the icons are dropped the minimum is 0 and no indicator is written.
    const int indicators = std::min(static_cast<int>(mIcons.size()), mCount);
    for (int i = 1; i <= indicators; ++i)
    {
        const bool on = selection ? IsSelected(i) : i == index;
        GetParameterControllerAt(static_cast<std::size_t>(i)).OnGuiValueChanged(on ? 1.0f : 0.0f, true);
    }
}

void CopySelector::UpdateViewFromModel(int paramId)
{
    // Changes of the index and the indicators are ignored here. With 6 components the flags start
    // at k = 7, which maps to mSelection[0], the flag of component 1.
    for (std::size_t k = static_cast<std::size_t>(mCount) + 1; k < GetParamCount(); ++k)
        if (GetParam(k).paramId == paramId && GetParam(k).controller != nullptr)
        {
            mSelection[k - static_cast<std::size_t>(mCount) - 1] = GetParam(k).controller->GetValue() > 0.0f;
            return;
        }
}

void CopySelector::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    ICopyIcon* clicked = nullptr;
    for (ICopyIcon* icon : mIcons)
        if (&icon->GetIconComponent() == component)
            clicked = icon;
    if (clicked == nullptr)
        return;
    const int index = clicked->GetCopyIndex();
    // The parameters are written before either signal fires, so the connected slots find the new
    // index. On the first click mPasting is still false, so just the source's indicator lights up.
    SelectIndex(index);
    if (!mPasting)
    {
        mTrigCopy();
        mPasting = true;
        if (mShowOnCopy)
            for (ICopyIcon* icon : mIcons)
                icon->GetIconComponent().setVisible(true);
        clicked->Flash();
        RefreshIcons();
        return;
    }
    // Every destination of one paste shares the transaction opened by the first.
    if (!mTransactionOpen)
    {
        IUndoSystem* undo = FindUndo();
        // If a group is already open, none is begun and mTransactionOpen stays false, so PasteDone
        // leaves that group to its owner.
        if (undo != nullptr && !undo->IsGroupOpen())
        {
            std::string name = mTransactionName.empty() ? GetListenerName() : mTransactionName;
            // The first @ of a configured name becomes the destination: "Paste @" on icon 3 gives
            // "Paste 3". The listener name, used when none is configured, is taken as it is.
            const auto at = mTransactionName.empty() ? std::string::npos : name.find('@');
            if (at != std::string::npos)
                name.replace(at, 1, std::to_string(index));
            undo->BeginTransaction(name, true);
            mTransactionOpen = true;
        }
    }
    // mPasting stays true, so further clicks paste again until PasteDone is called.
    mTrigPaste();
}

void CopySelector::PasteDone()
{
    // The transaction closes before FinishPaste, so the parameter writes that reset the index come
    // after its end.
    if (mTransactionOpen)
        if (IUndoSystem* undo = FindUndo())
        {
            undo->EndTransaction(false);
            mTransactionOpen = false;
        }
    FinishPaste();
}

void CopySelector::FinishPaste()
{
    const int current = static_cast<int>(mCurrentIndex);
    // Index 0: nothing was picked since the last reset, so no icon is the reference.
    if (current != 0)
    {
        const bool selection = IsSelected(current);
        for (ICopyIcon* icon : mIcons)
        {
            // If the picked component is part of the selection, the icons of the whole selection
            // flash; otherwise the picked one does. The rest are hidden again when the copy had
            // shown them, except those marked to stay.
            const bool target = selection ? IsSelected(icon->GetCopyIndex()) : icon->GetCopyIndex() == current;
            if (target)
                icon->Flash();
            else if (mShowOnCopy && icon->GetCopyStatus() != ICopyIcon::kKeepShownStatus)
                icon->GetIconComponent().setVisible(false);
        }
    }
    // Must be cleared before RefreshIcons, which would otherwise put the paste texts back.
    // Selecting index 0 matches no icon, so it turns every indicator off.
    mPasting = false;
    if (mResetToFirstIndex)
        SelectIndex(0);
    RefreshIcons();
}

void CopySelector::RefreshIcons()
{
    for (ICopyIcon* icon : mIcons)
    {
        if (mPasting)
        {
            icon->SetPasteMode(true);
            // The icon picked last shows the copied text and the others invite a paste.
            ShowText(*icon, icon->GetCopyIndex() == static_cast<int>(mCurrentIndex) ? mTexts.copied : mTexts.paste);
            continue;
        }
        if (!icon->GetIdleTooltip().empty())
        {
            // The paste mode is read here before it is cleared below, so an icon just leaving
            // paste mode is not hidden by this pass.
            if (icon->HidesWhenIdle() && !icon->IsInPasteMode() &&
                icon->GetCopyStatus() == ICopyIcon::kKeepShownStatus)
                icon->GetIconComponent().setVisible(false);
            icon->ResetStatus();
            icon->GetIconComponent().repaint();
        }
        icon->SetPasteMode(false);
        ShowText(*icon, mTexts.copy);
    }
}

void CopySelector::onSmartComponentDeleted(SmartComponent*)
{
    // All the raw pointers go when one icon is deleted. Later clicks then match no icon and are
    // ignored.
    mIcons.clear();
}

} // namespace Corvane::JuceCorvaneLib
