#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBColumnOwner.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBItemInfo.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeRules.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
class SShared;
} // namespace DeclarativeUI

class IMCBBrowserItem;
class MCBBrowserListContainer;
class MCBSeparator;
class MessagePopup;
class ZoomableComponent;

/** The base of the multi-column browsers: a subclass builds a tree of
    entries, the base shows it as a row of columns (column d lists the
    children of the entry chosen in column d - 1), rewrites it with the rules
    its attributes declare, and handles selection, pre-selection, keys,
    clicks, the eased horizontal scroll, the four name signals and the bound
    parameters the chosen leaf is written into.

    Sources: IMCBBrowser.cpp (attributes, loading, data, columns, scrolling,
    signals and slots), IMCBBrowserNavigation.cpp (choosing, stepping, keys,
    clicks, random choice, removal). Message thread only. */
class IMCBBrowser : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::IViewControlledWithParamList,
                    public juce::Timer,
                    public IMCBColumnOwner
{
public:
    /** What a dispatcher grouping several browsers hears from one. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnBrowserSignal(IMCBBrowser& browser, const std::string& signal, const std::string& text) = 0;
        virtual void OnBrowserClicked(IMCBBrowser& browser) = 0;
        virtual void OnBrowserHideRequested(IMCBBrowser& browser) = 0;
    };

    /** Positions of the bound parameters. */
    enum ParamPosition : std::size_t
    {
        kSelectedPath = 0,
        kPreselectedPath = 1,
        kSelectedName = 2,
        kPreselectedName = 3,
        kHideLegacy = 4
    };

    using Clock = std::function<std::int64_t()>;
    using NodeFilter = std::function<bool(MCBTreeNode*)>;

    static constexpr int kAnimationStepMs = 20;

    /** Reads the attributes of the element; the declared parameters bind by
        position. Throws CException. */
    IMCBBrowser(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    ~IMCBBrowser() override;

    // -- Subclass operations -----------------------------------------------------------------
    MCBItemInfo GetItemInfo(std::uint64_t column, std::uint64_t row) override;
    virtual void ConfirmRemove(MCBTreeNode* node);
    /** Removes what the node stands for; whether the node leaves the tree. */
    virtual bool RemoveNodeData(MCBTreeNode* node) = 0;
    virtual void SelectNode(MCBTreeNode* node, bool preselect);
    virtual void SaveSelection() = 0;
    virtual void OnDataTreeBuilt() {}
    /** The node chosen whenever the data is (re)loaded; may be null. */
    virtual MCBTreeNode* GetInitialNode() = 0;
    /** Builds the tree into SetDataTree from the subclass's source. */
    virtual void CreateDataTree() = 0;

    // -- Data ----------------------------------------------------------------------------------
    void RefreshData();
    void BuildDataTree();
    void InitSelection();
    void UpdateLists();
    /** The column of that index, cloned from the list template when missing.
        Throws CException without list or item template. */
    MCBBrowserListContainer* GetOrCreateList(std::uint64_t column);
    void TruncateLists(std::uint64_t count);
    void FlushRemovedLists();
    void ScrollToList(std::uint64_t column);
    void RevealNode(MCBTreeNode* node, bool preselect);
    bool Navigate(std::int64_t step, bool usePreselection, bool forceWrap, bool descendToLeaf);
    bool GoBack(bool usePreselection);
    bool GoForward(bool usePreselection);
    void Validate();
    void SelectRandom();
    bool RemoveNode(MCBTreeNode* node);
    /** The node in that row of that column, following the chosen rows. */
    MCBTreeNode* FindNode(std::uint64_t column, std::uint64_t row) const;
    void EmitNameSignal(const std::string& signal, const std::string& text);

    // -- Column owner ---------------------------------------------------------------------------
    bool OnItemClicked(std::uint64_t column, std::uint64_t row) override;
    void OnItemDoubleClicked() override;
    void ConfirmRemoveAt(std::uint64_t column, std::uint64_t row) override;
    void OnColumnMouseEnter(const juce::MouseEvent& e) override;
    bool OnColumnKeyPressed(const juce::KeyPress& key) override { return keyPressed(key); }
    std::string GetLeafIconText() const override { return mLeafIconText; }
    std::string GetLeafActiveIconText() const override { return mLeafActiveIconText; }
    std::string GetNodeIconText() const override { return mNodeIconText; }
    std::string GetNodeActiveIconText() const override { return mNodeActiveIconText; }

    // -- Component --------------------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    /** Hears the clicks of the GUI's root component (the built context's). */
    void ListenToGuiRoot();
    void Show() override;
    void Hide() override;
    void mouseEnter(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void timerCallback() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void UpdateViewFromModel(int paramId) override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;
    /** Runs what the argument-less slot of that name runs (a dispatcher
        relays its slots so); false for another name. */
    bool RunSlot(const std::string& name);

    // -- State --------------------------------------------------------------------------------------
    MCBTreeNode* GetDataTree() const { return mDataTree.get(); }
    MCBTreeNode* GetSelectedNode() const { return mSelectedNode; }
    MCBTreeNode* GetPreselectedNode() const { return mPreselectedNode; }
    /** The pre-selected node with pre-selection on, else the selected one. */
    MCBTreeNode* GetCurrentNode() const { return mPreSelection ? mPreselectedNode : mSelectedNode; }
    const std::vector<MCBBrowserListContainer*>& GetLists() const { return mLists; }
    std::uint64_t GetCurrentColumn() const { return mCurrentColumn; }
    bool IsHideLegacy() const { return mRules.hideLegacy; }
    MCBTreeRules& GetRules() { return mRules; }
    void SetDispatcher(Listener* dispatcher) { mDispatcher = dispatcher; }
    Listener* GetDispatcher() const { return mDispatcher; }
    void SetNodeFilter(NodeFilter filter) { mNodeFilter = std::move(filter); }
    /** The steady clock the scroll animation reads, in nanoseconds. */
    void SetClock(Clock clock) { mClock = std::move(clock); }
    bool IsAnimating() const { return mAnimation.running; }
    /** Whether the scroll view shows the columns' row at once. */
    ZoomableComponent* GetZoomable() const { return mZoomable; }
    /** Turned off by grid columns: their rows are not walked by arrow keys. */
    void SetKeyboardNavigation(bool on) override { mKeyboardNavigation = on; }

protected:
    void SetDataTree(std::unique_ptr<MCBTreeNode> tree) { mDataTree = std::move(tree); }
    /** Visible with all its parents; UpdateLists does nothing otherwise. */
    virtual bool IsBrowserShowing() const { return isShowing(); }
    /** The confirming step of Return, "Validate", double clicks and
        "select-on-click". */
    void Confirm();
    void WriteParam(std::size_t position, const std::string& text);
    bool IsBound(std::size_t position) const;

    bool mPreSelection = true;
    bool mSelectOnClick = true;
    bool mCloseOnClick = true;
    bool mCloseOnDoubleClick = true;
    bool mCloseOnReturn = true;
    bool mCloseOnEscape = true;
    bool mUseBrowsingRotation = false;
    bool mNotifyParamChange = true;
    bool mDefaultIsFactory = true;
    bool mUsesFactoryUserPath = true;
    std::string mDefaultItem;
    MessagePopup* mMessagePopup = nullptr;
    DeclarativeUI::UIBuilder& mBuilder;

private:
    std::map<std::string, std::function<void()>> PlainSlots();

    struct Animation
    {
        int startOffset = 0;
        int targetOffset = 0;
        std::int64_t startTime = 0;
        std::int64_t endTime = 0;
        bool running = false;
    };

    void EmitLeafSignals(MCBTreeNode& leaf);
    void SetViewX(int x);
    bool IsDeclared(const MCBBrowserListContainer* column) const;
    void TakeTemplates();
    /** Gives every declared row or separator to the columns it names. */
    template <typename Template, typename Give>
    void DistributeDeclared(Give give);
    void DistributeRowTemplates();
    void DistributeSeparators();
    MCBTreeNode* NodeAtPath(const std::vector<std::uint64_t>& path) const;
    /** What names an entry whatever its place: its full path and the names
        down to it. */
    static std::string NodeKey(const MCBTreeNode& node);
    /** The entry of that key in the tree now, or null. */
    MCBTreeNode* FindNodeByKey(const std::string& key) const;
    void KeepInView(MCBBrowserListContainer* column, bool upwards);

    std::string mListContainerName;
    std::string mListTemplateName;
    std::string mItemTemplateName;
    std::string mSeparatorTemplateName;
    std::string mZoomableName;
    std::uint64_t mAnimationDurationMs = 250;
    std::string mEasing = "InQuad";
    std::string mLeafIconText;
    std::string mLeafActiveIconText;
    std::string mNodeIconText;
    std::string mNodeActiveIconText;
    MCBTreeRules mRules;
    bool mKeyboardNavigation = true;

    DeclarativeUI::SmartComponent* mListContainer = nullptr;
    ZoomableComponent* mZoomable = nullptr;
    std::unique_ptr<DeclarativeUI::SmartComponent> mListTemplateOwner;
    std::unique_ptr<DeclarativeUI::SmartComponent> mItemTemplateOwner;
    std::unique_ptr<DeclarativeUI::SmartComponent> mSeparatorTemplateOwner;
    MCBBrowserListContainer* mListTemplate = nullptr;
    IMCBBrowserItem* mItemTemplate = nullptr;
    MCBSeparator* mSeparatorTemplate = nullptr;
    /** Declared rows and separators, taken out of the display: the clones
        use their icon children as templates. */
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mDeclaredTemplates;
    /** Cloned columns while there is no list container to own them. */
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mUnplacedLists;

    std::unique_ptr<MCBTreeNode> mDataTree;
    std::vector<MCBBrowserListContainer*> mLists;
    std::vector<MCBBrowserListContainer*> mDeclaredLists;
    std::vector<MCBBrowserListContainer*> mRemovedLists;
    std::uint64_t mCurrentColumn = 0;
    /** The column count the last truncation kept. */
    std::uint64_t mKeptCount = std::numeric_limits<std::uint64_t>::max();
    MCBTreeNode* mSelectedNode = nullptr;
    MCBTreeNode* mPreselectedNode = nullptr;
    Listener* mDispatcher = nullptr;
    std::map<std::string, std::function<void(const std::string&)>> mNameSignalEmitters;
    std::map<std::string, std::unique_ptr<boost::signals2::signal<void(const std::string&)>>> mNameSignals;
    NodeFilter mNodeFilter;
    Animation mAnimation;
    Clock mClock;
};

} // namespace Corvane::JuceCorvaneLib
