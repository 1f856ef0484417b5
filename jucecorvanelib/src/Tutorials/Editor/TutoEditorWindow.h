#pragma once

#include "jucecorvanelib/src/debug/ToolWindow.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class TutorialAction;
class TutoZoneSelection;

namespace DeclarativeUI
{
class UIBuilder;
}

namespace TutoEditor
{
class ContentWindow;
class TutoEditorController;

/** The desktop window "Tutorial Editor": it owns the editor's controller
    and the content built on it. Its close button runs the opener's
    callback. Message thread. */
class TutoEditorWindow : public ToolWindow
{
public:
    TutoEditorWindow(IPresetManager* presetManager, TutorialAction* tutorialAction, TutoZoneSelection* zoneOverlay,
                     DeclarativeUI::UIBuilder* builder, bool skinMode);
    /** The content goes before the controller it observes. */
    ~TutoEditorWindow() override;

    TutoEditorController& GetController() { return *mController; }
    ContentWindow& GetContent() { return *mContent; }

private:
    std::unique_ptr<TutoEditorController> mController;
    std::unique_ptr<ContentWindow> mContent;
};

} // namespace TutoEditor
} // namespace Corvane::JuceCorvaneLib
