#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IWindowResizer.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A toggle button that grows the editor's root view by a fixed amount
    (times the GUI scale) while on and shrinks it by the same when switched
    off. Without a root view yet, the resize waits and is retried every
    50 ms. Message thread only. */
class WindowResizerButton : public Button,
                            public DeclarativeUI::ISmartComponentListener,
                            public DeclarativeUI::IWindowResizer
{
public:
    static constexpr int kRetryMs = 50;

    /** The enlargement in pixels before the GUI scale. */
    struct ResizerAttributes
    {
        int widthResize = 0;
        int heightResize = 0;
    };

    WindowResizerButton(const std::string& name, bool toggleable, ResizerAttributes resize);
    ~WindowResizerButton() override;

    static std::unique_ptr<WindowResizerButton> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder);
    static ResizerAttributes ReadResizerAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder);

    /** Also listens to itself and enlarges once when already on. */
    void InitAfterAllGUILoaded() override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on) override;
    void timerCallback() override;
    void ReapplyResize() override;

    bool IsResizePending() const { return mPending; }
    const ResizerAttributes& GetResizerAttributes() const { return mResize; }

private:
    void ResizeView(bool grow);

    ResizerAttributes mResize;
    bool mPending = false;
    bool mPendingGrow = true;
};

} // namespace Corvane::JuceCorvaneLib
