/*
 * Builds the editor's controller, then the content that takes a raw pointer to it, shows that
 * content in the window, and undoes these steps in reverse.
 */
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorWindow.h"

#include "jucecorvanelib/src/Tutorials/Editor/ContentWindow.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

TutoEditorWindow::TutoEditorWindow(IPresetManager* presetManager, TutorialAction* tutorialAction,
                                   TutoZoneSelection* zoneOverlay, DeclarativeUI::UIBuilder* builder, bool skinMode)
    : ToolWindow("Tutorial Editor"),
      mController(std::make_unique<TutoEditorController>(presetManager, tutorialAction, zoneOverlay, builder, skinMode))
{
    mContent = std::make_unique<ContentWindow>(mController.get());
    setUsingNativeTitleBar(false);
    setResizable(true, false);
    setContentNonOwned(mContent.get(), false);
}

TutoEditorWindow::~TutoEditorWindow()
{
    // The content was set as non-owned, so the window holds a plain pointer and has to let go
    // before the content is destroyed.
    clearContentComponent();
    mContent.reset();
    mController.reset();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
