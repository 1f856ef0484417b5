// The product's editor built from the bundle's files over the product
// controller, in this process: what the host test cannot read off the
// screen (the hover help's text, the lists' items, the popups' texts, the
// icon font's glyphs), the pages' visibility, which must never unplug a
// cable, a closed editor's GUI, which draws no cable until shown again, the
// browser keys with the product's own browser and the values a macro gives
// through a bent curve.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"
#include "wrapperlib/src/GUI/tests/ProductGuiSuite.h"
#include "wrapperlib/src/GUI/tests/HostEditCounter.h"

#include "basictools/timing/CTiming.h"
#include "testsupport/PostedMessages.h"
#include "testsupport/WaitUntil.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBToolbarBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFileChooser.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/graphics/TextDrawable.h"
#include "jucecorvanelib/src/PresetBrowser/LibraryNotice.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/panels/AboutPanel.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "wrapperlib/src/Macros/MacroContentPanel.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <boost/signals2/signal.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
namespace fs = std::filesystem;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

/** Runs this thread's message loop until the condition holds, at most 30 s
    (a bound for a loaded machine, not a timing check). */
bool DispatchUntil(const std::function<bool()>& condition)
{
    // The loop is pumped inside the predicate, 5 ms at a time, because posted messages and timers
    // run on this thread: sleeping between checks would leave them waiting. The condition is read
    // after the pump, so even one that already holds has had one slice of messages delivered
    // first.
    return Corvane::Test::WaitUntil(
        [&] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
            return condition();
        },
        std::chrono::seconds(30));
}

// The helpers are static and reach the editor through the static sRig instead of the test object,
// so what a test does to the page, the resolution, the filters or a macro is not undone by
// destroying that object. A test that changes such state should put it back at its end, as many
// here do.
class ProductGui : public ProductGuiSuite
{
protected:

    // Searches the tree depth first and returns the first component of that name that is a
    // SmartComponent, or null when there is none or no root exists. The tree owns the result, so a
    // pointer kept across RebuildEditorGui must be looked up again.
    static SmartComponent* Find(const std::string& name)
    {
        // A std::function captured by reference lets the lambda call itself, which a lambda
        // declared with auto could not do by name. It must stay a local that outlives the search,
        // as it does here.
        std::function<SmartComponent*(juce::Component&)> search = [&](juce::Component& parent) -> SmartComponent* {
            for (juce::Component* child : parent.getChildren())
            {
                if (child->getName() == juce::String(name))
                    if (auto* smart = dynamic_cast<SmartComponent*>(child))
                        return smart;
                // The children are searched even when the parent had the right name but the wrong
                // type, so a plain juce component of the same name does not hide a SmartComponent
                // below it.
                if (SmartComponent* found = search(*child))
                    return found;
            }
            return nullptr;
        };
        // The root is read at the time of the call, so a search after the GUI was built again runs
        // over the new tree.
        return sRig->Root() != nullptr ? search(*sRig->Root()) : nullptr;
    }

    /** A left click on the named component. */
    static void Click(const std::string& name)
    {
        SmartComponent* control = Find(name);
        // ADD_FAILURE records the missing name and lets the calling test go on, since an ASSERT
        // here would leave no more than this helper. A caller that depends on the click having
        // worked still has to check its effect.
        if (control == nullptr)
        {
            ADD_FAILURE() << name;
            return;
        }
        // The events go straight to the component, without a hit test: a hidden or covered control
        // takes the click as well. Press and release share one point, so the control sees a click
        // and not a drag.
        control->mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, control}));
        control->mouseUp(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, control}));
    }

    /** The editor on the desktop (off the screen) at the Perform page with
        macro 1 edited; the macro's parameter id. */
    static std::optional<std::uint32_t> EditFirstMacroOnThePerformPage()
    {
        // A peer on the desktop and a visible root are what make isShowing() true further down,
        // and FirstMacroCurve returns null without them. Tests that call this end with
        // LeaveThePerformPage, which undoes the three steps.
        juce::Component& root = *sRig->Root();
        root.addToDesktop(0);
        root.setVisible(true);
        // The six pages lie at fifths of the EditorPage range: 0.0 is the Patch page, 0.6 the
        // Presets page and 1.0 the Perform page.
        sRig->SetNormalised("EditorPage", 1.0f);
        Click("Macro 1 Title");
        return sRig->ParamId("__Macro1");
    }
    static void LeaveThePerformPage()
    {
        sRig->SetNormalised("EditorPage", 0.0f);
        sRig->Root()->setVisible(false);
        sRig->Root()->removeFromDesktop();
    }
    /** The Perform page's curve editor of the edited macro's first
        destination, shown; null when it is not. */
    static JuceCorvaneLib::BasicMultiPointEnvelopEditor* FirstMacroCurve()
    {
        // isShowing() asks for the component, its parents and a desktop peer, so a curve on a page
        // that is turned away counts as not shown. The pointer belongs to the GUI tree.
        SmartComponent* editor = Find("Macro Envelope 1 Editor");
        return editor != nullptr && editor->isShowing()
                   ? dynamic_cast<JuceCorvaneLib::BasicMultiPointEnvelopEditor*>(editor)
                   : nullptr;
    }
    /** A left-button mouse event at `at` of the component, pressed at `down`. */
    static juce::MouseEvent LeftButton(juce::Component& on, juce::Point<float> at, juce::Point<float> down)
    {
        // Both points are in the component's own coordinates. Over a drag `down` stays the same
        // while `at` moves, so the distance dragged is the difference of the two.
        return JuceCorvaneLib::DeclarativeUI::MakeMouseEvent(
            {at.x, at.y, &on, down.x, down.y, juce::ModifierKeys::leftButtonModifier});
    }

    /** The destinations the Perform page lists for the edited macro. */
    static std::vector<std::string> MacroRows()
    {
        // Rows that are hidden are skipped, so the result is as long as the list of destinations
        // and keeps its order. isVisible() reads the row's own flag, so the answer does not depend
        // on the editor being on the desktop.
        std::vector<std::string> names;
        for (int i = 1; i <= 8; ++i)
            if (SmartComponent* row = Find("Macro Container " + std::to_string(i)); row != nullptr && row->isVisible())
                names.push_back(row->GetText());
        return names;
    }

    static std::string HostText(const std::string& name)
    {
        // The text comes from the controller at the parameter's present value, the way a host asks
        // for it, so a comparison with a widget's text checks the GUI against the engine and not
        // against a literal. An unknown name gives an empty string.
        const auto id = sRig->ParamId(name);
        if (!id)
            return {};
        Steinberg::Vst::String128 text{};
        sRig->Controller().getParamStringByValue(*id, sRig->GetNormalised(name), text);
        return Steinberg::String(text).text8();
    }
};

TEST_F(ProductGui, HoveringAKnobOrAListDescribesItWithTheEnginesTextInTheMessageBar)
{
    SmartComponent* bar = Find("Message Manager");
    ASSERT_NE(bar, nullptr);
    // The first knob gets a value of its own before the hover, as the help must contain the text
    // of the value held now and not just the parameter's name.
    sRig->SetNormalised("Filter1_Cutoff", 0.31f);
    for (const char* param : {"Filter1_Cutoff", "Global_MasterTune", "Amp1_Level", "Filter1_Mode", "Lfo1_Clock"})
    {
        SmartComponent* knob = Find(param);
        ASSERT_NE(knob, nullptr) << param;
        knob->mouseEnter(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, knob}));
        const std::string text = bar->GetText();
        const ProbedParameter* described = nullptr;
        // The list is kept in a local because `described` points into it; it has to live until the
        // last check of this round.
        const std::vector<ProbedParameter> parameters = ProductGuiRig::HostParameters();
        for (const ProbedParameter& parameter : parameters)
            if (parameter.name == param)
                described = &parameter;
        ASSERT_NE(described, nullptr);
        // rfind with position 0 can match at the very start of the string alone, so this reads as
        // "begins with the display name and a colon".
        EXPECT_EQ(text.rfind(described->displayName + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(HostText(param)), std::string::npos) << text << " vs " << HostText(param);
        // The exit point lies outside the control. Leaving before the next parameter is hovered
        // keeps one control's help from being taken for the next one's.
        knob->mouseExit(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({-4.0f, -4.0f, knob}));
    }
}

TEST_F(ProductGui, EveryLibraryNoticeIsReadWholeInTheMessageBar)
{
    // This is the library's message bar widget, not juce::MessageManager, which runs the event
    // loop and is named in full wherever this file uses it.
    auto* bar = dynamic_cast<JuceCorvaneLib::MessageManager*>(Find("Message Manager"));
    ASSERT_NE(bar, nullptr);
    // Paths as long as a user's home makes them.
    const std::string database = "/home/margaret-anne/.local/share/Corvane/trellion_plugin/preset/db.db3";
    const std::string kept = database + ".damaged-20270103-174201";
    using Kind = JuceCorvaneLib::LibraryNotice::Kind;
    // One notice for each situation tested, with its path, the name the file was set aside under
    // and the cause, where there is one. The long paths matter: a notice that fits with a short
    // path could still be cut with these.
    const JuceCorvaneLib::LibraryNotice notices[] = {
        {Kind::kDamagedSetAside, database, kept, {}},
        {Kind::kForeignSetAside, database, kept, {}},
        {Kind::kReadOnly, database, {}, "its folder cannot be written"},
        {Kind::kDiskFull, database, {}, {}},
        {Kind::kHeldElsewhere, database, {}, {}},
        {Kind::kFileLeftAsItIs, "/home/margaret-anne/.local/share/Corvane/trellion_plugin/preset/Tags/Favourites.json",
         {}, "cannot be read"},
        {Kind::kSetAsideFailed, database, {},
         "Failed to move the damaged database aside : " + database + " : Permission denied"},
        {Kind::kNoPresetsFolder, {}, {},
         "The presets folder /home/margaret-anne/Documents/Corvane/Trellion 3 Presets/ could not be made: Not a "
         "directory"},
    };
    const JuceCorvaneLib::TextDrawable& drawn = bar->GetTextDrawable();
    const juce::Rectangle<float> area = drawn.GetTextArea();
    for (const JuceCorvaneLib::LibraryNotice& notice : notices)
    {
        const std::string text = notice.Text();
        bar->ShowHeldMessage(text, 10000);
        ASSERT_EQ(bar->GetText(), text);
        // Every character is laid out, none cut or given way to an ellipsis,
        // and all of it inside the bar.
        juce::GlyphArrangement glyphs;
        // The drawable lays the text out with its own font and area, so the glyphs examined are
        // those of its layout rather than of a second one computed by the test.
        drawn.ArrangeGlyphs(glyphs, text, true);
        juce::String laidOut;
        for (const juce::PositionedGlyph& glyph : glyphs)
            if (!glyph.isWhitespace())
                laidOut << juce::String::charToString(glyph.getCharacter());
        // White space is left out on both sides, since a line break may swallow a space: "disk
        // full" is compared as "diskfull". A cut text then comes out shorter, and an ellipsis adds
        // characters the notice does not have.
        EXPECT_EQ(laidOut, juce::String(text).removeCharacters(" ")) << text;
        // A count of -1 takes the glyphs up to the end, and the last argument includes white space
        // in the box.
        const juce::Rectangle<float> bounds = glyphs.getBoundingBox(0, -1, true);
        // Half a pixel of slack absorbs fractional glyph positions; a line that falls outside the
        // bar is off by far more.
        EXPECT_TRUE(area.expanded(0.5f).contains(bounds)) << text << ": " << bounds.toString() << " in " << area.toString();
    }
    bar->ShowHeldMessage({}, 1);
}

TEST_F(ProductGui, AListBoxShowsTheEnginesText)
{
    for (const char* param : {"Osc1_Coarse", "Global_VoiceMode", "Filter1_Type", "Seq_Output4Mode"})
    {
        SmartComponent* box = Find(param);
        ASSERT_NE(box, nullptr) << param;
        EXPECT_EQ(box->GetText(), HostText(param)) << param;
    }
}

TEST_F(ProductGui, PagesFollowTheEditorPageAndHideNoCableOfThePatch)
{
    sRig->SetNormalised("Filter1_AudioIn", 1.0f / 159.0f);
    sRig->SetNormalised("Amp1_AudioIn", 47.0f / 159.0f);
    // The values are read back after being set, so the exact comparisons below are made with what
    // the controller holds and not with the fractions written above.
    const float input = sRig->GetNormalised("Filter1_AudioIn");
    const float amp = sRig->GetNormalised("Amp1_AudioIn");
    // The order jumps about and comes back to Effects and the Patch page, so that a page is also
    // shown after having been hidden. The last entry leaves the editor on the Patch page.
    const struct
    {
        float page;
        const char* shown;
    } pages[] = {{0.2f, "Modulation"}, {0.4f, "Effects"}, {0.0f, "Patch Page"}, {0.6f, "Presets Page"},
                 {0.8f, "MIDI Page"},  {1.0f, "Perform Page"}, {0.4f, "Effects"}, {0.0f, "Patch Page"}};
    for (const auto& page : pages)
    {
        sRig->SetNormalised("EditorPage", page.page);
        EXPECT_TRUE(DispatchUntil([&] { return Find(page.shown)->isVisible(); })) << page.shown << " shown";
        // Once the wanted page is up, the six pages are checked together: one that stayed visible
        // under the new one fails here. The name is wrapped in a std::string because comparing two
        // const char* would compare addresses.
        for (const char* name : {"Patch Page", "Modulation", "Effects", "Presets Page", "MIDI Page", "Perform Page"})
            EXPECT_EQ(Find(name)->isVisible(), std::string(name) == page.shown) << page.page << " " << name;
        EXPECT_EQ(sRig->GetNormalised("Filter1_AudioIn"), input);
        EXPECT_EQ(sRig->GetNormalised("Amp1_AudioIn"), amp);
    }
}

TEST_F(ProductGui, AListOffersTheEnginesTextsAndWritesTheChosenOne)
{
    using JuceCorvaneLib::MenuRunner;
    // What the replaced menu runner saw: the item texts in order, the title row if there was one,
    // and the callback with which the test later plays the user's choice.
    struct Shown
    {
        std::vector<std::string> items;
        std::string header;
        MenuRunner::Callback answer;
    };
    for (const char* param : {"Filter1_Type", "Lfo1_Clock", "Osc1_Coarse"})
    {
        auto* box = dynamic_cast<JuceCorvaneLib::Combobox*>(Find(param));
        ASSERT_NE(box, nullptr) << param << " is a list";
        Shown shown;
        // The runner stands in for showing the menu. It copies the texts while the menu still
        // exists and keeps the callback, so the list can be inspected first and answered
        // afterwards.
        MenuRunner::SetRunner([&](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback cb) {
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            {
                // Both branches name a string to assign to: the header, or a new element that
                // emplace_back appends and returns. The element is appended for items that are not
                // section headers alone, so the size of the list is the number of choices.
                const juce::PopupMenu::Item& item = it.getItem();
                (item.isSectionHeader ? shown.header : shown.items.emplace_back()) = item.text.toStdString();
            }
            shown.answer = std::move(cb);
        });
        box->mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, box}));
        // The runner holds a reference to `shown`, which dies with this round of the loop, so it
        // is taken out as soon as the menu has opened.
        MenuRunner::SetRunner({});
        ASSERT_TRUE(shown.answer) << param << " opened its list";

        const auto id = sRig->ParamId(param);
        ASSERT_TRUE(id.has_value());
        // Hosts list by the content's order, not by id: the parameter by its id.
        const auto* parameter = dynamic_cast<const VstParam*>(sRig->Controller().GetParam(*id));
        ASSERT_NE(parameter, nullptr);
        Steinberg::Vst::ParameterInfo info{};
        parameter->GetInfo(info);
        // VST3 counts the steps between values, so a parameter with stepCount 3 has four texts and
        // the list must offer four items.
        ASSERT_EQ(shown.items.size(), static_cast<std::size_t>(info.stepCount + 1)) << param;
        EXPECT_EQ(shown.header, "") << "no title row with the parameter's internal name";
        for (std::size_t i = 0; i < shown.items.size(); ++i)
        {
            Steinberg::Vst::String128 text{};
            // Item i stands at i / stepCount: with three steps the four items lie at 0, 1/3, 2/3
            // and 1. Asking the controller for the text at these values ties the order of the list
            // to the values it writes.
            sRig->Controller().getParamStringByValue(*id, static_cast<double>(i) / info.stepCount, text);
            EXPECT_EQ(shown.items[i], Steinberg::String(text).text8()) << param << " item " << i;
        }

        // The user picks the last item.
        shown.answer(static_cast<int>(shown.items.size()));
        // Item ids count from 1, as 0 means a dismissed menu. Answering with the number of items
        // is therefore the last item, whose normalised value is 1.
        EXPECT_FLOAT_EQ(sRig->GetNormalised(param), 1.0f) << param;
        EXPECT_EQ(box->GetText(), shown.items.back());
    }
}

// The box has five names, so the normalised values go in quarters: 0.5 is index 2, the name for no
// shift. Rejected text must leave both the value and the typed text in place, while an accepted
// number closes the editor.
TEST_F(ProductGui, TheOctaveBoxTakesOnlyAWholeTypedNumberAndLeavesAnyOtherTextToMend)
{
    auto* octave = dynamic_cast<JuceCorvaneLib::DeclarativeUI::TextSlider*>(Find("Keyboard_OctaveShift"));
    ASSERT_NE(octave, nullptr) << "the keyboard's octave is a text slider";
    const std::string param = "Keyboard_OctaveShift";
    sRig->SetNormalised(param, 0.5f);
    // Plays a user typing and pressing Return. The false keeps setText from announcing a change,
    // so the value can move through the Return key alone.
    const auto type = [octave](const std::string& text) {
        octave->SetEditorOpen(true);
        octave->GetEditor().setText(text, false);
        octave->textEditorReturnKeyPressed(octave->GetEditor());
    };
    // Its names ("-2" .. "+2") show no unit, so none is taken after the number.
    for (const std::string text : {"abc", "12abc", "", "1 ms", "nan", "1e40"})
    {
        // The refused texts cover different ways to fail: no number, a number with letters behind
        // it, nothing at all, a unit the parameter lacks, a word that number parsers may accept,
        // and a magnitude beyond a float.
        type(text);
        EXPECT_FLOAT_EQ(sRig->GetNormalised(param), 0.5f) << "\"" << text << "\" leaves the octave at 0";
        EXPECT_TRUE(octave->IsEditorOpen()) << text;
        EXPECT_EQ(octave->GetEditor().getText().toStdString(), text);
        // The whole text is selected after a refusal, so the user's next keystroke replaces it.
        EXPECT_EQ(octave->GetEditor().getHighlightedRegion().getLength(), static_cast<int>(text.size())) << text;
        octave->SetEditorOpen(false);
    }
    // Names with a "+" are no numbers: a typed number is the index of a name.
    type("3");
    // Index 3 of five names is 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(sRig->GetNormalised(param), 0.75f) << "the fourth name";
    EXPECT_FALSE(octave->IsEditorOpen());
    EXPECT_EQ(octave->GetText(), "+1");
    type("12");
    // 12 is beyond the last index, 4, and is held there, giving 4 / 4 = 1. A number that is too
    // large is thus accepted and limited, unlike the texts above.
    EXPECT_FLOAT_EQ(sRig->GetNormalised(param), 1.0f) << "past the last name, the last";
    EXPECT_EQ(octave->GetText(), "+2");
    sRig->SetNormalised(param, 0.5f);
}

TEST_F(ProductGui, HoveringAnEnvelopesShapeNamesItsParameters)
{
    SmartComponent* bar = Find("Message Manager");
    SmartComponent* shape = Find("EnvVCA1 Shape");
    ASSERT_NE(shape, nullptr);
    shape->mouseEnter(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, shape}));
    EXPECT_NE(bar->GetText().find("Envelope VCA1"), std::string::npos) << bar->GetText();
    shape->mouseExit(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({-4.0f, -4.0f, shape}));
}

TEST_F(ProductGui, TheProductsNameOpensTheAboutPanelWithTheBuildsTexts)
{
    SmartComponent* panel = Find("AboutPanel");
    SmartComponent* name = Find("Product Name");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(name, nullptr);
    // Checked before the click, so that the visibility found afterwards can be put down to it.
    EXPECT_FALSE(panel->isVisible());
    name->mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, name}));
    name->mouseUp(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, name}));
    EXPECT_TRUE(panel->isVisible()) << "a click on the product's name opens it";
    EXPECT_EQ(Find("AboutPanel_Name")->GetText(), "Trellion 3");
    EXPECT_EQ(Find("AboutPanel_Version")->GetText(), JuceCorvaneLib::AboutPanel::VersionText());
    EXPECT_EQ(Find("AboutPanel_BuildArch")->GetText(), "(x86_64)");
    EXPECT_FALSE(Find("AboutPanel_BuildTime")->GetText().empty());
    // The panel's bounds are relative to its parent. getLocalArea turns them into the root's
    // coordinates, without which containment in the editor would compare two different origins.
    EXPECT_TRUE(sRig->Root()->getLocalBounds().contains(
        sRig->Root()->getLocalArea(panel->getParentComponent(), panel->getBounds())));
    // The panel has to be closed again: the settings menu test expects it hidden before it chooses
    // "About".
    panel->Hide();
}

// The same setup is sent twice with different rates, 22050 Hz and 48000 Hz, on either side of the
// 44100 Hz lower limit the message names. The popup must follow the second call by itself, without
// its button being pressed.
TEST_F(ProductGui, AnUnsupportedSampleRateShowsItsMessageInThePopupUntilTheRateIsRight)
{
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 64, 22050.0};
    sRig->Controller().setupProcessing(setup);
    SmartComponent* popup = Find("MessagePopup");
    ASSERT_NE(popup, nullptr);
    // The popup may open from a message posted by setupProcessing, so its visibility is waited
    // for. The texts are read once it is up.
    ASSERT_TRUE(DispatchUntil([&] { return popup->isVisible(); })) << "the popup opens";
    EXPECT_EQ(Find("MessagePopup Title")->GetText(), "Unsupported Sample Rate");
    SmartComponent* message = Find("MessagePopup Message");
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->GetText(),
              "This sample rate is not supported. Please select a sample rate between 44100 Hz and 96000 Hz.");
    EXPECT_TRUE(Find("MessagePopup Buttons 1")->isVisible());
    EXPECT_EQ(Find("MessagePopup Buttons 1")->GetText(), "Ok");
    EXPECT_FALSE(Find("MessagePopup Buttons 2")->isVisible());
    // The message and the button stay inside the popup, the popup inside the editor.
    EXPECT_TRUE(popup->getLocalBounds().contains(message->getBounds())) << message->getBounds().toString();
    EXPECT_TRUE(popup->getLocalBounds().contains(Find("MessagePopup Buttons 1")->getBounds()));
    EXPECT_TRUE(sRig->Root()->getLocalBounds().contains(
        sRig->Root()->getLocalArea(popup->getParentComponent(), popup->getBounds())));

    // Besides closing the popup, the supported rate leaves the controller with a usable setup for
    // whatever runs next.
    setup.sampleRate = 48000.0;
    sRig->Controller().setupProcessing(setup);
    EXPECT_TRUE(DispatchUntil([&] { return !popup->isVisible(); })) << "a supported rate closes it";
}

// The popup is shown twice, with a short message and then with one that wraps, and is measured
// both times. The box has to move to make room: its height and the message's font must equal what
// they were before the first message.
TEST_F(ProductGui, AnErrorsListShowsBetweenItsMessageAndItsButtonInsideThePopup)
{
    auto* popup = dynamic_cast<JuceCorvaneLib::MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    JuceCorvaneLib::TextBox* details = popup->GetDetails();
    ASSERT_NE(details, nullptr) << "the product's popup has its details box";
    // The box keeps the file's height at this resolution, and the message
    // its font however many messages were shown.
    const int boxHeight = details->getHeight();
    // Taken before the loop, so a font that shrinks a little with each message shown would be
    // caught in either round.
    const float fontHeight = Find("MessagePopup Message")->GetTextDrawable().GetFont().getHeight();
    for (const char* text : {"An error occured while importing /tmp/pack. List of preset in error :",
                             "An error occured while importing /tmp/a/much/longer/path/to/a/pack/that/wraps/over/"
                             "two/lines/of/the/message. List of preset in error :"})
    {
        SCOPED_TRACE(text);
        popup->SetKind(JuceCorvaneLib::IMessagePopup::kError);
        // The qualified name calls the base interface's function directly, past any override or
        // hiding overload in the popup class.
        popup->IMessagePopup::ShowMessage(text);
        popup->ShowDetails("Warm Bass\nSoft Pad\n");
        popup->Show();
        SmartComponent* message = Find("MessagePopup Message");
        SmartComponent* ok = Find("MessagePopup Buttons 1");
        EXPECT_TRUE(details->isVisible());
        EXPECT_EQ(details->GetText(), "Warm Bass\nSoft Pad\n");
        // Read-only, the box still paints the panel role's ground, not the
        // grey of a disabled box.
        EXPECT_EQ(details->GetBackground().GetInheritedColour().getARGB(), 0xFF252932u);
        EXPECT_EQ(details->getHeight(), boxHeight);
        EXPECT_EQ(message->GetTextDrawable().GetFont().getHeight(), fontHeight);
        // Together with the next check this fixes the order from top to bottom: message, list,
        // button. Edges may touch but must not overlap.
        EXPECT_GE(details->getY(), message->getBottom()) << "below the message";
        EXPECT_LE(details->getBottom(), ok->getY()) << "above the button";
        EXPECT_TRUE(popup->getLocalBounds().contains(details->getBounds())) << details->getBounds().toString();
        EXPECT_TRUE(popup->getLocalBounds().contains(ok->getBounds()));
        EXPECT_TRUE(sRig->Root()->getLocalBounds().contains(
            sRig->Root()->getLocalArea(popup->getParentComponent(), popup->getBounds())));
        popup->Hide();
    }
    popup->SetKind(JuceCorvaneLib::IMessagePopup::kInfo);
    // isVisible() reads the box's own flag, so this says that changing the kind hid the list, and
    // not merely that the popup around it is closed.
    EXPECT_FALSE(details->isVisible()) << "the next message shows none";
}

TEST_F(ProductGui, TheToolbarsFileDialogsOfferPresetPacksByTheirExtension)
{
    using JuceCorvaneLib::PresetFileChooser;
    auto* toolbar = dynamic_cast<JuceCorvaneLib::BrowserToolbarPreset*>(Find("ToolbarPreset"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->GetImportFilePattern(), "*.zip");
    std::vector<PresetFileChooser::Request> asked;
    // The runner replaces the native file dialog. It notes the request and answers at once with no
    // file, which takes the export down its cancelled path so that nothing is written.
    PresetFileChooser::SetRunner([&](const PresetFileChooser::Request& request, PresetFileChooser::Answer answer) {
        asked.push_back(request);
        answer({}); // cancelled
    });
    toolbar->ExportPreset();
    // Taken out before `asked` goes out of scope, since the runner refers to it. The request must
    // have come during ExportPreset itself, as the loop is not pumped before the count is checked.
    PresetFileChooser::SetRunner({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].patterns, "*.zip");
    EXPECT_TRUE(asked[0].initial.hasFileExtension("zip")) << asked[0].initial.getFullPathName();
}

/** The private-use code points the GUI files write as "&#x...;". */
std::set<juce::juce_wchar> IconCodePoints(const fs::path& resources)
{
    // A set, because the same icon may be written in several places and one check of its glyph is
    // enough.
    std::set<juce::juce_wchar> points;
    const std::regex entity("&#x([0-9A-Fa-f]+);");
    std::vector<fs::path> files{resources / "trellion_plugin_gui.xml"};
    // The listing does not descend into subfolders, so GUI files have to sit directly in this
    // folder to be read. The top-level file is added by hand above.
    for (const auto& entry : fs::directory_iterator(resources / "gui"))
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path());
    for (const fs::path& file : files)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The text needs a name of its own: the regex iterators below point into it and would
        // dangle over a temporary.
        const std::string content = text.str();
        for (auto it = std::sregex_iterator(content.begin(), content.end(), entity); it != std::sregex_iterator(); ++it)
        {
            const auto point = static_cast<juce::juce_wchar>(std::stoul((*it)[1].str(), nullptr, 16));
            // The range U+E000 to U+F8FF is Unicode's private use area, where icon fonts keep
            // their symbols. An entity for an ordinary character, such as "&#x41;" for A, is
            // passed over.
            if (point >= 0xE000 && point <= 0xF8FF)
                points.insert(point);
        }
    }
    return points;
}

TEST_F(ProductGui, EveryIconTheGuiFilesDrawHasAGlyphInTheIconFont)
{
    const fs::path resources = fs::path(TRELLION_PLUGIN_BUNDLE) / "Contents/Resources";
    juce::MemoryBlock bytes;
    ASSERT_TRUE(juce::File((resources / "fonts/Corvane.ttf").string()).loadFileAsData(bytes));
    const juce::Typeface::Ptr font = juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
    ASSERT_NE(font, nullptr);
    const std::set<juce::juce_wchar> points = IconCodePoints(resources);
    // With an empty set the loop below would pass without checking a thing, for example if the
    // files stopped writing icons as hexadecimal entities. The lower bound catches that.
    EXPECT_GE(points.size(), 4u) << "the top bar's buttons draw icons";
    for (const juce::juce_wchar point : points)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font->getGlyphPositions(juce::String::charToString(point), glyphs, offsets);
        ASSERT_EQ(glyphs.size(), 1) << std::hex << point;
        juce::Path outline;
        // Having an outline is part of the check: a character mapped to a blank glyph would draw
        // nothing in its button.
        EXPECT_TRUE(font->getOutlineForGlyph(glyphs[0], outline) && !outline.isEmpty())
            << "U+" << std::hex << point << " has no glyph";
    }
}

/** A private-use glyph a library view draws, and the font it draws it in. */
struct DrawnGlyph
{
    juce::juce_wchar point;
    // Goes into the failure text and is not checked, so it has to be kept up by hand when a view
    // starts or stops drawing the glyph.
    const char* view;
    // Used as the key into the map of loaded typefaces, so it must be one of the two constants
    // below; another name would find a null typeface there.
    const char* font;
};

// The two names serve both as file names in the bundle's fonts folder and as map keys.
constexpr const char* kIcons = "Corvane.ttf";
constexpr const char* kAwesome = "fontawesome-webfont.ttf";

// Read from the library's sources; the test below checks that it still
// lists every code point they hold.
const std::vector<DrawnGlyph> kDrawnGlyphs = {
    {0xE900, "PresetsResultList.h, NewSampleBrowserItem.h, TutorialActionTour.cpp", kIcons},
    {0xE905, "ActiveFiltersComponent.cpp, EditableButton.cpp, BaseLookAndFeel.cpp, ZWindow.cpp", kIcons},
    {0xE908, "ComboboxView.cpp", kIcons},
    {0xE90E, "IMessagePopup.cpp", kIcons},
    {0xE913, "SoftKnob.cpp, SoftKnobAttributes.cpp", kIcons},
    {0xE97D, "HighlightContainer.h", kIcons},
    {0xE9F1, "MsegCursorImages.h", kIcons},
    {0xE9F2, "ListItemStyle.h", kIcons},
    {0xE9FE, "ISmartFilledBank.h, PlaylistsMenuDialogs.cpp, TagsListComponentEdits.cpp, MsegCursorImages.h", kIcons},
    {0xEA0A, "IMessagePopup.cpp, ISmartFilledBank.h, NewSampleBrowserItem.h", kIcons},
    {0xEA0D, "PresetsResultList.h", kIcons},
    {0xEA12, "PresetBrowserControllerBanks.cpp", kIcons},
    {0xEA16, "ListItemStyle.h", kIcons},
    {0xEA1A, "ISmartFilledBank.h", kIcons},
    {0xEA1B, "ISmartFilledBank.h", kIcons},
    {0xEA1C, "IMessagePopup.cpp, LocalPresetComboboxBrowser.h", kIcons},
    {0xEA46, "NewSampleBrowserItem.h", kIcons},
    {0xEA48, "NewSampleBrowserItem.h", kIcons},
    {0xEA4A, "TextSlider.cpp", kIcons},
    {0xEA82, "NewSampleBrowserItem.h", kIcons},
    {0xEAAC, "PresetsResultList.h", kIcons},
    {0xEAAD, "PresetsResultList.h", kIcons},
    {0xEB2B, "NewPlaylistButton.cpp", kIcons},
    {0xF077, "WithFader.cpp", kAwesome},
    {0xF078, "WithFader.cpp", kAwesome},
    {0xF0D7, "ResultListHeader.h", kAwesome},
    {0xF0D8, "ResultListHeader.h", kAwesome},
};

/** The private-use code points the library's views write, as UTF-8 escapes
    ("\xEE\xA7\xBE") or as characters ("0xE9FE"), outside its tests. */
std::set<juce::juce_wchar> LibraryCodePoints(const fs::path& sources)
{
    // Reads the sources as plain text, so a code point counts wherever it is written, even in a
    // comment or in code that is not compiled.
    std::set<juce::juce_wchar> points;
    // Matches three escaped bytes as they are typed in the source, a backslash and an x before
    // each pair of digits. The first byte is EE or EF, the leading bytes of the private use area
    // in UTF-8.
    const std::regex escaped(R"(\\x([eE][eEfF])\\x([0-9a-fA-F]{2})\\x([0-9a-fA-F]{2}))");
    // Finds four-digit constants from 0xE800 to 0xEBFF. The word boundaries keep it from matching
    // the beginning of a longer number such as an eight-digit colour. A code point beyond that
    // range is seen when it is written as UTF-8 escapes.
    const std::regex character(R"(\b0x([eE][89aAbB][0-9a-fA-F]{2})\b)");
    for (const auto& entry : fs::recursive_directory_iterator(sources))
    {
        // The generic form has forward slashes on every platform, which the folder tests below
        // rely on.
        const std::string path = entry.path().generic_string();
        const std::string extension = entry.path().extension().string();
        if ((extension != ".cpp" && extension != ".h") || path.find("/tests/") != std::string::npos ||
            path.find("/benchmarks/") != std::string::npos)
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        for (auto it = std::sregex_iterator(content.begin(), content.end(), escaped); it != std::sregex_iterator(); ++it)
        {
            const auto byte = [&](int group) { return static_cast<juce::juce_wchar>(std::stoul((*it)[group].str(), nullptr, 16)); };
            // Puts the code point together from its UTF-8 bytes: 4 bits of the first and 6 of each
            // of the others. For EE A7 BE that is 0xE000 + 0x9C0 + 0x3E = 0xE9FE.
            const juce::juce_wchar point = ((byte(1) & 0x0F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
            // The lead byte EF also begins characters above the private area: a byte order mark,
            // EF BB BF, decodes to 0xFEFF and is dropped here.
            if (point >= 0xE000 && point <= 0xF8FF)
                points.insert(point);
        }
        for (auto it = std::sregex_iterator(content.begin(), content.end(), character); it != std::sregex_iterator(); ++it)
            points.insert(static_cast<juce::juce_wchar>(std::stoul((*it)[1].str(), nullptr, 16)));
    }
    return points;
}

TEST_F(ProductGui, EveryGlyphALibraryViewDrawsIsInTheFontItDrawsWith)
{
    std::set<juce::juce_wchar> listed;
    for (const DrawnGlyph& glyph : kDrawnGlyphs)
        listed.insert(glyph.point);
    // Equality works in both directions. A glyph newly drawn in the sources fails until it is
    // added to the table, and an entry whose last use was removed fails until it is deleted.
    EXPECT_EQ(LibraryCodePoints(TRELLION_LIBRARY_SOURCES), listed) << "the table names every code point the views draw";

    const fs::path fonts = fs::path(TRELLION_PLUGIN_BUNDLE) / "Contents/Resources/fonts";
    // Each font is loaded once and shared by its table entries; the map's typefaces stay alive for
    // the loop that reads the glyphs.
    std::map<std::string, juce::Typeface::Ptr> typefaces;
    for (const char* file : {kIcons, kAwesome})
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE(juce::File((fonts / file).string()).loadFileAsData(bytes)) << file;
        typefaces[file] = juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
        ASSERT_NE(typefaces[file], nullptr) << file;
    }
    for (const DrawnGlyph& glyph : kDrawnGlyphs)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typefaces[glyph.font]->getGlyphPositions(juce::String::charToString(glyph.point), glyphs, offsets);
        juce::Path outline;
        // Three things must hold: the character gives one glyph, its index is not 0, which fonts
        // reserve for "missing character", and its outline is not empty. The index is needed
        // because the missing character glyph usually has an outline too, a box.
        EXPECT_TRUE(glyphs.size() == 1 && glyphs[0] > 0 && typefaces[glyph.font]->getOutlineForGlyph(glyphs[0], outline) &&
                    !outline.isEmpty())
            << "U+" << std::hex << glyph.point << " of " << glyph.view << " has no glyph in " << glyph.font;
    }
}

TEST_F(ProductGui, TheRenamePopupDrawsItsIcon)
{
    auto* popup = dynamic_cast<JuceCorvaneLib::TextInputPopup*>(Find("TextInputPopup"));
    SmartComponent* icon = Find("TextInputPopup Title Icon");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(icon, nullptr);
    popup->SetTitle("Please choose a new name for this bank :");
    popup->SetIconText("\xee\xa7\xbe"); // the banks' and playlists' rename glyph
    popup->Show();
    // The picture is taken while the popup is up, and the popup is hidden before the first check
    // that could leave the test, so a failure does not leave it open over the editor.
    const juce::Image picture = sRig->Paint();
    popup->Hide();
    const juce::Rectangle<int> area = sRig->Root()->getLocalArea(icon, icon->getLocalBounds());
    ASSERT_FALSE(area.isEmpty());
    // The icon's accent colour stands out from the title bar behind it.
    const juce::Colour ground = picture.getPixelAt(area.getX() + 1, area.getY() + 1);
    // Counts the pixels that differ clearly from the ground. The differences in red, green and
    // blue are added, and more than 90 counts: 31 in each channel makes 93 and is lit, 30 in each
    // makes 90 and is not.
    int lit = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c = picture.getPixelAt(x, y);
            lit += std::abs(c.getRed() - ground.getRed()) + std::abs(c.getGreen() - ground.getGreen()) +
                           std::abs(c.getBlue() - ground.getBlue()) >
                       90
                       ? 1
                       : 0;
        }
    // Asking for a number of pixels instead of one keeps a stray edge pixel from passing as the
    // icon.
    EXPECT_GE(lit, 20) << "the pencil shows in " << area.toString();
}

// Takes three controls through the whole round: learn from the menu, see the controller named in
// the help, move the parameter with it, forget it, and find that it moves nothing. The learned
// controller is the same for the three, so each round must forget it before the next one starts.
TEST_F(ProductGui, ARightClickLearnsAndForgetsAControllerThatTheControlsHelpNames)
{
    using JuceCorvaneLib::MenuRunner;
    SmartComponent* bar = Find("Message Manager");
    ASSERT_NE(bar, nullptr);
    struct Shown
    {
        std::vector<std::string> items;
        MenuRunner::Callback answer;
    };
    // Presses and releases the right button with a runner in place of the menu, and returns what
    // would have been shown. When no menu opens, the items and the answer stay empty. The runner
    // is removed before returning because it refers to the local result.
    const auto rightClick = [](SmartComponent& control) {
        Shown shown;
        MenuRunner::SetRunner([&](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback cb) {
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                shown.items.push_back(it.getItem().text.toStdString());
            shown.answer = std::move(cb);
        });
        const int right = juce::ModifierKeys::rightButtonModifier;
        control.mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, &control, 4.0f, 4.0f, right}));
        control.mouseUp(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, &control, 4.0f, 4.0f, 0}));
        MenuRunner::SetRunner({});
        return shown;
    };
    // The help is written on entering the control, so each reading enters and leaves again;
    // reading the bar without a new hover would return the older text.
    const auto help = [&](SmartComponent& control) {
        control.mouseEnter(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, &control}));
        const std::string text = bar->GetText();
        control.mouseExit(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({-4.0f, -4.0f, &control}));
        return text;
    };
    BaseController& controller = sRig->Controller();
    // A host value, as the host's parameter thread hands it over.
    const auto send = [&](Steinberg::Vst::ParamID id, double value) {
        controller.setParamNormalized(id, value);
        // The value is applied here, before the posted messages are run, so those messages include
        // the ones it causes. The ASSERT below leaves this lambda and not the test around it.
        controller.ApplyPendingHostValues();
        // What the value and its learning posted has run.
        ASSERT_TRUE(Corvane::Test::RunPostedMessages(2)) << "the messages the host value posted";
    };
    // Knobs and a list, which opens no drop-down then.
    for (const char* param : {"Filter1_Cutoff", "Filter1_Mode", "Global_MasterTune"})
    {
        SCOPED_TRACE(param);
        SmartComponent* control = Find(param);
        ASSERT_NE(control, nullptr);
        const auto id = sRig->ParamId(param);
        ASSERT_TRUE(id.has_value());
        // Kept so the control can be put back at the end of its round, after the controller has
        // driven it to 0.
        const float value = sRig->GetNormalised(param);

        Shown shown = rightClick(*control);
        // With no controller assigned there is nothing to forget, so learning is the one item
        // offered.
        ASSERT_EQ(shown.items, std::vector<std::string>{"Learn MIDI CC"});
        EXPECT_EQ(sRig->GetNormalised(param), value) << "a right-click changes nothing";
        shown.answer(JucedGuiParamController::kLearnItem);
        EXPECT_TRUE(controller.IsMidiLearnActive());
        EXPECT_EQ(controller.GetParamIdSelectedForMidiAssignment(), *id);

        // The host sends CC 20 of channel 1 through the plug-in's MIDI mapping
        // (CC 74 already drives the cutoff in the controllers' own mapping).
        Steinberg::Vst::ParamID helper = 0;
        // The SDK counts channels from 0, so channel 0 is the "channel 1" of the menu text. The
        // call returns the id of the parameter through which the host delivers this controller,
        // and `helper` is then sent like any other parameter.
        ASSERT_EQ(controller.getMidiControllerAssignment(0, 0, 20, helper), Steinberg::kResultTrue);
        send(helper, 100.0 / 127.0);
        // The shown widgets take the learnt controller at their next frame,
        // and end the learning from there.
        EXPECT_TRUE(DispatchUntil([&] { return !controller.IsMidiLearnActive(); }))
            << "learning from the menu ends with the controller learned";
        // The hover is repeated at each attempt, because the help is composed when the pointer
        // enters and would not pick up the new controller otherwise.
        EXPECT_TRUE(DispatchUntil([&] { return help(*control).find("(CC 20)") != std::string::npos; }))
            << help(*control);
        send(helper, 0.0);
        EXPECT_TRUE(DispatchUntil([&] { return sRig->GetNormalised(param) == 0.0f; }))
            << "the controller moves the parameter";

        shown = rightClick(*control);
        ASSERT_EQ(shown.items, (std::vector<std::string>{"Learn MIDI CC", "Forget CC 20 (channel 1)"}));
        shown.answer(JucedGuiParamController::kForgetItem);
        // Both the assignment and the help text are awaited: the manager could have dropped the
        // controller while the control still names it.
        EXPECT_TRUE(DispatchUntil([&] {
            return controller.GetMidiConfigManager().GetControllersAssignedToParam(*id, false).empty() &&
                   help(*control).find("CC 20") == std::string::npos;
        })) << "the controller forgotten: " << help(*control);
        // The parameter stands at 0 from the earlier controller value, so sending the opposite end
        // makes a leftover assignment visible.
        send(helper, 1.0);
        EXPECT_EQ(sRig->GetNormalised(param), 0.0f) << "forgotten: the controller moves nothing";
        sRig->SetNormalised(param, value);
    }
}

TEST_F(ProductGui, TheSettingsMenusAboutTutorialsAndHelpEntriesReachTheProductsPanelsAndAnImportShowsThePresets)
{
    using JuceCorvaneLib::MenuRunner;
    auto* toolbar = dynamic_cast<JuceCorvaneLib::BrowserToolbarPreset*>(Find("ToolbarPreset"));
    ASSERT_NE(toolbar, nullptr);
    // The menu's entries in three views: the top level, the Help submenu, and the id of each entry
    // by its text, with which the test answers the menu as a user would.
    struct Shown
    {
        std::vector<std::string> top;
        std::vector<std::string> help;
        std::map<std::string, int> ids;
        MenuRunner::Callback answer;
    };
    const auto open = [&] {
        Shown shown;
        MenuRunner::SetRunner([&](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback cb) {
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            {
                const juce::PopupMenu::Item& item = it.getItem();
                if (item.isSeparator)
                    continue;
                shown.top.push_back(item.text.toStdString());
                if (item.text == "Help" && item.subMenu != nullptr)
                    for (juce::PopupMenu::MenuItemIterator sub(*item.subMenu); sub.next();)
                        shown.help.push_back(sub.getItem().text.toStdString());
            }
            // The second pass goes into submenus, which the first does not, so that an entry can
            // be answered by its text wherever it sits. Entries with id 0 cannot be chosen and are
            // left out.
            for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
                if (it.getItem().itemID != 0)
                    shown.ids[it.getItem().text.toStdString()] = it.getItem().itemID;
            shown.answer = std::move(cb);
        });
        toolbar->ShowSettingsMenu();
        MenuRunner::SetRunner({});
        return shown;
    };
    // A panel that is missing and one that is hidden both count as not shown, so the check before
    // the choice would not reveal a wrong name; the one after it does.
    const auto shownPanel = [](const char* name) {
        auto* panel = dynamic_cast<JuceCorvaneLib::ZTopLevelComponent*>(Find(name));
        return panel != nullptr && panel->isVisible();
    };

    // The plug-in has no audio settings of its own (the host has them); the
    // help entry opens the manual shipped in the bundle.
    Shown shown = open();
    ASSERT_TRUE(shown.answer);
    for (const char* entry : {"Tutorials", "Help", "About"})
        EXPECT_NE(std::find(shown.top.begin(), shown.top.end(), entry), shown.top.end()) << entry;
    // Guards an absence: the entry must not turn up in the plug-in, where the host owns the audio
    // and MIDI devices.
    EXPECT_EQ(std::find(shown.top.begin(), shown.top.end(), "Audio Midi Settings"), shown.top.end());
    EXPECT_EQ(shown.help, std::vector<std::string>{"User Manual"}) << "no FAQ ships";
    const juce::URL manual(juce::String(toolbar->GetHelpUrl("USER_MANUAL_URL")));
    EXPECT_TRUE(manual.isLocalFile()) << manual.toString(false);
    EXPECT_EQ(manual.getLocalFile().getFileName(), "README.md");
    EXPECT_TRUE(manual.getLocalFile().existsAsFile()) << "the manual ships in the resources";

    // "About" opens the about panel, "Tutorials" the help panel with the list.
    for (const auto& [entry, panel] : {std::pair<const char*, const char*>{"About", "AboutPanel"},
                                       std::pair<const char*, const char*>{"Tutorials", "Help Panel"}})
    {
        SCOPED_TRACE(entry);
        shown = open();
        // The entry is looked up with count first, because operator[] on a missing text would
        // insert it with id 0, which reads as a dismissed menu.
        ASSERT_EQ(shown.ids.count(entry), 1u);
        EXPECT_FALSE(shownPanel(panel));
        shown.answer(shown.ids[entry]);
        EXPECT_TRUE(shownPanel(panel));
        Find(panel)->Hide();
    }
    // Opens the menu once more and answers 0, the value for closing it without a choice.
    shown = open();
    shown.answer(0);

    // Once an import's popup is answered, the Presets page shows what came in.
    sRig->SetNormalised("EditorPage", 0.0f);
    JuceCorvaneLib::DeclarativeUI::SignalSlotEntry imported;
    // The signal is fetched by its name and fired by hand, which stands in for a finished import
    // without any file. Its holder keeps a pointer to a signal without arguments; boost::any_cast
    // throws if the type behind the name is another.
    ASSERT_TRUE(toolbar->GetSignal("ImportSuccessful", imported));
    (*boost::any_cast<boost::signals2::signal<void()>*>(imported.holder))();
    // 0.6 is the Presets page, as in the page test. It is set back to 0 below.
    EXPECT_FLOAT_EQ(sRig->GetNormalised("EditorPage"), 0.6f);
    EXPECT_TRUE(DispatchUntil([] { return Find("Presets Page") != nullptr && Find("Presets Page")->isVisible(); }));
    sRig->SetNormalised("EditorPage", 0.0f);
}

TEST_F(ProductGui, TheTutorialEditorsZoneOverlayCoversTheEditorAndDrawsZonesInUnscaledUnitsAtEverySize)
{
    auto* overlay = dynamic_cast<JuceCorvaneLib::TutoZoneSelection*>(Find("Tutorial Zones"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(sRig->Controller().GetEditorUIBuilder()->tutorialZoneSelection, overlay)
        << "the tutorial editor gets it";
    EXPECT_FALSE(overlay->isVisible()) << "hidden until the editor edits zones";
    JucedViewComp& root = *sRig->Root();
    // The release carries the point of the press along, from which the overlay can tell the two
    // corners of the zone; no move is sent in between.
    const auto drag = [&](juce::Point<float> from, juce::Point<float> to) {
        const int left = juce::ModifierKeys::leftButtonModifier;
        overlay->mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({from.x, from.y, overlay, from.x, from.y, left}));
        overlay->mouseUp(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({to.x, to.y, overlay, from.x, from.y, left}));
    };
    // A zone drawn from (200, 200) to (400, 300) at 100 %, and the same
    // place on the editor at 150 %: the same zone in GUI units, which the
    // GUI files write at twice 100 %.
    for (const auto& [size, scale] : {std::pair<const char*, float>{"100%", 1.0f}, {"150%", 1.5f}})
    {
        SCOPED_TRACE(size);
        ASSERT_TRUE(sRig->SetResolution(size));
        EXPECT_EQ(root.getLocalArea(overlay->getParentComponent(), overlay->getBounds()),
                  (juce::Rectangle<float>(0, 0, 1280, 880) * scale).toNearestInt())
            << "the whole editor";
        // The zones are emptied for each size, so the one found afterwards is the one just drawn.
        overlay->zones.clear();
        overlay->setVisible(true);
        drag(juce::Point<float>(200.0f, 200.0f) * scale, juce::Point<float>(400.0f, 300.0f) * scale);
        ASSERT_EQ(overlay->zones.size(), 1u);
        // At 100 % the drag covers 200 x 100 pixels from (200, 200), twice that in GUI units. At
        // 150 % it runs from (300, 300) to (600, 450); divided by 1.5 and doubled it gives the
        // same rectangle.
        EXPECT_EQ(overlay->zones[0].rect, juce::Rectangle<int>(400, 400, 400, 200));
        // The scaled rectangle stays in pixels of the present size: (200, 200, 200, 100) at 100 %
        // and (300, 300, 300, 150) at 150 %.
        EXPECT_EQ(overlay->zones[0].scaledRect, (juce::Rectangle<float>(200, 200, 200, 100) * scale).toNearestInt());
        overlay->setVisible(false);
    }
    overlay->zones.clear();
    ASSERT_TRUE(sRig->SetResolution("100%"));
}

// Walks the component tree, measures with each widget's own font, and gathers every text that is
// too large in one list, so a single run names them together. Labels in one row are then compared
// with their neighbours.
TEST_F(ProductGui, EveryModulePanelsTextFitsItsBoxAtOneHundredPercent)
{
    // The smallest size: labels, list texts and titles of every page's module
    // panels are read there, so none may touch its box's edges (1 px each
    // side) or stand taller than it. A list is measured with each of its
    // parameter's texts, not only the one it shows now.
    ASSERT_TRUE(sRig->SetResolution("100%"));
    std::map<std::string, std::vector<std::string>> itemsOf;
    for (const ProbedParameter& parameter : ProductGuiRig::HostParameters())
        itemsOf[parameter.name] = parameter.items;
    std::map<std::string, std::vector<std::string>> paramsOf;
    for (const ProbedComponent& component : sRig->Components())
        paramsOf[component.name] = component.params;

    std::vector<std::string> overflowing;
    int measured = 0;
    // Each centred label's text on screen, by row (its parent and top): a
    // text that fits its box may still run into its neighbour's.
    std::map<std::pair<const juce::Component*, int>, std::vector<std::pair<juce::Range<float>, std::string>>> rows;
    const auto measure = [&](const SmartComponent& widget, std::string shown) {
        const JuceCorvaneLib::TextDrawable& text = widget.GetTextDrawable();
        // Such a widget draws capitals, which are usually wider, so the text is converted before
        // it is measured.
        if (text.GetInheritedCaseMode() == JuceCorvaneLib::TextDrawable::kUpperCase)
            shown = juce::String::fromUTF8(shown.c_str()).toUpperCase().toStdString();
        ++measured;
        const juce::Font font = text.GetFont();
        const float width = font.getStringWidthFloat(juce::String::fromUTF8(shown.c_str()));
        if (widget.getName().endsWith(" Label") &&
            (text.GetInheritedJustification() & juce::Justification::horizontallyCentred) != 0)
        {
            // A centred text spreads equally to both sides of the box's middle and may reach past
            // its edges. The range kept is that of the text and not of the box, as the text is
            // what can run into a neighbour.
            const float centre = static_cast<float>(widget.getX()) + static_cast<float>(widget.getWidth()) * 0.5f;
            rows[{widget.getParentComponent(), widget.getY()}].push_back(
                {{centre - width * 0.5f, centre + width * 0.5f}, widget.getName().toStdString() + " \"" + shown + "\""});
        }
        // The 2 is the one pixel kept free on each side: a box 40 wide takes a text of up to 38.
        // The 0.01 allows for rounding in a font height that equals the box.
        if (width > static_cast<float>(widget.getWidth() - 2) ||
            font.getHeight() > static_cast<float>(widget.getHeight()) + 0.01f)
            overflowing.push_back(widget.getName().toStdString() + " \"" + shown + "\" " + std::to_string(width) +
                                  " x " + std::to_string(font.getHeight()) + " in " +
                                  widget.getBounds().toString().toStdString());
    };
    // inPanel is handed down, so once a component named as a panel or a frame is entered,
    // everything beneath it is measured, at whatever depth.
    std::function<void(juce::Component&, bool)> walk = [&](juce::Component& parent, bool inPanel) {
        for (juce::Component* child : parent.getChildren())
        {
            const std::string name = child->getName().toStdString();
            const bool panel = inPanel || child->getName().endsWith(" Panel") || child->getName().endsWith(" Frame");
            auto* smart = dynamic_cast<SmartComponent*>(child);
            if (panel && smart != nullptr)
            {
                const JuceCorvaneLib::TextDrawable& text = smart->GetTextDrawable();
                const std::string shown = text.GetDisplayedText();
                // Blank texts, widgets that do not display theirs, wrapped texts and rotated ones
                // are left out: the plain width and height used here describe a single horizontal
                // line.
                if (shown.find_first_not_of(' ') != std::string::npos && smart->GetInheritedTextDisplay() &&
                    text.GetInheritedLayoutMode() == JuceCorvaneLib::TextDrawable::kSingleLine &&
                    text.GetInheritedRotation() == 0.0f)
                {
                    const std::vector<std::string>& params = paramsOf[name];
                    // The first parameter of a widget supplies its list texts. operator[] adds an
                    // empty entry for a name it does not know, which then reads as "no items";
                    // adding to a std::map leaves references to other entries valid.
                    const std::vector<std::string>* items = params.empty() ? nullptr : &itemsOf[params.front()];
                    // A cable's sources are longer than any box: such a list
                    // ends a long one in an ellipsis inside its box.
                    if (items != nullptr && !items->empty() && !text.GetInheritedEllipsize())
                        for (const std::string& item : *items)
                            measure(*smart, item);
                    else
                        measure(*smart, shown);
                }
            }
            // The walk goes on below components that were not measured, or are no SmartComponent,
            // since widgets may sit inside plain containers.
            walk(*child, panel);
        }
    };
    walk(*sRig->Root(), false);
    // A guard against a walk that finds nothing, for instance after a change of the panels' names,
    // which would otherwise pass with an empty list.
    EXPECT_GT(measured, 500) << "every page's panels were read";
    for (auto& [row, texts] : rows)
    {
        // Sorted by their left ends, texts that collide come to stand side by side, so comparing
        // each with the one before it is enough to notice a collision in the row.
        std::sort(texts.begin(), texts.end(),
                  [](const auto& a, const auto& b) { return a.first.getStart() < b.first.getStart(); });
        for (std::size_t i = 1; i < texts.size(); ++i)
            if (texts[i].first.getStart() < texts[i - 1].first.getEnd())
                overflowing.push_back(texts[i - 1].second + " runs into " + texts[i].second);
    }
    std::string list;
    for (const std::string& line : overflowing)
        list += "\n  " + line;
    EXPECT_TRUE(overflowing.empty()) << overflowing.size() << " texts overflow:" << list;
}

// Last: it leaves the patch and the controls where the host values put them.
TEST_F(ProductGui, ThePresetListScrollsALibraryTallerThanItsPageAndDrawsOnlyTheRowsThatShow)
{
    auto* list = dynamic_cast<JuceCorvaneLib::ResultList*>(Find("PRL Body"));
    ASSERT_NE(list, nullptr);
    JuceCorvaneLib::ZoomableComponent* container = list->GetContainer();
    ASSERT_NE(container, nullptr) << "the rows have no scrolling container";
    auto* browser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(
        sRig->Controller().GetPresetManager()->FindPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(sRig->AddLibraryPresets(200));
    browser->RefreshPresetList(true, true);
    // The count is read from the model, since the library may hold presets besides the 200 added
    // here.
    const int rows = static_cast<int>(browser->Model().results.size());
    ASSERT_GE(rows, 200);

    // The line on the library's state sits below the list.
    EXPECT_EQ(container->getBounds(), juce::Rectangle<int>(324, 68, 620, 636)) << "where the page puts the list";
    EXPECT_GT(list->getHeight(), container->getHeight());
    // What fits, and a row each side at most.
    const int fitting = container->getHeight() / list->GetRowHeightPixels();
    EXPECT_EQ(list->GetFirstVisibleRow(), 0);
    // The row count that fits comes from an integer division, which drops a partly shown row. The
    // 2 leaves room for that row and for one more beyond the edge.
    EXPECT_LE(list->GetLastVisibleRow(), fitting + 2) << "the rows past the list's height are not drawn";
    list->ScrollToRow(rows - 1);
    EXPECT_GT(container->GetViewport().getViewPositionY(), 0);
    // The "last visible row" is one past the last one drawn: with `rows` entries the highest index
    // is rows - 1, yet at the end of the list the value is `rows`.
    EXPECT_EQ(list->GetLastVisibleRow(), rows);
    EXPECT_GE(list->GetFirstVisibleRow(), rows - fitting - 2);

    // The added presets are removed and the view is scrolled to the top again, so the list's
    // position does not carry over.
    sRig->RemoveLibraryPresets();
    container->GetViewport().setViewPosition(0, 0);
}

TEST_F(ProductGui, AClosedEditorDrawsNoCableWhileHostValuesChangeAndShowsTheCurrentPatchWhenOpenedAgain)
{
    auto* manager = dynamic_cast<JuceCorvaneLib::CableManager*>(Find("Patch"));
    ASSERT_NE(manager, nullptr);
    juce::Component& root = *sRig->Root();
    sRig->SetNormalised("EditorPage", 0.0f);
    root.addToDesktop(0);
    root.setVisible(true);
    ASSERT_TRUE(manager->isShowing());
    // Closed as the view does it: the GUI is kept.
    root.setVisible(false);
    root.removeFromDesktop();
    // The counters are read after the editor was closed, so the drawing done while it was open is
    // not held against the closed one.
    const int updates = manager->GetCableUpdateCount();
    const int refreshes = manager->GetRefreshCount();

    // Counts the inputs patched and also makes their values: 1 + (n * 7) % 130 gives 1, 8, 15 and
    // so on, between 1 and 130. None is 0, and the 27 oscillator inputs get different ones because
    // 7 and 130 share no factor.
    int patched = 0;
    for (int i = 1; i <= 9; ++i)
        for (const char* input : {"_FM1In", "_FM2In", "_PWM1In"})
            sRig->SetNormalised("Osc" + std::to_string(i) + input,
                                static_cast<float>(1 + (patched++ * 7) % 130) / 159.0f);
    // The count goes on from 27 to 40 here, with another stride, so the mixers' sources are spread
    // differently from the oscillators'.
    for (int i = 1; i <= 13; ++i)
        sRig->SetNormalised("Mix" + std::to_string(i) + "_AudioIn",
                            static_cast<float>(1 + (patched++ * 11) % 130) / 159.0f);
    // Host values over the instrument's own controls, as automation or a
    // validator's fuzzing sets them: they switch modules and show and hide
    // panels of jacks.
    std::set<std::string> cableParams;
    // Collects the names of the parameters that cables stand for. They are kept out of the changes
    // below, so the patch set above is still the one in force when the editor is opened again.
    for (std::size_t k = 0; k < manager->GetParamCount(); ++k)
        cableParams.insert(manager->GetParam(k).controller->GetName());
    std::vector<std::uint32_t> controls;
    // The page is left out as well, because the check after reopening needs the Patch page to be
    // showing.
    for (const ProbedParameter& parameter : ProductGuiRig::HostParameters())
        if (parameter.instrument && cableParams.count(parameter.name) == 0 && parameter.name != "EditorPage" &&
            parameter.name.rfind("__Macro", 0) != 0) // a macro moves only controls listed here
            controls.push_back(parameter.id);
    ASSERT_FALSE(controls.empty());
    // A fixed sequence that looks random but is the same in every run. The first product walks
    // through the controls, the second gives values from 0 to 0.999 in thousandths: i = 1 gives
    // 104729 % 1000 = 729, so 0.729.
    for (long i = 0; i < 600; ++i)
        sRig->Controller().setParamNormalized(controls[static_cast<std::size_t>(i * 7919) % controls.size()],
                                              static_cast<double>((i * 104729) % 1000) / 1000.0);
    EXPECT_EQ(manager->GetCableUpdateCount(), updates) << "a cable was drawn while the editor was closed";

    root.addToDesktop(0);
    root.setVisible(true);
    ASSERT_TRUE(manager->isShowing());
    // Exactly one refresh: none would leave the cables of the time before closing, and more would
    // mean that the changes made meanwhile were replayed.
    EXPECT_EQ(manager->GetRefreshCount(), refreshes + 1);
    // Reads the visible flags from the jack up to the cable manager and stops there. A jack in a
    // hidden panel counts as not shown although its own flag is set, and a null jack gives false.
    const auto shownInside = [manager](const juce::Component* jack) {
        for (const juce::Component* c = jack; c != nullptr && c != manager; c = c->getParentComponent())
            if (!c->isVisible())
                return false;
        return jack != nullptr;
    };
    int drawn = 0;
    for (int k = 0; k < static_cast<int>(manager->GetParamCount()); ++k)
    {
        // An index not above the manager's "none" index has no output, so such an input must have
        // no visible cable.
        const int index = manager->GetCurrentIndex(k);
        const JuceCorvaneLib::CableInput* input = manager->GetInput(k);
        const JuceCorvaneLib::CableOutput* output =
            index > manager->GetNoneIndex() ? manager->GetOutput(index) : nullptr;
        const bool plugged = output != nullptr && shownInside(input) && shownInside(output);
        const JuceCorvaneLib::CableRope& cable = *manager->GetCable(k);
        // Tested for equality, so it catches a missing cable as well as one drawn to a jack that
        // is hidden or unplugged.
        ASSERT_EQ(cable.GetStyle().isVisible(), plugged) << manager->GetParam(k).controller->GetName();
        if (!plugged)
            continue;
        ++drawn;
        // The rope runs from the input, its first point, to the output, its last. Both are rounded
        // to whole pixels, as the jacks' centres are.
        EXPECT_EQ(cable.GetPoints().front().mPosition.roundToInt(), manager->CentreOf(*input)) << k;
        EXPECT_EQ(cable.GetPoints().back().mPosition.roundToInt(), manager->CentreOf(*output)) << k;
    }
    // The agreement above would also hold with no cable at all, so at least 20 of the 40 patched
    // inputs must be drawn; the rest may lead to jacks the changed controls have hidden.
    EXPECT_GE(drawn, patched / 2) << "the patch shows its cables";
    root.removeFromDesktop();
}

// The Patch page on its window, nothing playing: its follower displays pull
// their streams on the window's vertical blank only, slowed to their rest
// pace, and no text box has the toolkit poll the pointer; behind the closed
// editor they pull nothing at all.
TEST_F(ProductGui, AtRestThePatchPagesFollowerDisplaysAndTextBoxesRunNoTimer)
{
    sRig->SetNormalised("EditorPage", 0.0f);
    juce::Component& root = *sRig->Root();
    root.addToDesktop(0);
    root.setVisible(true);
    std::vector<JuceCorvaneLib::StreamFeedbackTracer*> followers;
    std::vector<JuceCorvaneLib::TextBox*> boxes;
    // Followers are gathered when they are showing, text boxes wherever they are: a hidden page's
    // box must not listen to the pointer either.
    std::function<void(juce::Component&)> collect = [&](juce::Component& parent) {
        for (juce::Component* child : parent.getChildren())
        {
            if (auto* tracer = dynamic_cast<JuceCorvaneLib::StreamFeedbackTracer*>(child); tracer && tracer->isShowing())
                followers.push_back(tracer);
            if (auto* box = dynamic_cast<JuceCorvaneLib::TextBox*>(child))
                boxes.push_back(box);
            collect(*child);
        }
    };
    collect(root);
    ASSERT_GE(followers.size(), 4u) << "the Patch page shows its four follower displays";
    ASSERT_FALSE(boxes.empty());

    // Come to rest, then count over 3 s.
    const auto resting = [&] {
        // Being slow is not enough: a tracer that had stopped pulling would pass the timer check
        // below without having been tested, so it must be pulling and at its rest pace.
        return std::all_of(followers.begin(), followers.end(), [](const JuceCorvaneLib::StreamFeedbackTracer* t) {
            return t->IsPulling() && t->GetPullPeriodMs() == JuceCorvaneLib::StreamFeedbackTracer::kRestPullMs;
        });
    };
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        return resting();
    })) << "the follower displays come to rest";
    // The totals so far are kept, because pulls made by a tracer's own timer before it came to
    // rest are allowed.
    std::vector<int> timerPulls;
    for (const JuceCorvaneLib::StreamFeedbackTracer* tracer : followers)
        timerPulls.push_back(tracer->GetOwnTimerPulls());
    // The loop is run rather than the thread put to sleep, as a timer that is still going can fire
    // during this time only if messages are delivered.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(3000);
    for (std::size_t i = 0; i < followers.size(); ++i)
    {
        // No pull may have come from the tracer's own timer in those three seconds, while the
        // check beside it makes sure the pace is still that of rest.
        EXPECT_EQ(followers[i]->GetOwnTimerPulls(), timerPulls[i]) << followers[i]->getName();
        EXPECT_EQ(followers[i]->GetPullPeriodMs(), JuceCorvaneLib::StreamFeedbackTracer::kRestPullMs);
    }
    for (const JuceCorvaneLib::TextBox* box : boxes)
        EXPECT_FALSE(box->IsListeningToPointer()) << box->getName();

    // Closed as the view does it: the GUI is kept.
    root.setVisible(false);
    root.removeFromDesktop();
    for (const JuceCorvaneLib::StreamFeedbackTracer* tracer : followers)
        EXPECT_FALSE(tracer->IsPulling()) << tracer->getName() << " behind the closed editor";
}

// A host expects one end for each begin of an edit. Rebuilding the GUI destroys the knob in the
// middle of a drag, when no mouseUp will reach it, and the begin already sent must still be
// closed, once.
TEST_F(ProductGui, AKnobDragCutOffByRebuildingTheGuiEndsItsHostGestureOnce)
{
    std::string name;
    // The knob is found by its type and its parameter, since its name is not known beforehand. The
    // name is then what identifies it again after the rebuild; the component itself is replaced.
    for (const ProbedComponent& component : sRig->Components())
        if (component.type.find("SoftKnob") != std::string::npos &&
            component.params == std::vector<std::string>{"Filter1_Cutoff"})
            name = component.name;
    SmartComponent* knob = Find(name);
    ASSERT_NE(knob, nullptr) << "the cutoff's knob";
    const std::optional<std::uint32_t> id = sRig->ParamId("Filter1_Cutoff");
    ASSERT_TRUE(id.has_value());
    HostEditCounter host;
    // The counter is a local object that the controller calls back, so it is taken out again at
    // the end of the test before it is destroyed.
    sRig->Controller().setComponentHandler(&host);
    // `knob` is captured by reference: once it is set to the rebuilt knob, the same lambda makes
    // events for the new component.
    const auto at = [&](float dy) {
        return JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({10.0f, 10.0f + dy, knob, 10.0f, 10.0f});
    };
    // One press and six moves make one gesture, so the host must have been told of a single begin.
    // The release is left out on purpose, to keep the gesture open for the rebuild.
    knob->mouseDown(at(0.0f));
    for (int step = 1; step <= 6; ++step)
        knob->mouseDrag(at(10.0f * static_cast<float>(step)));
    EXPECT_EQ(host.begins[*id], 1) << "the drag began";
    EXPECT_EQ(host.ends[*id], 0);

    // The developers' rebuild takes the knob down before its release.
    EXPECT_TRUE(sRig->Controller().RebuildEditorGui());
    EXPECT_TRUE(DispatchUntil([&] { return host.ends[*id] >= 1; })) << "the gesture ended";
    // A second end would have been posted with the first.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "what the rebuild posted";
    EXPECT_EQ(host.begins[*id], 1);
    EXPECT_EQ(host.ends[*id], 1) << "the host holds the parameter touched no longer";

    // The rebuilt knob's drag is a whole gesture of its own.
    knob = Find(name);
    ASSERT_NE(knob, nullptr);
    knob->mouseDown(at(0.0f));
    knob->mouseDrag(at(20.0f));
    knob->mouseDrag(at(40.0f));
    knob->mouseUp(at(40.0f));
    // The counts run on from the first gesture, 1 and 1, so a complete second one brings both to
    // 2.
    EXPECT_EQ(host.begins[*id], 2);
    EXPECT_EQ(host.ends[*id], 2);
    sRig->Controller().setComponentHandler(nullptr);
}

// Building the GUI again, as a mode change does, leaves the toolbar following
// the new Presets page: the preset a host restore brings back is selected in
// the new list, and the page that went is never touched again.
TEST_F(ProductGui, AfterTheGuiIsBuiltAgainARestoredPresetIsSelectedInTheNewList)
{
    auto* browser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(
        sRig->Controller().GetPresetManager()->FindPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    const auto pumpUntil = [](const std::function<bool()>& done) {
        return Corvane::Test::WaitUntil(
            [&] {
                juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
                return done();
            },
            std::chrono::seconds(30));
    };
    // The list is asked for again at each attempt, as the library may still be filling. Two
    // presets are the least that works, since rows 0 and 1 are both loaded below.
    ASSERT_TRUE(pumpUntil([&] {
        browser->RefreshPresetList(true, true);
        return browser->Model().results.size() >= 2;
    }));
    ASSERT_TRUE(sRig->Controller().RebuildEditorGui());
    // Loads a row and waits until it is the current preset. The name is copied beforehand, because
    // loading may change the results it is read from.
    const auto loadRow = [&](std::int32_t row) {
        const std::string name = browser->Model().results.at(static_cast<std::size_t>(row)).id.name;
        ASSERT_TRUE(browser->LoadResultAtIndex(row));
        ASSERT_TRUE(pumpUntil([&] { return sRig->Controller().GetPresetManager()->GetCurrentPresetId().name == name; }));
    };
    loadRow(1);
    const std::string saved = sRig->SaveState();
    // Moves away from the saved preset, so that the restore has to change the selection; without
    // this step row 1 would be selected already.
    loadRow(0);

    ASSERT_TRUE(sRig->RestoreState(saved));
    // Looked up after the rebuild: a pointer from before it would belong to the list that is gone.
    auto* list = dynamic_cast<JuceCorvaneLib::ResultList*>(Find("PRL Body"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelection(), std::vector<int>{1}) << "the restored preset's row alone";
}

// The Perform page's list is the edited macro's destinations: a title click
// edits another macro, "+ ADD" shows the patch until one control is clicked,
// and a selected row shows its curve and goes with Delete.
TEST_F(ProductGui, ThePerformPageListsAddsAndRemovesTheEditedMacrosDestinations)
{
    // A cast to a reference throws when the type does not match, so no null check follows.
    auto& mappings = dynamic_cast<ParamMappingMgr&>(sRig->Controller().GetParamMappingManager());
    // Well after the last load, each edit a step of its own.
    std::int64_t now = CTiming::SteadyNowNs() + 10'000'000'000;
    // Each reading of this clock is a second later than the one before, starting ten seconds ahead
    // of the real time, so edits made in quick succession are not joined into one undo step. It
    // refers to the local `now` and is replaced at the end of the test.
    sRig->Controller().GetUndoHistory().SetClock([&now] { return now += 1'000'000'000; });
    juce::Component& root = *sRig->Root();
    root.addToDesktop(0);
    root.setVisible(true);
    sRig->SetNormalised("EditorPage", 1.0f);
    // Gives the numbers of the curve groups that are visible, so a comparison with a single number
    // also says that the other curves are hidden.
    const auto curveShown = [] {
        std::vector<int> shown;
        for (int i = 1; i <= 8; ++i)
            if (SmartComponent* group = Find("Macro Envelope " + std::to_string(i) + " Group");
                group != nullptr && group->isVisible())
                shown.push_back(i);
        return shown;
    };

    std::vector<std::string> names;
    for (int i = 1; i <= 4; ++i)
        if (SmartComponent* box = Find("Macro " + std::to_string(i) + " Name"))
            names.push_back(box->GetText());
    EXPECT_EQ(names, (std::vector<std::string>{"Brightness", "Timbre", "Time", "Movement"}));
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Filter 1 Cutoff", "Filter 2 Cutoff"}));
    EXPECT_EQ(curveShown(), std::vector<int>{1});
    Click("Macro Container 2");
    EXPECT_EQ(curveShown(), std::vector<int>{2});

    Click("Macro 3 Title");
    // The index counts from 0, so macro 3 is index 2.
    EXPECT_EQ(mappings.GetEditedMacroIndex(), 2);
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Envelope VCA1 Attack", "Envelope VCA1 Release"}));
    Click("Macro 1 Title");
    EXPECT_EQ(mappings.GetEditedMacroIndex(), 0);

    Click("Panel Macro Add Destination");
    EXPECT_EQ(sRig->GetNormalised("EditorPage"), 0.0f) << "the patch is shown";
    EXPECT_TRUE(mappings.IsAssignModeOn());
    // In assign mode a click on a control adds it to the edited macro and ends the mode. The new
    // destination shows up after those the macro had.
    Click("Lfo1_Rate");
    EXPECT_FALSE(mappings.IsAssignModeOn()) << "one control joins";
    sRig->SetNormalised("EditorPage", 1.0f);
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Filter 1 Cutoff", "Filter 2 Cutoff", "LFO 1 Rate"}));

    // A macro cannot join another.
    Click("Panel Macro Add Destination");
    // The add button has turned to the Patch page. The test turns back by hand, as the macro knobs
    // it wants to click are on the Perform page.
    sRig->SetNormalised("EditorPage", 1.0f);
    Click("Macro 2 Knob");
    // Pressing the button again while the mode is on switches it off without adding anything, so
    // the list is the same as before.
    Click("Panel Macro Add Destination");
    EXPECT_FALSE(mappings.IsAssignModeOn());
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Filter 1 Cutoff", "Filter 2 Cutoff", "LFO 1 Rate"}));

    Click("Macro Container 3");
    auto* panel = dynamic_cast<MacroContentPanel*>(Find("macro-content-panel"));
    ASSERT_NE(panel, nullptr);
    JuceCorvaneLib::IPresetManager& presets = *sRig->Controller().GetPresetManager();
    // The earlier edits have already marked the preset as changed. The mark is cleared here, so
    // the "*" below can come from the deletion alone.
    presets.SetModified(false);
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Filter 1 Cutoff", "Filter 2 Cutoff"}));
    EXPECT_EQ(presets.GetModifiedSuffix(), "*") << "the preset shows it was changed";
    Click("Undo Button");
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Filter 1 Cutoff", "Filter 2 Cutoff", "LFO 1 Rate"}))
        << "the deletion is one undo step";
    // The row is selected again because the Delete key acts on the selection. This second deletion
    // brings the macro back to its two original destinations.
    Click("Macro Container 3");
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Filter 1 Cutoff", "Filter 2 Cutoff"}));
    sRig->SetNormalised("EditorPage", 0.0f);
    root.setVisible(false);
    root.removeFromDesktop();
    // Puts the steady clock back before `now` goes out of scope.
    sRig->Controller().GetUndoHistory().SetClock([] { return CTiming::SteadyNowNs(); });
}

TEST_F(ProductGui, ThePerformPagesCurveShowsItsEndPointsWhole)
{
    // The curve's ends sit on the editor's sides: their handles stay inside
    // it at every size, as they do at its top and bottom.
    juce::Component& root = *sRig->Root();
    root.addToDesktop(0);
    root.setVisible(true);
    sRig->SetNormalised("EditorPage", 1.0f);
    for (const char* size : {"100%", "150%"})
    {
        ASSERT_TRUE(sRig->SetResolution(size));
        // Looked up and measured anew at each size, with the handles in the editor's own
        // coordinates; a handle centred on the side would stick out by half its width.
        SmartComponent* editor = Find("Macro Envelope 1 Editor");
        ASSERT_NE(editor, nullptr) << size;
        int points = 0;
        for (juce::Component* child : editor->getChildren())
            if (child->getName().startsWith("Point ") && child->isVisible())
            {
                ++points;
                EXPECT_TRUE(editor->getLocalBounds().contains(child->getBounds()))
                    << size << ": " << child->getName() << " at " << child->getBounds().toString() << " in "
                    << editor->getLocalBounds().toString();
            }
        // A curve has two ends at the least; with fewer visible handles the containment checks
        // would have had nothing to look at.
        EXPECT_GE(points, 2) << size;
    }
    ASSERT_TRUE(sRig->SetResolution("100%"));
    sRig->SetNormalised("EditorPage", 0.0f);
    root.setVisible(false);
    root.removeFromDesktop();
}

// Choosing another macro only shows it: the first one's curves and the undo
// history stay as they were, and its destination stays its base plus what
// the macro gives through its curve.
TEST_F(ProductGui, SwitchingTheEditedMacroWritesNothingAndADestinationIsItsBasePlusTheMacrosContribution)
{
    juce::Component& root = *sRig->Root();
    root.addToDesktop(0);
    root.setVisible(true);
    sRig->SetNormalised("EditorPage", 1.0f);
    Click("Macro 1 Title");
    // Every curve parameter of macro 1's eight destinations.
    const auto curves = [] {
        std::map<std::string, float> values;
        for (int n = 1; n <= 8; ++n)
        {
            const std::string prefix = "__Macro1_Env" + std::to_string(n) + "_";
            values[prefix + "Steps"] = sRig->GetNormalised(prefix + "Steps");
            for (int k = 0; k < 4; ++k)
                for (const char* axis : {"X", "Y"})
                    values[prefix + axis + std::to_string(k)] = sRig->GetNormalised(prefix + axis + std::to_string(k));
        }
        return values;
    };
    const std::map<std::string, float> before = curves();
    // The second point lies at the far right, so the curve is one straight line from the first
    // point to it. The expected values below depend on that.
    ASSERT_EQ(before.at("__Macro1_Env1_X1"), 1.0f) << "a straight curve";
    auto& history = sRig->Controller().GetUndoHistory();
    // The number of steps and the position in the history are both kept: a switch that undid a
    // step would leave the number as it was but move the position.
    const std::size_t steps = history.GetTransactionCount();
    const std::size_t position = history.GetPosition();

    Click("Macro 2 Title");
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Filter 1 Resonance", "Filter 2 Resonance"}));
    Click("Macro 1 Title");
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Filter 1 Cutoff", "Filter 2 Cutoff"}));
    // Compared exactly, over the 8 x 9 = 72 curve values read, so that even a rewrite with a
    // slightly rounded value would show.
    EXPECT_EQ(curves(), before) << "macro 1's curves are untouched";
    EXPECT_EQ(history.GetTransactionCount(), steps) << "the switch is no undo step";
    EXPECT_EQ(history.GetPosition(), position);

    // Brightness moves Filter 1 Cutoff from its base 0.2 by 0.8 along the
    // straight curve: the default mapping's 0.2 to 0.9 widened to the
    // cutoff's own 1.0.
    const std::optional<std::uint32_t> macro = sRig->ParamId("__Macro1");
    ASSERT_TRUE(macro.has_value());
    EXPECT_FLOAT_EQ(sRig->GetNormalised("__Macro1_Min1"), 0.2f) << "the base";
    EXPECT_FLOAT_EQ(sRig->GetNormalised("__Macro1_Max1"), 1.0f) << "the top";
    // The destination is base + macro x (top - base): at 0.5 that is 0.2 + 0.5 x 0.8 = 0.6. Both
    // filters follow the same mapping and are checked with the same numbers.
    for (const auto& [at, cutoff] : std::vector<std::pair<float, float>>{{0.0f, 0.2f}, {0.5f, 0.6f}, {1.0f, 1.0f}})
    {
        sRig->Controller().SetParamValue(ParamOrigin::kHost, *macro, ParamValue(at));
        EXPECT_FLOAT_EQ(sRig->GetNormalised("Filter1_Cutoff"), cutoff) << "macro at " << at;
        EXPECT_FLOAT_EQ(sRig->GetNormalised("Filter2_Cutoff"), cutoff) << "macro at " << at;
    }
    sRig->SetNormalised("EditorPage", 0.0f);
    root.setVisible(false);
    root.removeFromDesktop();
}

// What a macro's editing changes comes back with the host's state: its name,
// its destinations and the curve a drag bent, which the destination follows.
TEST_F(ProductGui, AMacrosNameDestinationsAndBentCurveComeBackWithTheHostsState)
{
    const std::optional<std::uint32_t> macro = EditFirstMacroOnThePerformPage();
    ASSERT_TRUE(macro.has_value());
    sRig->Controller().SetParamValue(ParamOrigin::kHost, *macro, ParamValue(0.5f));
    // The cutoff where the macro stands, whatever earlier edits left it at.
    const std::optional<std::uint32_t> cutoff = sRig->ParamId("Filter1_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    sRig->Controller().SetParamValue(ParamOrigin::kHost, *cutoff, ParamValue(0.6f));
    const float straight = sRig->GetNormalised("Filter1_Cutoff");
    // Makes sure there is room below: the test compares the cutoff after the bend with this value
    // and needs it clearly above the base.
    ASSERT_GT(straight, 0.5f);

    // The curve's end point dragged halfway down: the cutoff at the macro's
    // position comes down with it.
    JuceCorvaneLib::BasicMultiPointEnvelopEditor* curve = FirstMacroCurve();
    ASSERT_NE(curve, nullptr);
    // Points count from 0, so this is the second one, the right end of a curve made of a single
    // line.
    juce::Component& end = curve->GetPoint(1);
    // The press goes to the middle of the handle, so the drag moves the point by just the distance
    // the pointer travels.
    const float half = static_cast<float>(end.getWidth()) / 2.0f;
    const float drop = static_cast<float>(curve->getHeight()) / 2.0f;
    const auto at = [&](float dy) { return LeftButton(end, {half, half + dy}, {half, half}); };
    // The drag goes down in two moves, as a real one arrives in several, and ends where its last
    // move was.
    end.mouseDown(at(0.0f));
    end.mouseDrag(at(drop / 2.0f));
    end.mouseDrag(at(drop));
    end.mouseUp(at(drop));
    const float bent = sRig->GetNormalised("__Macro1_Env1_Y1");
    // Half the height should bring the end to about 0.5. The cutoff at macro 0.5 then falls from
    // 0.6 to about 0.2 + 0.25 x 0.8 = 0.4. The limits are loose because the handle's travel need
    // not match the editor's height exactly.
    EXPECT_LT(bent, 0.75f) << "the end point came down";
    EXPECT_LT(sRig->GetNormalised("Filter1_Cutoff"), straight - 0.05f) << "the destination follows its curve";

    auto* name = dynamic_cast<JuceCorvaneLib::TextBox*>(Find("Macro 1 Name"));
    ASSERT_NE(name, nullptr);
    // Repeats by hand the three steps of an edit in the box: the text is taken, the change is
    // announced, and the edit is ended.
    const auto rename = [name](const std::string& text) {
        name->ValidateText(text);
        name->NotifyTextChanged();
        name->NotifyEditingEnded(true);
    };
    rename("Bright");
    const std::string state = sRig->SaveState();
    ASSERT_FALSE(state.empty());

    // The name and the list are changed after saving, so the restore has real differences to undo
    // and cannot pass by doing nothing.
    rename("Other");
    Click("Macro Container 1");
    auto* panel = dynamic_cast<MacroContentPanel*>(Find("macro-content-panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(MacroRows(), std::vector<std::string>{"Filter 2 Cutoff"});

    ASSERT_TRUE(sRig->RestoreState(state));
    EXPECT_EQ(Find("Macro 1 Name")->GetText(), "Bright");
    EXPECT_EQ(MacroRows(), (std::vector<std::string>{"Filter 1 Cutoff", "Filter 2 Cutoff"}));
    // The bent end point is compared with the value read after the drag, which shows that the
    // curve travels with the state along with the names.
    EXPECT_FLOAT_EQ(sRig->GetNormalised("__Macro1_Env1_Y1"), bent);
    LeaveThePerformPage();
}

// A macro's destination through a curve bent by a press on its editor: at
// each macro position it is its base plus the curve's value there times the
// range, the curve read from its points (straight lines between them).
TEST_F(ProductGui, AMacroThroughABentCurveGivesItsDestinationTheCurvesValueAtEachPosition)
{
    const std::optional<std::uint32_t> macro = EditFirstMacroOnThePerformPage();
    ASSERT_TRUE(macro.has_value());
    JuceCorvaneLib::BasicMultiPointEnvelopEditor* curve = FirstMacroCurve();
    ASSERT_NE(curve, nullptr);
    const std::string prefix = "__Macro1_Env1_";
    // Its points' parameters, and the lines the steps parameter uses of them.
    int count = 0;
    // Counts the X parameters until one is missing, so the test does not depend on how many points
    // a curve may have. They are numbered from 0 without gaps.
    while (sRig->ParamId(prefix + "X" + std::to_string(count)).has_value())
        ++count;
    ASSERT_GE(count, 3);
    const auto segmentsInUse = [&] {
        // The steps value is a fraction of the number of points and is cut to a whole number: with
        // 4 points, 0.25 gives 1 line. N points join at most N - 1 lines, which is the upper
        // limit.
        const int used = static_cast<int>(static_cast<float>(count) * sRig->GetNormalised(prefix + "Steps"));
        return std::clamp(used, 0, count - 1);
    };
    const int before = segmentsInUse();

    // A press a third along the curve, high up: a new point bends it there.
    const float x = static_cast<float>(curve->getWidth()) / 3.0f;
    const float y = static_cast<float>(curve->getHeight()) / 5.0f;
    // A press on the empty curve area, not on a handle, adds a point. A fifth of the height from
    // the top and a third of the width put it near (0.33, 0.8).
    curve->mouseDown(LeftButton(*curve, {x, y}, {x, y}));
    curve->mouseUp(LeftButton(*curve, {x, y}, {x, y}));
    const int segments = segmentsInUse();
    ASSERT_EQ(segments, before + 1) << "one point more";

    // The curve as its parameters hold it: N points, `segments` lines.
    std::vector<std::pair<float, float>> points;
    // The loop includes `segments` itself, since that many lines have one more point than lines.
    for (int k = 0; k <= segments; ++k)
        points.emplace_back(sRig->GetNormalised(prefix + "X" + std::to_string(k)),
                            sRig->GetNormalised(prefix + "Y" + std::to_string(k)));
    // Ensures that the bend is real: were the new point on the diagonal, a macro that ignored its
    // curve would give the same results.
    ASSERT_GT(points[1].second, points[1].first + 0.1f) << "bent up, not the straight line";
    // Interpolates between the two points around m. With points at (0, 0) and about (0.33, 0.8), a
    // macro at 0.2 gives about 0.48. Two points at the same X are skipped, which avoids a division
    // by zero; outside the points the straight line is taken.
    const auto curveAt = [&](float m) {
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
        {
            const auto [x0, y0] = points[k];
            const auto [x1, y1] = points[k + 1];
            if (x0 < x1 && m >= x0 && m <= x1)
                return y0 + (y1 - y0) * (m - x0) / (x1 - x0);
        }
        return m;
    };
    const float base = sRig->GetNormalised("__Macro1_Min1");
    const float range = sRig->GetNormalised("__Macro1_Max1") - base;
    // One position on the first line, one exactly on the new point and one on the line after it,
    // so both slopes and the joint are covered.
    for (const float position : {0.2f, points[1].first, 0.8f})
    {
        sRig->Controller().SetParamValue(ParamOrigin::kHost, *macro, ParamValue(position));
        // The result is limited to the normalised range, as base plus contribution could pass 1
        // when the curve and the range are both high.
        const float expected = std::clamp(base + curveAt(position) * range, 0.0f, 1.0f);
        EXPECT_NEAR(sRig->GetNormalised("Filter1_Cutoff"), expected, 1e-6f) << "macro at " << position;
    }
    LeaveThePerformPage();
}

// The editor's browser keys as a host hands them to the view (its
// onKeyDown), with the product's own browser: Ctrl+Alt+S loads the next
// preset of the list (Shift: the one before), Ctrl+Alt+L shows the liked
// presets on the Presets page, Ctrl+Alt+3 the third tag's.
TEST_F(ProductGui, TheBrowserKeysLoadTheNextPresetAndShowTheLikedListAndATagsPresets)
{
    auto* browser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(
        sRig->Controller().GetPresetManager()->FindPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    // createView hands over a reference that the test owns and gives back with release() at the
    // end.
    Steinberg::IPlugView* view = sRig->Controller().createView(Steinberg::Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    // The SDK's modifiers: 1 Shift, 2 Alt, 4 Ctrl.
    const auto key = [view](char letter, Steinberg::int16 modifiers) {
        // The letter goes in as the character and the virtual key code is 0. A true result means
        // the view used the key, so the host would not act on it as well.
        return view->onKeyDown(static_cast<Steinberg::char16>(letter), 0, modifiers) == Steinberg::kResultTrue;
    };
    const auto current = [] { return sRig->Controller().GetPresetManager()->GetCurrentPresetId().name; };
    const auto loaded = [&](const std::string& name) { return DispatchUntil([&] { return current() == name; }); };
    JuceCorvaneLib::PresetBrowserModel& model = browser->Model();
    // Starts from the first row, so that "next" has a known answer and "the one before" leads back
    // here. Loading ends later, hence the waits on the current preset's name.
    ASSERT_TRUE(browser->LoadResultAtIndex(0));
    const std::string first = model.results.at(0).id.name;
    const std::string second = model.results.at(1).id.name;
    ASSERT_TRUE(loaded(first));

    // Alt and Ctrl make 6; with Shift added further down it is 7.
    EXPECT_TRUE(key('s', 4 | 2));
    EXPECT_TRUE(loaded(second)) << "the next preset of the list";
    EXPECT_TRUE(key('s', 4 | 2 | 1));
    EXPECT_TRUE(loaded(first)) << "Shift: the one before";

    // The first preset liked, the second in the third tag's list.
    browser->SetCurrentPresetFavorite(true);
    // The key for 3 means the third tag in the order of this list, index 2, so the test takes the
    // name from the same order.
    const std::vector<JuceCorvaneLib::TagRow> tags = model.GetTags(true);
    ASSERT_GE(tags.size(), 3u);
    {
        JuceCorvaneLib::TagFile tag(tags[2].name, *browser);
        tag.AddPreset(model.results.at(1).filePath);
        ASSERT_TRUE(tag.Save(true));
        // The file was written behind the tag list's back, so the list has to read it again before
        // the key can show its preset.
        browser->GetTagList().Reload(browser->Model());
    }

    // Set to the Patch page first, so the move to the Presets page can be put down to the key.
    sRig->SetNormalised("EditorPage", 0.0f);
    EXPECT_TRUE(key('l', 4 | 2));
    EXPECT_EQ(model.browseMode, 1) << "the liked list";
    ASSERT_FALSE(model.results.empty());
    // Not one row may be unliked, and the check after it makes sure the preset liked above is
    // among them.
    for (const auto& row : model.results)
        EXPECT_TRUE(row.id.liked) << row.id.name;
    EXPECT_TRUE(std::any_of(model.results.begin(), model.results.end(),
                            [&](const auto& row) { return row.id.name == first; }));
    EXPECT_FLOAT_EQ(sRig->GetNormalised("EditorPage"), 0.6f) << "on the Presets page";

    EXPECT_TRUE(key('3', 4 | 2));
    EXPECT_EQ(model.browseMode, 2) << "a tag's presets";
    EXPECT_EQ(browser->GetTagList().GetCurrentTagName(), tags[2].name);
    ASSERT_EQ(model.results.size(), 1u);
    EXPECT_EQ(model.results.front().id.name, second);

    // Back to the whole list, nothing liked or tagged.
    browser->SetBrowseMode(0, true);
    // This acts on the current preset, so it has to come while the first one, liked above, is
    // still loaded. The whole list is brought back beforehand because the tagged preset is taken
    // from row 1 below.
    browser->SetCurrentPresetFavorite(false);
    {
        JuceCorvaneLib::TagFile tag(tags[2].name, *browser);
        tag.RemovePreset(model.results.at(1).filePath);
        tag.Save(true);
    }
    sRig->SetNormalised("EditorPage", 0.0f);
    // The position of "Init" is searched for, since a row number would depend on the other presets
    // and on the sorting.
    ASSERT_TRUE(browser->LoadResultAtIndex(
        static_cast<std::int32_t>(std::find_if(model.results.begin(), model.results.end(),
                                               [](const auto& row) { return row.id.name == "Init"; }) -
                                  model.results.begin())));
    EXPECT_TRUE(loaded("Init"));
    // The view lets the editor's root go, as when the host closes it; the
    // size it chose for this display goes back to the others' 100 %.
    if (auto* editor = dynamic_cast<JucedBaseView*>(view))
        editor->ForgetGui();
    view->release();
    EXPECT_TRUE(sRig->SetResolution("100%"));
}

TEST_F(ProductGui, ThePresetNameOpensTheColumnBrowserWhoseChoiceLoadsFiltersAndClosesIt)
{
    auto* toolbar = dynamic_cast<JuceCorvaneLib::BrowserToolbarPreset*>(Find("ToolbarPreset"));
    auto* container = dynamic_cast<JuceCorvaneLib::ZTopLevelComponent*>(Find("PresetToolbarPopup Container"));
    auto* dispatcher = dynamic_cast<JuceCorvaneLib::MCBDispatcher*>(Find("Toolbar Browser Dispatcher"));
    auto* groups = dynamic_cast<JuceCorvaneLib::MCBBrowserListContainer*>(Find("Toolbar Browser Groups"));
    auto* presets = dynamic_cast<JuceCorvaneLib::MCBBrowserListContainer*>(Find("Toolbar Browser Presets"));
    auto* browser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(
        sRig->Controller().GetPresetManager()->FindPresetBrowserController());
    // The six lookups are checked at once, before the first use of one of them; a wrong name and a
    // wrong type both show up as null.
    ASSERT_TRUE(toolbar && container && dispatcher && groups && presets && browser);
    ASSERT_EQ(dispatcher->GetBrowsers().size(), 1u);
    auto* columns = dynamic_cast<JuceCorvaneLib::MCBToolbarBrowser*>(dispatcher->GetBrowsers()[0]);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(dispatcher->GetActiveBrowser(), columns);
    browser->CheckDatabasePopulated();
    // The library fills in the background, so the list is refreshed at each attempt until it has
    // the 13 presets that the counts below rely on.
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        browser->RefreshPresetList(true, true);
        return browser->Model().results.size() == 13;
    }, std::chrono::seconds(30))) << browser->Model().results.size();

    // The name's click shows the container under it, which shows the group
    // afresh: "All" and the types, and the presets of "All".
    EXPECT_FALSE(container->isVisible());
    // On the desktop (off the screen), as an opened editor is: a point
    // finds the row under it.
    struct OnDesktop
    {
        // Shows the editor far off the screen for the rest of the test. The destructor takes it
        // off the desktop again, even when an ASSERT leaves the test early.
        explicit OnDesktop(juce::Component& c) : root(c)
        {
            root.setVisible(true);
            root.addToDesktop(0);
            root.setTopLeftPosition(-4000, -4000);
        }
        ~OnDesktop() { root.removeFromDesktop(); }
        juce::Component& root;
    } onDesktop(*sRig->Root());
    toolbar->ShowPresetMenu();
    EXPECT_TRUE(container->isVisible());
    EXPECT_TRUE(dispatcher->isVisible());
    EXPECT_TRUE(toolbar->IsPopupShowing());
    EXPECT_EQ(container->getBounds(), juce::Rectangle<int>(596, 36, 400, 336));
    // Ten types and the "All" row ahead of them.
    ASSERT_EQ(groups->GetRowCount(), 11u);
    EXPECT_EQ(groups->GetRow(0)->GetText(), "All");
    EXPECT_EQ(groups->GetRow(1)->GetText(), "Bass");
    EXPECT_EQ(presets->GetRowCount(), 13u);
    // The row's centre on the screen minus the editor's own screen position gives the point in the
    // editor's coordinates, as getComponentAt expects.
    const juce::Point<int> bassAt = groups->GetRow(1)->getScreenBounds().getCentre() -
                                    sRig->Root()->getScreenPosition();
    // The other clicks here go directly to a component. This one lookup goes through the hit test
    // and shows that a real pointer would reach the row, with nothing lying over it.
    juce::Component* hit = sRig->Root()->getComponentAt(bassAt);
    EXPECT_EQ(hit, groups->GetRow(1)) << (hit != nullptr ? hit->getName() : juce::String("none")) << " at "
                                      << bassAt.toString();

    // "Bass", then "Warm Bass": the choice loads after the toolbar's delay,
    // selects the type and closes the container.
    const auto click = [](juce::Component& row) {
        row.mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, dynamic_cast<SmartComponent*>(&row)}));
        row.mouseUp(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, dynamic_cast<SmartComponent*>(&row)}));
    };
    click(*groups->GetRow(1));
    // Choosing the type filters the second column to its one preset and leaves the browser open;
    // it is the preset's click that closes it.
    ASSERT_EQ(presets->GetRowCount(), 1u);
    EXPECT_EQ(presets->GetRow(0)->GetText(), "Warm Bass");
    EXPECT_TRUE(container->isVisible());
    click(*presets->GetRow(0));
    EXPECT_FALSE(dispatcher->isVisible());
    EXPECT_FALSE(container->isVisible()) << "the container closes with its browser";
    EXPECT_EQ(browser->GetTypesController().GetSelected(), std::set<std::string>{"Bass"});
    EXPECT_EQ(browser->Model().results.size(), 1u);
    EXPECT_TRUE(toolbar->isTimerRunning(JuceCorvaneLib::BrowserToolbarPreset::kLoadTimer)) << "the load follows";
    // The timer is fired by hand instead of waiting out its delay. The preset itself still loads
    // through the message loop, so that part is awaited.
    toolbar->timerCallback(JuceCorvaneLib::BrowserToolbarPreset::kLoadTimer);
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        return sRig->Controller().GetPresetManager()->GetCurrentPresetId().name == "Warm Bass";
    }, std::chrono::seconds(30))) << "Warm Bass loaded";

    // Opened again, a new size closes it.
    toolbar->ShowPresetMenu();
    ASSERT_TRUE(container->isVisible());
    // The popup is placed for the size at which it was opened, so a change of size must close the
    // browser and its container together.
    ASSERT_TRUE(sRig->SetResolution("125%"));
    EXPECT_FALSE(dispatcher->isVisible());
    EXPECT_FALSE(container->isVisible());
    ASSERT_TRUE(sRig->SetResolution("100%"));
    // The choice left "Bass" selected as a filter; clearing it gives the list back its full
    // contents.
    browser->ClearAllFilters(true);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
