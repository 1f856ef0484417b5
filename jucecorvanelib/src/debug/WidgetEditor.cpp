/*
 * Connects the two panels of the widget editor to the components its builder has made. SetBuilder
 * must come before InitAfterAllGUILoaded, which looks up the parts by name, creates the panels and
 * listens to the two buttons. From then on a click shows one panel and hides the other. The panels
 * are owned here; the buttons are plain pointers to components found through the builder.
 */
#include "jucecorvanelib/src/debug/WidgetEditor.h"

#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"
#include "jucecorvanelib/src/debug/WidgetEditorCatalogPanel.h"

#include "basictools/exception/CException.h"

#include <array>
#include <string>

namespace Corvane::JuceCorvaneLib::Debug
{

WidgetEditor::WidgetEditor(WidgetEditorWindow* window, IWidgetPreviewSource* source)
    : SmartComponent("Widget Editor Panel"),
      ISmartComponentListener("Widget Editor Panel Listener"),
      mWindow(window),
      mSource(source)
{
}

WidgetEditor::~WidgetEditor()
{
    // The buttons are null when the set-up never completed, so each is tested before the listener
    // is removed.
    if (mTemplatesButton != nullptr)
        mTemplatesButton->RemoveListener(this);
    if (mAdvancedEditorButton != nullptr)
        mAdvancedEditorButton->RemoveListener(this);
    mCatalogPanel.reset();
    mAdvancedPanel.reset();
}

void WidgetEditor::InitAfterAllGUILoaded()
{
    // The builder calls this once per build; a second call keeps the panels.
    if (mBuilder == nullptr || mCatalogPanel != nullptr)
        return;
    // The order is fixed: the code below takes the buttons from indices 0 and 1, the advanced
    // panel's root from 2 and the catalogue's from 3.
    const std::array<const char*, 4> names = {"open-templates-panel-button", "open-advanced-editor-panel-button",
                                              "advanced-editor-panel", "catalog-panel"};
    std::array<SmartComponent*, 4> found{};
    for (std::size_t i = 0; i < names.size(); ++i)
        found[i] = mBuilder->FindComponent(names[i]);
    // Every part is checked before a panel is made, so a missing name throws while the editor is
    // still unchanged.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (found[i] == nullptr)
            CORVANE_THROW("Component \"" + std::string(names[i]) + "\" not found.");

    // The panels stay in local variables until both Init calls have returned. If one throws, the
    // members are still null, no listener is registered and a later call can start again.
    auto advanced = std::make_unique<WidgetEditorAdvancedPanel>(mSource, found[2], this);
    advanced->Init(*mBuilder);
    auto catalog = std::make_unique<WidgetEditorCatalogPanel>(mSource, found[3], this);
    catalog->Init(*mBuilder);

    mTemplatesButton = found[0];
    mAdvancedEditorButton = found[1];
    mAdvancedPanel = std::move(advanced);
    mCatalogPanel = std::move(catalog);
    mTemplatesButton->AddListener(this);
    mAdvancedEditorButton->AddListener(this);
    // Must follow the assignments above, because it does nothing while either panel is null.
    ShowCatalogPanel();
}

void WidgetEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* source, const juce::MouseEvent&)
{
    // Before the set-up both button pointers are null, so a null source would match the first
    // comparison.
    if (source == nullptr)
        return;
    if (source == mTemplatesButton)
        ShowCatalogPanel();
    else if (source == mAdvancedEditorButton)
        ShowAdvancedPanel();
}

void WidgetEditor::ShowAdvancedPanel()
{
    // Either panel may be missing before the set-up; switching then has no effect instead of using
    // a null pointer.
    if (mAdvancedPanel == nullptr || mCatalogPanel == nullptr)
        return;
    mAdvancedPanel->Show(true);
    mCatalogPanel->Show(false);
}

void WidgetEditor::ShowCatalogPanel()
{
    if (mAdvancedPanel == nullptr || mCatalogPanel == nullptr)
        return;
    mCatalogPanel->Show(true);
    mAdvancedPanel->Show(false);
}

} // namespace Corvane::JuceCorvaneLib::Debug
