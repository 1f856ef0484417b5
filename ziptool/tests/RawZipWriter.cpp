/*
 * Assembles a zip file in memory from entries queued earlier. Adding an entry fixes its checksum,
 * stated size and final bytes; writing walks the queue once and grows two strings side by side,
 * the local section and the central directory, then appends the end record. Names, modes and
 * stated sizes go out as given, which lets a test describe an archive that contradicts itself.
 */
#include "ziptool/tests/RawZipWriter.h"

#include <Poco/Checksum.h>
#include <Poco/DeflatingStream.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Corvane::Test
{

namespace
{
// Least significant byte first, as the zip format wants; bits above the low 16 are dropped.
void Put16(std::string& out, std::uint32_t value)
{
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

// The low half goes first: 0x04034b50 comes out as the bytes 50 4b 03 04, "PK" and then 3, 4.
void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

constexpr std::uint32_t kVersion = 20;
constexpr std::uint32_t kMadeOnUnix = (3u << 8) | kVersion;
// Packed as years since 1980, month and day from the top bits down: 0, 1, 1 gives 33.
constexpr std::uint32_t kDosDate = (1u << 5) | 1u; // 1980-01-01

std::uint32_t Crc(const std::string& data)
{
    Poco::Checksum crc(Poco::Checksum::TYPE_CRC32);
    crc.update(data);
    return crc.checksum();
}
} // namespace

void RawZipWriter::Add(const std::string& name, const std::string& data, std::uint32_t unixMode)
{
    mEntries.push_back({name, data, unixMode, Crc(data), static_cast<std::uint32_t>(data.size()), false});
}

void RawZipWriter::AddStating(const std::string& name, const std::string& data, std::uint32_t statedSize, bool deflate)
{
    std::string written = data;
    if (deflate)
    {
        std::ostringstream out;
        {
            Poco::DeflatingOutputStream deflater(out, -15, 9); // raw deflate, as zip entries hold it
            deflater << data;
            deflater.close();
        }
        written = out.str();
    }
    // The checksum covers the data before deflating, because a reader verifies what it unpacks.
    mEntries.push_back({name, written, kRegularFile, Crc(data), statedSize, deflate});
}

void RawZipWriter::WriteTo(const std::string& path) const
{
    std::string local;
    std::string central;
    for (const auto& entry : mEntries)
    {
        const auto size = static_cast<std::uint32_t>(entry.data.size());
        const std::uint32_t method = entry.deflated ? 8 : 0;
        const auto nameSize = static_cast<std::uint32_t>(entry.name.size());
        // Taken before this entry's header is added, so it is where the header will start: local
        // opens the file.
        const auto offset = static_cast<std::uint32_t>(local.size());

        Put32(local, 0x04034b50);
        Put16(local, kVersion);
        Put16(local, 0); // flags
        Put16(local, method);
        Put16(local, 0); // time
        Put16(local, kDosDate);
        Put32(local, entry.crc);
        Put32(local, size);
        Put32(local, entry.statedSize);
        Put16(local, nameSize);
        Put16(local, 0); // extra
        local += entry.name;
        local += entry.data;

        Put32(central, 0x02014b50);
        Put16(central, kMadeOnUnix);
        Put16(central, kVersion);
        Put16(central, 0); // flags
        Put16(central, method);
        Put16(central, 0); // time
        Put16(central, kDosDate);
        Put32(central, entry.crc);
        Put32(central, size);
        Put32(central, entry.statedSize);
        Put16(central, nameSize);
        Put16(central, 0); // extra
        Put16(central, 0); // comment
        Put16(central, 0); // disk
        Put16(central, 0); // internal attributes
        // The Unix mode sits in the upper half of the external attributes; this is what marks a
        // symbolic link.
        Put32(central, entry.unixMode << 16);
        Put32(central, offset);
        central += entry.name;
    }
    std::string end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<std::uint32_t>(mEntries.size()));
    Put16(end, static_cast<std::uint32_t>(mEntries.size()));
    Put32(end, static_cast<std::uint32_t>(central.size()));
    // The directory follows the local section directly, so that section's length is the
    // directory's offset.
    Put32(end, static_cast<std::uint32_t>(local.size()));
    Put16(end, 0);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << local << central << end;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace Corvane::Test
