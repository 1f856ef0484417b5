#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** Writes zip archives byte by byte, so that tests can build archives no
    well-behaved writer would produce (hostile names, symbolic links, sizes
    that lie). Entries are stored uncompressed unless deflated, and marked as
    made on Unix. */
class RawZipWriter
{
public:
    static constexpr std::uint32_t kRegularFile = 0100644;
    static constexpr std::uint32_t kSymbolicLink = 0120777;

    void Add(const std::string& name, const std::string& data, std::uint32_t unixMode = kRegularFile);
    /** An entry whose headers state `statedSize` unpacked bytes (up to 4 GiB
        - 1) whatever the data holds; deflated, it can unpack to far more
        than it states. */
    void AddStating(const std::string& name, const std::string& data, std::uint32_t statedSize, bool deflate);
    void WriteTo(const std::string& path) const;

private:
    struct Entry
    {
        std::string name;
        std::string data; // as written: deflated or not
        std::uint32_t unixMode;
        std::uint32_t crc;
        std::uint32_t statedSize;
        bool deflated;
    };
    std::vector<Entry> mEntries;
};

} // namespace Corvane::Test
