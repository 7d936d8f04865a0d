/*
 * Turns one paint request into a picture and then sets off the work that leads to the next.
 * RenderFrame checks that there is something to show, lets Paint draw the eyes under the instance
 * lock with the context current, and afterwards saves the captured frame and posts the commands
 * that advance players and motions. The flag sceneComplete steers the drawing: it stays false
 * through the paint that follows the end of loading, unless a display list is compiled first, and
 * is brought up to date as Paint ends. displayListValid and sceneFollowsView decide together
 * whether a pass draws directly or calls the list.
 */
#include "render/frame.h"

#include <span>

#include "instance/settings.h"
#include "instance/window_services.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/gl_context.h"
#include "render/accumulation.h"
#include "render/animation.h"
#include "render/cameras.h"
#include "render/lights.h"
#include "render/quadrics.h"
#include "render/sequence.h"
#include "render/still_image.h"
#include "render/textures.h"
#include "render/tools.h"
#include "render/view.h"
#include "render/walk.h"

namespace korvala {
namespace {

// Why a paint did not go ahead, as the measurement log shows it.
enum Refusal { kNoDeviceContext = -1, kNoGLContext = -3, kContextRefused = -4, kNoData = -6, kNotAScene = -7 };

// What the measurement log shows in place of an eye while the display list is compiled.
constexpr int kCompilingAfterDrawing = 2, kCompilingToReplay = 3;

// The result is false in every case, so a check can log its reason and fail in one expression, as
// the last operand of an || or in a return.
bool Refuse(PluginInstance* inst, Refusal reason) {
    RecordMeasurement(inst, Measure::Redraw, reason);
    return false;
}

bool HasSomethingToShow(PluginInstance* inst) {
    const LockGuard locked = LockInstance(inst);
    // Any streamed scene will do: the first one's server may have failed.
    if (IsStreamed(inst)) return ReceivedBytes(inst) > 0 || Refuse(inst, kNoData);
    const std::span<const uint8_t> bytes = inst->streams[0].bytes();
    if (bytes.size() < 2) return Refuse(inst, kNoData);
    // A first record that is no header may still be a picture, which is accepted only once loading
    // has ended and its pixels exist. Until then the paint is refused.
    const bool scene = RecordType{bytes[0]} == RecordType::Header;
    return scene || (!inst->loading && inst->stillImage.pixels) || Refuse(inst, kNotAScene);
}

// Animation rewrites the records for every frame, so a list would be out of date at once.
bool WantsDisplayList(const PluginInstance* inst) {
    return inst->displayListMode != kNoDisplayList && !inst->animationStarted && !inst->stillImage.pixels;
}

// A valid flag alone is not enough: a scene that follows the view keeps displayListValid set
// although its list has been deleted.
bool CallsDisplayList(const PluginInstance* inst) {
    return WantsDisplayList(inst) && inst->displayListValid && !inst->sceneFollowsView;
}

// In this mode nothing is drawn directly until a compile has shown that the scene follows the
// view. While loading goes on there is no compile, so a pass then draws no records.
bool DrawsOnlyFromList(const PluginInstance* inst) {
    return WantsDisplayList(inst) && inst->displayListMode == kCompileAndReplay &&
           !(inst->displayListValid && inst->sceneFollowsView);
}

// A scene that is still arriving is drawn where the user sees it grow.
bool DrawsInForeground(const PluginInstance* inst) {
    return !inst->sceneComplete && settings.progressiveForeground && inst->progressive;
}

// In a split view only the paint of view 1 swaps buffers, captures and posts follow-ups, so both
// halves count as one picture.
bool IsLastView(const WndProp* wp) {
    return !wp->This->splitView || wp->view == 1;
}

std::span<const int> EyesToDraw(const WndProp* wp) {
    static constexpr int kEyes[] = {kRightEye, kLeftEye};
    const PluginInstance* inst = wp->This;
    if (!inst->stereoWindow && !wp->stereo) return std::span(kEyes).first(1);
    // singleEye is an index into kEyes, not an eye value, and must be 0 or 1: 0 picks kRightEye
    // and 1 picks kLeftEye.
    return inst->singleEyeWindow ? std::span(kEyes).subspan(inst->singleEye, 1) : kEyes;
}

GLenum ColourBuffer(const WndProp* wp) {
    const bool front = !wp->This->doubleBuffer || DrawsInForeground(wp->This);
    if (!wp->stereo || settings.stereoOldStyle) return front ? GL_FRONT : GL_BACK;
    if (wp->eye == kLeftEye) return front ? GL_FRONT_LEFT : GL_BACK_LEFT;
    return front ? GL_FRONT_RIGHT : GL_BACK_RIGHT;
}

void SetupSceneView(WndProp* wp, Clear clear) {
    SetupView(wp, clear, kSceneObject);
    SetLightModel(UserLightModel(wp->This));
}

void BeginPicture(WndProp* wp) {
    PluginInstance* inst = wp->This;
    const std::pair<Measure, int> figures[] = {
        {Measure::PaintInit, wp->eye},
        {Measure::RenderingOptimization, inst->optimizedRoutines},
        {Measure::OpenglVertexArray, settings.openglVertexArrayActive},
        {Measure::ExtVertexArray, settings.extVertexArrayActive},
        {Measure::OpenglTextureObject, settings.openglTextureObjectActive},
        {Measure::ExtTextureObject, settings.extTextureObjectActive},
        {Measure::DisplayList, inst->displayListMode},
    };
    for (const auto& [code, value] : figures) RecordMeasurement(inst, code, value);

    glDrawBuffer(ColourBuffer(wp));
    glReadBuffer(ColourBuffer(wp));
    SetupSceneView(wp, Clear::Yes);
    glFinish();  // so that the render time is that of the drawing alone
    wp->paintStartTime = PerformanceCounter();
}

void DrawSceneAndTools(WndProp* wp) {
    PluginInstance* inst = wp->This;
    if (CallsDisplayList(inst)) return glCallList(kSceneList);
    if (DrawsOnlyFromList(inst)) return;

    if (inst->sortTransparency && inst->sceneComplete) {
        DrawScene(wp, Pass::Opaque, kSceneObject);
        // The view and light model are set up afresh for the second walk, without clearing, since
        // the transparent faces must blend over the opaque picture.
        SetupSceneView(wp, Clear::No);
        DrawScene(wp, Pass::Transparent, kSceneObject);
    } else {
        DrawScene(wp, Pass::All, kSceneObject);
    }
    if (inst->sceneComplete) DrawTools(wp);
}

void DrawEye(WndProp* wp) {
    PluginInstance* inst = wp->This;
    const bool accumulates = inst->sceneComplete && inst->antiAliasing == kAccumulation;
    Accumulator accumulator = BeginAccumulation(wp, accumulates ? inst->antiAliasingSamples : 1);

    // Otherwise this paint only adds the records that have arrived since the last one.
    if (inst->sceneComplete || inst->streams[0].resume == 0) BeginPicture(wp);

    RecordMeasurement(inst, Measure::PaintStart, wp->eye);
    if (inst->stillImage.pixels) {
        DrawStillImage(wp);
    } else {
        for (int pass = 0; pass < wp->accumPasses; ++pass) {
            wp->accumPass = pass;
            // The first pass uses the setup from BeginPicture. Later ones start from a cleared
            // picture, which they may do because AccumulatePass has already taken in the one
            // before.
            if (pass > 0) SetupSceneView(wp, Clear::Yes);
            DrawSceneAndTools(wp);
            AccumulatePass(wp, accumulator);
        }
    }
    // glFinish waits until the drawing is done, so the end mark and the render time include it.
    // While loading, glFlush only sends the commands on and does not hold up the paint.
    inst->loading ? glFlush() : glFinish();
    RecordMeasurement(inst, Measure::PolygonCount, wp->primitiveCount);
    RecordMeasurement(inst, Measure::PaintEnd, wp->eye);
}

void CompileSceneIfWanted(WndProp* wp, int measuredAs) {
    PluginInstance* inst = wp->This;
    if (!WantsDisplayList(inst) || inst->displayListValid || inst->loading) return;
    inst->sceneComplete = true;
    SetupSceneView(wp, Clear::No);
    RecordMeasurement(inst, Measure::PaintStart, measuredAs);
    wp->compilingList = true;
    // Reset before the walk, so that the value read after glEndList speaks for this compile alone.
    wp->followedView = false;
    glNewList(kSceneList, GL_COMPILE);
    DrawScene(wp, Pass::All, kSceneObject);
    glEndList();
    wp->compilingList = false;
    inst->displayListValid = true;
    inst->sceneFollowsView = wp->followedView;
    // The list is dropped but displayListValid stays true, which records that the scene has been
    // tried. Clearing it would compile the scene again at each paint.
    if (inst->sceneFollowsView) glDeleteLists(kSceneList, 1);
    RecordMeasurement(inst, Measure::PolygonCount, wp->primitiveCount);
    RecordMeasurement(inst, Measure::PaintEnd, measuredAs);
}

void NoteTiming(WndProp* wp) {
    if (wp->This->loading) {
        ++wp->This->paintCount;
        return;
    }
    const int64_t now = PerformanceCounter();
    // With the previous frame noted at 10.00 s, this paint started at 10.03 s and now at 10.04 s,
    // the interval is 0.04 s and the render time 0.01 s.
    wp->frameInterval = static_cast<float>(SecondsBetween(wp->previousFrameTime, now));
    wp->renderTime = static_cast<float>(SecondsBetween(wp->paintStartTime, now));
    wp->previousFrameTime = now;
}

void ShowPicture(WndProp* wp) {
    PluginInstance* inst = wp->This;
    // The paint that completes a scene has loading false already, so it is not held back here
    // although sceneComplete is still false.
    const bool unfinished = !inst->sceneComplete && inst->loading;
    if (!inst->doubleBuffer || unfinished || DrawsInForeground(inst) || !IsLastView(wp)) return;
    SwapContextBuffers(wp->hdc);
    RecordMeasurement(inst, Measure::PaintSwapped, wp->eye);
}

// The paint that completes a scene only finishes the progressive picture, which has one eye and none of these.
bool NeedsCompletePaint(const WndProp* wp) {
    const PluginInstance* inst = wp->This;
    return wp->stereo || inst->splitView || inst->sortTransparency || inst->antiAliasing == kAccumulation ||
           std::ranges::count(inst->objectVisible, true) > 0;
}

bool IsFinishedPicture(const WndProp* wp) {
    return IsLastView(wp) && !wp->This->loading && (wp->This->sceneComplete || !NeedsCompletePaint(wp));
}

// False when the window cannot be painted.
bool Paint(WndProp* wp) {
    PluginInstance* inst = wp->This;
    if (!wp->shown) return false;
    if (!wp->hdc) return Refuse(inst, kNoDeviceContext);
    if (!wp->hglrc) return Refuse(inst, kNoGLContext);
    const CurrentContext context(wp->hdc, wp->hglrc);
    if (!context) return Refuse(inst, kContextRefused);

    const LockGuard locked = LockInstance(inst);
    UploadTextures(wp);
    RecordMeasurement(inst, Measure::Redraw, ReceivedBytes(inst));
    ReadClientSize(wp->hwnd, wp->width, wp->height);

    // Compiling first gives the eyes a list to call. The second call, after the picture is shown,
    // then finds the list valid and returns; in other modes that call compiles for later paints,
    // so the first picture need not wait.
    if (DrawsOnlyFromList(inst)) CompileSceneIfWanted(wp, kCompilingToReplay);
    const ToolEffects toolEffects = CurrentToolEffects(inst);
    for (const int eye : EyesToDraw(wp)) {
        wp->eye = eye;
        DrawEye(wp);
    }
    // Drawing may itself change the tool effects, and the picture just made would then show the
    // old ones.
    if (CurrentToolEffects(inst) != toolEffects) RequestRedraw(wp);
    NoteTiming(wp);
    // Must precede ShowPicture, because a swap leaves the contents of the back buffer undefined.
    if (IsFinishedPicture(wp)) CapturePaintedFrame(wp);
    ShowPicture(wp);
    CompileSceneIfWanted(wp, kCompilingAfterDrawing);
    inst->sceneComplete = !inst->loading;
    return true;
}

// Each follow-up ends in another paint, so players and motions advance one step a frame.
void PostFollowUps(PluginInstance* inst) {
    if (inst->sceneComplete && IsAnimating(inst)) AnimateTimeSensors(inst, Animate::Tick);
    const bool flightIsOver = !inst->loopCameras && inst->currentCamera >= LastCamera(inst);
    if (inst->sceneComplete && flightIsOver) SetCameraPlayer(inst, false);
    const PlayerSteps replayed = inst->session.replayedSteps;
    const std::pair<bool, Command> followUps[] = {
        {inst->sceneComplete && inst->playCameras && !replayed.cameras, Command::NextSubCamera},
        {inst->sceneComplete && inst->playSequence && inst->sequenceFrameCommitted && !replayed.sequence,
         Command::NextFrame},
        {inst->spinObject, Command::SpinObject},
        {inst->spinCamera, Command::SpinCamera},
        {inst->spinFocal, Command::SpinFocal},
        {inst->walking, Command::WalkStep},
    };
    for (const auto& [due, command] : followUps) {
        if (due) PostCommand(inst, command);
    }
    // Each committed sequence frame asks for the next one once. Painting the same frame again
    // finds the flag clear and posts no NextFrame.
    inst->sequenceFrameCommitted = false;
}

}  // namespace

void RequestRedraw(WndProp* wp) {
    {
        // Paint calls this with the lock held, so the lock must be one that its owner can take
        // again. A resume of 0 makes DrawEye begin a new picture even if the scene is incomplete.
        const LockGuard locked = LockInstance(wp->This);
        wp->This->streams[0].resume = 0;
    }
    StartPaintTimer(wp, 1);
}

void ShowBackground(WndProp* wp) {
    ClearWindow(wp);
    if (wp->This->doubleBuffer) SwapContextBuffers(wp->hdc);
}

void RenderFrame(WndProp* wp) {
    PluginInstance* inst = wp->This;
    if (!HasSomethingToShow(inst)) return;
    if (inst->sequenceFrameCommitted) inst->sequenceStartTime = PerformanceCounter();
    // Read before Paint, which changes the flag. False here and true afterwards marks the one
    // paint that completed the scene.
    const bool wasComplete = inst->sceneComplete;
    if (!Paint(wp)) return;
    SaveCapturedFrame(inst);

    const bool justCompleted = inst->sceneComplete && !wasComplete;
    if (justCompleted && inst->streamCount > 1 && !IsStreamed(inst) && !inst->stillImage.pixels) RestartSequence(inst);
    // Players step with the pictures of the window in use. A paint of the other one, as the full screen comes or goes,
    // would move them past a frame that nobody sees, and no export saves.
    if (IsLastView(wp) && wp == inst->pWndProp) PostFollowUps(inst);
    if (justCompleted && NeedsCompletePaint(wp)) RequestRedraw(wp);
}

}  // namespace korvala
