// The verbs "get" and "set", and the one table of properties that serves both.
#pragma once

#include "command/call.h"

namespace korvala {

// "get <object> <key>". Exactly one blank stands before the key, and nothing after it.
CommandResult GetProperty(LineCall& call);

// "set <object> <key> <value>". A value that is no number counts as 0.
CommandResult SetProperty(LineCall& call);

}  // namespace korvala
