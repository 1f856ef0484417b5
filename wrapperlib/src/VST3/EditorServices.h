#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::WrapperLib
{

class SamplesManager;

// The editor's objects the slot and sample-rate duties of the controller
// reach through its hooks (none while no editor provides them).

/** The shared message popup of the editor. */
class IMessagePopup
{
public:
    /** Returns true when the popup closes. */
    using ButtonAction = std::function<bool()>;

    virtual ~IMessagePopup() = default;
    /** 4: an error. */
    virtual void SetKind(std::int32_t kind) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string GetTitle() const = 0;
    /** The text component is shown when the text is not empty. */
    virtual void SetMessage(const std::string& text) = 0;
    /** Button 0 or 1: its text, visibility and click action. */
    virtual void SetButton(std::size_t index, const std::string& text, bool visible, ButtonAction action) = 0;
    virtual void Show() = 0;
    virtual void Close() = 0;
};

/** The components a slot's UI builder built, by name. */
class IUIBuilderComponents
{
public:
    virtual ~IUIBuilderComponents() = default;
    /** The named component when it is a message popup; null when it is
        absent or of another kind. */
    virtual IMessagePopup* FindMessagePopup(const std::string& name) = 0;
};

/** The editor's popup listing the samples its samples managers miss. */
class ISampleMissingPopup
{
public:
    virtual ~ISampleMissingPopup() = default;
    /** Follows the manager; a manager already registered is ignored. */
    virtual void RegisterSamplesManager(SamplesManager& manager) = 0;
};

} // namespace Corvane::WrapperLib
