/*
 * Creates plug-in instances from tag parameters and compares the state they start with, before the
 * tests show them any document. Tag turns a compact string into the parameter list that create
 * takes. Parameters that set a single field are rows in tables, one table for each type of field,
 * and SetTheirFields runs them all through the same lambda. The other tests take what a row cannot
 * express: a range of ports, missing values, rotations, lists with bad entries, and sequences that
 * share the stream buffers.
 */
#include "instance/instance.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using namespace testing;
using Inst = PluginInstance;
using EmbedParameters = PluginTest;

// "A=1|B" is the tag <embed A="1" B>.
Parameters Tag(const std::string& text) {
    Parameters parameters;
    std::istringstream in(text);
    for (std::string pair; std::getline(in, pair, '|');) {
        // Only the first '=' splits a pair, so a value may contain more of them. Without one the
        // value is left unassigned, which is not the same as empty: PROGRESSIVE ends with its
        // field at 1, PROGRESSIVE= with 0.
        const size_t equals = pair.find('=');
        parameters.push_back({pair.substr(0, equals)});
        if (equals != std::string::npos) parameters.back().value = pair.substr(equals + 1);
    }
    return parameters;
}

// The field is a pointer to member, so a row can name any field of the instance that has exactly
// the type Value. A field of another type needs a table of its own.
template <typename Value>
struct Case {
    const char* tag;
    Value Inst::*field;
    Value expected;
};

// A switch whose default is the value under test is first set the other way by a later pair, since the earlier wins.
constexpr Case<int> kIntegerCases[] = {
    {"PROGRESSIVE=", &Inst::progressive, 0},
    {"PROGRESSIVE|NOPROGRESSIVE", &Inst::progressive, 1},
    {"NOPROGRESSIVE=0", &Inst::progressive, 0},
    {"fullScreen", &Inst::startFullScreen, 1},
    {"STREAMINGCONTROL=3", &Inst::startStreamingControl, 3},
    {"ILLUMINATELINES", &Inst::illuminateLines, 1},
    {"SOCKETBUFFERSIZE= +4096k", &Inst::socketBufferSize, 4096},
    {"SINGLEBUFFER", &Inst::doubleBuffer, 0},
    {"DOUBLEBUFFER|SINGLEBUFFER", &Inst::doubleBuffer, 1},
    {"ANTIALIAS|NOANTIALIAS", &Inst::antiAliasing, 1},
    {"ANTIALIASING=2|NOANTIALIAS", &Inst::antiAliasing, 1},
    {"NOANTIALIAS", &Inst::antiAliasing, 0},
    {"NOANTIALIASING", &Inst::antiAliasing, 0},
    {"ANTIALIASINGSAMPLES=many", &Inst::antiAliasingSamples, 0},
    {"NAVIGATION=3", &Inst::pointerMode, 3},
    {"NAVIGATION=pick", &Inst::pointerMode, 0},
    {"NAVIGATION=ROTATE|NAVIGATION=WALK", &Inst::pointerMode, 1},
    {"NAVIGATION=rotate_focal", &Inst::pointerMode, 3},
    {"NAVIGATION=SCALE_OBJECT", &Inst::pointerMode, 6},
    {"NAVIGATION=FLY|NAVIGATION=WALK", &Inst::pointerMode, 8},
    {"SHADING=bumpy|SHADING=flat", &Inst::shading, kShadeFlat},
    {"LIGHTING=0", &Inst::lighting, 0},
    {"NOLIGHTING", &Inst::lighting, 0},
    {"HEADLIGHT=1|HEADLIGHT=0", &Inst::headLight, 1},
    {"HEADLIGHT=|NOHEADLIGHT", &Inst::headLight, 1},
    {"NOHEADLIGHT", &Inst::headLight, 0},
    {"HEADLIGHTINTENSITY|HEADLIGHTINTENSITY=40", &Inst::headLightIntensity, 40},
    {"HEADLIGHTINTENSITY=", &Inst::headLightIntensity, 0},
    {"AMBIENTLIGHT=0", &Inst::ambientLight, 0},
    {"NOAMBIENTLIGHT", &Inst::ambientLight, 0},
    {"AMBIENTLIGHTINTENSITY=41", &Inst::ambientLightIntensity, 41},
    {"SPECULARLIGHT=0", &Inst::specularLight, 0},
    {"NOSPECULARLIGHT", &Inst::specularLight, 0},
    {"SPECULARLIGHTINTENSITY=42", &Inst::specularLightIntensity, 42},
    {"SCENELIGHT=0", &Inst::sceneLight, 0},
    {"NOSCENELIGHT", &Inst::sceneLight, 0},
    {"SCENELIGHTINTENSITY=43", &Inst::sceneLightIntensity, 43},
    {"BACKGROUNDINTENSITY=44", &Inst::backgroundIntensity, 44},
    {"TWOSIDE=0", &Inst::twoSide, 0},
    {"NOTWOSIDE", &Inst::twoSide, 0},
    {"ONESIDE", &Inst::twoSide, 0},
    {"TEXTURING=0", &Inst::texturing, 0},
    {"NOTEXTURING", &Inst::texturing, 0},
    {"TEXTUREMODE=2", &Inst::textureMode, 2},
    {"TEXTUREQUALITY=1", &Inst::textureQuality, 1},
    {"TEXTURELQ", &Inst::textureQuality, 0},
    {"TEXTUREHQ|TEXTURELQ", &Inst::textureQuality, 2},
    {"QUADRICLQ", &Inst::diskHQ, 0},
    {"QUADRICHQ|QUADRICLQ", &Inst::sphereHQ, 1},
    {"FRONTFACE=cw", &Inst::frontFaceCCW, 0},
    {"FRONTFACE=other|FRONTFACE=CW", &Inst::frontFaceCCW, 1},
    {"CULLFACE=front", &Inst::cullFront, 1},
    {"CULLFACE=other|CULLFACE=FRONT", &Inst::cullFront, 0},
    {"CULLING", &Inst::culling, 1},
    {"NOCULLING|CULLING", &Inst::culling, 0},
    {"NOCULLING|CULLING", &Inst::sphereCulling, 1},
    {"SPHERECULLING", &Inst::sphereCulling, 1},
    {"TRANSPARENCY=0", &Inst::transparency, 0},
    {"NOTRANSPARENCY", &Inst::transparency, 0},
    {"SORTTRANSPARENCY=", &Inst::sortTransparency, 1},
    {"NORMALIZE=0", &Inst::normalize, 0},
    {"NONORMALIZE", &Inst::normalize, 0},
    {"POLYGONMODE|POLYGONMODE=line", &Inst::polygonMode, kPolygonLine},
    {"POLYGONMODE=other|POLYGONMODE=POINT", &Inst::polygonMode, kPolygonFill},
    {"SPHEREMODE=other|SPHEREMODE=icosahedron", &Inst::sphereMode, 5},
    {"CAMERA=4", &Inst::currentCamera, 4},
    {"MAXSUBCAMERA=|MAXSUBCAMERA=9", &Inst::maxSubCamera, 9},
    {"INTERPOLATE=0", &Inst::interpolate, 1},
    {"LOOPCAMERAS", &Inst::loopCameras, 1},
    {"SYNCCAMERAS", &Inst::syncCameras, 1},
    {"LOOPSEQUENCE", &Inst::loopSequence, 1},
    {"LOOPSTREAM", &Inst::loopStream, 1},
    {"PLAYCAMERAS", &Inst::playCameras, 1},
    {"PLAYSEQUENCE", &Inst::playSequence, 1},
    {"PLAY|SEQUENCE=f%d;1-20,5", &Inst::playSequence, 1},
    {"PLAY|SEQUENCE=f%d;1-20,5", &Inst::playCameras, 0},
    {"SEQUENCE=f%d;1-20,5|PLAY", &Inst::playCameras, 1},
    {"LOOP|SEQUENCE=f%d", &Inst::loopSequence, 1},
    {"LOOP", &Inst::loopCameras, 1},
    {"FULLSCREENWIDTH=640.9", &Inst::fullScreenWidth, 640},
    {"FULLSCREENHEIGHT=4.8e2", &Inst::fullScreenHeight, 480},
};

// The expected values are binary fractions, such as 0.9375 = 15/16, so they can be compared
// exactly. The distances have two spellings each, and an empty value under one does not keep the
// other from being used: NEARDIST= followed by NEARDISTANCE=0.5 gives 0.5.
constexpr Case<float> kFloatCases[] = {
    {"LINEWIDTH=2.5", &Inst::lineWidth, 2.5f},
    {"POINTWIDTH=3.5", &Inst::pointWidth, 3.5f},
    {"ASPECTPIXEL=1.25", &Inst::pixelAspect, 1.25f},
    {"VIDEOPAL", &Inst::pixelAspect, 0.9375f},
    {"NEARDIST=|NEARDISTANCE=0.5", &Inst::nearDist, 0.5f},
    {"NEARDIST=0.25", &Inst::nearDist, 0.25f},
    {"FARDISTANCE=|FARDIST=8", &Inst::farDist, 8},
    {"FARDISTANCE=9", &Inst::farDist, 9},
};

// The hexadecimal form is divided by 255, so 80 becomes 128/255. Plain numbers are taken as they
// are, even above 1, and components left out become 1. A colour name, the three-digit form and a
// missing value leave white.
constexpr Case<Rgb> kColourCases[] = {
    {"BGCOLOR=#FF8000", &Inst::backgroundColor, {1, 128.0f / 255, 0}},
    {"BGCOLOR=0.25 2 0", &Inst::backgroundColor, {0.25f, 2, 0}},
    {"BGCOLOR=0.5", &Inst::backgroundColor, {0.5f, 1, 1}},
    {"BGCOLOR=black|BGCOLOR=#000|BGCOLOR", &Inst::backgroundColor, {1, 1, 1}},
};

TEST_F(EmbedParameters, SetTheirFields) {
    // The lambda is generic because the tables differ in their element type. An instance takes its
    // parameters when it is created, so every row gets a new one, destroyed before the next.
    const auto check = [this](const auto& cases) {
        for (const auto& [tag, field, expected] : cases) {
            Plugin& plugin = create(Tag(tag));
            EXPECT_EQ(plugin.state().*field, expected) << tag;
            destroy(plugin);
        }
    };
    check(kIntegerCases);
    check(kFloatCases);
    check(kColourCases);
}

TEST_F(EmbedParameters, TakeOnlyAPortThatExists) {
    // 65535 is the largest port that 16 bits hold. One more, or a negative number, leaves the
    // field at 9090, while 0 is accepted. Reading skips leading spaces and stops at the first
    // character that is no digit, so " 8080x" is 8080.
    constexpr std::pair<const char*, int> kCases[] = {{"OWNPORT=65535", 65535},
                                                      {"OWNPORT= 8080x", 8080},
                                                      {"OWNPORT=65536", 9090},
                                                      {"OWNPORT=0", 0},
                                                      {"OWNPORT=-1", 9090}};
    for (const auto& [tag, port] : kCases) {
        Plugin& plugin = create(Tag(tag));
        EXPECT_EQ(plugin.state().remoteState.ownPort, port) << tag;
        destroy(plugin);
    }
}

TEST_F(EmbedParameters, ThatNeedAValueAreIgnoredWithoutOne) {
    const Inst& inst =
        create(Tag("TARGET|NAVIGATION|SHADING|FRONTFACE|CULLFACE|SPHEREMODE|SCALE|TRANSLATION|QUATOBJECT|"
                   "QUATCAMERA|QUATFOCAL|QUATANIMATE|SCALETOOL|TRANSLATIONTOOL|QUATTOOL|TOOLSON|WIDTH|"
                   "LINEWIDTH|AMBIENTLIGHTINTENSITY|OWNPORT|SEQUENCE|UNKNOWN|=1"))
            .state();
    EXPECT_EQ(inst.target, "_self");
    EXPECT_EQ(inst.objectScale[0].scale, 1);
    EXPECT_EQ(inst.lineWidth, 1);
    EXPECT_EQ(inst.ambientLightIntensity, 20);
    EXPECT_FALSE(inst.spinObject);
    // A sequence that is taken raises this count by one, so 1 shows that SEQUENCE without a value
    // has claimed no buffer.
    EXPECT_EQ(inst.streamCount, 1);
}

TEST_F(EmbedParameters, PlaceTheScene) {
    const Inst& inst = create(Tag("TARGET=frame|WIDTH=320.7|HEIGHT=240|SCALE=2|TRANSLATION=1 -2 3|QUATOBJECT=1 0 0 0|"
                                  "QUATCAMERA=0 1 0 0|QUATFOCAL=0 0 1 0|QUATANIMATE=0 3 0 4"))
                           .state();
    EXPECT_EQ(inst.target, "frame");
    EXPECT_EQ(inst.mainWndProp.width, 320);
    EXPECT_EQ(inst.mainWndProp.height, 240);
    EXPECT_EQ(inst.objectScale[0].scale, 2);
    EXPECT_EQ(inst.objectTranslation[0].offset, (Vec3{1, -2, 3}));
    // Half turns, each about one axis.
    const auto diagonal = [](const RotationRecord& r) { return Vec3{r.matrix[0], r.matrix[5], r.matrix[10]}; };
    // The quaternion's vector part comes first and its real part last. For 1 0 0 0 the diagonal is
    // 1 - 2(yy + zz) = 1, then 1 - 2(xx + zz) = -1 and again -1: the axis of a half turn keeps its
    // sign and the other two flip.
    EXPECT_EQ(diagonal(inst.objectRotation[0]), (Vec3{1, -1, -1}));
    EXPECT_EQ(diagonal(inst.cameraRotation[0]), (Vec3{-1, 1, -1}));
    EXPECT_EQ(diagonal(inst.focalRotation[0]), (Vec3{-1, -1, 1}));
    // The step of the spin is normalised: 0 3 0 4 has length 5, which gives 0.6 and 0.8.
    EXPECT_EQ(inst.objectRotation[0].delta, (Quat{0, 0.6f, 0, 0.8f}));
    EXPECT_TRUE(inst.spinObject);
}

TEST_F(EmbedParameters, ListsSkipEntriesThatAreOutOfRangeOrIncomplete) {
    // SCALETOOL reads as the pairs (1, 2), (39, 9), (-1, 9), (38, 3) and a lone 5. Objects 39 and
    // -1 do not exist, so their pairs are skipped whole and reading goes on with 38. The lone 5
    // has no scale and changes nothing, like the translation of object 3, which lacks a
    // coordinate.
    const Inst& inst = create(Tag("SCALETOOL=1 2 39 9 -1 9 38 3 5|TRANSLATIONTOOL=2 1 2 3 99999 9 9 9 3 4 5|"
                                  "QUATTOOL=4 1 0 0 0 x|TOOLSON=0 40 -1 38 2"))
                           .state();
    for (int object = 0; object < kMaxObjects; ++object) {
        SCOPED_TRACE(object);
        EXPECT_EQ(inst.objectScale[object].scale, object == 1 ? 2 : object == 38 ? 3 : 1);
        EXPECT_EQ(inst.objectTranslation[object].offset, (object == 2 ? Vec3{1, 2, 3} : Vec3{}));
        EXPECT_EQ(inst.objectRotation[object].matrix[5], object == 4 ? -1 : 1);
        // TOOLSON counts from 0 where the other lists use the object's own index: 0 shows object 1
        // and 2 shows object 3. So 38, valid for SCALETOOL, is out of range here. Objects that are
        // not listed are hidden, object 0 among them.
        EXPECT_EQ(inst.objectVisible[object], object == 1 || object == 3);
    }
}

TEST_F(EmbedParameters, SequencesTakeTheFreeBuffersFromTheLastPairOn) {
    const Inst& inst = create(Tag("SEQUENCE=c%d|SEQUENCE=b%d;7|SEQUENCE=a%04d.qsf;3-20,2.5")).state();
    const auto sequence = [&inst](int index) {
        const StreamBuffer& s = inst.streams[index];
        return std::tuple(s.urlPattern, s.currentFrame, s.firstFrame, s.lastFrame, s.fps);
    };
    // Buffer 0 is not given to a sequence, so three sequences make a count of 4. The last pair
    // gets buffer 1 and the first gets buffer 3. After the semicolon come the first frame, the
    // last frame and the rate; a single number such as 7 is both first and last, and without a
    // range all are 0.
    ASSERT_EQ(inst.streamCount, 4);
    EXPECT_THAT(sequence(1), FieldsAre("a%04d.qsf", 3, 3, 20, 2.5f));
    EXPECT_THAT(sequence(2), FieldsAre("b%d", 7, 7, 7, 0));
    EXPECT_THAT(sequence(3), FieldsAre("c%d", 0, 0, 0, 0));

    // Eleven sequences are more than there are free buffers. Nine are taken, which with buffer 0
    // makes 10, and the rest are dropped.
    EXPECT_EQ(create(Parameters(11, {"SEQUENCE", "f%d"})).state().streamCount, 10);
}

}  // namespace
}  // namespace korvala::test
