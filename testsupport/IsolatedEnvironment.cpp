#include "testsupport/IsolatedEnvironment.h"

#include "testsupport/ThreadRuleListener.h"

#include <cstdlib>
#include <filesystem>

namespace Corvane::Test
{

namespace
{
std::string gPath;

/** (variable, folder below the temporary home) */
const std::pair<const char*, const char*> kVariables[] = {
    {"HOME", ""},
    {"XDG_DATA_HOME", "/.local/share"},
    {"XDG_CONFIG_HOME", "/.config"},
    {"XDG_CACHE_HOME", "/.cache"},
    {"XDG_DESKTOP_DIR", "/Desktop"},
    {"XDG_RUNTIME_DIR", "/.run"}, // local sockets; must be private to count
};

/** A display name the X library refuses at once, without connecting. */
constexpr const char* kNoDisplay = "no-display";

[[maybe_unused]] ::testing::Environment* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new IsolatedEnvironment);
} // namespace

void IsolatedEnvironment::SetUp()
{
    // Once per program, after the flags made the result printer: the check
    // ends each case before the printer reports it.
    static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ThreadRuleListener);
        return true;
    }();
    (void)listening;
    mFolder = std::make_unique<TempFolder>();
    gPath = mFolder->Path() + "/home";
    for (const auto& [variable, below] : kVariables)
    {
        const char* old = std::getenv(variable);
        mSaved.emplace_back(variable, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        const std::string folder = gPath + below;
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ::setenv(variable, folder.c_str(), 1);
    }
    // A temporary folder of the program's own for the files of the program,
    // the plug-in and the tools they start, so cases running side by side
    // never share one. Open to all as the system's is: a case that drops its
    // privileges still writes there.
    {
        const char* old = std::getenv("TMPDIR");
        mSaved.emplace_back("TMPDIR", old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        mTemporary = std::make_unique<TempFolder>();
        std::filesystem::permissions(mTemporary->Path(),
                                     std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
        ::setenv("TMPDIR", mTemporary->Path().c_str(), 1);
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        mSaved.emplace_back("DISPLAY", display != nullptr ? std::optional<std::string>(display) : std::nullopt);
        ::setenv("DISPLAY", kNoDisplay, 1);
    }
}

void IsolatedEnvironment::TearDown()
{
    for (const auto& [variable, old] : mSaved)
    {
        if (old)
            ::setenv(variable.c_str(), old->c_str(), 1);
        else
            ::unsetenv(variable.c_str());
    }
    mSaved.clear();
    mTemporary.reset();
    mFolder.reset();
}

const std::string& IsolatedEnvironment::HomePath()
{
    return gPath;
}

} // namespace Corvane::Test
