#pragma once
// What a run without a window prints, as JSON in the C locale: the document after its commands, and
// the summary of a range of seeds. Numbers are the shortest text that reads back as the same double.
#include "engine/SweepSummary.h"

#include <cstdint>
#include <string>
#include <vector>

class CDapplixDoc;

// {"mode","caption","maxCount","data","seeds","statistics"} and a newline; `seeds` are the clock
// readings of the commands that ran.
std::string DocumentJsonLine(const CDapplixDoc& document, const std::vector<std::uint64_t>& seeds);

// {"first","last",...} and a newline, with the summary part of each demonstration that ran, as the task
// table writes it ("distribution", "lasVegas").
std::string SummaryJsonLine(const SweepSummary& summary, std::uint64_t first, std::uint64_t last);
