#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A list ("sclist") of its numbered children <name>_Item_1, _2, ...:
    selection by click, Ctrl-click (toggle), Shift-click (range) and the
    arrow and page keys, highlight colour for selected items, an optional
    "<item>_Clean" button per item, and optionally a vertical stack that
    follows the items' heights. Tells the GUI through "SCList_LastActive"
    (name, index) and "SCList_CleanItem" (name, index). Indices outside the
    items are stored and signalled (−1 or the item count) but never reach an
    item. Message thread only. */
class SCList : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    struct Item
    {
        /** Stacked by ReorganizeToFit. */
        bool inLayout = true;
        DeclarativeUI::SmartComponent* item = nullptr;
        /** Deleted with the list. */
        bool owned = false;
        DeclarativeUI::SmartComponent* clean = nullptr;
    };
    struct Settings
    {
        bool fitOnChildResize = false;
        bool allowEmptySelection = true;
        bool allowMultipleSelection = true;
        /** 1: a Ctrl-click selects and activates; 0: it only adds. */
        int orderMode = 1;
        /** Transparent black: no highlighting. */
        juce::Colour activeColour;
    };
    /** Whether a key is down now; the toolkit's live key state by default. */
    using KeyState = std::function<bool(int keyCode)>;
    using IndexSignal = boost::signals2::signal<void(const std::string&, int)>;

    explicit SCList(const std::string& name);
    ~SCList() override;

    /** Reads the node's list attributes. Throws CException. */
    static std::unique_ptr<SCList> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    void ApplySettings(const Settings& settings);
    const Settings& GetSettings() const { return mSettings; }
    void SetKeyState(KeyState keyState) { mKeyState = std::move(keyState); }

    virtual void SelectItem(int index, bool notify);
    virtual void ClearSelection();
    void HighlightItem(int index);
    void ToggleItem(int index);
    /** Stacks the in-layout visible items from start downwards and sets the
        list's height to their bottom. */
    void ReorganizeToFit(int start);
    static DeclarativeUI::SmartComponent* GetCleanChild(DeclarativeUI::SmartComponent& item);

    bool keyStateChanged(bool isKeyDown) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* widget) override;
    bool onSmartComponentSetVisible(DeclarativeUI::SmartComponent* widget, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* widget) override;

    int GetLastActive() const { return mLastActive; }
    const std::vector<int>& GetSelection() const { return mSelection; }
    const std::vector<Item>& GetItems() const { return mItems; }
    std::size_t GetVisibleCount() const { return mVisibleCount; }

private:
    int IndexOf(const DeclarativeUI::SmartComponent* widget) const;
    int ItemCount() const { return static_cast<int>(mItems.size()); }
    void ClickItem(int index, const juce::ModifierKeys& mods);
    void RestoreColour(int index);
    void Emit(IndexSignal& signal, int index);

    Settings mSettings;
    int mLastActive = -1;
    std::vector<int> mSelection;
    bool mReorganising = false;
    bool mHighlighting = false;
    juce::Colour mSavedColour;
    bool mColourSaved = false;
    std::size_t mVisibleCount = 0;
    std::vector<Item> mItems;
    KeyState mKeyState;
    IndexSignal mLastActiveSignal;
    IndexSignal mCleanItemSignal;
};

} // namespace Corvane::JuceCorvaneLib
