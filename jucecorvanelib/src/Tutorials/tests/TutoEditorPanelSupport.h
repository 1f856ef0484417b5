#pragma once

// The tutorial editor's panels over a real controller: the editor GUI with
// its tutorial engine and zone overlay, tutorials in a temporary resources
// tree, presets in a temporary home; buttons clicked as the toolkit clicks
// them.

#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"
#include "jucecorvanelib/src/Tutorials/tests/TutoZoneEditorSupport.h"

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** A click as the toolkit delivers it: a toggling button flips, then its
    listeners are told. */
inline void ClickButton(juce::Button& button)
{
    // The toolkit's own click message, which triggerClick posts.
    constexpr int kClickMessage = 0x2f3f4f99;
    static_cast<juce::Component&>(button).handleCommandMessage(kClickMessage);
}

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TutoEditorPanelTest : public TutoZoneEditorTest
{
protected:
    void TearDown() override
    {
        if (recording != nullptr)
            recording->SetTutorialEditorListener(nullptr);
        controller.reset();
        TutoZoneEditorTest::TearDown();
    }
    /** A controller over the tutorials written so far. */
    TutoEditor::TutoEditorController& Open(bool skinMode = false)
    {
        controller.reset();
        action = BuildTutorialAction("", "<smartcomponent title=\"Toolbar_Container\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
                                         "<smartcomponent title=\"Main Viewport\" x=\"0\" y=\"40\" w=\"300\" h=\"160\"/>"
                                         "<button title=\"B1\" x=\"40\" y=\"10\" w=\"20\" h=\"20\"/>"
                                         "<button title=\"B2\" x=\"70\" y=\"10\" w=\"20\" h=\"20\"/>"
                                         "<tuto_zones_selection title=\"Zones\" x=\"0\" y=\"0\" w=\"300\" h=\"200\"/>");
        if (action == nullptr)
            throw std::runtime_error(BuildMessage());
        overlay = dynamic_cast<TutoZoneSelection*>(recording->tutorialZoneSelection);
        controller = std::make_unique<TutoEditor::TutoEditorController>(
            &presetWriter, action, overlay, recording.get(), skinMode, mFolder / "no-system-dictionary");
        controller->InitAfterAllGUILoaded();
        return *controller;
    }
    std::vector<std::string> ScreenTitles()
    {
        std::vector<std::string> titles;
        for (XmlNode* s = controller->GetDocument().RootNode()->first_node("screen"); s != nullptr;
             s = s->next_sibling("screen"))
        {
            const XmlAttribute* title = s->first_attribute("title");
            titles.emplace_back(title->value(), title->value_size());
        }
        return titles;
    }
    void ClickComponent(const std::string& name)
    {
        controller->onSmartComponentClicked(&Component(name), MakeMouseEvent({1, 1, &Component(name), 1, 1, 0}));
    }

    TutorialPresetManager presetWriter;
    TutorialAction* action = nullptr;
    TutoZoneSelection* overlay = nullptr;
    std::unique_ptr<TutoEditor::TutoEditorController> controller;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
