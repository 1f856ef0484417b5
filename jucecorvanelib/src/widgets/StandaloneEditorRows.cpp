/*
 * Ties markup tags to the widgets they build. Each row is a lambda without captures that forwards
 * the node, the name and the builder or its context to one widget's static Create, so nothing is
 * built at registration. The last lambda argument is a reference through which a row tells its
 * caller whether to build the node's children; only the text layout writes it.
 */
#include "jucecorvanelib/src/widgets/StandaloneEditorRows.h"

#include "jucecorvanelib/src/widgets/Cursor.h"
#include "jucecorvanelib/src/widgets/DraggableSlot.h"
#include "jucecorvanelib/src/widgets/DraggableSlotContainer.h"
#include "jucecorvanelib/src/widgets/Histogram.h"
#include "jucecorvanelib/src/widgets/RhythmicPatternEditor.h"
#include "jucecorvanelib/src/widgets/TextLayout.h"
#include "jucecorvanelib/src/widgets/VoiceModulator.h"
#include "jucecorvanelib/src/widgets/cables/StackableCableInput.h"
#include "jucecorvanelib/src/widgets/cables/StackableCableOutput.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterStandaloneEditorRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    using DeclarativeUI::SmartComponent;
    using DeclarativeUI::UIBuilder;
    // Create wants the shared context rather than the builder, hence the lambda that unpacks it.
    // The flag is left unnamed and untouched, so the caller's own value stands.
    registry.Register("stackable_cableinput", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return StackableCableInput::Create(node, name, builder.GetContext());
    });
    registry.Register("stackable_cableoutput", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return StackableCableOutput::Create(node, name, builder.GetContext());
    });
    registry.Register("rhythmic-pattern-editor",
                      [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                          // This Create takes the builder itself; the other rows in this function
                          // hand over only its context.
                          return RhythmicPatternEditor::Create(node, name, builder);
                      });
    registry.Register("voicemodulator", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return VoiceModulator::Create(node, name, builder.GetContext());
    });
    registry.Register("draggable_slot_container",
                      [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                          return DraggableSlotContainer::Create(node, name, builder.GetContext());
                      });
    registry.Register("draggable_slot", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return DraggableSlot::Create(node, name, builder.GetContext());
    });
    registry.Register("histogram", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return Histogram::Create(node, name, builder.GetContext());
    });
    registry.Register("cursor", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return Cursor::Create(node, name, builder.GetContext());
    });
    // The widget reads its markup children itself: they are no components.
    registry.Register("text-layout",
                      [](XmlNode& node, const std::string& name, UIBuilder& builder, bool& buildChildren) {
                          // Written through the reference, so the caller sees it once the widget
                          // is returned; without this line the choice would stay as the caller set
                          // it.
                          buildChildren = false;
                          return TextLayout::Create(node, name, builder.GetContext());
                      });
}

} // namespace Corvane::JuceCorvaneLib
