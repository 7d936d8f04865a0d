/*
 * Times pieces of work against each other, counts the memory that the process holds, and prints
 * the results as rows of a table. Work wrapped as trials goes through CompareAll, whose medians
 * ReportTimes turns into a ratio and a verdict; other measurements fill a Row and hand it to
 * Report. The heading and the rows share one format. quickRun has to be set before the heading is
 * printed or trials are compared, as both read it when they run.
 */
#include "measure.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "instance/text.h"
#include "platform/clock.h"

namespace korvala::test {
namespace {

void Print(const Row& row) {
    std::printf("%-50s %13s %13s %10s   %s%s\n", row.work.c_str(), row.ours.c_str(), row.baseline.c_str(),
                row.outcome.c_str(), row.target.c_str(), row.met ? "" : "   MISSED");
}

}  // namespace

double SecondsOf(const std::function<void()>& work) {
    const int64_t start = PerformanceCounter();
    work();
    return SecondsBetween(start, PerformanceCounter());
}

// Needs at least one value. It sorts its own copy, and of an even number takes the upper middle
// one: 3 for {1, 2, 3, 4}.
double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The trial owns the work, but not what the work captures by reference, which has to outlive it.
Trial Timed(std::function<void()> work) {
    return [work = std::move(work)] { return SecondsOf(work); };
}

Medians Compare(int rounds, const Trial& ours, const Trial& baseline) {
    const std::vector<double> medians = CompareAll(rounds, {ours, baseline});
    return {medians[0], medians[1]};
}

std::vector<double> CompareAll(int rounds, const std::vector<Trial>& trials) {
    for (const Trial& trial : trials) trial();
    std::vector<std::vector<double>> took(trials.size());
    for (int round = 0; round < Sized(rounds, 1); ++round) {
        for (size_t turn = 0; turn < trials.size(); ++turn) {
            // With three trials, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0. Times are filed by
            // trial, not by turn, so the medians keep the callers' order.
            const size_t which = (round + turn) % trials.size();
            took[which].push_back(trials[which]());
        }
    }
    std::vector<double> medians;
    for (const std::vector<double>& seconds : took) medians.push_back(Median(seconds));
    return medians;
}

double HeldBytes() {
    struct Range {
        uintptr_t first, end;
    };
    std::vector<Range> heapMemory;  // the heaps' regions, and their blocks that lie in pages of their own
    double bytes = 0;
    // The first call only asks for the number of heaps, and the second fills in their handles.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    for (const HANDLE heap : heaps) {
        // Keeps other threads from changing the heap during the walk, which starts from a zeroed
        // entry.
        HeapLock(heap);
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
            const auto first = reinterpret_cast<uintptr_t>(entry.lpData);
            if (entry.wFlags & PROCESS_HEAP_REGION) {
                // The uncommitted part belongs to the range too, so that the second pass leaves
                // out the whole region. Only the busy blocks add to the sum.
                heapMemory.push_back({first, first + entry.Region.dwCommittedSize + entry.Region.dwUnCommittedSize});
            } else if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                bytes += entry.cbData;
                heapMemory.push_back({first, first + entry.cbData});
            }
        }
        HeapUnlock(heap);
    }

    // Beside them, the committed private pages that no heap holds: the plug-in's large blocks.
    MEMORY_BASIC_INFORMATION pages;
    // Goes from region to region until VirtualQuery fails, past the last address that a process
    // can use.
    for (uintptr_t at = 0; VirtualQuery(reinterpret_cast<void*>(at), &pages, sizeof pages); at += pages.RegionSize) {
        const uintptr_t first = reinterpret_cast<uintptr_t>(pages.BaseAddress), end = first + pages.RegionSize;
        const bool heapHolds =
            std::ranges::any_of(heapMemory, [&](Range held) { return first < held.end && held.first < end; });
        if (pages.State == MEM_COMMIT && pages.Type == MEM_PRIVATE && !heapHolds) bytes += pages.RegionSize;
        // A region that ends at the very top of the address space has an end that wraps to 0.
        // Without this the walk would start over.
        if (end < first) break;
    }
    return bytes;
}

void PrintHeading() {
    if (quickRun) std::puts("A quick run with tiny sizes: these figures mean nothing.");
    Print({"work", "Korvala", "baseline", "result", "target", true});
}

void Report(const Row& row) {
    if (!testing::Test::HasFailure()) Print(row);
}

void ReportTimes(const std::string& work, Medians seconds, double highestRatio) {
    // The verdict uses the unrounded ratio: 115.2 ms against 100 ms prints as 1.15 x, yet misses a
    // target of 1.15.
    const double ratio = seconds.ours / seconds.baseline;
    Report({work, Format("%.1f ms", seconds.ours * 1000), Format("%.1f ms", seconds.baseline * 1000),
            Format("%.2f x", ratio), Format("at most %g x", highestRatio), ratio <= highestRatio});
}

}  // namespace korvala::test
