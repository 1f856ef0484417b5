#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"

#include <functional>
#include <memory>

namespace Corvane::WrapperLib
{

class BaseController;

/** The parameter-controller generator of an actions file's build context:
    actions that bind to parameters the way widgets do get their controllers
    here. It lives while one actions file is read. */
class ActionsParameterControllerGenerator : public JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    /** Makes the controller of one parameter over the plug-in's controller. */
    using ControllerFactory = std::function<std::unique_ptr<JuceCorvaneLib::IParameterController>(
        BaseController&, int paramId, JuceCorvaneLib::DeclarativeUI::SmartComponent*,
        JuceCorvaneLib::DeclarativeUI::IViewControlled*)>;

    /** The factory of the generators made from now on, process-wide; the
        editor side installs the one that makes its GUI controllers. Without
        one no controller is made. */
    static void SetControllerFactory(ControllerFactory factory);

    explicit ActionsParameterControllerGenerator(BaseController& controller);

    /** The factory's controller, or null without a factory. */
    std::unique_ptr<JuceCorvaneLib::IParameterController> CreateParameterController(
        int paramId, JuceCorvaneLib::DeclarativeUI::SmartComponent* component,
        JuceCorvaneLib::DeclarativeUI::IViewControlled* view) override;
    /** Points the controller at another parameter (−1: none) and its view. */
    void ChangeControllerParamId(JuceCorvaneLib::IParameterController& controller, int paramId,
                                 JuceCorvaneLib::DeclarativeUI::IViewControlled* view) override;
    /** The plug-in's preset manager (null before initialisation). */
    JuceCorvaneLib::IPresetManager* GetPresetManager() override;

private:
    BaseController& mController;
    ControllerFactory mFactory;
};

} // namespace Corvane::WrapperLib
