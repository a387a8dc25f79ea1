#pragma once
// The c-player export: the c-header's poses, frames and times with every table in flash on AVR,
// and an integer-only player that makes the frames tarvik-cli play sends, each with its due time.

#include <cstddef>
#include <ostream>

#include "cli/export_format.h"

namespace tarvik::cli {

void WriteCPlayer(std::ostream& out, std::size_t count, const ExportPoses& poses,
                  const ExportSource& source);

}  // namespace tarvik::cli
