// Floods of events and a server that goes away: the program stays correct,
// redraws once per series of exposures, and its memory does not grow.
#include <cerrno>
#include <cstring>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "shownprogram.h"
#include "support.h"

#include <X11/Xproto.h>

namespace {

class Flood : public ShownProgram {
protected:
	void SetUp() override
	{
		// Large blocks (the dump's image) go back to the system when freed, so
		// resident memory shows what the program holds.
		setenv("MALLOC_MMAP_THRESHOLD_", "131072", 1);
		ASSERT_NO_FATAL_FAILURE(start(fixture("full.dat")));
		answered();
	}

	// PRINT MAP as a probe: once the dump is there, every earlier event was handled.
	int answered() { return printed(20000); }

	// One series of `count` exposures, the last with count 0.
	void exposeSeries(Window window, int count)
	{
		for (int i = 0; i < count; i++) {
			XEvent event = {};
			event.xexpose.type = Expose;
			event.xexpose.window = window;
			event.xexpose.width = 10;
			event.xexpose.height = 10;
			event.xexpose.count = count - 1 - i;
			XSendEvent(s.display, window, False, ExposureMask, &event);
		}
		XSync(s.display, False);
	}

	// Markings of two hundred motions each, with a press every hundred,
	// until `motions`; each is answered before the next, so that no more
	// than a few hundred events wait unread at any time: Xlib keeps the
	// room of its longest queue, which would otherwise grow with how far a
	// busy machine let the program fall behind.
	void markingFlood(int motions)
	{
		for (int i = 0; i < motions; i++) {
			if (i % 200 == 0)
				press(markBorderButton);
			movePointer(s.display, rootX(200 + i % 300), rootY(300 + i % 500));
			if (i % 100 == 0)
				clickAt(s.display, rootX(200 + i % 300), rootY(300 + i % 500), 1);
			if (i % 200 == 199) {
				clickAt(s.display, rootX(400), rootY(700), 3);
				ASSERT_TRUE(answered());
			}
		}
	}

	// `series` series of two hundred exposures, each answered before the next.
	void exposeFlood(int series)
	{
		for (int i = 0; i < series; i++) {
			exposeSeries(map, 200);
			ASSERT_TRUE(answered());
		}
	}
};

TEST_F(Flood, OneRedrawPerSeriesOfExposures)
{
	// drawMap draws the frame with the one rectangle request of a render.
	RequestCounter frames;
	ASSERT_TRUE(startCounting(&frames, s.display, map, X_PolyRectangle));
	exposeSeries(map, 1000);
	ASSERT_TRUE(answered());
	EXPECT_EQ(stopCounting(&frames, s.display), 1 + 1);   // the series, and the dump

	// Exposing one button redraws all seven: seven clears, once.
	RequestCounter clears;
	ASSERT_TRUE(startCounting(&clears, s.display, map, X_ClearArea));
	exposeSeries(buttons[4], 3);
	exposeSeries(buttons[6], 1);
	ASSERT_TRUE(answered());
	// Each exposed series redraws the panel; the dump redraws it twice, the
	// second time when its highlight ends, which may come after its file.
	EXPECT_TRUE(settlesTo(printMapButton, 0));
	EXPECT_EQ(stopCounting(&clears, s.display), 7 * (1 + 1 + 2));
}

TEST_F(Flood, MemoryStaysFlatUnderFloods)
{
	if (sanitized)
		GTEST_SKIP() << "the sanitizer pass checks memory itself";
	ASSERT_NO_FATAL_FAILURE(markingFlood(10000));
	ASSERT_NO_FATAL_FAILURE(exposeFlood(5));
	long first = residentKiB(s.pid);
	ASSERT_NO_FATAL_FAILURE(markingFlood(10000));
	ASSERT_NO_FATAL_FAILURE(exposeFlood(5));
	long second = residentKiB(s.pid);
	ASSERT_GT(first, 0);
	RecordProperty("residentKiBAfterFirstFlood", first);
	RecordProperty("residentKiBAfterSecondFlood", second);
	EXPECT_LT(second - first, 256) << first << " KiB, then " << second << " KiB";
	EXPECT_EQ(waitForExit(s.pid, 0), -1);
}

TEST_F(Flood, ServerGoingAwayEndsTheProgram)
{
	press(markBorderButton);   // even while marking
	XSync(s.display, False);
	killServer(&s.server);
	s.display = nullptr;   // our own connection is gone too; never touch it again
	int status = waitForExit(s.pid, 5000);
	EXPECT_EQ(status, 1);
	// Xlib's own message, in its form for a connection found broken (EPIPE)
	// or the one for a connection reset by the server's end.
	std::string errors = readFile(s.dir.path + "/errors");
	std::regex lost("X connection to " + s.server.name + " broken \\(explicit kill or server shutdown\\)\\.\r\n|"
	                "XIO:  fatal IO error " + std::to_string(ECONNRESET) + " \\(" + strerror(ECONNRESET) +
	                "\\) on X server \"" + s.server.name + "\"\r\n"
	                "      after [0-9]+ requests \\([0-9]+ known processed\\) with [0-9]+ events remaining\\.\r\n");
	EXPECT_TRUE(std::regex_match(errors, lost)) << errors;
}

const std::vector<std::string> memcheck = {
	"valgrind", "--error-exitcode=3", "--track-origins=yes", "--leak-check=full",
	"--errors-for-leak-kinds=definite,indirect", "--quiet",
};

TEST(Memcheck, PrintOnlyRunIsClean)
{
	if (sanitized)
		GTEST_SKIP() << "the sanitizer pass checks memory itself";
	commandPrefix = memcheck;
	RunResult run = runHxm({ "-p", fixture("full.dat") }, { "", "private", "", 0 });
	commandPrefix.clear();
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.errors, "");
}

TEST(Memcheck, InteractiveRunThroughThePanelIsClean)
{
	if (sanitized)
		GTEST_SKIP() << "the sanitizer pass checks memory itself";
	commandPrefix = memcheck;
	Session s;
	startSession(&s, { fixture("full.dat") });
	commandPrefix.clear();
	ASSERT_TRUE(findWindow(s.display, "PANEL", 30000));
	const int presses[] = { allegianceButton, tradeCodesButton, uwpButton, allegianceButton,
	                        tradeCodesButton, uwpButton, clearBorderButton };
	for (int button : presses)
		clickAt(s.display, buttonX(), buttonY(button), 1);
	clickAt(s.display, buttonX(), buttonY(markBorderButton), 1);
	clickAt(s.display, rootX(223), rootY(329), 1);
	for (int i = 0; i < 30; i++)
		movePointer(s.display, rootX(223 + 3 * i), rootY(329 + i));
	clickAt(s.display, rootX(313), rootY(359), 1);
	clickAt(s.display, rootX(343), rootY(409), 3);
	clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
	EXPECT_TRUE(waitForFile(s.dir.path + "/hxm.xwd", 30000));
	clickAt(s.display, buttonX(), buttonY(clearBorderButton), 1);
	clickAt(s.display, buttonX(), buttonY(quitButton), 1);
	EXPECT_EQ(waitForExit(s.pid, 30000), 0);
	EXPECT_EQ(readFile(s.dir.path + "/errors"), "");
}

} // namespace
