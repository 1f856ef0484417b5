#pragma once

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The counts that size the routing model. */
struct ModulationEditorAttributes
{
    std::uint32_t nbSrc = 0;
    /** Sources one destination shows at once (and its slot count). */
    std::uint32_t srcLimit = 0;
    std::uint32_t nbDest = 0;
};

/** The base of the modulation pop-up editors: the routing counts, the
    component that opened the editor, and the delayed open and close between
    that owner and the editor (timer 0 opens, timer 1 closes, 50 ms each).
    GUI thread only. */
class IModulationEditor : public ModulationEditorAttributes,
                          public OpenGLRenderedSmartComponent,
                          public DeclarativeUI::MouseEnterGroup,
                          public juce::MultiTimer
{
public:
    enum Timer : int
    {
        kOpenTimer = 0,
        kCloseTimer = 1
    };
    static constexpr int kHandshakeMs = 50;

    /** A component that can own a pop-up editor. */
    class OwnerComp
    {
    public:
        virtual bool IsHovered() const = 0;
        /** A destination index for a destination, a source index for a source. */
        virtual std::uint32_t GetIndex() const = 0;
        /** The owner's bounds in the space of the opened editor's parent. */
        virtual juce::Rectangle<int> GetBoundsInEditorParent() const = 0;
        virtual ~OwnerComp() = default;
        virtual DeclarativeUI::SmartComponent* GetOwnerComponent() = 0;
    };

    /** Reads "nb-src", "src-limit" and "nb-dest"; the counts are required
        but for "src-limit". */
    IModulationEditor(const XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    ~IModulationEditor() override;

    /** Called by an owner the mouse entered. */
    void OpenForOwner(OwnerComp* owner);
    /** The owner's close path: the mouse left it. */
    void StartClosing();
    /** Rebuilds and places the content for the current owner, and shows it. */
    virtual void Refresh() = 0;

    bool IsMouseOver() const { return mEditorHovered; }
    void OnMouseEnterGroup(const juce::MouseEvent& e) override;
    void OnMouseExitGroup(const juce::MouseEvent& e) override;
    void timerCallback(int timerId) override;
    bool TryRegisterSignal(const std::string& name) override;

    OwnerComp* GetOwner() const { return mOwner; }
    juce::Rectangle<int> GetOwnerBounds() const { return mOwnerBounds; }
    std::uint32_t GetOwnerIndex() const { return mOwnerIndex; }
    /** The owner taken without the open handshake (a drag entering it). */
    void SetOwner(OwnerComp* owner);

protected:
    /** The event's position in the editor's parent space lies inside the
        owner's stored bounds. */
    bool IsBackOnOwner(const juce::MouseEvent& e) const;

    OwnerComp* mOwner = nullptr;
    juce::Rectangle<int> mOwnerBounds;
    std::uint32_t mOwnerIndex = 0;
    bool mEditorHovered = false;
    std::unique_ptr<boost::signals2::signal<void()>> mOwnerChanged;
};

} // namespace Corvane::JuceCorvaneLib
