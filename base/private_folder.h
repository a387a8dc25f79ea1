#pragma once
// A folder only the running user may enter, for what must not be read by others (a rescue of
// the user's settings and poses), made where every user makes folders (the temporary folder).

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvik {

// `name` made the running user's own for a folder every user shares: "tarvik-rescue-1000" on
// Linux; on Windows, whose temporary folder is each user's own already, `name` itself.
std::string PerUserName(std::string_view name);

// Makes `folder` (and its parents) when missing, only the user may enter it. A folder of the
// user's that others may enter is closed to them; anything else under that name (a file, a
// link, another user's folder) throws Error, and nothing is written into it.
void MakePrivateFolder(const std::filesystem::path& folder);

}  // namespace tarvik
