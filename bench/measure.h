// Timing, and the rows of the table.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvala::test {

// Tiny sizes and a single round: enough to see that everything runs.
inline bool quickRun = false;

inline int Sized(int full, int quick) {
    return quickRun ? quick : full;
}

inline constexpr double kMegabyte = 1 << 20;

double SecondsOf(const std::function<void()>& work);
double Median(std::vector<double> values);

// Does the work once and returns its seconds, so that it can prepare and check outside of them.
using Trial = std::function<double()>;

Trial Timed(std::function<void()> work);

struct Medians {
    double ours, baseline;
};

// The two take turns, also at going first, so that whatever else the machine does hits both alike. A first round warms
// up and is not counted.
Medians Compare(int rounds, const Trial& ours, const Trial& baseline);
// The same for any number of trials, which take turns at going first. Returns their medians in their order.
std::vector<double> CompareAll(int rounds, const std::vector<Trial>& trials);

// The bytes that the process holds for what it allocates: those in use in its heaps, and its committed private pages
// outside them, where the plug-in keeps its large blocks.
double HeldBytes();

struct Row {
    std::string work, ours, baseline, outcome, target;
    bool met;
};

void PrintHeading();
// Prints nothing once a check of the running measurement has failed.
void Report(const Row& row);
void ReportTimes(const std::string& work, Medians seconds, double highestRatio);

}  // namespace korvala::test
