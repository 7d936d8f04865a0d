/*
 * Drives the receiving end of the module with streams that arrive in pieces, at odd offsets, with
 * false sizes or without memory, and compares the bytes held afterwards. A scene goes to the first
 * stream buffer, a texture to its own record and a sequence frame to a waiting buffer beside the
 * one on show. The tests read and partly set the instance's state directly, through a reference
 * that stays live, so a check sees what the call before it changed. Requests made with load() need
 * settle() before their data is there.
 */
#include <windows.h>

#include <climits>

#include "instance/instance.h"
#include "support/imports.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using namespace testing;
using StreamReception = PluginTest;

constexpr uint32_t kMiB = 1 << 20;

// A Header record without payload: the smallest scene.
const Bytes kEmptyScene(sizeof(RecordHeader), 0);

// The pattern repeats after 251 bytes, which divides no power of two, so a block put in the wrong
// place shows: byte 256 is 5, not 0.
Bytes Counting(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = i % 251;
    return bytes;
}

Bytes Held(const StreamBuffer& buffer) {
    return {buffer.bytes().begin(), buffer.bytes().end()};
}

// The system, when no block of a gigabyte or more can be had.
constexpr size_t kLargestBlock = size_t{1} << 30;
// Stands in for the system call of the same signature. Sizes below 1 GiB go through to the real
// one, and 1 GiB itself already fails.
void* WINAPI VirtualAllocBelowAGigabyte(void* at, SIZE_T size, DWORD type, DWORD protection) {
    return size < kLargestBlock ? VirtualAlloc(at, size, type, protection) : nullptr;
}

// Enters a texture as a walk of the scene would.
TextureRecord& AddTexture(PluginInstance& inst, const std::string& name) {
    // The index is the count before it is raised, so the order of calls is the order in the table.
    TextureRecord& texture = inst.textures[inst.textureCount++];
    texture.name = name;
    return texture;
}

TEST_F(StreamReception, ADocumentArrivesWholeInABufferOfItsAnnouncedSize) {
    const Bytes document = Counting(200'000);
    serve("dir/a.qsf", document);
    Plugin& plugin = create();
    const PluginInstance& inst = plugin.state();
    plugin.load("dir/a.qsf");
    EXPECT_TRUE(inst.loading);
    plugin.settle();

    EXPECT_FALSE(inst.loading);
    EXPECT_EQ(inst.url, UrlOf("dir/a.qsf"));
    EXPECT_TRUE(Held(inst.streams[0]) == document);
    EXPECT_EQ(inst.streams[0].capacity, document.size());
    std::vector<std::pair<Measure, int>> events;
    for (int i = 0; i < inst.measurementCount; ++i) {
        events.emplace_back(inst.measurementLog[i].code, inst.measurementLog[i].value);
    }
    // The data is logged once with its total, in however many pieces it came.
    EXPECT_THAT(events, ElementsAre(Pair(Measure::New, 0), Pair(Measure::New, 1), Pair(Measure::DataRead, 200'000),
                                    Pair(Measure::Destroy, 0)));

    // The stream object is a temporary and goes at the end of the statement without finish(),
    // which is how it breaks off.
    plugin.open("b.qsf")->write(kEmptyScene);
    EXPECT_EQ(Held(inst.streams[0]), kEmptyScene) << "the next stream replaces it, even one that is broken off";
}

TEST_F(StreamReception, TheBufferDoublesAndKeepsItsBytes) {
    Plugin& plugin = create();
    const StreamBuffer& buffer = plugin.state().streams[0];
    const Bytes document = Counting(3 * kMiB);
    const auto stream = plugin.open("a.qsf");
    std::vector<uint32_t> capacities;
    for (uint32_t at = 0; at < document.size(); at += kMiB / 2) {
        ASSERT_EQ(stream->write(std::span(document).subspan(at, kMiB / 2)), int{kMiB / 2});
        capacities.push_back(buffer.capacity / kMiB);
    }
    // Half a MiB is added per write. The first block of 1 MiB takes two writes, the third write at
    // 1.5 MiB doubles it to 2, and the fifth at 2.5 MiB doubles it to 4.
    EXPECT_THAT(capacities, ElementsAre(1, 1, 2, 2, 4, 4));
    EXPECT_TRUE(Held(buffer) == document);

    Plugin& misled = create();
    // 10 bytes are announced and 5000 come, so the announced size may serve as a first guess but
    // not as a limit.
    EXPECT_EQ(misled.open("a.qsf", 10)->write(Counting(5000)), 5000);
    EXPECT_EQ(Held(misled.state().streams[0]), Counting(5000)) << "more than was announced";
}

TEST_F(StreamReception, AnAnnouncedSizeIsBelievedOnlySoFar) {
    Plugin& plugin = show(kEmptyScene);
    const PluginInstance& inst = plugin.state();
    const Bytes scene = Counting(40);
    // Nearly 4 GiB are announced for 40 bytes. The capacity stops at the trusted maximum, and the
    // held length still follows the bytes that came.
    const auto stream = plugin.open("a.qsf", 0xFFFFFFF0);
    EXPECT_EQ(stream->write(scene), 40);
    EXPECT_EQ(inst.streams[0].capacity, kMostTrustedSizeHint);
    stream->finish();
    EXPECT_EQ(Held(inst.streams[0]), scene);
    plugin.settle();
}

TEST_F(StreamReception, AStreamThatGetsNoMemoryFailsOnceAndKeepsWhatHadCome) {
    constexpr int32_t kFar = kLargestBlock;
    const Bytes block{7, 8};
    // Loads the module first, so that its import of VirtualAlloc is there to be redirected.
    module();
    RedirectImport("VirtualAlloc", reinterpret_cast<void*>(VirtualAllocBelowAGigabyte));
    for (const bool growing : {false, true}) {
        SCOPED_TRACE(growing ? "growing" : "the first block");
        Plugin& plugin = create();
        const auto stream = plugin.open("a.qsf");
        if (growing) {
            ASSERT_EQ(stream->writeAt(0, block), 2);
        }
        // The end of this write lies 2 bytes past 1 GiB, so the buffer would need a block that the
        // replacement refuses. This write reports 0 bytes. Later ones report their full size
        // although nothing is stored, and no second message box appears.
        EXPECT_EQ(stream->writeAt(kFar, block), 0);
        EXPECT_EQ(stream->writeAt(kFar + 2, block), 2) << "the rest is dropped";
        EXPECT_EQ(stream->writeAt(kFar + 4, block), 2);
        EXPECT_THAT(prompts.takeBoxes(), ElementsAre(MessageBoxText{"Korvala", "malloc error"}));
        stream->finish();
        // A failed growth must leave the old block alone: the 7 and 8 written before it are still
        // there. Without an earlier write the buffer is empty.
        EXPECT_EQ(Held(plugin.state().streams[0]), growing ? block : Bytes{});

        plugin.open("b.qsf")->write(kEmptyScene);
        EXPECT_EQ(Held(plugin.state().streams[0]), kEmptyScene) << "the next stream gets its memory";
    }
}

TEST_F(StreamReception, BadOffsetsAreRefusedAndAGapHoldsZeros) {
    Plugin& plugin = create();
    plugin.open("dirty.qsf", 64)->write(Bytes(64, 0xAA));  // Leaves used memory for the next buffer.
    const auto stream = plugin.open("a.qsf", 64);
    const Bytes block{7, 8};
    EXPECT_EQ(stream->writeAt(-1, block), 0);
    // Offset plus length would pass the largest signed 32-bit number here, so the sum must not be
    // trusted to stay positive.
    EXPECT_EQ(stream->writeAt(INT_MAX, block), 0);
    EXPECT_EQ(stream->writeAt(0, {}), 0);
    EXPECT_EQ(plugin.state().streams[0].length, 0u);

    EXPECT_EQ(stream->writeAt(0, block), 2);
    // 62 + 2 is exactly the announced 64, the last place where a block fits without growth. Bytes
    // 2 to 61 were never sent and must read as zero, not as the 0xAA of the earlier buffer.
    EXPECT_EQ(stream->writeAt(62, block), 2);
    Bytes expected(64, 0);
    expected[0] = expected[62] = 7;
    expected[1] = expected[63] = 8;
    EXPECT_EQ(Held(plugin.state().streams[0]), expected);
}

TEST_F(StreamReception, WhatPointsIntoABufferIsDroppedBeforeItMovesOrGoes) {
    Plugin& plugin = create();
    PluginInstance& inst = plugin.state();
    CameraValues elsewhere;
    // Sets up what can refer to the inside of the buffer: a camera, a time sensor, the header
    // record, two texts and the resume offset. The second camera points elsewhere and has to
    // survive, so clearing the whole table would fail. Cameras are numbered from 1.
    const auto pointIntoTheBuffer = [&] {
        uint8_t* const inside = inst.streams[0].base.get() + 8;
        const std::string_view text(reinterpret_cast<char*>(inside), 1);
        inst.cameras[1] = {.name = "not in the buffer", .values = inside};
        inst.cameras[2] = {.name = "of another scene", .values = &elsewhere};
        inst.cameraCount = 2;
        inst.timeSensors[0].record = inst.mainWndProp.headerRecord = reinterpret_cast<RecordHeader*>(inside);
        inst.timeSensorCount = 1;
        inst.mainWndProp.nextCameraName = inst.fullScreenWndProp.text = text;
        inst.streams[0].resume = 8;
    };
    const auto expectDropped = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(inst.cameras[1].empty());
        EXPECT_FALSE(inst.cameras[2].empty());
        EXPECT_EQ(inst.timeSensors[0].record, nullptr);
        EXPECT_EQ(inst.mainWndProp.headerRecord, nullptr);
        EXPECT_TRUE(inst.mainWndProp.nextCameraName.empty() && inst.fullScreenWndProp.text.empty());
        EXPECT_EQ(inst.streams[0].resume, 0u);
    };

    auto stream = plugin.open("a.qsf", 64);
    // Fills the announced 64 bytes exactly, so the single byte written after it forces the buffer
    // to grow.
    stream->write(Bytes(64));
    pointIntoTheBuffer();
    stream->write(Bytes(1));
    expectDropped("growing");

    stream->finish();
    pointIntoTheBuffer();
    // Nothing is written to the new stream. Opening it must be enough to drop the references.
    stream = plugin.open("b.qsf");
    expectDropped("being replaced");
}

TEST_F(StreamReception, AStreamGoesToTheTextureWhoseFileNameEndsItsUrl) {
    constexpr struct {
        const char* texture;
        const char* url;
        bool taken;
    } kCases[] = {
        {"../maps/wood.png", "elsewhere/wood.png", true},
        {"maps\\wood.png", "wood.png", true},
        {"wood.png", "wood.png/scene.qsf", false},
        {"maps/", "scene.qsf", false},
        {"wood.png", "x/isl0:", false},
        {"wood.png", "x/isl1:", false},
    };
    // The part after the last slash or backslash decides, on both sides. The name "maps/" leaves
    // an empty file name, which would fit the end of any address if it were not ruled out. The
    // first two records, isl0: and isl1:, must not take a stream even when its address ends in
    // their name.
    for (const auto& [name, url, taken] : kCases) {
        SCOPED_TRACE(url);
        Plugin& plugin = create();
        PluginInstance& inst = plugin.state();
        AddTexture(inst, "isl0:");
        AddTexture(inst, "isl1:");
        const TextureRecord& texture = AddTexture(inst, name);
        const auto stream = plugin.open(url);
        stream->write("no image");
        EXPECT_EQ(texture.fileData.length > 0, taken);
        EXPECT_EQ(inst.streams[0].length > 0, !taken);
        stream->finish();
        // The received file is released when its stream ends, whether or not it could be decoded.
        EXPECT_EQ(texture.fileData.base, nullptr);
        // The end of a scene's stream clears the flag, while a texture's stream leaves it set.
        EXPECT_EQ(inst.loading, taken);
    }
}

TEST_F(StreamReception, TexturesWithOneFileNameAreToldApartByTheirFolders) {
    Plugin& plugin = create();
    PluginInstance& inst = plugin.state();
    // Puts the two records behind the places reserved for lookup textures.
    inst.textureCount = kLookupTextureCount;
    const TextureRecord& red = AddTexture(inst, "red/wall.png");
    const TextureRecord& blue = AddTexture(inst, "blue/wall.png");
    // The streams come in the opposite order to the records and differ in length, so a choice by
    // position or by file name alone would swap 1 and 2.
    plugin.open("blue/wall.png")->write("1");
    plugin.open("red/wall.png")->write("22");
    EXPECT_EQ(blue.length, 1u);
    EXPECT_EQ(red.length, 2u);
}

TEST_F(StreamReception, AFrameOfASequenceWaitsBesideTheOneOnShow) {
    Plugin& plugin = create({{"SEQUENCE", "f%d.qsf;1-2"}});
    PluginInstance& inst = plugin.state();
    plugin.open("scene.qsf")->write(kEmptyScene);
    // Puts the instance in the state of having asked for frame 1, without a real request. The
    // scene in buffer 0 is what is on show.
    inst.pendingSequenceStream = 1;
    inst.streams[1].requestPending = true;

    plugin.open("f1.qsf")->write(Counting(20));
    // The frame is held apart, so buffer 1 stays empty and buffer 0 unchanged. Its arrival also
    // ends the pending request.
    EXPECT_EQ(Held(inst.incomingStreams[1]), Counting(20));
    EXPECT_FALSE(inst.streams[1].requestPending);
    EXPECT_EQ(inst.streams[1].length, 0u);
    EXPECT_EQ(Held(inst.streams[0]), kEmptyScene);
}

TEST_F(StreamReception, OnlyACompleteRecordAsksForAProgressivePaint) {
    for (const bool progressive : {true, false}) {
        Plugin& plugin = embed({{"PROGRESSIVE", std::to_string(progressive)}});
        plugin.settle();
        const auto stream = plugin.open("a.qsf");
        // 7 bytes leave the record header one short of its 8, so there is nothing to paint yet.
        // The next single byte completes it.
        stream->write(std::span(kEmptyScene).first(7));
        EXPECT_FALSE(plugin.state().paintTimerPending);
        stream->write(std::span(kEmptyScene).last(1));
        EXPECT_EQ(plugin.state().paintTimerPending, progressive);
        stream->finish();
        // The end of the stream asks for a paint with or without PROGRESSIVE.
        EXPECT_TRUE(plugin.state().paintTimerPending);
    }
}

TEST_F(StreamReception, AnErrorPageIsReportedAndTheSceneStays) {
    Plugin& plugin = show(kEmptyScene);
    // The percent signs must come out as they went in, which shows that the address is not used as
    // a format. At over 10,000 characters it also tests the length, so just its beginning is
    // compared.
    const std::string url = UrlOf("%s%n") + std::string(10'000, 'x');
    EXPECT_EQ(browser::Stream(plugin, url, "text/html", 0).error(), NPERR_INVALID_URL);
    EXPECT_THAT(prompts.takeBox(), FieldsAre("Korvala", StartsWith(UrlOf("%s%nxxx"))));

    serve("gone.qsf", "<html>", "text/html");
    plugin.load("gone.qsf");
    EXPECT_THAT(prompts.takeBox(), FieldsAre("Korvala", UrlOf("gone.qsf") + " not found."));
    // The refused page must not replace the address or the bytes of the scene shown before.
    EXPECT_EQ(plugin.state().url, UrlOf("scene.qsf"));
    EXPECT_EQ(plugin.state().streams[0].length, kEmptyScene.size());
}

TEST_F(StreamReception, AFailedRequestIsReported) {
    Plugin& plugin = create();
    for (const NPReason reason : {NPRES_DONE, NPRES_NETWORK_ERR, NPRES_USER_BREAK}) {
        module().plugin().urlnotify(plugin.handle(), "a%s.png", reason, nullptr);
    }
    // Three reasons give two boxes, because NPRES_DONE is a success and stays silent.
    EXPECT_THAT(prompts.takeBoxes(), ElementsAre(MessageBoxText{"Korvala", "URL not found:\na%s.png"},
                                                 MessageBoxText{"Korvala", "URL stopped by user:\na%s.png"}));
}

}  // namespace
}  // namespace korvala::test
