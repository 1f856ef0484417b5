#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class TabbedGroup;

namespace DeclarativeUI
{
class SShared;
}

/** One laid-out child of a layout's container. */
struct LayoutItem
{
    DeclarativeUI::SmartComponent* component = nullptr;
    /** The length does not stretch. */
    bool fixed = false;
    /** The length follows the container's cross size in proportion. */
    bool keepRatio = false;
    bool forceUpdate = false;
    bool neverResize = false;
    /** Bounds of the length, unscaled. */
    int min = 0;
    int max = INT_MAX;
    /** Along the layout's axis. */
    float length = 0.0f;
};

/** What a "layout" element declares. */
struct LayoutAttributes
{
    DeclarativeUI::SmartComponent* container = nullptr;
    TabbedGroup* tabbedGroup = nullptr;
    bool horizontal = false;
    bool listenComps = true;
    /** −1 when not fixed. */
    int fixedHeight = -1;
    int fixedWidth = -1;
    std::vector<LayoutItem> items;
};

/** The action "layout": stacks direct children of a container in a row
    (horizontal) or a column, stretches the flexible ones to the container's
    length (keeping fixed, keep-ratio and bounded items as declared), places
    them end to end and resizes the container to fit. It follows the
    container's and the items' resizes and visibility requests, or, with a
    tabbed group, that group's page changes (slot "resize-end" (page)).
    Slots: "resizelayout" and "resize-end" (int item).

    The arranging and resizing flags stop the notifications the layout causes
    itself. A deleted item or container makes the layout inert. Message
    thread only; owned by the UI builder. */
class Layout : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    /** Reads a "layout" element; every configuration error throws. With
        "ignore-if-hosted" in a hosted build the result has no container. */
    static LayoutAttributes GetLayoutAttribute(XmlNode& node, DeclarativeUI::SShared& context);
    static std::unique_ptr<Layout> Create(XmlNode& node, const std::string& title, DeclarativeUI::SShared& context);

    Layout(const std::string& title, LayoutAttributes attributes);
    ~Layout() override;

    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentSetVisible(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;

    /** Computes every item's length and places the items. */
    virtual void ArrangeItems(bool fillCrossSize);
    /** Lays the items end to end and resizes the container to them. */
    virtual void ResizeLayout(DeclarativeUI::SmartComponent* component);
    virtual void SetItemBounds(DeclarativeUI::SmartComponent* component, int x, int y, int width, int height);
    virtual void SetContainerSize(int width, int height);
    virtual int GetContentHeight() const;
    virtual int GetContentWidth() const;

    DeclarativeUI::SmartComponent* GetContainer() const { return mContainer; }
    const std::vector<LayoutItem>& GetItems() const { return mItems; }
    bool IsHorizontal() const { return mHorizontal; }
    int GetFixedWidth() const { return mFixedWidth; }
    int GetFixedHeight() const { return mFixedHeight; }

protected:
    bool IsInitialising() const { return mInitialising; }
    bool IsListeningToComps() const { return mListenComps; }
    TabbedGroup* GetTabbedGroup() const { return mTabbedGroup; }

private:
    int LengthOf(const DeclarativeUI::SmartComponent& component) const;
    int CrossOf(const DeclarativeUI::SmartComponent& component) const;
    float FixedLength(const LayoutItem& item) const;
    /** The lengths of the items whose requested visibility is on. */
    float VisibleLengthSum() const;
    /** The container's axis length is pinned (fixed width of a row, height of a column). */
    bool IsAxisFixed() const;
    /** Sets the container's length to the visible items' lengths, keeping its cross size. */
    void FitContainerLength();
    /** The fixed size, else along the axis the shown items' sum (at least 1),
        across it the largest item. */
    int ContentSize(bool width) const;
    /** Records and places one item, in axis coordinates. */
    void PlaceItem(DeclarativeUI::SmartComponent& component, int position, int length, int cross);

    bool mInitialising = false;
    bool mHorizontal = false;
    int mFixedHeight = -1;
    int mFixedWidth = -1;
    bool mListenComps = true;
    bool mArranging = false;
    bool mResizing = false;
    DeclarativeUI::SmartComponent* mContainer = nullptr;
    std::vector<LayoutItem> mItems;
    TabbedGroup* mTabbedGroup = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
