// A tiny shared library that the loader tests load by absolute path.

#include "basictools/resources/ModulePaths.h"

#include <string>

#define TEST_LIBRARY_EXPORT extern "C" __attribute__((visibility("default")))

TEST_LIBRARY_EXPORT int CorvaneTestLibraryValue()
{
    return TEST_LIBRARY_VALUE;
}

TEST_LIBRARY_EXPORT const char* CorvaneTestLibraryBinaryPath()
{
    static const std::string path = Corvane::GetCurrentBinaryPath();
    return path.c_str();
}
