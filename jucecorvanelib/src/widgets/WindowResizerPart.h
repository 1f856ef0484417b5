#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IWindowResizer.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI

/** The resizing shared by the plain and the parameter-bound resizer
    buttons: grows or shrinks the root view of its component's render state
    by fixed amounts times the GUI scale, and waits for a root view that is
    not there yet, retried every 50 ms. Message thread only. */
class WindowResizerPart : public DeclarativeUI::IWindowResizer
{
public:
    static constexpr int kRetryMs = 50;

    /** The enlargement in pixels before the GUI scale. */
    struct ResizerAttributes
    {
        int widthResize = 0;
        int heightResize = 0;
    };

    WindowResizerPart(DeclarativeUI::SmartComponent& owner, ResizerAttributes resize);
    ~WindowResizerPart() override;

    /** "width-resize" and "height-resize" on the node or its style, default 0. */
    static ResizerAttributes ReadResizerAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder);

    void timerCallback() override;

    bool IsResizePending() const { return mPending; }
    const ResizerAttributes& GetResizerAttributes() const { return mResize; }

protected:
    void ResizeView(bool grow);

private:
    DeclarativeUI::SmartComponent& mOwner;
    ResizerAttributes mResize;
    bool mPending = false;
    bool mPendingGrow = true;
};

} // namespace Corvane::JuceCorvaneLib
