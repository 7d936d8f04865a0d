// The default sample.

#include "samples/samples.h"
#include "scene_writer/scene_writer.h"

namespace korvala {

Sample MoleculeSample() {
    SceneWriter scene;
    scene.header().camera().material(Plastic({0.2f, 0.4f, 0.9f}, 1, 0.6f));
    scene.matrix(Placement({-2, 0, 0}, {{1, 1, 0}, 0.7f})).cube({2, 2, 2}).matrix(Placement({2, 0, 0})).sphere(1.4f);
    return {{"molecule.qsf", scene.bytes()}};
}

}  // namespace korvala
