#pragma once

// The tutorial authoring tests: a GUI with a zoomable view and the zone
// overlay over it, built by the actions' recording builder; synthetic mouse
// events and menus answered from a queue.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Tutorials/tests/TutorialTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/scrolling/CorvaneViewport.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <deque>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** Answers each menu with the next queued result (0, dismissed, when the
    queue is empty) and counts the menus shown. */
class MenuAnswers
{
public:
    MenuAnswers()
    {
        MenuRunner::SetRunner([this](juce::PopupMenu&, const juce::PopupMenu::Options&, MenuRunner::Callback done) {
            ++shown;
            int result = 0;
            if (!answers.empty())
            {
                result = answers.front();
                answers.pop_front();
            }
            done(result);
        });
    }
    ~MenuAnswers() { MenuRunner::SetRunner({}); }
    MenuAnswers(const MenuAnswers&) = delete;
    MenuAnswers& operator=(const MenuAnswers&) = delete;

    std::deque<int> answers;
    int shown = 0;
};

inline TutoZone MakeEditorZone(juce::Rectangle<int> rect, const std::string& id = {})
{
    TutoZone zone;
    zone.id = id;
    zone.rect = rect;
    zone.scaledRect = rect;
    return zone;
}

class TutoZoneEditorTest : public TutorialTest
{
protected:
    static constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
    static constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

    /** Builds the editor GUI with the overlay's attributes and more
        components; null when the build failed. */
    TutoZoneSelection* BuildOverlay(const std::string& attributes = "viewport=\"VP\"",
                                    const std::string& components = {}, const std::string& rootSize = "w=\"400\" h=\"300\"")
    {
        const std::string path = Write(
            "gui_xml/zones.xml",
            "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" " + rootSize +
                "><smartcomponent title=\"Editor\" x=\"0\" y=\"0\" " + rootSize +
                "><zoomablecomponent title=\"VP\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" attached_comp=\"Content\">"
                "<smartcomponent title=\"Content\" x=\"0\" y=\"0\" w=\"400\" h=\"1000\" check-bounds=\"0\"/>"
                "</zoomablecomponent><label title=\"Plain\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>" +
                components + "<tuto_zones_selection title=\"Zones\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" " + attributes +
                "/></smartcomponent></components></gui>");
        recording.reset();
        root.DeleteAllNamedChildren();
        recording = std::make_unique<RecordingBuilder>(presets, &midi, &root, 0, *parameters);
        if (!recording->BuildUI(path))
            return nullptr;
        return dynamic_cast<TutoZoneSelection*>(recording->FindComponent("Zones"));
    }
    ZoomableComponent& Viewport() { return dynamic_cast<ZoomableComponent&>(Component("VP")); }

    static juce::MouseEvent At(TutoZoneSelection& overlay, juce::Point<float> p, juce::Point<float> down, int mods)
    {
        return MakeMouseEvent({p.x, p.y, &overlay, down.x, down.y, mods});
    }
    /** Press, one drag step per point, release at the last point. */
    static void Drag(TutoZoneSelection& overlay, juce::Point<float> from, const std::vector<juce::Point<float>>& to)
    {
        overlay.mouseDown(At(overlay, from, from, kLeft));
        for (const juce::Point<float>& p : to)
            overlay.mouseDrag(At(overlay, p, from, kLeft));
        overlay.mouseUp(At(overlay, to.empty() ? from : to.back(), from, kLeft));
    }
    static void RightClick(TutoZoneSelection& overlay, juce::Point<float> p)
    {
        overlay.mouseDown(At(overlay, p, p, kRight));
        overlay.mouseUp(At(overlay, p, p, kRight));
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
