// The GUI library's top: hands the rows of every family of tags (widgets,
// dialogs, MIDI, tutorials, actions) and the widget library's default makers
// to the builder, whose core names none of them. The library's link options
// name CorvaneGuiLibraryTags, so every program linking the library gets this
// unit and its rows.
#include "jucecorvanelib/src/DeclarativeUI/TagFamilies.h"
#include "jucecorvanelib/src/Midi/MidiTags.h"
#include "jucecorvanelib/src/Tutorials/TutorialActionTags.h"
#include "jucecorvanelib/src/Tutorials/TutorialTags.h"
#include "jucecorvanelib/src/actions/ActionTags.h"
#include "jucecorvanelib/src/dialogs/DialogTags.h"
#include "jucecorvanelib/src/widgets/WidgetTags.h"

extern "C" void CorvaneGuiLibraryTags();
extern "C" void CorvaneGuiLibraryTags() {}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
/** Runs while the program loads: the families' functions wait in
    TagFamilies until a factory is first asked for. */
struct LibraryTagsAtLoad
{
    LibraryTagsAtLoad()
    {
        TagFamilies::AddWidgetRows(&RegisterWidgetTags);
        TagFamilies::AddWidgetRows(&RegisterDialogTags);
        TagFamilies::AddWidgetRows(&RegisterMidiTags);
        TagFamilies::AddWidgetRows(&RegisterTutorialTags);
        TagFamilies::AddActionRows(&RegisterActionTags);
        TagFamilies::AddActionRows(&RegisterTutorialActionTags);
        TagFamilies::SetSliderMaker(WidgetSliderCreator());
        TagFamilies::AddSharedMakers(&RegisterWidgetSharedComponents);
    }
};

const LibraryTagsAtLoad kLibraryTagsAtLoad;
} // namespace

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
