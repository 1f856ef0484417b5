#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::HostBridge
{

class IFakeHost;
class IFakeHostOwner;

/** What an AAX instance takes from its surroundings when it is built: the
    plug-in format, where the plug-in may lie, the logger configuration and
    how an in-process host is made. Default() gives the product's; tests
    give their own. */
struct HostBridge_Environment
{
    using FindLogConfiguration = std::function<bool(std::string& path)>;
    using MakeHost = std::function<std::unique_ptr<IFakeHost>(const std::string& format, IFakeHostOwner* owner,
                                                              const std::string& modulePath)>;

    /** "vst3" or "vst"; any other format makes no host. */
    std::string format;
    /** Full paths of the plug-in library, in order of preference. */
    std::vector<std::string> candidates;
    /** Sets the path of "log.conf" and answers true when there is one. */
    FindLogConfiguration findLogConfiguration;
    /** Called for the formats "vst3" and "vst" only. */
    MakeHost makeHost;

    /** The product: format "vst3", the standard candidates, "log.conf" from
        the module's resources, CFakeHostVST3 or CFakeHostVST2. */
    static HostBridge_Environment Default();
    /** The in-process host of the product for a format ("vst3", "vst"), or null. */
    static std::unique_ptr<IFakeHost> MakeProductHost(const std::string& format, IFakeHostOwner* owner,
                                                      const std::string& modulePath);
};

} // namespace Corvane::HostBridge
