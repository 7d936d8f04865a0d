/*
 * Renders the measurement log of an instance in two forms, an HTML table and a plain text file.
 * Both begin by copying the log under its lock, so that formatting and disk access run on a
 * private snapshot. For the page, MeasurementBody walks the events once, in log order. Each row is
 * built from its event and from the History that earlier rows left behind, and only then is the
 * event itself remembered. The text file needs no history: it writes times, codes and values as
 * they are.
 */
#include "command/measurement_report.h"

#include <cinttypes>
#include <map>
#include <optional>
#include <vector>

#include "command/html_page.h"
#include "instance/file.h"
#include "instance/text.h"

namespace korvala {
namespace {

constexpr uint32_t kMillisecondsPerSecond = 1000, kMicrosecondsPerMillisecond = 1000;
// One byte per millisecond is 8000 bits per second, or 0.008 Mbit/s. So 500000 bytes in 40 ms are
// 12500 bytes per millisecond, which gives 100 Mbit/s.
constexpr double kMegabitsPerSecondPerBytePerMillisecond = 0.008;
constexpr char kEmptyCell[] = "<td>&nbsp;";

// What the rows so far leave for the later ones. Times are milliseconds since the first event.
struct History {
    // Optional because 0 is a valid time, that of the first event, and so cannot stand for "not
    // yet seen".
    std::optional<uint32_t> paintStart, paintSwapped;
    // Keyed by stream number, which is the value of a New event less one.
    std::map<int32_t, uint32_t> streamStart;
    int64_t bytes = 0, polygons = 0;
};

// Only the first measurementCount entries are in use, so the copy stops there. Events logged after
// the lock is released do not appear in this report.
std::vector<MeasurementEvent> CopyLog(PluginInstance* inst) {
    const LockGuard locked(inst->measurementLock);
    return {inst->measurementLog.begin(), inst->measurementLog.begin() + inst->measurementCount};
}

// The remainder is padded to three digits, or 12045 ms would read as "12.45" and not "12.045".
std::string Seconds(uint32_t milliseconds) {
    return Format("%u.%03u", milliseconds / kMillisecondsPerSecond, milliseconds % kMillisecondsPerSecond);
}

// Everything but 0 and 1, negative values included, gets the third text.
const char* OneOfThree(int value, const char* zero, const char* one, const char* other) {
    return value == 0 ? zero : value == 1 ? one : other;
}

// The caller leaves the Event cell open. New and Destroy use this to add a word to it before they
// open the Property cell; the other cases open the Property cell at once. Whatever is returned
// must therefore contain exactly one "<td>", or the columns shift.
std::string PropertyCell(const MeasurementEvent& event, const History& history) {
    const int value = event.value;
    switch (event.code) {
        // Value 0 is the plugin itself and streams count from 1, so value 3 is shown as stream 2.
        case Measure::New: return value == 0 ? "Plugin<td>&nbsp;" : Format("Stream<td>%d", value - 1);
        case Measure::Destroy: return Format("Stream<td>%d", value);
        case Measure::Redraw: return Format("<td bgcolor=#ffa0a0>%d bytes", value);
        case Measure::RenderingOptimization:
        case Measure::OpenglVertexArray:
        case Measure::ExtVertexArray:
        case Measure::OpenglTextureObject:
        case Measure::ExtTextureObject: return value ? "<td>Yes" : "<td>No";
        case Measure::DisplayList: return Format("<td>%s", OneOfThree(value, "No", "Compile", "Compile and Execute"));
        case Measure::PaintInit:
        case Measure::PaintStart:
        case Measure::PaintEnd:
        case Measure::PaintSwapped: return Format("<td>%s", OneOfThree(value, "1. eye", "2. eye", "Display list"));
        case Measure::PolygonCount: return Format("<td>%" PRId64 " polygons", value - history.polygons);
        case Measure::DataInput: return Format("<td>%s", OneOfThree(value, "Initialization", "Frame Start", "Exit"));
        case Measure::DataRead: return Format("<td bgcolor=#a0a0ff>%d bytes", value);
        case Measure::NewFrame: return Format("<td>%d. frame", value);
        default: return kEmptyCell;
    }
}

double MegabitsPerSecond(int64_t bytes, uint32_t milliseconds) {
    return bytes * kMegabitsPerSecondPerBytePerMillisecond / milliseconds;
}

// The count becomes a double before the multiplication, so the fraction is kept: 1 frame in 40 ms
// gives 25.0.
double PerSecond(int64_t count, uint32_t milliseconds) {
    return static_cast<double>(count) * kMillisecondsPerSecond / milliseconds;
}

// A period of 40 ms gives "0.040 s since ..." and "25.000 frames/s". Two events in the same
// millisecond give a period of 0, and the rate is left out to avoid dividing by it.
std::string FrameRateCell(const char* since, uint32_t period) {
    return Format("<td>%s s since %s\n", Seconds(period).c_str(), since) +
           (period ? Format("<br>%.3f frames/s\n", PerSecond(1, period)) : "");
}

std::string RemarksCell(const MeasurementEvent& event, uint32_t time, const History& history) {
    // The same subtraction measures two things. At PaintStart the history still holds the previous
    // PaintStart, so the period is a whole frame; at PaintEnd it holds the one that began this
    // paint, so the period is the drawing time. The first PaintStart has nothing to refer to and
    // falls through to the empty cell.
    if ((event.code == Measure::PaintStart || event.code == Measure::PaintEnd) && history.paintStart) {
        const uint32_t period = time - *history.paintStart;
        std::string cell = FrameRateCell("PaintStart", period);
        if (event.code == Measure::PaintEnd && period) {
            cell += Format("<br>%.1f polygons/s\n<br>%.3f Mbit/s rendering rate\n", PerSecond(history.polygons, period),
                           MegabitsPerSecond(history.bytes, period));
        }
        return cell;
    }
    if (event.code == Measure::PaintSwapped && history.paintSwapped) {
        return FrameRateCell("PaintSwap", time - *history.paintSwapped);
    }
    if (event.code == Measure::Destroy) {
        const auto start = history.streamStart.find(event.value);
        // A stream whose New is not in the log is timed from the first event, at time 0.
        const uint32_t period = time - (start == history.streamStart.end() ? 0 : start->second);
        return Format("<td>%.3f Mbit/s transfer rate\n", MegabitsPerSecond(history.bytes, period));
    }
    return Format("%s\n", kEmptyCell);
}

// Must run after both cells of the row are built, because they compare the event with what came
// before it.
void Remember(const MeasurementEvent& event, uint32_t time, History& history) {
    switch (event.code) {
        case Measure::New: history.streamStart[event.value - 1] = time; break;
        case Measure::Redraw:
        case Measure::DataRead: history.bytes = event.value; break;
        case Measure::PaintStart: history.paintStart = time; break;
        case Measure::PaintSwapped: history.paintSwapped = time; break;
        case Measure::PolygonReset: history.polygons = 0; break;
        case Measure::PolygonCount: history.polygons = event.value - history.polygons; break;
        default: break;
    }
}

std::string MeasurementBody(PluginInstance* inst) {
    const std::vector<MeasurementEvent> log = CopyLog(inst);
    if (log.empty()) return "";

    std::string html = Format("%zu samples:<p>\n%s<tr><th>Time [s]<th>Diff. [s]<th>Event<th>Property<th>Remarks\n",
                              log.size(), kTableStart);
    History history;
    uint32_t previousTime = 0;
    for (const MeasurementEvent& event : log) {
        // Unsigned arithmetic keeps the difference right when the tick counter wraps at 32 bits:
        // from 4294967290 to 10 is 16 ms.
        const uint32_t time = event.tick - log.front().tick;
        html += Format("  <tr><td align=right>%s<td align=right>%s<td>%s ", Seconds(time).c_str(),
                       Seconds(time - previousTime).c_str(), MeasurementEventNames[static_cast<size_t>(event.code)]);
        html += PropertyCell(event, history) + RemarksCell(event, time, history);
        Remember(event, time, history);
        previousTime = time;
    }
    const auto count = [&](Measure code) { return std::ranges::count(log, code, &MeasurementEvent::code); };
    return html +
           Format("</table>\n<p>NewFrame: %td, Redraw: %td.\n", count(Measure::NewFrame), count(Measure::Redraw));
}

}  // namespace

void ShowMeasurement(PluginInstance* inst) {
    ShowInformationPage(inst, {"Measurement", "qsf_measurement", MeasurementBody});
}

bool SaveMeasurement(PluginInstance* inst, const std::string& fileName) {
    const std::vector<MeasurementEvent> log = CopyLog(inst);
    if (log.empty()) return true;
    const File file = OpenFile(fileName, "w");
    if (!file) return false;

    const uint32_t first = log.front().tick;
    // A clock of 12345 ms is written as "12 345000".
    std::fprintf(file.get(), "0 0 %u %u\n", first / kMillisecondsPerSecond,
                 first % kMillisecondsPerSecond * kMicrosecondsPerMillisecond);
    for (const MeasurementEvent& event : log) {
        // Widened to 64 bits before the multiplication, since microseconds would overflow 32 bits
        // after about 71 minutes.
        std::fprintf(file.get(), "%" PRId64 " %d %d\n", int64_t{event.tick - first} * kMicrosecondsPerMillisecond,
                     static_cast<int>(event.code), event.value);
    }
    // The results of the single prints are not looked at, because the stream keeps its error flag.
    // The flush forces out what is still buffered, so that a full disk shows up here and not after
    // the return.
    return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

}  // namespace korvala
