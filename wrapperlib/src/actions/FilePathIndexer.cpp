/*
 * Keeps a fixed table of normalised folder texts in which an empty string marks a free entry.
 * AddPath finds or stores a folder and hands back its index; the other methods take that index and
 * check its range before touching the table.
 */
#include "wrapperlib/src/actions/FilePathIndexer.h"

#include "wrapperlib/src/actions/SamplePaths.h"

namespace Corvane::WrapperLib
{

bool FilePathIndexer::AddPath(const std::string& folder, std::int32_t& index)
{
    if (folder.size() > 258 || mCount > kCapacity - 1)
    {
        index = -1;
        return false;
    }
    const std::string normal = ToGenericUtf8(LexicallyNormal(ToSamplePath(folder)));
    if (normal.empty())
    {
        // Free entries hold "": no folder would be registered.
        index = -1;
        return false;
    }
    if (normal.size() <= 260)
        for (std::int32_t i = 0; i < kCapacity; ++i)
            if (mPaths[static_cast<std::size_t>(i)] == normal)
            {
                index = i;
                return true;
            }
    // A separate pass after the search above: if entry 0 was cleared and entry 1 holds the folder,
    // a single pass would store it twice.
    for (std::int32_t i = 0; i < kCapacity; ++i)
        if (mPaths[static_cast<std::size_t>(i)].empty())
        {
            mPaths[static_cast<std::size_t>(i)] = normal;
            ++mCount;
            index = i;
            return true;
        }
    return false;
}

const std::string& FilePathIndexer::GetPath(std::int32_t index) const
{
    // Static, because the caller receives a reference that must outlive the call.
    static const std::string kNone;
    return index >= 0 && index < kCapacity ? mPaths[static_cast<std::size_t>(index)] : kNone;
}

void FilePathIndexer::ReplacePath(std::int32_t index, const std::string& folder)
{
    if (index >= 0 && index < kCapacity)
        mPaths[static_cast<std::size_t>(index)] = folder;
}

void FilePathIndexer::ClearPath(std::int32_t index)
{
    if (index < 0 || index >= kCapacity)
        return;
    mPaths[static_cast<std::size_t>(index)].clear();
    if (mCount > 0)
        --mCount;
}

} // namespace Corvane::WrapperLib
