#pragma once

#include "wrapperlib/src/Remote/IRemoteComponent.h"
#include "wrapperlib/src/Remote/IRemoteGuiAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

namespace Corvane::WrapperLib
{

class JucedViewComp;

/** The remote console's way into the controller's editor GUI: components
    of the editor's UI builder driven with synthetic mouse events, their
    slots, and the root view's repaint zones. Reads the controller's current
    builder and root on every call, so a rebuilt GUI is found. A component
    handed out stays valid until the next lookup. Message thread. */
class EditorRemoteGuiAccess : public IRemoteGuiAccess
{
public:
    using BuilderSource = std::function<JuceCorvaneLib::DeclarativeUI::UIBuilder*()>;
    using RootSource = std::function<JucedViewComp*()>;

    EditorRemoteGuiAccess(BuilderSource builder, RootSource root);

    bool HasUIBuilder() const override { return mBuilder() != nullptr; }
    IRemoteComponent* FindComponent(const std::string& name) override;
    IRemoteComponent* FindComponentForSignal(const std::string& name) override;
    bool SelectPlaylist(const std::string& menu, int index) override;
    std::optional<std::size_t> CountListItems(const std::string& list) override;
    IRemoteComponent* FindListItem(const std::string& list, std::size_t index, bool firstChild) override;
    bool SetTextBoxText(const std::string& name, const std::string& text) override;
    bool HasRootView() const override { return mRoot() != nullptr; }
    bool IsShowingRepaintZones() const override;
    void SetShowRepaintZones(bool show) override;
    void RepaintRootView() override;

private:
    /** One widget of the GUI as the console sees it. */
    class Component : public IRemoteComponent
    {
    public:
        void Set(JuceCorvaneLib::DeclarativeUI::SmartComponent* component) { mComponent = component; }
        std::string GetName() const override;
        bool IsVisible() const override;
        void SetHovered(bool hovered) override;
        void Repaint() override;
        void SimulateMouseDown() override;
        void SimulateMouseUp() override;
        JuceCorvaneLib::DeclarativeUI::Slots* GetSlots() override;

    private:
        juce::Component::SafePointer<JuceCorvaneLib::DeclarativeUI::SmartComponent> mComponent;
    };

    IRemoteComponent* Hand(JuceCorvaneLib::DeclarativeUI::SmartComponent* component);
    template <typename Widget>
    Widget* Find(const std::string& name) const;

    BuilderSource mBuilder;
    RootSource mRoot;
    Component mComponent;
};

} // namespace Corvane::WrapperLib
