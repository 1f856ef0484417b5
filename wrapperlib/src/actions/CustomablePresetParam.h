#pragma once

#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "basictools/xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "customablepresetparam" action: a discrete selector of small presets
    for a group of parameters. Every selector value but the last writes its
    preset into the group; the last one is the user's own setting: an
    ordinary edit of a member moves the selector there, and the group's
    values are remembered so that choosing it again brings them back. A lock
    parameter at 0.5 or more freezes the group against the selector. */
class CustomablePresetParam : public IParamAction
{
public:
    /** Reads the element, registers the action for the members, the
        selector and the lock, then checks the selector; throws CException on
        a configuration error, leaving nothing registered. */
    static std::unique_ptr<CustomablePresetParam> Create(XmlNode& element, const ParamIdResolver& resolver,
                                                         BaseController& controller,
                                                         JuceCorvaneLib::DeclarativeUI::SShared& context);

    CustomablePresetParam(BaseController& controller, std::uint32_t selectorId, std::vector<std::uint32_t> members,
                          std::uint32_t lockId, std::vector<std::vector<float>> presets, bool noRecall);

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    const std::vector<float>& GetRememberedValues() const { return mRemembered; }
    const std::vector<std::vector<float>>& GetPresets() const { return mPresets; }
    bool IsLocked() const { return mLocked; }

private:
    /** The selector's current position; valueCount − 1 is the custom one. */
    std::size_t SelectorIndex() const;
    void RememberMembers();
    void WriteMembers(const std::vector<float>& values, std::uint32_t origin);

    BaseController& mController;
    std::uint32_t mSelectorId;
    std::vector<std::uint32_t> mMembers;
    std::size_t mValueCount = 1;
    std::vector<float> mRemembered;
    std::vector<std::vector<float>> mPresets;
    bool mNoRecall;
    std::uint32_t mLockId;
    bool mLocked = false;
    bool mClearOnPresetLoading = false;
    /** The action writes a preset into the group. */
    bool mApplying = false;
};

} // namespace Corvane::WrapperLib
