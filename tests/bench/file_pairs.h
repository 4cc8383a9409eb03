#pragma once
// The pairs that read and write the program's files, each beside the least the same job needs:
// the macro document (save and load), the device's MouseConfig.json, the import of ".dat" macro
// files of 10, 50 and 200 records, and the build of the largest skin (beside a parse of it and
// of the files it includes). Smoke runs use the smallest documents (10 macros, ".dat" files of
// 10 records).
#include <string>
#include <vector>

#include "bench/figure_lines.h"
#include "bench/side_by_side.h"

namespace mousecfg::bench {

// Registers the pairs; returns their names in the order their lines print.
std::vector<std::string> RegisterFilePairs(SideBySide& pairs, bool smoke);

// How many times one call opens each file it reads (DeviceFeature.ini of the sample device).
void PrintFileOpens(FigureLines& lines);

}  // namespace mousecfg::bench
