#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IUndoSystem;

namespace DeclarativeUI
{
class ICopyIcon;
class SShared;
} // namespace DeclarativeUI

/** The action "copyselector": drives a row of N copy icons. A first click
    picks the copy source and emits "TrigCopy"; the row then pastes, each
    further click picks a destination and emits "TrigPaste" inside one undo
    transaction, which the slot "PasteDone" closes before the row goes back
    to idle. The chosen index and the icons' states are published through
    the parameters: id 0 the selected index, ids 1..N one indicator per
    icon, ids N+1..2N one selection flag per icon (followed here). It copies
    no data itself. Message thread only; owned by the UI builder. */
class CopySelector : public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    struct Texts
    {
        std::string copy;
        std::string copied;
        std::string paste;
    };

    static std::unique_ptr<CopySelector> Create(XmlNode& node, const std::string& title,
                                                DeclarativeUI::SShared& context);

    CopySelector(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds, int count, bool showOnCopy);
    /** Ends the transaction a paste opened: a GUI rebuilt or closed before
        "PasteDone" would leave every later edit inside it. */
    ~CopySelector() override;

    void SetTransactionName(std::string name) { mTransactionName = std::move(name); }
    void SetTexts(Texts texts) { mTexts = std::move(texts); }
    void SetResetToFirstIndex(bool on) { mResetToFirstIndex = on; }
    void AddIcon(DeclarativeUI::ICopyIcon& icon);

    /** 1-based; 0 selects nothing. */
    void SelectIndex(int index);
    void PasteDone();
    bool IsPasting() const { return mPasting; }
    bool IsTransactionOpen() const { return mTransactionOpen; }

    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;

    void RefreshIcons();
    void FinishPaste();
    void ShowText(DeclarativeUI::ICopyIcon& icon, const std::string& text);
    bool IsSelected(int index) const;
    IUndoSystem* FindUndo() const;

    int mCount = 0;
    unsigned mCurrentIndex = 0;
    bool mPasting = false;
    std::vector<DeclarativeUI::ICopyIcon*> mIcons;
    Texts mTexts;
    std::vector<bool> mSelection;
    bool mTransactionOpen = false;
    std::string mTransactionName;
    bool mShowOnCopy = false;
    bool mResetToFirstIndex = true;
    boost::signals2::signal<void()> mTrigCopy;
    boost::signals2::signal<void()> mTrigPaste;
};

} // namespace Corvane::JuceCorvaneLib
