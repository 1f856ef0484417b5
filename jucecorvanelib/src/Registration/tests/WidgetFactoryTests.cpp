// The widget factory as a program linking the library sees it: every
// component tag of the library is there, whichever family registers it.

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/inputs/InputWidgetRows.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The factory is reached through the same static call that programs use, so the test catches a row
// that was never written as well as a family whose rows never arrive. It checks one direction: a
// listed tag that is missing fails, while a registered tag that is not listed has no effect. A new
// component tag must therefore be added to the array too before this test can guard it.
TEST(WidgetFactory, HoldsEveryComponentTagOfTheLibrary)
{
    // The strings have to keep the registered spelling: hyphens, underscores and joined words all
    // occur, as in modulation-drag-target next to modulation_drag_dest. The array takes its length
    // from the list, so adding or removing a tag needs no other change.
    const char* const tags[] = {
        "aboutpanel", "adsrenvelope", "autoscroll-label", "basiccurveeditor", "blurable-component",
        "browsablevelocityeditor", "button", "buttoncontrolled", "cableinput", "cablemanager", "cableoutput",
        "circular-bands-view", "circularbutton", "circularstatusbar", "codebox", "combobox", "combobox-custom",
        "combobox-popup", "confirmationbutton", "copyblockcomp", "copyicon", "cpumeter", "cursor", "curve-editor",
        "curve-small-view", "custom-shaped-component", "destination-editor-with-matrix",
        "destination-editor-with-slots", "dialog", "discretesampleviewer", "dispersion_panel", "distortion-screen",
        "double_fader", "double_knob", "draggable_modulation_container", "draggable_slot", "draggable_slot_container",
        "dropcomponentmousegroup", "dynalist", "effect-pedals", "eight-positions-keyboard", "env-follower-visualizer",
        "envelopeeditor", "envelopemixer", "eq_spectrum", "fader", "feedbacktracer", "file_navigator",
        "filedroptarget", "filterscreen_cluster", "filterscreen_comb", "filterscreen_formant", "filterscreen_lofi",
        "filterscreen_multimode", "filterscreen_phaser", "filterscreen_sallenkey", "filterscreen_statevariable",
        "filterscreen_surgeon", "flex-horizontal", "flex-vertical", "freepianoroll", "freepianoroll-rangedisplay",
        "freevelocityroll", "glanimatedimage", "glower", "graduation", "grainshapescreen", "highlight_overlay",
        "highlightcontainer", "highlightmenu", "histogram", "hoverable_knob", "ibutton", "icon-button",
        "icon-buttoncontrolled", "imagevumeter", "joystick", "joystick-path", "keyboard", "keyboardselector", "knob",
        "label", "led", "lfoscreen", "liveclock", "localpresetcombobrowser", "localpresetcombobrowser_controlled",
        "logger_output", "loopablemultisegment", "matrixhighlight", "matrixline", "message-popup",
        "midiassignmentresultlist", "midiassignmentresultlistheader", "mini_file_browser", "modbutton",
        "modulation-curve", "modulation-drag-target", "modulation_drag_dest", "modulation_drag_source",
        "modulation_drag_source_display", "modulemanager", "msegpresetbrowser", "multibandeq", "multisegment",
        "notecurveeditor", "okcanceldialog", "opengl_knob", "opengl_oscilloscope", "organ-wavedrawer", "oscilloscope",
        "param-eq", "param-label", "paramdata-functioneditor", "paramtext", "partialselector", "pianoroll",
        "pianoruler", "progressbar", "progressbar-popup", "rangeselector", "regen-drawing_loopablemultisegment",
        "regen-drawing_multisegment", "resizablecornercomponent", "reverb-screen", "rhythmic-pattern-editor",
        "ribbon", "sample-missing-popup", "sampleloader", "samplemarker", "sampleviewer", "samplewaveformviewer",
        "scalecornercomponent", "scales", "sclist", "shadower", "smartcomponent", "smartcomponentmousegroup",
        "smartcomponentover", "soft-keyboard", "softvumeter", "source-editor-with-matrix", "source-editor-with-slots",
        "spectrum", "spinner", "stackable_cableinput", "stackable_cableoutput", "statusbar", "step-sequencer",
        "stomp-cable", "stomps", "streamfeedbacktracer", "syncedtimeruler", "text-input-popup", "text-layout",
        "textbox", "textfield", "timeruler", "toolbar_midiconfig", "toplevel",
        "trance-gate-sequencer-editor", "trancegateshapescreen", "tuto-list", "tuto_focus_component",
        "tuto_text_display", "tuto_title", "tuto_zones_selection", "undosystemdisplay", "undosystemdisplaylist",
        "velocitycurveeditor", "velocityroll", "velocityviewer", "vocalfilter", "voicemodulator", "vumeter",
        "vumeterclip", "vumeterpeak", "waveformdisplay", "webbrowser", "window", "windowresizerbutton",
        "windowresizerbuttoncontrolled", "xypad", "xyparameterpin", "zoomablecomponent", "zoomableheader",
        "zoomruler"};
    // Bound by reference, so the look-ups below ask the shared factory itself and not a copy. Rows
    // that other tests add to it, such as late-family-widget, do no harm here, since the test asks
    // for presence and not for a total.
    const TagRegistry<WidgetCreator>& factory = UIBuilder::GetWidgetFactory();
    // EXPECT_TRUE lets the loop go on after a failure, so one run names every missing tag, where
    // ASSERT_TRUE would stop at the first. The tag is streamed because the failed expression alone
    // shows just the variable's name.
    for (const char* tag : tags)
        EXPECT_TRUE(factory.Contains(tag)) << tag;
    // Find takes the hash itself, while Contains above is given the tag's text, so this row cannot
    // stand in the array and needs its own check. Null means that no row was found for the hash.
    EXPECT_NE(factory.Find(kTextBoxAliasHash), nullptr) << "the text box's row known by its hash only";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
