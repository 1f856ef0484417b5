#include "basictools/loader/MultiThreadLoader.h"

#include "basictools/loader/FileLoadRegistry.h"

namespace Corvane
{

int MultiThreadLoader::Load(MultiThreadLoader& loader, const std::string& path, const std::string& argument)
{
    return FileLoadRegistry::GetInstance().Load(loader, path, argument);
}

} // namespace Corvane
