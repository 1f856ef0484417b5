/*
 * Hands out parameter controllers through a process-wide factory, which a mutex guards. A
 * generator copies the installed factory once, in its constructor, so the factory has to be
 * installed before the generator is built. Existing controllers can also be pointed at another
 * parameter here.
 */
#include "wrapperlib/src/actions/ActionsParameterControllerGenerator.h"

#include "wrapperlib/src/VST3/BaseController.h"

#include <mutex>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
std::mutex& FactoryMutex()
{
    // A function-local static is built on first use, so a factory can be installed during static
    // initialisation of another source file.
    static std::mutex mutex;
    return mutex;
}

ActionsParameterControllerGenerator::ControllerFactory& InstalledFactory()
{
    static ActionsParameterControllerGenerator::ControllerFactory factory;
    return factory;
}
} // namespace

void ActionsParameterControllerGenerator::SetControllerFactory(ControllerFactory factory)
{
    const std::lock_guard<std::mutex> lock(FactoryMutex());
    InstalledFactory() = std::move(factory);
}

ActionsParameterControllerGenerator::ActionsParameterControllerGenerator(BaseController& controller)
    : mController(controller)
{
    // The copy taken under the lock lets CreateParameterController call the factory without
    // holding the mutex.
    const std::lock_guard<std::mutex> lock(FactoryMutex());
    mFactory = InstalledFactory();
}

std::unique_ptr<JuceCorvaneLib::IParameterController> ActionsParameterControllerGenerator::CreateParameterController(
    int paramId, JuceCorvaneLib::DeclarativeUI::SmartComponent* component,
    JuceCorvaneLib::DeclarativeUI::IViewControlled* view)
{
    if (!mFactory)
        return nullptr;
    return mFactory(mController, paramId, component, view);
}

void ActionsParameterControllerGenerator::ChangeControllerParamId(JuceCorvaneLib::IParameterController& controller,
                                                                  int paramId,
                                                                  JuceCorvaneLib::DeclarativeUI::IViewControlled* view)
{
    controller.mParamId = paramId;
    controller.mView = view;
    // The test for -1 has to come before the cast, which would turn it into the id 4294967295.
    controller.mDescriptor =
        paramId == -1 ? nullptr : &mController.GetParameterDescriptor(static_cast<std::uint32_t>(paramId));
}

JuceCorvaneLib::IPresetManager* ActionsParameterControllerGenerator::GetPresetManager()
{
    return mController.GetPresetManager();
}

} // namespace Corvane::WrapperLib
