/*
 * Names the calling thread through pthreads.
 */
#include "basictools/thread/SetThreadName.h"

#include <pthread.h>

namespace Corvane
{

void SetThreadName(const std::string& name)
{
    // pthread_setname_np refuses a longer name with ERANGE instead of cutting it.
    const std::string cut = name.substr(0, 15);
    pthread_setname_np(pthread_self(), cut.c_str());
}

} // namespace Corvane
