#include "jucecorvanelib/src/debug/WidgetEditorWindow.h"

#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/debug/WidgetEditor.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

namespace Corvane::JuceCorvaneLib::Debug
{

std::string WidgetEditorWindow::DefaultGuiFilePath()
{
    std::string folder = Resources::GetInstance().GetResourcesFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "gui_xml/gui-widget-editor-generated.xml";
}

WidgetEditorWindow::WidgetEditorWindow(bool notAlwaysOnTop, IWidgetPreviewSource* source)
    : juce::DocumentWindow("Widget Editor", juce::Colour(0xFF1b1b20u), juce::DocumentWindow::allButtons, true),
      mGuiFilePath(DefaultGuiFilePath()),
      mSource(source)
{
    setAlwaysOnTop(!notAlwaysOnTop);
    mContent = std::make_unique<WidgetEditor>(this, mSource);
    mContent->setSize(kDefaultWidth, kDefaultHeight);
    mBuilder = std::make_unique<BasicUIBuilder>(mContent.get());
    mContent->SetBuilder(mBuilder.get());

    const bool isGuiXmlOK = mBuilder->BuildUI(mGuiFilePath);
    if (!isGuiXmlOK)
    {
        CLOG_CONDITION("gui", isGuiXmlOK, "Build ui failed for file ", mGuiFilePath);
        return;
    }
    mBuilt = true;
    AttachGUI();
    centreWithSize(getWidth(), getHeight());
}

WidgetEditorWindow::~WidgetEditorWindow()
{
    // The content's components use the builder's context: they go first.
    clearContentComponent();
    mContent.reset();
    mBuilder.reset();
}

void WidgetEditorWindow::AttachGUI()
{
    if (mContent == nullptr)
    {
        CLOG_LOCATED("gui", CLog::kError, "can not attach because of nullptr");
        return;
    }
    setVisible(true);
    // The window takes the content's size; the content keeps its own.
    setContentNonOwned(mContent.get(), true);
}

void WidgetEditorWindow::closeButtonPressed()
{
    if (mCloseCallback)
        mCloseCallback();
}

} // namespace Corvane::JuceCorvaneLib::Debug
