#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "wrapperlib/src/GUI/SizeUpdaterTimer.h"

#include <boost/signals2/signal.hpp>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

class JucedBaseView;

/** The root component of every GUI tree the plug-in builds: child of the
    editor view, publisher of the editor-wide signals and slots the GUI XML
    connects to, and keeper of the editor's size against the screen.
    Message thread. */
class JucedViewComp : public JuceCorvaneLib::DeclarativeUI::ViewComp
{
public:
    static constexpr const char* kName = "JUCED_VIEW_COMP";
    /** The user area of the display holding a screen point; none without one. */
    using DisplayArea = std::function<std::optional<juce::Rectangle<int>>(juce::Point<int>)>;
    using DisplayScale = std::function<std::optional<double>(juce::Point<int>)>;

    explicit JucedViewComp(const std::string& name = kName);
    ~JucedViewComp() override;

    /** Links the editor view (null unlinks): a JucedBaseView gets a running
        size updater. */
    void SetBaseView(JuceCorvaneLib::DeclarativeUI::BaseView* view);
    JucedBaseView* GetJucedBaseView() const;
    /** Emits "CurrentGuiVariation" with the splash image path, "" for none. */
    void ShowSplashImage(const std::string& name);

    //--- Sizing
    int GetAvailableHeight() const override;
    void UpdateChildrenBounds() override;
    void FitBaseViewToRoot() override { ResizeBaseViewToContent(); }
    /** The size updater's tick. */
    void UpdateSize();
    /** Sizes the editor view to this component; the view height. */
    int ResizeBaseViewToContent();
    /** The editor was shown again: the next tick applies the display scale. */
    void OnShownAgain();
    /** The "OptimizeSize" slot. */
    void OptimizeSize();
    void SetAttached(bool attached) { mAttached = attached; }
    bool IsAttached() const { return mAttached; }
    /** Hosts of the other firm's controller standard resize the editor themselves. */
    void SetNksHost(bool nks) { mNksHost = nks; }
    bool IsNksHost() const { return mNksHost; }
    void SetRepaintOnSizeTick(bool on) { mRepaintOnSizeTick = on; }
    SizeUpdaterTimer* GetSizeUpdater() const { return mSizeUpdater.get(); }
    /** Replace the toolkit's display list (tests). */
    void SetDisplaySources(DisplayArea area, DisplayScale scale);

    bool keyPressed(const juce::KeyPress& key) override;

    // Signals, in registration order.
    boost::signals2::signal<void(const std::string&)> currentGuiVariation;
    boost::signals2::signal<void()> currentGuiBuildInvalid;
    boost::signals2::signal<void(int)> currentSlotEdited;
    boost::signals2::signal<void()> slotLoaded;
    boost::signals2::signal<void()> keyPressedEchap;
    boost::signals2::signal<void(int)> setAudioSettingsEnabled;
    boost::signals2::signal<void()> guiLoaded;
    boost::signals2::signal<void(int)> canOptimizeSize;
    boost::signals2::signal<void()> baseViewLoaded;
    boost::signals2::signal<void(int)> upOrDownArrowKeyPressed;
    boost::signals2::signal<void(int)> leftOrRightArrowKeyPressed;

private:
    std::optional<juce::Rectangle<int>> FindUserArea() const;
    int GetMinimumHeight() const;

    std::unique_ptr<SizeUpdaterTimer> mSizeUpdater;
    int mLastHeightLimit = INT_MAX;
    float mLastDisplayScale = 0.0f;
    bool mAttached = false;
    bool mCanOptimizeSize = false;
    bool mRepaintOnSizeTick = false;
    bool mOptimizeSizeRequested = false;
    bool mNksHost = false;
    DisplayArea mDisplayArea;
    DisplayScale mDisplayScale;
};

} // namespace Corvane::WrapperLib
