#pragma once

#include "basictools/xml/XmlDocument.h"

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class ISmartComponentListener;
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** The part of a resizable tabbed group that sizes a base component to the
    shown page: with bit 0 of the resize flags the base's width becomes the
    page's width plus the base width, with bit 1 its height the page's height
    plus the base height. The group listens to the base component and tells
    this part when it is deleted. Message thread only. */
class ResizableTabbedGroupBase
{
public:
    /** owner is the group, which listens to the base component. */
    explicit ResizableTabbedGroupBase(DeclarativeUI::ISmartComponentListener& owner) : mOwner(owner) {}
    virtual ~ResizableTabbedGroupBase() = default;

    ResizableTabbedGroupBase(const ResizableTabbedGroupBase&) = delete;
    ResizableTabbedGroupBase& operator=(const ResizableTabbedGroupBase&) = delete;

    /** "base-component" (absent or unknown: none), "base-w", "base-h" and
        "resize-flags". */
    void InitFromXML(XmlNode& node, DeclarativeUI::SShared& context);
    /** Width and height of 0 or less default to the component's own. */
    virtual void SetBaseComponent(DeclarativeUI::SmartComponent* component, int width, int height);
    /** Remembers the page component and resizes the base to it (null: no page). */
    void ResizeBaseToPage(DeclarativeUI::SmartComponent* page);

    DeclarativeUI::SmartComponent* GetBaseComponent() const { return mBase; }
    DeclarativeUI::SmartComponent* GetCurrentPageComponent() const { return mCurrentPage; }
    int GetResizeFlags() const { return mResizeFlags; }

protected:
    /** Drops the pointers to a deleted component. */
    void ForgetComponent(const DeclarativeUI::SmartComponent* component);
    void ForgetCurrentPage() { mCurrentPage = nullptr; }
    void SetCurrentPageComponent(DeclarativeUI::SmartComponent* page) { mCurrentPage = page; }

private:
    void ListenToBase(DeclarativeUI::SmartComponent* component);

    DeclarativeUI::ISmartComponentListener& mOwner;
    DeclarativeUI::SmartComponent* mBase = nullptr;
    int mBaseWidth = 0;
    int mBaseHeight = 0;
    int mResizeFlags = 2;
    DeclarativeUI::SmartComponent* mCurrentPage = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
