#pragma once

// A UI builder for tests whose parameter controllers are recording ones and
// whose parameter names resolve through a table.

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"

#include <map>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class RecordingBuilder : public UIBuilder
{
public:
    RecordingBuilder(IPresetManager* presets, IMidiConfigManager* midi, SmartComponent* root, int slot,
                     RecordingGenerator& generator)
        : UIBuilder(presets, midi, root, slot), mGenerator(generator)
    {
    }
    std::unique_ptr<IParameterController> CreateParameterController(int id, SmartComponent* component,
                                                                    IViewControlled* view) override
    {
        return mGenerator.CreateParameterController(id, component, view);
    }
    void ChangeControllerParamId(IParameterController& controller, int id, IViewControlled* view) override
    {
        mGenerator.ChangeControllerParamId(controller, id, view);
    }
    /** Names of the table; −1 for any other. */
    int GetParamIdFromName(const std::string&, const std::string& name, bool&) override
    {
        const auto found = names.find(name);
        return found != names.end() ? found->second : -1;
    }

    std::map<std::string, int> names;

private:
    RecordingGenerator& mGenerator;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
