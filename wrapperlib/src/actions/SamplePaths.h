#pragma once

#include "jucecorvanelib/src/Samples/SamplePathErrorText.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Corvane::WrapperLib
{

/** Path helpers of the samples manager and the preset sample transfer, and
    the result codes of sample path operations. Paths are UTF-8
    std::filesystem paths; texts use "/". */

/** The result codes of sample path operations (8 is never produced). */
enum SamplePathError : std::int32_t
{
    kSampleSuccess = 0,
    kSampleInternalError = 1,
    kSampleIndexerNotFound = 2,
    kSamplePathNotInIndexer = 3,
    kSampleFolderMissing = 4,
    kSampleInvalidFolder = 5,
    kSampleFileMissing = 6,
    kSampleInvalidFileName = 7,
    kSampleInvalidNodeDependency = 8,
    kSampleEmpty = 9,
    kSamplePathTooLong = 10
};

using JuceCorvaneLib::GetSamplePathErrorText;

/** The path of a UTF-8 text. */
std::filesystem::path ToSamplePath(const std::string& text);
/** The path's text with every "\" written as "/". */
std::string ToGenericUtf8(const std::filesystem::path& path);
/** The path has a root directory. */
bool IsAbsolutePath(const std::filesystem::path& path);

/** Something exists at the path; a status that cannot be read counts as
    nothing. */
bool PathExists(const std::filesystem::path& path);
/** A regular file (symbolic links followed). */
bool IsRegularFile(const std::filesystem::path& path);
/** Whether the path, with "..", "." and symbolic links resolved as far as
    it exists, lies strictly inside the folder. */
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);
/** The extension of the path's file name (with its dot), lower case. */
std::string LowerCaseExtension(const std::filesystem::path& path);

/** Drops "." elements (a path of a single "." stays "."), and each ".."
    with the element before it; ".." elements with nothing before them stay
    in front of a relative path and are dropped after a root. "a/./b/../c"
    gives "a/c", "../x" gives "../x", "a/b/" gives "a/b". */
std::filesystem::path LexicallyNormal(const std::filesystem::path& path);

/** The canonical form (absolute, symbolic links resolved, against the
    current folder) of the longest leading part that exists, followed by the
    rest normalised lexically; "" for "". The canonical form is asked only of
    an existing part; its file-system error propagates as
    std::filesystem::filesystem_error. */
std::filesystem::path WeaklyCanonical(const std::filesystem::path& path);

} // namespace Corvane::WrapperLib
