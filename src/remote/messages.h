// What each message code means: its payload, its lines in the log, and what an instance does when it receives it.
#pragma once

#include "instance/instance.h"
#include "remote/wire.h"
#include "render/annotations.h"

namespace korvala {

// An option whose value is all that its message carries.
using SharedOption = int PluginInstance::*;

struct Receipt;

struct MessageType {
    MessageCode code;
    PayloadLayout payload;
    const char* sentAs;  // these two are for the log, and null where it says nothing: see FillCall
    const char* receivedAs;
    void (*apply)(PluginInstance* inst, const Receipt& receipt);
    SharedOption option = nullptr;
};

// Null for a code that means nothing, and for an option that the peers do not share.
const MessageType* FindMessageType(MessageCode code);
const MessageType* FindMessageType(SharedOption option);

// Puts the numbers, in order, in place of "%f" and "%d", and the text in place of "%s".
std::string FillCall(std::string_view call, const Arguments& arguments);

// The text of an Annotation message: slot, lifetime, font, size, style, placement, red, green and blue, each followed
// by one blank, and then the annotation's text as it is.
std::string AnnotationLine(int slot, const Annotation& annotation);

// For the window thread. A message that makes no sense changes nothing. May show a message box.
void ApplyMessage(PluginInstance* inst, const RemoteMessage& message, int connection);

}  // namespace korvala
