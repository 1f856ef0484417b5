#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** Writes zip archives byte by byte, so that tests can build archives no
    well-behaved writer would produce (hostile names, symbolic links). Entries
    are stored uncompressed and marked as made on Unix. */
class RawZipWriter
{
public:
    static constexpr std::uint32_t kRegularFile = 0100644;
    static constexpr std::uint32_t kSymbolicLink = 0120777;

    void Add(const std::string& name, const std::string& data, std::uint32_t unixMode = kRegularFile);
    void WriteTo(const std::string& path) const;

private:
    struct Entry
    {
        std::string name;
        std::string data;
        std::uint32_t unixMode;
    };
    std::vector<Entry> mEntries;
};

} // namespace Corvane::Test
