#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/ReferencePosition.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"
#include "jucecorvanelib/src/widgets/panels/ReferencePositionHandler.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** A panel that opens over the component it is declared in: popups,
    dialogs, the about panel and windows. Hidden until Show; while open a
    transparent panel under it covers the parent (darkened on request, a
    click on it may close), Escape may close it, it may swallow every key,
    and it is centred on the parent or placed against a reference component.
    The keyboard focus goes back where it was when it closes; opened over
    another open panel of the same parent (a failure told above the popup
    that asked), it gives the keyboard back to that panel. Message thread
    only. */
class ZTopLevelComponent : public OpenGLRenderedSmartComponent,
                           public DeclarativeUI::ISmartComponentListener,
                           public ReferencePositionHandler
{
public:
    enum Flags : std::uint8_t
    {
        kCloseOnClick = 1,
        kCloseOnEscape = 2,
        kDarkeningParent = 8,
        kCenterOnOpening = 16,
        kCaptureAllKeys = 32
    };

    ZTopLevelComponent(const std::string& name, std::uint8_t flags);
    ~ZTopLevelComponent() override;

    /** The "toplevel" row: flags 16, then the node's attributes. */
    static std::unique_ptr<ZTopLevelComponent> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);

    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    void Show() override;
    void Hide() override;
    /** Reads the panel's attributes; a missing one keeps its value. */
    virtual void SetTopLevelAttributes(const XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;

    /** Places the panel against its reference or centres it. */
    void PlaceTopLevel();
    /** A panel opened over this one closed while this one stays open: the
        keyboard comes back here (by default to the panel itself). */
    virtual void TakeBackFocus();
    /** Makes the named reference current until the panel closes. */
    void SetReferencePosition(const std::string& name);

    std::uint8_t GetFlags() const { return mFlags; }
    bool HasFlag(Flags flag) const { return (mFlags & flag) != 0; }
    juce::Colour GetDarkeningColour() const { return mDarkeningColour; }
    DeclarativeUI::SmartComponent& GetTransparentPanel() { return mTransparentPanel; }
    DeclarativeUI::SmartComponent* GetTopLevelParent() const { return mParent; }
    DeclarativeUI::SmartComponent* GetFocusComponent() const { return mFocusComponent; }
    /** The open panel this one was opened over, until it closes. */
    ZTopLevelComponent* GetCoveredPanel() const { return mCovered.getComponent(); }
    const DeclarativeUI::ReferencePosition& GetConfiguredReferencePosition() const { return mConfiguredPosition; }

protected:
    void SetFlag(Flags flag, bool on);

private:
    void ForgetFocusComponent();
    /** The topmost other open panel among the parent's children. */
    ZTopLevelComponent* FindOpenPanelBelow() const;

    std::unique_ptr<boost::signals2::signal<void()>> mOpenFinished;
    DeclarativeUI::SmartComponent mTransparentPanel;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    DeclarativeUI::SmartComponent* mFocusComponent = nullptr;
    juce::Component::SafePointer<ZTopLevelComponent> mCovered;
    std::uint8_t mFlags = 0;
    juce::Colour mDarkeningColour{0x80000000u};
    bool mDisableTransparentOverlay = false;
    DeclarativeUI::ReferencePosition mConfiguredPosition;
};

} // namespace Corvane::JuceCorvaneLib
