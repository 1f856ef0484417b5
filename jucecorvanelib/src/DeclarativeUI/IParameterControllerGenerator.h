#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** Makes and rebinds the parameter controllers of the widgets. The UI builder
    is one; the plug-in's builder creates controllers over its parameters. */
class IParameterControllerGenerator
{
public:
    virtual ~IParameterControllerGenerator() = default;

    /** A new controller bound to paramId for component, reporting changes to
        view (both may be null). */
    virtual std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent* component,
                                                                            IViewControlled* view) = 0;
    /** Moves an existing controller to another parameter (−1 detaches it). */
    virtual void ChangeControllerParamId(IParameterController& controller, int paramId, IViewControlled* view) = 0;
    /** Writes a description of the parameters for developers. */
    virtual void DumpParametersInfo(int /*options*/) {}
    virtual IPresetManager* GetPresetManager() = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
