#pragma once

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Builds GUI XML into a component tree with no plug-in behind it: widgets
    bind to BasicParametersDescriptors, presets go through the process-wide
    BasicPresetManager and MIDI assignment through BasicMidiAssignmentManager.
    The first live builder creates the two managers and the last one deletes
    them, so a builder made before its predecessor is deleted keeps working
    managers. Creation and deletion of the managers are thread-safe; building
    runs on the message thread. Not copyable. */
class BasicUIBuilder : public DeclarativeUI::UIBuilder
{
public:
    explicit BasicUIBuilder(DeclarativeUI::SmartComponent* rootComponent);
    ~BasicUIBuilder() override;

    /** A BasicParameterController of paramId, with view registered for it
        when the id has a descriptor. */
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, DeclarativeUI::SmartComponent* component,
                                                                    DeclarativeUI::IViewControlled* view) override;
    /** Moves the controller and its listener's registration to paramId. */
    void ChangeControllerParamId(IParameterController& controller, int paramId,
                                 DeclarativeUI::IViewControlled* view) override;
    /** One "gui" notice line per id below the number of descriptors. */
    void DumpParametersInfo(int options) override;
    /** The lowest id whose descriptor has the name; −1 (the neutral
        descriptor) for the neutral descriptor's name. Any other name logs and
        throws CException "Param not found: <name>". */
    int GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal) override;

    /** Number of live builders (tests). */
    static int GetLiveCount();
};

} // namespace Corvane::JuceCorvaneLib
