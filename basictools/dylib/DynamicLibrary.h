#pragma once

#include <string>

namespace Corvane
{

/** One shared library loaded at run time, freed when the holder goes away
    or loads another one. Only absolute paths are loaded: a relative one
    would be resolved against the working directory or the loader's search
    path, so a planted library could run code in the host.

    Not thread-safe: one owner loads, looks up and unloads. */
class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();

    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    /** Frees a library already held, then loads the one at `path`. False on
        failure, with the loader's message in GetLastError() ("path is not
        absolute" for a relative path, which never reaches the loader). */
    bool Load(const std::string& path);
    /** Frees the library, clears the handle and drops the error text. */
    void Unload();

    /** The exported symbol of that name, nullptr when missing or unloaded. */
    void* GetSymbol(const std::string& name) const;
    template <typename Function>
    Function GetFunction(const std::string& name) const
    {
        return reinterpret_cast<Function>(GetSymbol(name));
    }

    bool IsLoaded() const { return mHandle != nullptr; }
    void* GetHandle() const { return mHandle; }
    /** The path of the last Load. */
    const std::string& GetPath() const { return mPath; }
    /** The error text of the last failed Load, "" otherwise. */
    const std::string& GetLastError() const { return mError; }

private:
    void* mHandle = nullptr;
    std::string mPath;
    std::string mError;
};

} // namespace Corvane
