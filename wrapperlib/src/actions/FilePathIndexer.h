#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

/** The numbered sample folders of a samples manager: 16 entries that never
    move, each a normalised folder text with "/" ("" for a free entry), and
    the count of registered entries. A sample stores a path relative to one
    entry together with that entry's index. Used on the threads of its
    manager. */
class FilePathIndexer
{
public:
    static constexpr std::int32_t kCapacity = 16;

    virtual ~FilePathIndexer() = default;

    /** Registers a folder (normalised lexically): the index of the entry
        that holds it already, or of the first free entry, which then counts.
        A text over 258 characters, or a full count (all 16 entries), gives
        index −1 and false first, and so does a folder that normalises to ""; no free entry gives false with the index
        untouched. */
    bool AddPath(const std::string& folder, std::int32_t& index);

    /** Entry index's folder; "" for a free entry or an index out of range. */
    const std::string& GetPath(std::int32_t index) const;
    /** Puts a folder into an entry; the count stays as it is. */
    void ReplacePath(std::int32_t index, const std::string& folder);
    /** Frees an entry; the count goes down by one, not below 0. */
    void ClearPath(std::int32_t index);

    std::int32_t GetCount() const { return mCount; }
    std::int32_t GetCapacity() const { return kCapacity; }

private:
    std::int32_t mCount = 0;
    std::array<std::string, kCapacity> mPaths;
};

} // namespace Corvane::WrapperLib
