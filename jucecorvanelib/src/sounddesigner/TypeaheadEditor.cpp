#include "jucecorvanelib/src/sounddesigner/TypeaheadEditor.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignLog.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
constexpr int kUtilitiesTab = 1;

std::string LowerAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}
} // namespace

TypeaheadEditor::TypeaheadEditor(SoundDesignerModeController& owner) : editor({}, 0), controller(owner)
{
    controller.AddObserver(this);
    addAndMakeVisible(editor);
    editor.addListener(this);
    editor.addMouseListener(this, true);
    editor.addKeyListener(this);
    editor.setTextToShowWhenEmpty("Parameters", juce::Colours::white);
}

TypeaheadEditor::~TypeaheadEditor()
{
    ClosePopup();
    retired.clear();
    editor.removeKeyListener(this);
    editor.removeMouseListener(this);
    editor.removeListener(this);
    auto& observers = controller.observers;
    observers.erase(std::remove(observers.begin(), observers.end(), this), observers.end());
}

void TypeaheadEditor::resized()
{
    editor.setBounds(getLocalBounds());
}

bool TypeaheadEditor::IsInside(const juce::Component* component) const
{
    return component != nullptr && (component == this || isParentOf(component));
}

bool TypeaheadEditor::IsInPopup(const juce::Component* component) const
{
    return component != nullptr && popup != nullptr && (component == popup.get() || popup->isParentOf(component));
}

void TypeaheadEditor::textEditorTextChanged(juce::TextEditor&)
{
    UpdateSuggestions();
}

void TypeaheadEditor::UpdateSuggestions()
{
    suggestions.clear();
    const std::string typed = LowerAscii(editor.getText().toStdString());
    for (const std::string& name : parameterNames)
    {
        if (LowerAscii(name).find(typed) != std::string::npos)
            suggestions.push_back(name);
    }
    if (suggestions.empty())
    {
        ClosePopup();
        return;
    }
    if (popup == nullptr)
    {
        popup = std::make_unique<TypeaheadPopupMenu>(warningText);
        popup->onSelect = [this](const std::string& entry) {
            editor.setText(juce::String::fromUTF8(entry.c_str()), false);
            RetirePopup();
        };
        popup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        popup->setVisible(true);
        popup->addKeyListener(this);
        if (!listeningGlobally)
        {
            juce::Desktop::getInstance().addGlobalMouseListener(this);
            listeningGlobally = true;
        }
        startTimer(kTickMs);
    }
    const juce::Point<int> corner = localPointToGlobal(juce::Point<int>());
    const int rows = std::min(static_cast<int>(suggestions.size()), kMaxShownRows);
    popup->setBounds(corner.x, corner.y + getHeight(), static_cast<int>(getWidth() * kPopupWidthFactor),
                     static_cast<int>(popup->GetList().getRowHeight() * rows));
    popup->SetEntries(suggestions);
}

void TypeaheadEditor::RetirePopup()
{
    if (popup == nullptr)
        return;
    popup->removeKeyListener(this);
    popup->onSelect = nullptr;
    popup->setVisible(false);
    retired.push_back(std::move(popup));
    juce::MessageManager::callAsync([safe = juce::WeakReference<TypeaheadEditor>(this)] {
        if (auto* field = safe.get())
            field->retired.clear();
    });
}

void TypeaheadEditor::ClosePopup()
{
    if (popup != nullptr)
    {
        popup->removeKeyListener(this);
        popup.reset();
    }
    stopTimer();
    if (listeningGlobally)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
        listeningGlobally = false;
    }
}

void TypeaheadEditor::mouseDown(const juce::MouseEvent& event)
{
    if (event.eventTime == lastMouseDown)
        return;
    lastMouseDown = event.eventTime;
    if (controller.sameInstrument)
    {
        controller.SetMessage("Retrieving parameters", SoundDesignerModeController::kWarning);
        controller.ShowMessage();
        parameterNames.clear();
        if (IPresetManager* manager = controller.GetPresetManager())
        {
            for (const std::uint32_t id : manager->GetParamIds(part))
                parameterNames.push_back(manager->GetParamIdName(id));
        }
        UpdateSuggestions();
    }
    else
    {
        parameterNames.push_back(warningText);
        controller.SetMessage(warningText, SoundDesignerModeController::kError);
        controller.ShowMessage();
    }
    // A click in the popup belongs to it: its row chooses the entry.
    const juce::Component* under = event.originalComponent;
    if (!IsInside(under) && !IsInPopup(under))
        ClosePopup();
}

bool TypeaheadEditor::keyPressed(const juce::KeyPress& key, juce::Component* origin)
{
    if (origin == &editor)
    {
        const juce::ModifierKeys mods = key.getModifiers();
        if (key.getKeyCode() == juce::KeyPress::downKey && !mods.isShiftDown() && !mods.isCtrlDown() &&
            !mods.isAltDown() && popup != nullptr)
        {
            juce::ListBox& list = popup->GetList();
            list.grabKeyboardFocus();
            list.selectRow(0);
            return true;
        }
        return false;
    }
    if (popup != nullptr && IsInPopup(origin))
    {
        // Typing in the list goes on in the field.
        editor.grabKeyboardFocus();
        return editor.keyPressed(key);
    }
    return false;
}

void TypeaheadEditor::textEditorFocusLost(juce::TextEditor&)
{
    if (popup == nullptr)
        return;
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (!IsInPopup(focused))
        popup.reset();
}

void TypeaheadEditor::timerCallback()
{
    if (!isForegroundProcess())
    {
        ClosePopup();
        return;
    }
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (IsInside(focused) || IsInPopup(focused))
        return;
    ClosePopup();
}

void TypeaheadEditor::OnTaskDone(const int& currentTab)
{
    if (currentTab != kUtilitiesTab || !controller.sameInstrument)
        return;
    // Called from the bar's timer: nothing may escape to the message loop.
    try
    {
        IPresetManager* manager = controller.GetPresetManager();
        IPresetBrowserController* browser = manager != nullptr ? manager->FindPresetBrowserController() : nullptr;
        if (browser == nullptr)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        const std::vector<PresetDataId> presets = controller.GetSelectedPresets();
        if (presets.empty())
            return;
        const std::string path = browser->GetPresetPath(presets.front(), true);
        if (presets.front().name != manager->GetCurrentPreset().id.name)
            browser->LoadPresetFromPath(false, 0, path, 3, false);
    }
    catch (const std::exception& e)
    {
        CLOG(kSoundDesignLog, CLog::kError, "Parameters of the source not loaded: ", e.what());
    }
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
