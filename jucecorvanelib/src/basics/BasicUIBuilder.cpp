/*
 * Ties the two process-wide managers to a count of live builders and gives the base builder
 * controllers that work on the descriptor table. Construction counts in and creates the managers;
 * destruction counts out, and the last builder removes both. Count and managers change here under
 * one mutex, so a builder made while another goes away never takes up a manager about to be
 * deleted by it.
 */
#include "jucecorvanelib/src/basics/BasicUIBuilder.h"

#include "jucecorvanelib/src/Midi/BasicMidiAssignmentManager.h"
#include "jucecorvanelib/src/basics/BasicParameterController.h"
#include "jucecorvanelib/src/basics/BasicParametersDescriptors.h"
#include "jucecorvanelib/src/basics/BasicPresetManager.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <iomanip>
#include <mutex>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{

std::mutex& LiveMutex()
{
    // A function-local static is initialised on first use, and thread-safely, so the lock is ready
    // however early a builder is made.
    static std::mutex mutex;
    return mutex;
}

int sLiveBuilders = 0;

// Counts the builder in before the base is constructed, so the managers the
// base receives exist already.
BasicPresetManager* AcquireManagers()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    ++sLiveBuilders;
    BasicMidiAssignmentManager::GetInstance();
    return &BasicPresetManager::GetInstance();
}

} // namespace

BasicUIBuilder::BasicUIBuilder(DeclarativeUI::SmartComponent* rootComponent)
    : UIBuilder(AcquireManagers(), nullptr, rootComponent, 0)
{
    SetMidiAssignmentManager(&BasicMidiAssignmentManager::GetInstance());
}

// The base destructor runs after this body, so for the last builder the managers are already gone
// by then.
BasicUIBuilder::~BasicUIBuilder()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    // With builders A and B the count is 2; deleting A leaves 1 and keeps the managers, deleting B
    // reaches 0 and removes them.
    if (--sLiveBuilders == 0)
    {
        BasicPresetManager::DestroyInstance();
        CSingleton<BasicMidiAssignmentManager>::DestroyInstance();
    }
}

int BasicUIBuilder::GetLiveCount()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    return sLiveBuilders;
}

std::unique_ptr<IParameterController> BasicUIBuilder::CreateParameterController(int paramId,
                                                                               DeclarativeUI::SmartComponent*,
                                                                               DeclarativeUI::IViewControlled* view)
{
    return std::make_unique<BasicParameterController>(paramId, view);
}

void BasicUIBuilder::ChangeControllerParamId(IParameterController& controller, int paramId,
                                             DeclarativeUI::IViewControlled* view)
{
    // The pointer form of the cast yields null for a controller of another type, which is then
    // left as it is.
    if (auto* basic = dynamic_cast<BasicParameterController*>(&controller))
        basic->Rebind(paramId, view);
}

void BasicUIBuilder::DumpParametersInfo(int)
{
    const auto& table = BasicParametersDescriptors::GetInstance();
    const auto count = static_cast<std::uint32_t>(table.GetCount());
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const BasicParameterDescriptor& descriptor = table.Find(i);
        // Each setw pads only the next field, so every column sets its own; a name longer than 20
        // characters is printed whole and shifts the rest.
        std::ostringstream line;
        line << std::left << "Param: " << std::setw(20) << descriptor.name << " - Id:" << std::setw(6) << i
             << " - Val: " << std::setw(6) << descriptor.value;
        CLOG("gui", CLog::kNotice, line.str());
    }
}

int BasicUIBuilder::GetParamIdFromName(const std::string&, const std::string& paramName, bool&)
{
    const auto& table = BasicParametersDescriptors::GetInstance();
    for (const auto& [id, descriptor] : table.GetEntries())
        if (descriptor.name == paramName)
            return static_cast<int>(id);
    if (paramName == table.GetDefault().name)
        return -1;
    const std::string text = "Param not found: " + paramName;
    CLOG("gui", CLog::kError, text);
    CORVANE_THROW(text);
}

} // namespace Corvane::JuceCorvaneLib
