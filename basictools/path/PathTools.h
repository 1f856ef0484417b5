#pragma once

#include <string>
#include <string_view>

namespace Corvane
{

/** Text helpers for paths. Both "/" and "\" separate folders on input; every
    path these helpers produce uses "/". An absolute path starts with "/". */

/** The path with every "\" written as "/". */
std::string ToForwardSlashes(std::string_view path);

/** The part of the text after the last of the separator characters, or the
    whole text when none occurs. "/\\" strips folders from a path, ":" keeps
    the last component of a qualified function name. */
std::string GetFileNameFromPath(std::string_view text, std::string_view separators);

/** The folder that holds a path: trailing separators are dropped first, then
    what stands before the last separator is returned, without it and with "\"
    written as "/". "" when no separator remains ("file", "///").
    "/a/b/file.xml" gives "/a/b" and "/a/b/" gives "/a", so applying it again
    climbs one folder. Callers that want a trailing separator append "/". */
std::string GetDirectoryOfPath(std::string_view path);

/** The part after the last "/" or "\", or the whole path. */
std::string GetFileNameOfPath(std::string_view path);

/** The extension with its dot ("x.tar.gz" gives ".gz"); "" when no dot
    follows the last separator ("dir.v2/file" gives ""). */
std::string GetExtension(std::string_view path);

/** The path without its extension; unchanged when no dot follows the last
    separator. */
std::string RemoveExtension(std::string_view path);

/** The file's path relative to the folder, resolving symbolic links and "..",
    for messages; falls back to a purely textual relative path when the file
    system cannot be asked. */
std::string GetRelativePath(const std::string& file, const std::string& folder);

} // namespace Corvane
