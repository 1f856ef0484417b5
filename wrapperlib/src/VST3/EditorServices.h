#pragma once


namespace Corvane::WrapperLib
{

class SamplesManager;

// The editor's objects the controller reaches through its hooks (none
// while no editor provides them).

/** The editor's popup listing the samples its samples managers miss. */
class ISampleMissingPopup
{
public:
    virtual ~ISampleMissingPopup() = default;
    /** Follows the manager; a manager already registered is ignored. */
    virtual void RegisterSamplesManager(SamplesManager& manager) = 0;
};

} // namespace Corvane::WrapperLib
