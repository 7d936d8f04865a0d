/*
 * Appends timed events to a fixed array in the instance, empties it, and works out the transfer
 * time.
 */
#include "instance/measurement.h"

#include "instance/instance.h"
#include "platform/clock.h"

namespace korvala {

void RecordMeasurement(PluginInstance* inst, Measure code, int64_t value) {
    const LockGuard locked(inst->measurementLock);
    if (inst->measurementCount == kMaxMeasurements) return;
    // The tick is read under the lock, so entries stand in the order in which they were timed.
    inst->measurementLog[inst->measurementCount++] = {code, static_cast<int32_t>(value), TickCount()};
}

void ResetMeasurement(PluginInstance* inst) {
    const LockGuard locked(inst->measurementLock);
    // Old entries stay in the array; only those below the count are valid.
    inst->measurementCount = 0;
}

void NoteTransferEnd(PluginInstance* inst) {
    inst->transferTime = static_cast<float>(SecondsBetween(inst->newStreamTime, PerformanceCounter()));
}

}  // namespace korvala
