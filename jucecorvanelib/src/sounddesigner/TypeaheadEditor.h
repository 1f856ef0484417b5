#pragma once

#include "jucecorvanelib/src/sounddesigner/ObserverSoundDesigner.h"
#include "jucecorvanelib/src/sounddesigner/TypeaheadPopupMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SoundDesignerModeController;

/** The parameter-name field of the Utilities tab: offers, in a popup under
    it, the loaded instrument's parameter names that contain the typed text.
    The names are known only once every preset of the source shares one
    instrument (the tab's Check); then, after each task of the tab, the
    source's first preset is loaded so that the names are its instrument's.
    Message thread. */
class TypeaheadEditor : public juce::Component,
                        public juce::TextEditor::Listener,
                        public juce::KeyListener,
                        public juce::Timer,
                        public ObserverSoundDesigner
{
public:
    static constexpr int kTickMs = 200;
    static constexpr int kMaxShownRows = 15;
    static constexpr float kPopupWidthFactor = 2.5f;
    static constexpr const char* kWarningText = "Press Check ! The instrument must be the same for all presets";

    explicit TypeaheadEditor(SoundDesignerModeController& controller);
    ~TypeaheadEditor() override;

    /** The part whose parameters are offered; 0: every part with an instrument. */
    void SetPart(int newPart) { part = newPart; }
    int GetPart() const { return part; }
    juce::TextEditor& GetEditor() { return editor; }
    juce::String GetText() const { return editor.getText(); }
    TypeaheadPopupMenu* GetPopup() const { return popup.get(); }
    const std::vector<std::string>& GetSuggestions() const { return suggestions; }
    void SetParameterNames(std::vector<std::string> names) { parameterNames = std::move(names); }
    const std::vector<std::string>& GetParameterNames() const { return parameterNames; }

    /** Whether this process owns the window in front; replaceable. */
    std::function<bool()> isForegroundProcess = [] { return juce::Process::isForegroundProcess(); };

    /** The names that contain the text, in order; opens, moves or closes the popup. */
    void UpdateSuggestions();
    /** Deletes the popup, stops the timer and the desktop-wide mouse listening. */
    void ClosePopup();

    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;
    using juce::Component::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    void timerCallback() override;

    void OnPackLoaded() override {}
    void OnTaskDone(const int& currentTab) override;

private:
    bool IsInside(const juce::Component* component) const;
    bool IsInPopup(const juce::Component* component) const;
    /** Hides the popup now and deletes it once the event that chose an
        entry has been handled (the popup's own list is still in its call). */
    void RetirePopup();

    std::vector<std::string> suggestions;
    std::unique_ptr<TypeaheadPopupMenu> popup;
    std::vector<std::string> parameterNames;
    juce::TextEditor editor;
    SoundDesignerModeController& controller;
    std::string warningText = kWarningText;
    int part = 1;
    bool listeningGlobally = false;
    /** The last mouse-down handled: the field's own and the desktop-wide
        listener both hear a click in the field. */
    juce::Time lastMouseDown;
    std::vector<std::unique_ptr<TypeaheadPopupMenu>> retired;

    JUCE_DECLARE_WEAK_REFERENCEABLE(TypeaheadEditor)
    JUCE_DECLARE_NON_COPYABLE(TypeaheadEditor)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
