// Wine may swallow a crash inside a window procedure and carry on. A host must not.
#pragma once

namespace browser {

// From now on any fault, on any thread, is described on the standard error output and ends the process.
void ReportCrashes();

}  // namespace browser
