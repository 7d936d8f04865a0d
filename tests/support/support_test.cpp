// Other tests pass or fail on the word of this machinery, so it is tested too.

#include "support/plugin_test.h"

#include <GL/gl.h>
#include <commdlg.h>
#include <gtest/gtest-spi.h>

namespace korvala::test {
namespace {

using Support = PluginTest;
using testing::HasSubstr;

// Draws red over the upper left quarter of a blue child window and expects the capture to show
// exactly that.
TEST_F(Support, CapturesWhatOpenGlDrawsIntoAChildWindow) {
    const HWND child = CreateWindowA("Static", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 30, 40, 80, 60, page(),
                                     nullptr, nullptr, nullptr);
    const HDC dc = GetDC(child);
    const PIXELFORMATDESCRIPTOR format{.nSize = sizeof format,
                                       .nVersion = 1,
                                       .dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
                                       .cColorBits = 24};
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &format), &format));
    ASSERT_TRUE(wglMakeCurrent(dc, wglCreateContext(dc)));
    // Pending messages are handled before the drawing, so that none of them can paint over it
    // afterwards.
    ASSERT_TRUE(WaitUntil([] { return !MessagesWaiting(); }));
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    // The matrices are still identities, so x from -1 to 0 is the left half, 40 of 80 pixels, and
    // y from 0 to 1 the upper half, 30 of 60.
    glRectf(-1, 0, 0, 1);
    SwapBuffers(dc);

    const Picture picture = Capture(child);
    // The colour passed is the background: the box encloses what is not blue.
    EXPECT_EQ(picture.bounds(kBlue), (Box{0, 0, 40, 30}));
    EXPECT_EQ(picture.count(kRed), 40 * 30);
    picture.save("captured.png");
    EXPECT_EQ(LoadPicture("captured.png"), picture);
}

TEST_F(Support, AnswersBoxesFileDialogsAndMenus) {
    EXPECT_EQ(MessageBoxA(nullptr, "two\nlines", "Caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(prompts.takeBox(), (MessageBoxText{"Caption", "two\nlines"}));

    // The file must exist already, or the dialog would not ask about overwriting and no box would
    // be counted below.
    WriteText("taken.txt", "");
    char name[MAX_PATH] = "";
    OPENFILENAMEA dialog{.lStructSize = sizeof dialog,
                         .lpstrFile = name,
                         .nMaxFile = sizeof name,
                         .lpstrInitialDir = ".",
                         .lpstrTitle = "Save it",
                         .Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT};
    prompts.answerFileDialog("");
    EXPECT_FALSE(GetSaveFileNameA(&dialog));
    prompts.answerFileDialog("taken.txt");
    EXPECT_TRUE(GetSaveFileNameA(&dialog));
    EXPECT_THAT(name, testing::EndsWith("\\taken.txt"));
    EXPECT_EQ(prompts.takeBoxes().size(), 1u) << "the question whether to overwrite";
    // Two titles, because the dialog that returned false is recorded as well.
    EXPECT_THAT(prompts.fileDialogTitles, testing::ElementsAre("Save it", "Save it"));

    const HMENU top = CreatePopupMenu(), sub = CreatePopupMenu();
    AppendMenuA(sub, MF_CHECKED | MF_GRAYED, 7, "Leaf");
    AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Branch");
    TrackPopupMenu(top, 0, 10, 10, 0, GetParent(page()), nullptr);
    ASSERT_EQ(prompts.menus.size(), 1u);
    // An item is found by the captions on the way to it. The leaf is both checked and greyed, so
    // one item tests both flags.
    const MenuItem& leaf = prompts.menus[0].at({"Branch", "Leaf"});
    EXPECT_TRUE(leaf.id == 7 && leaf.checked && !leaf.enabled);
}

TEST(SupportFailures, AnUnexpectedBoxFailsTheTest) {
    const auto surprise = [] {
        // Lives inside the lambda, so that a failure reported as late as its destruction still
        // falls within the checked statement.
        const Prompts prompts;
        MessageBoxA(nullptr, "surprise", "", MB_OK);
    };
    EXPECT_NONFATAL_FAILURE(surprise(), "surprise");
}

LRESULT CALLBACK CrashingProc(HWND, UINT, WPARAM, LPARAM) {
    // Volatile, so that the compiler must really perform the read instead of reasoning from the
    // null value.
    int* volatile nowhere = nullptr;
    return *nowhere;
}

TEST(SupportFailures, ACrashInAWindowProcedureEndsTheProcess) {
    const WNDCLASSA crashing{.lpfnWndProc = CrashingProc, .lpszClassName = "Crashing"};
    RegisterClassA(&crashing);
    // The statement runs in a child process, where creating the window already sends it messages
    // and so reaches the procedure. The text is looked for in what the child writes to its error
    // stream.
    EXPECT_DEATH(CreateWindowA("Crashing", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
                 "CRASH: access violation");
}

TEST(SupportFailures, AShellCommandReportsItsStatusAndErrors) {
    // Writes to both streams and ends with a status of its own, so that a mix-up between the three
    // would show.
    const ShellResult result = TryShell("echo out; echo wrong >&2; exit 3");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.output, "out\n");
    EXPECT_THAT(result.errors, HasSubstr("wrong"));
}

}  // namespace
}  // namespace korvala::test
