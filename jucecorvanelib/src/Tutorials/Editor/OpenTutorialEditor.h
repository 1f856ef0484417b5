#pragma once

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class TutorialAction;

namespace DeclarativeUI
{
class UIBuilder;
}

namespace TutoEditor
{
class TutoEditorWindow;

/** Opens the tutorial editor window for the GUI of the builder, once: a
    window already open, or no display, opens none. The window takes the
    main display's user area's middle, and its controller becomes the GUI's
    click listener; its close button deletes it. Message thread. */
void OpenTutorialEditor(DeclarativeUI::UIBuilder& builder, IPresetManager* presetManager);
/** The open editor window, or null. */
TutoEditorWindow* GetTutorialEditorWindow();
/** Closes the open editor window, as its close button does. */
void CloseTutorialEditor();
/** Closes the editor window when it edits the tutorials of that engine
    (the GUI holding them is going). */
void CloseTutorialEditorOf(const TutorialAction* tutorialAction);

} // namespace TutoEditor
} // namespace Corvane::JuceCorvaneLib
