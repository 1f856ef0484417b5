/*
 * Lets code that holds only an IOutputHWOwner work on a BaseController: look up, read, write, step
 * and listen to parameters, drive the preset browser, and reach undo, announcements and the output
 * port. A name is first resolved to a numeric id, and the calls that read, write or listen then
 * take that id. The lookups leave room for failure in their types, as an empty optional, a null
 * descriptor pointer or a false result, so callers test before they use the answer. Besides the
 * controller reference, the adapter's only state is one message string, set through the interface
 * and read back through this class.
 */
#pragma once

#include "wrapperlib/src/Midi/IOutputHWOwner.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{
// FullBrowser only returns a pointer to this class, so the declaration is enough here; code that
// calls into the browser needs the full type.
class PresetBrowserController;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

class BaseController;

/** The plug-in object as the keyboard screen's component tree sees it. */
class ControllerOutputHWOwner : public IOutputHWOwner
{
public:
    explicit ControllerOutputHWOwner(BaseController& controller) : mController(controller) {}

    // The id and the size come back through the two reference arguments, so the result has to be
    // checked before either is used.
    bool FindReservedDataParam(const std::string& name, std::uint32_t& id, std::size_t& dataSize) override;
    void WriteDataParam(std::uint32_t id, const std::vector<std::uint8_t>& bytes) override;
    JuceCorvaneLib::IPresetManager* GetPresetManager() override;
    void LikeHighlightedPreset() override;
    bool HasPresetBrowser() const override;
    void SetLoadedPresetLiked(bool liked) override;

    std::optional<std::uint32_t> FindReservedParam(const std::string& name) const override;
    const ParamDescriptor* FindDescriptor(std::uint32_t id) const override;
    float GetNormalizedValue(std::uint32_t id) const override;
    // Returned by value: the caller gets a vector of its own, which later writes to the parameter
    // do not change.
    std::vector<std::uint8_t> GetDataValue(std::uint32_t id) const override;
    void WriteFloatParam(std::uint32_t id, float value) override;
    std::optional<std::uint32_t> FindSlotParam(std::uint32_t slot, const std::string& name) const override;
    bool IsMappingSource(std::uint32_t id) const override;
    std::string GetMappingDisplayName(std::uint32_t id) const override;
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t id) const override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    bool IsStandaloneHost() const override;
    void Announce(const std::string& text) override;
    // Stores the text and does nothing more; whoever displays it has to fetch it through
    // GetHardwareMessageText.
    void SetHardwareMessageText(const std::string& text) override { mHardwareMessage = text; }
    // Hands out a reference to the stored string, so the text seen through it changes with the
    // next SetHardwareMessageText. Copy it to keep the old words. It is not part of the interface,
    // so the caller needs this concrete type.
    const std::string& GetHardwareMessageText() const { return mHardwareMessage; }
    JuceCorvaneLib::IPresetBrowserController* GetBrowserController() const override;
    std::uint64_t AskStatePlace() override;
    bool IsOvertakenByRestore(std::uint64_t place) const override;
    std::string GetCurrentControllerName() const override;
    std::uint32_t GetCurrentControllerFlags() const override;
    bool HasOpenOutputPort() const override;
    bool OutputPortCanSpeak() const override;
    void SendOutputPortSoftDisconnect() override;
    bool IsReadyForHardwareEdits() const override;
    void SendHardwareSlotSelection(std::int32_t current, std::int32_t next) override;
    void SetSplitShortcut(bool on) override;
    std::optional<std::uint32_t> ResolveParamName(const std::string& name) const override;
    bool AddParamListener(std::uint32_t id, IParamListener* listener) override;
    void RemoveParamListener(std::uint32_t id, IParamListener* listener) override;
    void StepParam(std::uint32_t id, std::int32_t steps) override;
    std::string GetParamValueText(std::uint32_t id, float value, bool withUnit) const override;
    float GetParamDefault(std::uint32_t id) const override;

    void ValidatePreset(bool pressed) override;
    void BrowseFilter(const JuceCorvaneLib::BrowseMovement& movement, bool flag) override;
    void SetFilterBrowsingActive(bool active) override;
    JuceCorvaneLib::BrowseDisplayRecord GetCurrentFilterItem() const override;
    void LeaveFilterBrowsing() override;
    void EnsureListPresetCurrent() override;
    bool HasControllerDeviceName() const override;
    bool HasPresetBrowserView() const override;
    bool IsAllSoundsSelected() const override;
    bool IsBrowserViewThirdToggleOn() const override;
    void ShowPresetBrowserView() override;
    void SignalBrowserHomePage() override;
    void StepPartOctave(std::int32_t part, std::int32_t steps) override;
    void StepPartMidiChannel(std::int32_t part, std::int32_t steps) override;
    void StepPartKeyRange(std::int32_t steps) override;
    std::vector<std::string> GetFilterListNames(std::int32_t mode, const std::string& type) const override;
    void SelectFilterCategory(std::int32_t category) override;
    void SetGenresCategoryOpened(bool opened) override;
    void SetGenreCategoryLabel(const std::string& label) override;
    void SelectBankCategory() override;

private:
    /** Null without a browser, or with one of another kind. */
    JuceCorvaneLib::PresetBrowserController* FullBrowser() const;

    // Not owned. The controller must exist before this adapter and outlive it.
    BaseController& mController;
    /** Kept for the editor's hardware message line. */
    std::string mHardwareMessage;
};

} // namespace Corvane::WrapperLib
