// Instances made and destroyed again and again, each kind as a page brings it: a page left before its document came,
// a document that is empty or not a scene, a scene that is drawn. The process must not keep their memory.
#include <algorithm>
#include <functional>

#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"
#include "support/resident.h"

namespace korvala::test {
namespace {

// The first instances also fill what the process keeps for all later ones: the driver's, the system's and our caches.
constexpr int kWarmUpCycles = 5;
// Freed memory goes back to the system in steps, so that the resident size may jump by a few megabytes and stay there
// for a while without anything being lost. A loss repeats with every instance: the lowest resident size over some
// cycles at the end stands well above the lowest at the start.
constexpr int kMeasuredCycles = 36;
constexpr int kEndCycles = 6;
// The steps measured were up to 4.3 MB; an instance that kept its window's multisampled buffers lost a megabyte a
// cycle, 30 MB from one end to the other.
constexpr uint64_t kMostGrowth = 8 << 20;  // bytes

std::string SmallScene() {
    SceneWriter scene;
    scene.header().cube({1, 1, 1});
    return scene.bytes();
}

class InstanceMemory : public PluginTest {
public:
    // Brings one instance as far as its kind goes, and leaves it there.
    using Make = std::function<Plugin&(InstanceMemory&)>;

    using PluginTest::embed;

    Plugin& painted(const Parameters& parameters = {}, const std::string& type = kSceneMime) {
        Plugin& plugin = embed(parameters, type);
        plugin.settle();
        return plugin;
    }
    Plugin& shown(Content document) {
        Plugin& plugin = show(std::move(document));
        plugin.settle();
        return plugin;
    }

    // Resident bytes after each of `cycles` instances, made and destroyed.
    std::vector<uint64_t> cycle(const Make& make, int cycles) {
        std::vector<uint64_t> resident;
        for (int done = 0; done < cycles; ++done) {
            destroy(make(*this));
            resident.push_back(ResidentBytes());
        }
        return resident;
    }
};

struct Kind {
    const char* name;
    InstanceMemory::Make make;
};

class InstancesMadeAndDestroyed : public InstanceMemory, public testing::WithParamInterface<Kind> {};

const Kind kKinds[] = {
    {"DestroyedAtOnce", [](InstanceMemory& test) -> Plugin& { return test.embed(); }},
    {"Painted", [](InstanceMemory& test) -> Plugin& { return test.painted(); }},
    {"EmptyDocument", [](InstanceMemory& test) -> Plugin& { return test.shown(Bytes{}); }},
    {"NotAScene", [](InstanceMemory& test) -> Plugin& { return test.shown("8 bytes!"); }},
    {"StreamedWithoutDescription", [](InstanceMemory& test) -> Plugin& { return test.painted({}, kStreamedMime); }},
    {"DrawnScene", [](InstanceMemory& test) -> Plugin& { return test.shown(SmallScene()); }},
    {"SingleBuffered", [](InstanceMemory& test) -> Plugin& { return test.painted({{"SINGLEBUFFER"}}); }},
    {"NotAntiAliased", [](InstanceMemory& test) -> Plugin& { return test.painted({{"NOANTIALIAS"}}); }},
};

TEST_P(InstancesMadeAndDestroyed, GiveBackAllTheirMemory) {
    const Make& make = GetParam().make;
    cycle(make, kWarmUpCycles);
    ASSERT_FALSE(HasFailure());
    const std::vector<uint64_t> resident = cycle(make, kMeasuredCycles);
    const uint64_t first = *std::min_element(resident.begin(), resident.begin() + kEndCycles);
    const uint64_t last = *std::min_element(resident.end() - kEndCycles, resident.end());
    EXPECT_LT(last, first + kMostGrowth) << "grew by " << (static_cast<int64_t>(last - first) >> 10) << " KB in "
                                         << kMeasuredCycles - kEndCycles << " cycles";
}

INSTANTIATE_TEST_SUITE_P(EachKind, InstancesMadeAndDestroyed, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace korvala::test
