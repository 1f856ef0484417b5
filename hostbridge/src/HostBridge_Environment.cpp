#include "hostbridge/src/HostBridge_Environment.h"

#include "basictools/resources/Resources.h"
#include "hostbridge/src/CPluginLocator.h"
#include "hostbridge/src/HostBridgeConstants.h"
#include "hostbridge/src/vst2/CFakeHostVST2.h"
#include "hostbridge/src/vst3/CFakeHostVST3.h"

namespace Corvane::HostBridge
{

HostBridge_Environment HostBridge_Environment::Default()
{
    HostBridge_Environment environment;
    environment.format = kPluginFormat;
    environment.candidates = CPluginLocator::StandardCandidates();
    environment.findLogConfiguration = [](std::string& path) {
        std::string folder;
        if (!Resources::GetInstance().FindFile("log.conf", folder))
            return false;
        path = folder + "log.conf";
        return true;
    };
    environment.makeHost = &HostBridge_Environment::MakeProductHost;
    return environment;
}

std::unique_ptr<IFakeHost> HostBridge_Environment::MakeProductHost(const std::string& format, IFakeHostOwner* owner,
                                                                   const std::string& modulePath)
{
    if (format == "vst")
        return std::make_unique<CFakeHostVST2>(owner, modulePath);
    if (format == "vst3")
        return std::make_unique<CFakeHostVST3>(owner, modulePath);
    return nullptr;
}

} // namespace Corvane::HostBridge
