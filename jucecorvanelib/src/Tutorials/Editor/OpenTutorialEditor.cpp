/*
 * Holds at most one tutorial editor window for the whole process, together with the builder whose
 * clicks it listens to. Opening creates the window, initialises its controller and then registers
 * that controller with the builder; closing undoes this in reverse, so the builder is not left
 * with a pointer to a deleted controller. When a GUI goes down, CloseTutorialEditorOf forgets the
 * builder first and then takes the same closing path.
 */
#include "jucecorvanelib/src/Tutorials/Editor/OpenTutorialEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorWindow.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include <memory>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
struct OpenEditor
{
    std::unique_ptr<TutoEditorWindow> window;
    // Not owned. Null tells CloseTutorialEditor to leave the listener alone.
    DeclarativeUI::UIBuilder* builder = nullptr;
};

OpenEditor& Editor()
{
    static OpenEditor editor;
    return editor;
}
} // namespace

void OpenTutorialEditor(DeclarativeUI::UIBuilder& builder, IPresetManager* presetManager)
{
    OpenEditor& editor = Editor();
    if (editor.window != nullptr)
        return;
    // Looked up before anything is created, so returning here leaves no half-open editor behind.
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return;
    // Either cast gives null when the builder holds no object of that type, and the null is passed
    // on to the window.
    auto* action = dynamic_cast<TutorialAction*>(builder.tutorialAction);
    auto* overlay = dynamic_cast<TutoZoneSelection*>(builder.tutorialZoneSelection);
    editor.window = std::make_unique<TutoEditorWindow>(presetManager, action, overlay, &builder,
                                                       DeclarativeUI::UIBuilder::IsModeFilePresent("skin"));
    editor.builder = &builder;
    TutoEditorController& controller = editor.window->GetController();
    // The click listener alone does not find the GUI's toolbars and view.
    controller.InitAfterAllGUILoaded();
    editor.window->onClose = [] { CloseTutorialEditor(); };
    const juce::Rectangle<int> area = display->userArea;
    const int w = area.getWidth();
    const int h = area.getHeight();
    // For a user area of 1600 by 1000 at the origin this gives x 800 - 600 = 200, y 500 - 437 =
    // 63, and a size of 1200 by 800: centred across, a little above the middle.
    editor.window->setBounds(area.getX() + w / 2 - 6 * w / 16, area.getY() + h / 2 - 7 * h / 16, 6 * w / 8, 4 * h / 5);
    editor.window->setVisible(true);
    builder.SetTutorialEditorListener(&controller);
}

TutoEditorWindow* GetTutorialEditorWindow()
{
    return Editor().window.get();
}

void CloseTutorialEditor()
{
    OpenEditor& editor = Editor();
    if (editor.window == nullptr)
        return;
    // The listener is the window's own controller, so it has to be unregistered before the window
    // is deleted.
    if (editor.builder != nullptr)
        editor.builder->SetTutorialEditorListener(nullptr);
    // Taken out first: deleting the window may bring the call back here.
    std::unique_ptr<TutoEditorWindow> window = std::move(editor.window);
    editor.builder = nullptr;
    window.reset();
}

void CloseTutorialEditorOf(const TutorialAction* tutorialAction)
{
    TutoEditorWindow* window = GetTutorialEditorWindow();
    // An editor opened on another engine's tutorials stays open.
    if (window == nullptr || window->GetController().GetTutorialAction() != tutorialAction)
        return;
    // The builder is taking its GUI down: its listeners are not to be touched.
    Editor().builder = nullptr;
    CloseTutorialEditor();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
