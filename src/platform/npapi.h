// The browser's plug-in interface, as far as Korvala uses it. Every record here crosses the boundary to the browser,
// so its layout is held by assertions.
#pragma once

#include <cstddef>
#include <cstdint>

using NPError = int16_t;
using NPReason = int16_t;
using NPBool = uint8_t;
using NPMIMEType = char*;

enum : NPError {
    NPERR_NO_ERROR = 0,
    NPERR_GENERIC_ERROR = 1,
    NPERR_INVALID_INSTANCE_ERROR = 2,
    NPERR_INVALID_FUNCTABLE_ERROR = 3,
    NPERR_OUT_OF_MEMORY_ERROR = 5,
    NPERR_INCOMPATIBLE_VERSION_ERROR = 8,
    NPERR_INVALID_URL = 10,
};

enum : NPReason { NPRES_DONE = 0, NPRES_NETWORK_ERR = 1, NPRES_USER_BREAK = 2 };

enum : uint16_t { NP_EMBED = 1, NP_FULL = 2 };  // how an instance is shown or printed
enum : uint16_t { NP_NORMAL = 1 };              // a stream that is delivered in blocks

// A version is the major number in the high byte and the minor number in the low byte.
enum : uint16_t { NP_VERSION_MAJOR = 0, NPVERS_HAS_STREAMOUTPUT = 8, NPVERS_HAS_NOTIFICATION = 9 };

struct NPP_t {
    void* pdata;  // the plug-in's
    void* ndata;  // the browser's
};
using NPP = NPP_t*;

struct NPStream {
    void* pdata;
    void* ndata;
    const char* url;
    uint32_t end;  // announced size; 0 when unknown
    uint32_t lastmodified;
    void* notifyData;
};

struct NPRect {
    uint16_t top, left, bottom, right;
};

struct NPWindow {
    void* window;
    int32_t x, y;
    uint32_t width, height;
    NPRect clipRect;
    int type;
};

struct NPFullPrint {
    NPBool pluginPrinted;
    NPBool printOne;
    void* platformPrint;
};

struct NPPrint {
    uint16_t mode;
    union {
        NPFullPrint fullPrint;
    } print;
};

struct NPSavedData;

// The leading entries of the browser's table; a browser may append more.
struct NPNetscapeFuncs {
    uint16_t size;
    uint16_t version;
    NPError (*geturl)(NPP, const char* url, const char* target);
    void* posturl;
    void* requestread;
    NPError (*newstream)(NPP, NPMIMEType type, const char* target, NPStream** stream);
    int32_t (*write)(NPP, NPStream*, int32_t len, void* buffer);
    NPError (*destroystream)(NPP, NPStream*, NPReason);
    void (*status)(NPP, const char* message);
    const char* (*uagent)(NPP);
    void* memalloc;
    void* memfree;
    void* memflush;
    void* reloadplugins;
    void* getJavaEnv;
    void* getJavaPeer;
    NPError (*geturlnotify)(NPP, const char* url, const char* target, void* notifyData);
};

// The leading entries of the plug-in's table, which the browser owns.
struct NPPluginFuncs {
    uint16_t size;
    uint16_t version;
    NPError (*newp)(NPMIMEType, NPP, uint16_t mode, int16_t argc, char* argn[], char* argv[], NPSavedData*);
    NPError (*destroy)(NPP, NPSavedData**);
    NPError (*setwindow)(NPP, NPWindow*);
    NPError (*newstream)(NPP, NPMIMEType, NPStream*, NPBool seekable, uint16_t* stype);
    NPError (*destroystream)(NPP, NPStream*, NPReason);
    void (*asfile)(NPP, NPStream*, const char* fileName);
    int32_t (*writeready)(NPP, NPStream*);
    int32_t (*write)(NPP, NPStream*, int32_t offset, int32_t len, void* buffer);
    void (*print)(NPP, NPPrint*);
    int16_t (*event)(NPP, void* event);
    void (*urlnotify)(NPP, const char* url, NPReason, void* notifyData);
    void* javaClass;
    void* getvalue;
    void* setvalue;
};

static_assert(sizeof(NPP_t) == 2 * sizeof(void*));
static_assert(offsetof(NPStream, end) == 3 * sizeof(void*) && sizeof(NPStream) == 4 * sizeof(void*) + 8);
static_assert(offsetof(NPWindow, clipRect) == sizeof(void*) + 16 && offsetof(NPWindow, type) == sizeof(void*) + 24);
static_assert(offsetof(NPPrint, print) == sizeof(void*) && sizeof(NPFullPrint) == 2 * sizeof(void*));
static_assert(offsetof(NPNetscapeFuncs, status) == 7 * sizeof(void*));
static_assert(offsetof(NPNetscapeFuncs, geturlnotify) == 15 * sizeof(void*));
static_assert(offsetof(NPPluginFuncs, urlnotify) == 11 * sizeof(void*));
static_assert(sizeof(NPPluginFuncs) == 15 * sizeof(void*));
