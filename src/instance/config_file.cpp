/*
 * Translates between the settings and their text form through one table, kKeys, which ties each
 * key to a member of ConfigSettings. The type of that member picks the ReadField and WrittenField
 * overloads, so a new type in the variant needs both directions. ReadConfigFile finds the file and
 * passes its text to ParseConfig, which cuts it into lines for ReadLine; a key that is not in the
 * table goes on to ReadUnwrittenKey. FormatConfig walks the same table to write the file. Reading
 * goes over values already held, so a bad or missing line leaves the earlier value in place.
 */
#include "instance/config_file.h"

#include <algorithm>
#include <variant>

#include "instance/file.h"
#include "instance/text.h"
#include "instance/values.h"
#include "platform/process.h"

namespace korvala {
namespace {

constexpr size_t kMaxLine = 255;  // a longer line is read as several
constexpr size_t kMaxShortText = 80;
constexpr size_t kMaxPipes = 32;

using Config = ConfigSettings;
template <typename Entry>
using ServerList = std::array<Entry, kRemoteServerListSize>;

// Set apart from a plain string member because a text takes the rest of its line, blanks included,
// whereas the strings of a server list are read word by word.
struct TextField {
    std::string Config::*member;
    size_t maxLength = kMaxShortText;
};

// afterRead brings settings that depend on this one up to date, and runs only if the value was
// taken.
struct Key {
    std::string_view name;
    std::variant<int Config::*, float Config::*, uint16_t Config::*, TextField, std::array<int, 3> Config::*,
                 std::array<float, 12> Config::*, ServerList<std::string> Config::*, ServerList<uint16_t> Config::*>
        field;
    void (*afterRead)(Config&) = nullptr;
};

void CountTwoPipes(Config& config) {
    config.pipeCount = 2;
}

// Clears the list first, so that reading the file again does not append to the old names. Three
// names give a pipeCount of 3; names past kMaxPipes are dropped.
void SplitPipes(Config& config) {
    config.pipes.clear();
    TextReader in(config.multiPipe);
    for (std::string_view name = in.word(); !name.empty() && config.pipes.size() < kMaxPipes; name = in.word()) {
        config.pipes.emplace_back(name);
    }
    config.pipeCount = static_cast<int>(config.pipes.size());
}

// In the order in which they are written.
constexpr Key kKeys[] = {
    {"projWidth", &Config::projWidth},
    {"projHeight", &Config::projHeight},
    {"eyeDist", &Config::eyeDist},
    {"viewDist", &Config::viewDist},
    {"viewShift", &Config::viewShift},
    {"nearDist", &Config::nearDist},
    {"farDist", &Config::farDist},
    {"maxTool", &Config::maxTool},
    {"changeMaterial", &Config::changeMaterial},
    {"changeMatrix", &Config::changeMatrix},
    {"maxSubCameras", &Config::maxSubCameras},
    {"liveConnect", &Config::liveConnect},
    {"useOpenglVertexArray", &Config::useOpenglVertexArray},
    {"useExtVertexArray", &Config::useExtVertexArray},
    {"useOpenglTextureObject", &Config::useOpenglTextureObject},
    {"useExtTextureObject", &Config::useExtTextureObject},
    {"useRenderingOptimization", &Config::useRenderingOptimization},
    {"useDisplayList", &Config::useDisplayList},
    {"useMipMap", &Config::useMipMap},
    {"maxTextureWidth", &Config::maxTextureWidth},
    {"maxTextureHeight", &Config::maxTextureHeight},
    {"textureMode", &Config::textureMode},
    {"textureQuality", &Config::textureQuality},
    {"antiAliasing", &Config::antiAliasing},
    {"antiAliasingSamples", &Config::antiAliasingSamples},
    {"quadricResolutionHQ", &Config::quadricResolutionHQ},
    {"quadricResolutionLQ", &Config::quadricResolutionLQ},
    {"progressiveForeground", &Config::progressiveForeground},
    {"stereoWidth", &Config::stereoWidth},
    {"stereoHeight", &Config::stereoHeight},
    {"stereoOffset", &Config::stereoOffset},
    {"stereoOldStyle", &Config::stereoOldStyle},
    {"stereoEmbed", &Config::stereoEmbed},
    {"dualHead", &Config::dualHead, CountTwoPipes},
    {"multiPipe", TextField{&Config::multiPipe, kMaxLine}, SplitPipes},
    {"backgroundColor", TextField{&Config::backgroundColor}},
    {"setmonStereo", TextField{&Config::setmonStereo}},
    {"setmonDefault", TextField{&Config::setmonDefault}},
    {"logiDevice", TextField{&Config::logiDevice}},
    {"fastrakDevice", TextField{&Config::fastrakDevice}},
    {"vlDevice", &Config::vlDevice},
    {"useVl", &Config::useVl},
    {"vlFramerate", &Config::vlFramerate},
    {"useCMS", &Config::useCMS},
    {"useSpaceMouse", &Config::useSpaceMouse},
    {"useSpaceBall", &Config::useSpaceBall},
    {"headTracking", &Config::headTracking},
    {"fastrakTracker", &Config::fastrakTracker},
    {"fastrakStylus", &Config::fastrakStylus},
    {"fastrakWand", &Config::fastrakWand},
    {"fastrakHemisphere", &Config::fastrakHemisphere},
    {"logiMatrix", &Config::logiMatrix},
    {"fastrakMatrix", &Config::fastrakMatrix},
    {"remoteDestinationHost", &Config::remoteDestinationHost},
    {"remoteDestinationPort", &Config::remoteDestinationPort},
    {"remoteOwnPort", &Config::remoteOwnPort},
    {"socketBufferSize", &Config::socketBufferSize},
    {"monitorProfile", TextField{&Config::monitorProfile, kMaxLine}},
    {"mpegGamma", &Config::mpegGamma},
    {"checkRemoteURL", &Config::checkRemoteURL},
    {"maxVideoWidth", &Config::maxVideoWidth},
    {"maxVideoHeight", &Config::maxVideoHeight},
    {"videoWidth", &Config::videoWidth},
    {"videoHeight", &Config::videoHeight},
    {"maxVideoDepth", &Config::maxVideoDepth},
};

// Each Read takes what follows a key's colon and leaves the value alone when that does not parse.

template <typename Number>
bool Read(TextReader& in, Number& value) {
    // The overloads for ports, floats and host names are no templates and win over this one, which
    // leaves it the int settings.
    const std::optional<int> number = in.integer();
    if (number) value = static_cast<Number>(*number);
    return number.has_value();
}

// A number that is no port is taken, so that a list goes on with its next entry, and stored nowhere.
bool Read(TextReader& in, uint16_t& port) {
    const std::optional<int> number = in.integer();
    if (const std::optional<uint16_t> taken = AsPort(number)) port = *taken;
    return number.has_value();
}

bool Read(TextReader& in, float& value) {
    return in.floats({&value, 1}) == 1;
}

bool Read(TextReader& in, std::string& host) {
    const std::string_view word = in.word();
    if (!word.empty()) host = word.substr(0, kMaxHostName);
    return !word.empty();
}

template <typename Number, size_t kCount>
bool Read(TextReader& in, std::array<Number, kCount>& values) {
    // Filled apart from the setting, so that a list cut short changes nothing: eleven numbers for
    // a matrix of twelve leave the old matrix whole.
    std::array<Number, kCount> all{};
    for (Number& value : all) {
        if (!Read(in, value)) return false;
    }
    values = all;
    return true;
}

// Unlike the other lists, the server list may be given in part.
template <typename Entry>
bool Read(TextReader& in, ServerList<Entry>& entries) {
    // Entries are stored as they are read. Two hosts replace entries 0 and 1, and the rest keep
    // their values. The size is tested before Read, or a full list would be indexed past its end.
    size_t count = 0;
    while (count < entries.size() && Read(in, entries[count])) ++count;
    return count > 0;
}

// A text begins behind the one character that follows the colon.
bool ReadText(TextReader in, std::string& text, size_t maxLength) {
    // The rest is kept before word() moves the reader on. For "logiDevice: COM1" it is " COM1",
    // and the text becomes "COM1". A value of nothing but blanks is refused, which also ensures
    // that substr(1) has a character to skip.
    const std::string_view value = in.rest();
    if (in.word().empty()) return false;
    text = value.substr(1, maxLength);
    return true;
}

template <typename Value>
bool ReadField(TextReader in, Config& config, Value Config::*member) {
    return Read(in, config.*member);
}

bool ReadField(TextReader in, Config& config, TextField field) {
    return ReadText(in, config.*field.member, field.maxLength);
}

// Serves the ports too, since uint16_t promotes to int.
std::string Written(int value) {
    return Format(" %d", value);
}

// %g keeps six significant digits, so 0.1234567 comes back from the file as 0.123457.
std::string Written(float value) {
    return Format(" %g", value);
}

// The space is the one character that ReadText skips, so a text does not gain a blank each time it
// is written and read.
std::string Written(const std::string& text) {
    return " " + text;
}

template <typename Value, size_t kCount>
std::string Written(const std::array<Value, kCount>& values) {
    std::string text;
    for (const Value& value : values) text += Written(value);
    return text;
}

template <typename Value>
std::string WrittenField(const Config& config, Value Config::*member) {
    return Written(config.*member);
}

std::string WrittenField(const Config& config, TextField field) {
    return Written(config.*field.member);
}

// The wall is stored only if SetupWall accepts it; otherwise walls[index] stays as it was.
void DefineWall(Config& config, int index, const Wall& wall) {
    if (SetupWall(config.wallFrames[index], wall)) config.walls[index] = wall;
}

// The key is "wall" and the index, with nothing else before the colon.
void ReadWall(Config& config, std::string_view number, TextReader values) {
    TextReader key(number);
    const int index = key.integer().value_or(-1);
    // Three corners of three coordinates: as in the default wall of ParseConfig, lower left, lower
    // right and upper left. "wall2" gives index 2, while "wall" alone gives -1 and "wall2x" does
    // not reach the end of the key, so both are ignored.
    std::array<float, 9> v{};
    if (!key.atEnd() || index < 0 || index >= kMaxWalls || !Read(values, v)) return;
    DefineWall(config, index, {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, true});
}

// Keys that are read but never written: the walls, and names from before the server list.
void ReadUnwrittenKey(Config& config, std::string_view name, TextReader values) {
    if (TextReader key(name); key.skip("wall")) ReadWall(config, key.rest(), values);
    // The old names knew a single destination, which goes into the first entry of the list. If a
    // file holds both forms, the later line wins.
    if (name == "cscwDestinationHost") ReadText(values, config.remoteDestinationHost[0], kMaxHostName);
    if (name == "cscwDestinationPort") Read(values, config.remoteDestinationPort[0]);
    if (name == "cscwOwnPort") Read(values, config.remoteOwnPort);
}

void ReadLine(Config& config, std::string_view line) {
    TextReader in(line);
    const std::string_view name = in.until(':');
    const Key* key = std::ranges::find(kKeys, name, &Key::name);
    if (key == std::end(kKeys)) return ReadUnwrittenKey(config, name, in);
    // The reader is handed on by value, so each overload starts right behind the colon.
    const bool taken = std::visit([&](auto field) { return ReadField(in, config, field); }, key->field);
    if (taken && key->afterRead) key->afterRead(config);
}

std::string ReadWholeFile(std::FILE* file) {
    std::string text;
    // fread returns 0 at the end and on an error alike, so a failed read yields the text gathered
    // so far.
    char block[4096];
    while (const size_t count = std::fread(block, 1, sizeof block, file)) text.append(block, count);
    return text;
}

}  // namespace

void ParseConfig(ConfigSettings& config, std::string_view text) {
    for (TextReader in(text); !in.atEnd();) {
        std::string_view line = in.until('\n');
        // The file is read in binary mode but written in text mode, which on Windows ends lines
        // with "\r\n".
        if (line.ends_with('\r')) line.remove_suffix(1);
        // A line of 600 characters is read as pieces of 255, 255 and 90, each looked up as a line
        // of its own. An empty line makes no pass.
        for (size_t at = 0; at < line.size(); at += kMaxLine) ReadLine(config, line.substr(at, kMaxLine));
    }
    // Comes after the last line, so that the size counts wherever it stands in the file. A width
    // of 40 and a height of 30 give the corners (-20, -15), (20, -15) and (-20, 15) at depth 0. A
    // wall 0 from the file or an earlier call is kept.
    if (!config.walls[0].defined) {
        const float x = config.projWidth / 2;
        const float y = config.projHeight / 2;
        DefineWall(config, 0, {{-x, -y, 0}, {x, -y, 0}, {-x, y, 0}, true});
    }
}

std::string FormatConfig(const ConfigSettings& config) {
    // The path is there for the reader of the file: qsfConfig is no key of the table and is
    // ignored when read back.
    std::string text = "# Korvala 1.8 Configuration\nqsfConfig: " + config.configPath + "\n";
    for (const Key& key : kKeys) {
        text.append(key.name).append(":");
        text += std::visit([&](auto field) { return WrittenField(config, field); }, key.field) + "\n";
    }
    return text;
}

// An empty configPath marks the first call. If that call finds no file, it writes the defaults and
// parses nothing, so the default wall is then set up only by a later call.
void ReadConfigFile() {
    const bool first = settings.configPath.empty();
    if (first) {
        const std::string browser = ExecutablePath();
        settings.configPath = browser.substr(0, browser.rfind('\\')) + "\\Plugins\\qsfconf.txt";
    }
    if (const File file = OpenFile(settings.configPath, "rb")) {
        ParseConfig(settings, ReadWholeFile(file.get()));
    } else if (!first) {
        // No file can be had, as in a read-only installation; stereo still needs its default wall.
        ParseConfig(settings, "");
    } else if (const File created = OpenFile(settings.configPath, "w")) {
        std::fputs(FormatConfig(settings).c_str(), created.get());
    }
}

}  // namespace korvala
