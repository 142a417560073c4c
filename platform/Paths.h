#pragma once
// The engine writes paths as Windows does: backslashes, Windows-1252 names, and case that need
// not match the disk. These helpers turn such a path into a native UTF-8 path when a file is
// opened, matching each component without case when the exact spelling is not on disk.
#include <string>
#include <string_view>

namespace qg::platform {

// Engine form -> native form: '\' becomes '/', names become UTF-8. A relative path is taken
// relative to the base folder (SetPathBase, else the program folder). No disk access.
std::string ToNativePath(std::string_view enginePath);

// Native form -> engine form: '/' becomes '\', names become Windows-1252.
std::string ToEnginePath(std::string_view nativePath);

// ToNativePath, then each component that does not exist as spelt is replaced by the one entry
// of its folder that matches without case (ASCII and Windows-1252 letters); when none matches,
// the rest stays as spelt, so a file can still be created there.
std::string ResolvePath(std::string_view enginePath);

// Sets the folder relative engine paths start from (native, "" = the program folder).
void SetPathBase(std::string_view nativeFolder);

} // namespace qg::platform
