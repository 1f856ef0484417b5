#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{
class BasicUIBuilder;
}

namespace Corvane::JuceCorvaneLib::Debug
{

class IWidgetPreviewSource;
class WidgetEditorAdvancedPanel;
class WidgetEditorCatalogPanel;
class WidgetEditorWindow;

/** The widget editor window's content: the root its builder builds the
    editor GUI into. Once the GUI is built it makes the catalogue and the
    advanced panel and switches between them with the two panel buttons.
    Message thread only; not copyable. */
class WidgetEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    WidgetEditor(WidgetEditorWindow* window, IWidgetPreviewSource* source);
    ~WidgetEditor() override;

    /** The builder whose components the panels look up; set before building. */
    void SetBuilder(BasicUIBuilder* builder) { mBuilder = builder; }

    /** Makes and wires the two panels and shows the catalogue. Throws
        CException "Component \"<name>\" not found." for a missing part. */
    void InitAfterAllGUILoaded() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e) override;

    WidgetEditorAdvancedPanel* GetAdvancedPanel() const { return mAdvancedPanel.get(); }
    WidgetEditorCatalogPanel* GetCatalogPanel() const { return mCatalogPanel.get(); }
    WidgetEditorWindow* GetWindow() const { return mWindow; }
    DeclarativeUI::SmartComponent* GetTemplatesButton() const { return mTemplatesButton; }
    DeclarativeUI::SmartComponent* GetAdvancedEditorButton() const { return mAdvancedEditorButton; }

    /** Shows the advanced panel and hides the catalogue. */
    void ShowAdvancedPanel();
    /** Shows the catalogue and hides the advanced panel. */
    void ShowCatalogPanel();

private:
    DeclarativeUI::SmartComponent* mTemplatesButton = nullptr;
    DeclarativeUI::SmartComponent* mAdvancedEditorButton = nullptr;
    std::unique_ptr<WidgetEditorAdvancedPanel> mAdvancedPanel;
    std::unique_ptr<WidgetEditorCatalogPanel> mCatalogPanel;
    WidgetEditorWindow* mWindow;
    IWidgetPreviewSource* mSource;
    BasicUIBuilder* mBuilder = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::Debug
