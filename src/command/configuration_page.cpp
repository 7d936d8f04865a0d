/*
 * Builds an HTML report on the platform, the settings and the scene of one instance. Each section
 * function returns a finished piece of HTML, and ConfigurationBody joins the pieces under the
 * instance lock. The section functions take no lock of their own, so they have to be called from
 * there. ShowConfiguration passes that function to ShowInformationPage, which calls it and sends
 * the result to the browser.
 */
#include "command/configuration_page.h"

#include <algorithm>
#include <cinttypes>
#include <initializer_list>
#include <utility>

#include "command/html_page.h"
#include "instance/settings.h"
#include "instance/text.h"
#include "render/word_reader.h"

namespace korvala {
namespace {

// Stands both for a value outside a list of names and for a gap within one.
constexpr char kUnknown[] = "???";
constexpr char kUnsupported[] = ",<br><em>but not supported in this version!</em>";

// ObjectSummary looks names up by record type number, so the order has to follow RecordType;
// FaceSet, for example, is number 5. A type added without a name here would leave a null pointer
// at the end, which then goes to a %s.
constexpr std::array<const char*, kRecordTypeCount> kRecordTypeNames = {
    "Header",     "AsciiText", "Cone",          "Cube",       "Cylinder",         "FaceSet",   "LineSet",
    "PointSet",   "Sphere",    "Info",          "Material",   "ProjectionMatrix", "Texture2",  "Texture2Matrix",
    "Camera",     "Light",     "MaxLight",      "End",        "Billboard",        "Transform", "Interpolator",
    "TimeSensor", "Steering",  "ElevationGrid", "TensorField"};

// The index is the topology number. The empty strings keep the others in their places.
constexpr std::array<const char*, kFaceSetTopologies> kTopologyNames = {
    "", "Polygon", "Triangles", "Triangle Strip", "Quads", "Quad Strip", "", ""};

struct Column {
    const char* title;
    int percent;
};

const char* Choice(int value, std::initializer_list<const char*> names) {
    return value >= 0 && value < std::ssize(names) ? names.begin()[value] : kUnknown;
}

const char* Enabled(int on) {
    return on ? "Enabled" : "Disabled";
}

const char* YesOrNo(bool yes) {
    return yes ? "yes" : "no";
}

std::string Numbers(Vec3 v) {
    return Format("%g %g %g", v.x, v.y, v.z);
}

std::string Numbers(Quat q) {
    return Format("%g %g %g %g", q.x, q.y, q.z, q.w);
}

// Leaves the table open: the caller adds the rows and the closing tag. The heading and titles go
// in as they are, so they must already be fit for HTML.
std::string SummaryStart(const std::string& heading, std::initializer_list<Column> columns) {
    std::string html = "<h3>" + heading + "</h3>\n" + kTableStart + "<tr>";
    for (const Column& column : columns) html += Format("<th width=\"%d%%\">%s</th>", column.percent, column.title);
    return html + "</tr>\n";
}

std::string Platform(const PluginInstance* inst) {
    // Used twice below, in a quoted attribute and as the text of the link. The escaping covers the
    // double quote, so one string serves both.
    const std::string path = EscapeHtml(settings.configPath);
    return Format(
        "<dl><dt>Your QSF plugin version: <dd>Korvala 1.8 for Windows/OpenGL, 24.02.2007, %zu-bit module<p>\n"
        "<dt>Your OpenGL renderer: <dd>%s<p>\n"
        "<dt>Your OpenGL extensions: <dd>%s<p>\n"
        "<dt>Your WGL extensions: <dd>%s<p>\n"
        "<dt>Your active configuration file: <dd><a target=\"_blank\" href=\"file://%s\">%s</a><p></dl>\n",
        sizeof(void*) * CHAR_BIT, inst->platformText.c_str(), EscapeHtml(inst->glExtensions).c_str(),
        EscapeHtml(inst->wglExtensions).c_str(), path.c_str(), path.c_str());
}

std::string PipesAndWalls() {
    std::string html = settings.dualHead ? "<br>Dual head graphics:\n" : "<br>Multiple graphics pipes:\n";
    for (const std::string& pipe : settings.pipes) html += " \"" + EscapeHtml(pipe) + "\"\n";
    for (int number = 0; number < kMaxWalls; ++number) {
        // A wall is shown under its place in the table, so undefined ones leave gaps: with walls 0
        // and 2 defined, the numbers shown are 0 and 2.
        const Wall& wall = settings.walls[number];
        if (!wall.defined) continue;
        html += Format("<br>Wall %d: bottom_left (%s) bottom_right (%s) top_left (%s)\n", number,
                       Numbers(wall.bottom_left).c_str(), Numbers(wall.bottom_right).c_str(),
                       Numbers(wall.top_left).c_str());
    }
    return html;
}

std::string Stereo() {
    std::string html = Format(" %s mode,<br> %s used for embedded windows\n",
                              settings.stereoOldStyle ? "Old-style" : "Quad-buffer", settings.stereoEmbed ? "" : "not");
    // A single pipe without dual head is the plain case and is not listed.
    if (settings.dualHead || settings.pipes.size() > 1) html += PipesAndWalls();
    if (settings.stereoOldStyle) {
        html += Format("<br>Old-style stereo on: \"%s\"<br>Old-style stereo off: \"%s\"\n",
                       EscapeHtml(settings.setmonStereo).c_str(), EscapeHtml(settings.setmonDefault).c_str());
    }
    return html;
}

std::string Navigation(const PluginInstance* inst) {
    // Only the entries at kSceneObject are shown, whatever object is current. The temporary
    // strings behind the c_str() calls live until Format has returned.
    return Format(
        "quatobject: %s<br>\nquatanimate: %s<br>\nquatcamera: %s<br>\nquatfocal: %s<br>\n"
        "translation: %s<br>\nscale: %g\n",
        Numbers(inst->objectRotation[kSceneObject].orientation).c_str(),
        Numbers(inst->objectRotation[kSceneObject].delta).c_str(),
        Numbers(inst->cameraRotation[kSceneObject].orientation).c_str(),
        Numbers(inst->focalRotation[kSceneObject].orientation).c_str(),
        Numbers(inst->objectTranslation[kSceneObject].offset).c_str(), inst->objectScale[kSceneObject].scale);
}

std::string SettingsTable(const PluginInstance* inst) {
    const ConfigSettings& s = settings;
    // Puts a space before a value, as the literal formats of other rows do.
    const auto spaced = [](const std::string& text) { return " " + text; };
    // The values are already HTML, since some contain line breaks or emphasis, and the loop below
    // inserts them unchanged. A row that shows free text therefore has to escape it here, as the
    // one for the background colour does. Rows read from inst belong to this instance, while those
    // read from s are shared by all of them.
    const std::pair<const char*, std::string> rows[] = {
        {"Screen size ", Format(" %g cm (width) x %g cm (height)", s.projWidth, s.projHeight)},
        {"View distance, View shift, Eye distance", Format(" %g cm, %g cm, %g cm", s.viewDist, s.viewShift, s.eyeDist)},
        {"Live connect ", spaced(Enabled(s.liveConnect))},
        {"Quadric resolution ",
         Format(" High quality: %d<br>Low quality: %d", s.quadricResolutionHQ, s.quadricResolutionLQ)},
        {"Texture modulation ", Choice(s.textureMode, {"Modulate", "Decal", "Replace"})},
        {"Progressive rendering ", spaced(s.progressiveForeground ? "Foreground" : "Background")},
        {"Default background colour ", EscapeHtml(s.backgroundColor)},
        {"Optimized rendering routines ", spaced(Enabled(inst->optimizedRoutines))},
        {"OpenGL 1.1 vertex array ", spaced(Enabled(s.openglVertexArrayActive))},
        {"Vertex array extension ", spaced(Enabled(s.extVertexArrayActive))},
        {"Display list ", spaced(Enabled(inst->displayListMode))},
        {"OpenGL 1.1 texture object ", spaced(Enabled(s.openglTextureObjectActive))},
        {"Texture object extension ", spaced(Enabled(s.extTextureObjectActive))},
        {"Stereo viewing ", Stereo()},
        {"CMS (Microsoft ICM 2.0)", Enabled(s.useCMS)},
        {"Video texturing", Format("%s,<br>Video device: %d%s", Enabled(s.useVl), s.vlDevice, kUnsupported)},
        {"Head tracking", spaced(Choice(s.headTracking, {"None", "Logitech", "Fastrak"}))},
        {"Logitech tracking device", spaced(EscapeHtml(s.logiDevice) + kUnsupported)},
        {"Fastrak tracking device ", spaced(EscapeHtml(s.fastrakDevice) + kUnsupported)},
        {"CSCW - Computer supported cooperative work",
         Format(" Destination: %s:%d<br>Local port: %d", EscapeHtml(s.remoteDestinationHost[0]).c_str(),
                s.remoteDestinationPort[0], s.remoteOwnPort)},
        {"Streaming socket buffer size",
         Format("%d bytes %s", inst->socketBufferSize, inst->socketBufferSize ? "" : " (default)")},
        {"Monitor ICC profile", EscapeHtml(s.monitorProfile)},
        {"Navigation", Navigation(inst)},
    };
    std::string html = kTableStart;
    for (const auto& [label, value] : rows) {
        html += Format("<tr><td width=\"50%%\">%s</td><td>%s</td></tr>\n", label, value.c_str());
    }
    return html + "</table>\n";
}

// The last cell stays open.
std::string StatsCells(const RecordStats& stats) {
    // ObjectSummary may put a whole table into that cell before closing it, while FaceSetTable
    // closes it at once.
    return Format("<td>%" PRId64 "</td><td>%" PRId64 "</td><td>%" PRId64, stats.count, stats.bytes, stats.primitives);
}

std::string FaceSetTable(const WndProp& wp) {
    std::string html =
        "<table width=100% border=1 cellpadding=3><tr><th width=20%>Topology</th><th width=20%>Bindings</th>"
        "<th width=20%>Count</th><th width=20%>Size (bytes)</th><th width=20%>Primitives</th></tr>\n";
    for (int topology = 0; topology < kFaceSetTopologies; ++topology) {
        const auto& byBindings = wp.faceSetStats[topology];
        // The topology cell spans as many rows as there are bindings in use. With two in use, the
        // first row carries the cell with rowspan 2 and the second has none.
        const auto rows = std::ranges::count_if(byBindings, [](const RecordStats& stats) { return stats.count != 0; });
        // The first row written takes this text and leaves it empty for the others. A topology
        // without records writes no row, so its cell is dropped.
        std::string firstCell = Format("<td rowspan=%td>%s</td>", rows, kTopologyNames[topology]);
        for (int b = 0; b < std::ssize(byBindings); ++b) {
            if (byBindings[b].count == 0) continue;
            // The index packs four fields of two bits each, with n lowest. Index 78 is 64 + 8 + 4
            // + 2, which shows as n:2 m:3 t:0 e:1.
            html += "<tr>" + std::exchange(firstCell, "") +
                    Format("<td>n:%d m:%d t:%d e:%d</td>", b & 3, b >> 2 & 3, b >> 4 & 3, b >> 6 & 3) +
                    StatsCells(byBindings[b]) + "</td></tr>";
        }
    }
    return html + "</table>";
}

std::string ObjectSummary(PluginInstance* inst) {
    const WndProp& wp = *inst->pWndProp;
    std::string html = SummaryStart(
        Format("Object summary (%" PRId64 " bytes, %" PRId64 " primitives)", ReceivedBytes(inst), wp.primitiveCount),
        {{"Record type", 20}, {"Count", 10}, {"Size (bytes)", 10}, {"Primitives", 60}});
    for (int type = 0; type < kRecordTypeCount; ++type) {
        const RecordStats& stats = wp.recordStats[type];
        html += Format("<tr><td>%s</td>", kRecordTypeNames[type]) + StatsCells(stats);
        // The face sets are broken down in a table of their own inside the Primitives cell, which
        // StatsCells has left open. It is left out when the count is zero, as it would have a
        // heading and no rows.
        if (type == static_cast<int>(RecordType::FaceSet)) html += "<br>" + (stats.count ? FaceSetTable(wp) : "");
        html += "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string CameraSummary(const PluginInstance* inst) {
    std::string html =
        SummaryStart(Format("Camera summary (%d cameras, current camera: %d)", inst->cameraCount, inst->currentCamera),
                     {{"Name", 20},
                      {"Perspective", 5},
                      {"Position", 30},
                      {"Orientation", 40},
                      {"focalDistance", 10},
                      {"Height", 10}});
    for (int number = 0; number <= LastCamera(inst); ++number) {
        // Numbers up to the last camera may be unused, for which FindCamera gives null. The table
        // shows number + 1, so camera 0 appears as 1 and a gap stays visible in the numbering.
        const CameraEntry* camera = FindCamera(inst, number);
        if (!camera) continue;
        // Read once, so that all the cells of a row come from the same values.
        const CameraValues values = camera->read();
        html += Format("<tr><td>%d. %s</td><td>%s</td><td>%s</td><td>%s %g</td><td>%g</td><td>%g</td>\n", number + 1,
                       camera->name.empty() ? "&nbsp;" : EscapeHtml(camera->name).c_str(), YesOrNo(camera->perspective),
                       Numbers(values.position).c_str(), Numbers(values.orientation.axis).c_str(),
                       values.orientation.angle, values.focalDistance, values.heightAngle);
    }
    return html + "</table>\n";
}

std::string TextureType(const TextureRecord& texture) {
    const Image& image = texture.image;
    // This test comes first because the image fields are of use only once the texture is loaded.
    // After that the image's own description, if it has one, is preferred to one made from its
    // size.
    if (!texture.loaded) return "&nbsp";
    if (!image.info.empty()) return EscapeHtml(image.info);
    // The number of components is the index into the names: 256 by 128 with 3 components gives
    // "256x128 RGB". There is no name for 0 or 2, and anything above 4 is unknown as well.
    return Format("%dx%d %s", image.width, image.height,
                  Choice(image.components, {kUnknown, "Grayscale", kUnknown, "RGB", "RGBA"}));
}

std::string TextureSummary(const PluginInstance* inst) {
    std::string html = SummaryStart(Format("Texture summary (%d texture images)", inst->textureCount),
                                    {{"Name", 20}, {"Type", 10}, {"Size (bytes)", 10}});
    // Only the first textureCount entries are in use. The count must not exceed the size of the
    // table, or first() has undefined behaviour.
    for (const TextureRecord& texture : std::span(inst->textures).first(inst->textureCount)) {
        html += Format("<tr><td>%s</td><td>%s</td><td>%u</td>", EscapeHtml(texture.name).c_str(),
                       TextureType(texture).c_str(), texture.length);
    }
    return html + "</table>";
}

int FirstWord(const RecordHeader* record) {
    // A sensor without a record, or with an empty one, shows 0, since there is no word to read.
    return record && record->words() > 0 ? WordReader(*record).integer() : 0;
}

std::string TimeSensorSummary(const PluginInstance* inst) {
    std::string html = SummaryStart(Format("TimeSensor summary (%d time sensors)", inst->timeSensorCount),
                                    {{"Nr", 10}, {"cycle interval", 10}, {"loop", 20}, {"forwards", 20}});
    for (int index = 0; index < inst->timeSensorCount; ++index) {
        const TimeSensorEntry& sensor = inst->timeSensors[index];
        html += Format("<tr><td>%d</td><td>%g</td><td>%s</td><td>%d</td>\n", index + 1, sensor.cycleInterval,
                       YesOrNo(sensor.loop), FirstWord(sensor.record));
    }
    return html + "</table>";
}

std::string ConfigurationBody(PluginInstance* inst) {
    // Held across all the sections, so that they describe one state of the scene. It is released
    // on return, before the page is written to the browser.
    const LockGuard locked = LockInstance(inst);
    return Platform(inst) + SettingsTable(inst) + ObjectSummary(inst) + CameraSummary(inst) + TextureSummary(inst) +
           TimeSensorSummary(inst);
}

}  // namespace

void ShowConfiguration(PluginInstance* inst) {
    // The second text names the target window, so showing the page again reuses that window while
    // it is open.
    ShowInformationPage(inst, {"Configuration", "qsf_configuration", ConfigurationBody});
}

}  // namespace korvala
