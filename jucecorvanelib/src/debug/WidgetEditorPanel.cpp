#include "jucecorvanelib/src/debug/WidgetEditorPanel.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/exception/CException.h"
#include "basictools/resources/Resources.h"

namespace Corvane::JuceCorvaneLib::Debug
{

WidgetEditorPanel::WidgetEditorPanel(IWidgetPreviewSource* source, DeclarativeUI::SmartComponent* panel,
                                     WidgetEditor* editor)
    : ISmartComponentListener("Widget Editor Catalog Listener"),
      // The module's own name, in its own case: Linux file names are case-sensitive.
      mProductGuiName(Resources::GetInstance().GetModuleBaseName()),
      mSource(source),
      mPanel(panel),
      mEditor(editor)
{
}

WidgetEditorPanel::~WidgetEditorPanel() = default;

void WidgetEditorPanel::Init(DeclarativeUI::UIBuilder& builder)
{
    mBuilder = &builder;
    mSidePanel = FindComponent("side-panel");
}

void WidgetEditorPanel::Show(bool visible)
{
    if (mSidePanel != nullptr)
        mSidePanel->setVisible(false);
    if (mPanel != nullptr)
        mPanel->setVisible(visible);
}

DeclarativeUI::SmartComponent* WidgetEditorPanel::FindComponent(const std::string& name) const
{
    DeclarativeUI::SmartComponent* found = mBuilder != nullptr ? mBuilder->FindComponent(name) : nullptr;
    if (found == nullptr)
        ThrowNotFound(name);
    return found;
}

void WidgetEditorPanel::ThrowNotFound(const std::string& name)
{
    CORVANE_THROW("Component \"" + name + "\" not found.");
}

} // namespace Corvane::JuceCorvaneLib::Debug
