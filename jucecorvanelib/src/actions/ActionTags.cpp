// The actions' rows of the UI builder's action factory.
#include "jucecorvanelib/src/actions/ActionTags.h"

#include "jucecorvanelib/src/actions/ABComparison.h"
#include "jucecorvanelib/src/actions/AnimatedLayout.h"
#include "jucecorvanelib/src/actions/Animation.h"
#include "jucecorvanelib/src/actions/ClickAndDragSelector.h"
#include "jucecorvanelib/src/actions/ComponentAnimator.h"
#include "jucecorvanelib/src/widgets/ComponentFlasher.h"
#include "jucecorvanelib/src/actions/CopySelector.h"
#include "jucecorvanelib/src/actions/DataDispatcher.h"
#include "jucecorvanelib/src/actions/DiscreteConstantConverter.h"
#include "jucecorvanelib/src/actions/DiscreteParamConverter.h"
#include "jucecorvanelib/src/actions/DiscreteSignalConverter.h"
#include "jucecorvanelib/src/actions/EnvelopePanelManager.h"
#include "jucecorvanelib/src/actions/EnvelopeTabbedGroup.h"
#include "jucecorvanelib/src/actions/ExclusiveComboboxValue.h"
#include "jucecorvanelib/src/actions/Expression.h"
#include "jucecorvanelib/src/actions/FilePathFormatter.h"
#include "jucecorvanelib/src/actions/FunctionGenerator.h"
#include "jucecorvanelib/src/actions/GroupDispatcher.h"
#include "jucecorvanelib/src/actions/GroupVoiceManager.h"
#include "jucecorvanelib/src/actions/KnobMover.h"
#include "jucecorvanelib/src/actions/Layout.h"
#include "jucecorvanelib/src/actions/LinkedComponentParamDispatcher.h"
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"
#include "jucecorvanelib/src/actions/MiniPresetManager.h"
#include "jucecorvanelib/src/actions/ModulationManager.h"
#include "jucecorvanelib/src/actions/MouseBoundsScroll.h"
#include "jucecorvanelib/src/actions/MouseDispatcher.h"
#include "jucecorvanelib/src/actions/MsegPanelManager.h"
#include "jucecorvanelib/src/actions/MultiComponentListener.h"
#include "jucecorvanelib/src/actions/MultiEnvAutoZoom.h"
#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"
#include "jucecorvanelib/src/actions/ParamBlockModifier.h"
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"
#include "jucecorvanelib/src/actions/ParamCopier.h"
#include "jucecorvanelib/src/actions/Positionner.h"
#include "jucecorvanelib/src/actions/RelativePositionner.h"
#include "jucecorvanelib/src/actions/SignalDispatcher.h"
#include "jucecorvanelib/src/actions/SlidingTabbedGroupControlled.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"
#include "jucecorvanelib/src/actions/UnisonPolyConstrainer.h"
#include "jucecorvanelib/src/actions/ViewLinked.h"
#include "jucecorvanelib/src/actions/ViewLinkedGroup.h"
#include "jucecorvanelib/src/widgets/meters/ParamChangedNotifier.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
/** A row whose creator takes the element, the title and the build context. */
template <typename Creator>
ActionCreator FromContext(Creator creator)
{
    // The creator is captured by value, so the row stays valid after FromContext has returned. The
    // lambda's signature matches that of the rows registered without FromContext, and the builder
    // serves only to obtain the context.
    return [creator](XmlNode& element, const std::string& name, UIBuilder& builder) {
        // The creators return pointers to their own concrete classes. Naming the base here gives
        // each instantiation the same return type and hands ownership to the caller. A class that
        // does not derive from ISmartComponentListener fails to compile here rather than at run
        // time.
        return std::unique_ptr<ISmartComponentListener>(creator(element, name, builder.GetContext()));
    };
}
} // namespace

// Nothing is built while this runs: each row only stores a callable, and a Create function is
// called once its row is invoked with an element. The tag strings mix underscores, hyphens and
// run-together words, so a tag cannot be derived from its class name and has to be copied exactly.
void RegisterActionTags(TagRegistry<ActionCreator>& registry)
{
    // TabbedGroup::Create takes a fourth argument here, while FromContext passes three. The lambda
    // supplies the missing flag, which is what tells this row from the next one.
    registry.Register("tabbed_group", FromContext([](XmlNode& node, const std::string& name, SShared& context) {
                          return TabbedGroup::Create(node, name, context, false);
                      }));
    registry.Register("resizable_tabbed_group",
                      FromContext([](XmlNode& node, const std::string& name, SShared& context) {
                          // True selects the resizable variant of the same class, so a change to
                          // TabbedGroup::Create affects both tags.
                          return TabbedGroup::Create(node, name, context, true);
                      }));
    // Passing the function's address lets the template deduce Creator, which works only while the
    // name refers to a single function. Adding an overload of Create to such a class makes the
    // deduction fail, and the row then needs a lambda like the ones above.
    registry.Register("sliding_tabbed_group", FromContext(&SlidingTabbedGroupControlled::Create));
    registry.Register("layout", FromContext(&Layout::Create));
    // AnimatedLayout derives from Layout and declares its own Create. Writing Layout::Create here
    // would still compile, but the tag would then build a layout without slides.
    registry.Register("animated-layout", FromContext(&AnimatedLayout::Create));
    registry.Register("component-animator", FromContext(&ComponentAnimator::Create));
    // Animation::Create looks its target up in the context's components and throws when it is not
    // there, so the component has to be registered in the context before this row is invoked.
    registry.Register("animation", FromContext(&Animation::Create));
    // This class lives under widgets, as do LocalPresetManager and ParamChangedNotifier. They have
    // rows here because they are created from the same three values and are used through the same
    // listener base.
    registry.Register("component-flasher", FromContext(&ComponentFlasher::Create));
    registry.Register("knob-mover", FromContext(&KnobMover::Create));
    registry.Register("ms-component-animator", FromContext(&MultipleStepComponentAnimator::Create));
    registry.Register("signal_dispatcher", FromContext(&SignalDispatcher::Create));
    registry.Register("discrete_signal_converter", FromContext(&DiscreteSignalConverter::Create));
    registry.Register("discrete_param_converter", FromContext(&DiscreteParamConverter::Create));
    registry.Register("discrete_constant_converter", FromContext(&DiscreteConstantConverter::Create));
    registry.Register("multicomponentlistener", FromContext(&MultiComponentListener::Create));
    registry.Register("data_dispatcher", FromContext(&DataDispatcher::Create));
    // CreateVL serves two tags. The final flag is false for the plain form and true for the
    // controlled one, so the two rows have to keep opposite values.
    registry.Register("view_linked", FromContext([](XmlNode& node, const std::string& name, SShared& context) {
                          return ViewLinked::CreateVL(node, name, context, false);
                      }));
    registry.Register("view_linked_controlled",
                      FromContext([](XmlNode& node, const std::string& name, SShared& context) {
                          return ViewLinked::CreateVL(node, name, context, true);
                      }));
    registry.Register("view_linked_group", FromContext(&ViewLinkedGroup::Create));
    registry.Register("linkedcompparamdispatcher", FromContext(&LinkedComponentParamDispatcher::Create));
    registry.Register("exclusive_combobox", FromContext(&ExclusiveComboboxValue::Create));
    registry.Register("unisonpolyconstrainer", FromContext(&UnisonPolyConstrainer::Create));
    registry.Register("function-generator", FromContext(&FunctionGenerator::Create));
    registry.Register("param_block_modifier", FromContext(&ParamBlockModifier::Create));
    registry.Register("param_copier", FromContext(&ParamCopier::Create));
    registry.Register("param_block_selector", FromContext(&ParamBlockSelector::Create));
    // ABComparison has four direct bases. The conversion in FromContext picks the
    // ISmartComponentListener part of the object, so the pointer's address may differ from that of
    // the whole object.
    registry.Register("abcomparison", FromContext(&ABComparison::Create));
    registry.Register("copyselector", FromContext(&CopySelector::Create));
    registry.Register("param_changed_notifier", FromContext(&ParamChangedNotifier::Create));
    // Written directly against the builder's signature instead of through FromContext, with the
    // same effect: the context is taken from the builder and the result is converted to the base
    // pointer.
    registry.Register("expression", [](XmlNode& element, const std::string& name, UIBuilder& builder) {
        return std::unique_ptr<ISmartComponentListener>(Expression::Create(element, name, builder.GetContext()));
    });
    registry.Register("file-path-formatter", [](XmlNode& element, const std::string& name, UIBuilder& builder) {
        return std::unique_ptr<ISmartComponentListener>(
            FilePathFormatter::Create(element, name, builder.GetContext()));
    });
    registry.Register("localpresetmanager", FromContext(&LocalPresetManager::Create));
    registry.Register("mini_preset_manager", FromContext(&MiniPresetManager::Create));
    registry.Register("positionner", FromContext(&Positionner::Create));
    registry.Register("relative-positionner", FromContext(&RelativePositionner::Create));
    registry.Register("group_dispatcher", FromContext(&GroupDispatcher::Create));
    // The tag abbreviates the class name, as "ms-component-animator" and
    // "linkedcompparamdispatcher" do. Renaming a class leaves its tag alone, whereas changing the
    // tag changes what a document has to write.
    registry.Register("env_tabbed_group", FromContext(&EnvelopeTabbedGroup::Create));
    registry.Register("envelopepanelmanager", FromContext(&EnvelopePanelManager::Create));
    registry.Register("msegpanelmanager", FromContext(&MsegPanelManager::Create));
    registry.Register("mouseboundsscroll", FromContext(&MouseBoundsScroll::Create));
    registry.Register("multienvautozoom", FromContext(&MultiEnvAutoZoom::Create));
    registry.Register("click_and_drag_selector", FromContext(&ClickAndDragSelector::Create));
    registry.Register("mouse_dispatcher", FromContext(&MouseDispatcher::Create));
    registry.Register("groupvoicemanager", FromContext(&GroupVoiceManager::Create));
    // A further action needs its header included above and one row in this function.
    registry.Register("modulationmanager", FromContext(&ModulationManager::Create));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
