// The verb "save": any word, the kind of file, and the file's name to the end of the line.
#pragma once

#include "command/call.h"

namespace korvala {

CommandResult Save(LineCall& call);

}  // namespace korvala
