// The keyboard controllers' output manager: its making, its audio side and
// the re-binding of its CC actions.

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Midi/PortcasterPortFactory.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ControllerOutputMidiOwner.h"

#include <filesystem>

namespace Corvane::WrapperLib
{

std::unique_ptr<IOutputMidiManager> BaseController::CreateOutputMidiManager()
{
    if (mOutputMidiOwner == nullptr)
        mOutputMidiOwner = std::make_unique<ControllerOutputMidiOwner>(*this);
    OutputMidiEnvironment environment;
    try
    {
        // The per-instrument controllers file extends the product's.
        environment.mPerInstrumentFile =
            (std::filesystem::u8path(Resources::GetInstance().GetSharedFolder()) / "controllers" /
             std::filesystem::u8path(JuceCorvaneLib::GetInstrumentFullName(2, true) + ".xml"))
                .u8string();
    }
    catch (const std::exception&)
    {
        // No shared folder: no per-instrument file.
    }
    // The shared port library, when installed; the toolkit's ports otherwise.
    environment.mMakeLibraryFactory = [](std::function<void(std::uint8_t)> notify) {
        return PortcasterPortFactory::MakeInstalled(
            [notify = std::move(notify)](std::int32_t value) { notify(static_cast<std::uint8_t>(value)); });
    };
    AdjustOutputMidiEnvironment(environment);
    auto manager = std::make_unique<OutputMidiManager>(mOutputMidiOwner.get(), std::move(environment));
    // The controllers file names parameters of the main instrument.
    manager->SetResolvers(
        [this](const std::string& name) -> std::int32_t {
            std::int32_t instrumentId = 0;
            {
                const auto lock = mLiveSet.ReadLock();
                instrumentId = mLiveSet.GetSlot(0).mInstrumentId;
            }
            const auto id = GetParamIdFromName(instrumentId, 0, name);
            return id ? static_cast<std::int32_t>(*id) : -1;
        },
        [this](std::int32_t id) -> std::int32_t {
            // Internal parameter ids have bit 31 set and read negative here.
            if (id == -1)
                return 0;
            return static_cast<std::int32_t>(GetParameterDescriptor(static_cast<std::uint32_t>(id)).GetItemCount());
        });
    return manager;
}

IHardwareMidiOutput* BaseController::GetHardwareMidiOutput()
{
    return dynamic_cast<IHardwareMidiOutput*>(mOutputMidiManager.get());
}

void BaseController::RefreshHardwareAssignmentView(std::int32_t controller)
{
    if (mOutputMidiManager != nullptr)
        mOutputMidiManager->BindControlActions(controller);
}

} // namespace Corvane::WrapperLib
