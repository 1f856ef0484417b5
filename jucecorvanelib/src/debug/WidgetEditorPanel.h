#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

namespace Corvane::JuceCorvaneLib::Debug
{

class IWidgetPreviewSource;
class WidgetEditor;

/** One of the widget editor's two panels: drives a container of the editor
    GUI, found with the rest of its components by name among those the
    editor's builder built. Message thread only; not copyable. */
class WidgetEditorPanel : public DeclarativeUI::ISmartComponentListener
{
public:
    WidgetEditorPanel(IWidgetPreviewSource* source, DeclarativeUI::SmartComponent* panel, WidgetEditor* editor);
    ~WidgetEditorPanel() override;

    /** Finds the side panel; subclasses then find their own components.
        Throws CException "Component \"<name>\" not found.". */
    virtual void Init(DeclarativeUI::UIBuilder& builder);
    /** Hides the side panel, then shows or hides the panel's container. */
    virtual void Show(bool visible);

    /** The built component of that name; throws when there is none. */
    DeclarativeUI::SmartComponent* FindComponent(const std::string& name) const;
    /** As FindComponent, a component of another kind counting as missing. */
    template <typename T>
    T* FindComponentAs(const std::string& name) const
    {
        if (auto* found = dynamic_cast<T*>(FindComponent(name)))
            return found;
        ThrowNotFound(name);
    }

    DeclarativeUI::SmartComponent* GetPanelComponent() const { return mPanel; }
    /** "<module>_gui.xml": the running GUI's main file in the resources folder. */
    std::string GetMainGuiFileName() const { return mProductGuiName + "_gui.xml"; }

protected:
    [[noreturn]] static void ThrowNotFound(const std::string& name);

    std::string mProductGuiName;
    IWidgetPreviewSource* mSource;
    DeclarativeUI::SmartComponent* mPanel;
    WidgetEditor* mEditor;
    DeclarativeUI::SmartComponent* mSidePanel = nullptr;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::Debug
