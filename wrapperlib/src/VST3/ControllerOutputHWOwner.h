#pragma once

#include "wrapperlib/src/Midi/IOutputHWOwner.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** The plug-in object as the keyboard screen's component tree sees it. */
class ControllerOutputHWOwner : public IOutputHWOwner
{
public:
    explicit ControllerOutputHWOwner(BaseController& controller) : mController(controller) {}

    bool FindReservedDataParam(const std::string& name, std::uint32_t& id, std::size_t& dataSize) override;
    void WriteDataParam(std::uint32_t id, const std::vector<std::uint8_t>& bytes) override;
    JuceCorvaneLib::IPresetManager* GetPresetManager() override;
    void LikeHighlightedPreset() override;
    bool HasPresetBrowser() const override;
    void SetLoadedPresetLiked(bool liked) override;

private:
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
