// Speed of a full redraw of a full subsector into a pixmap, and of a whole
// print-only run. Needs DISPLAY; report medians: the machine is shared.
// Both wait for another process (the server, the child) most of the time,
// so their iterations are counted and sized by real time, not this
// process's CPU time.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "geometry/hexgeometry.h"
#include "inprocess.h"
#include "shown/shownmap.h"
#include "state/mapstate.h"
#include "state/xstate.h"

static int setUp(void)
{
	static int ready = startRenderer(nullptr, FULL_SUBSECTOR);
	return ready;
}

static double cpuSeconds(void)
{
	timespec now;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return now.tv_sec + now.tv_nsec * 1e-9;
}

// Wall time per redraw, with the requests it sends and the client's CPU time.
static void fullRedraw(benchmark::State &state)
{
	if (!setUp()) {
		state.SkipWithError("no display");
		return;
	}
	int requests = countRedrawRequests();
	Pixmap pixmap = XCreatePixmap(display, mapWindow, mapWidth, mapWindowHeight, screenDepth);
	double cpu = cpuSeconds();
	for (auto _ : state)
		redrawInto(pixmap);
	cpu = cpuSeconds() - cpu;
	XFreePixmap(display, pixmap);
	state.counters["requests"] = requests;
	state.counters["clientCpuMs"] = 1e3 * cpu / state.iterations();
}
BENCHMARK(fullRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

static void printOnlyRun(benchmark::State &state)
{
	char dir[] = "/tmp/hxm-bench-XXXXXX";
	if (!mkdtemp(dir)) {
		state.SkipWithError("no temporary directory");
		return;
	}
	for (auto _ : state) {
		pid_t pid = fork();
		if (pid == 0) {
			if (chdir(dir) == 0)
				execl(HXM_BINARY, "hxm", "-p", FULL_SUBSECTOR, (char *)nullptr);
			_exit(127);
		}
		int status;
		waitpid(pid, &status, 0);
		if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
			state.SkipWithError("hxm -p failed");
	}
	std::error_code error;
	if (std::filesystem::remove_all(dir, error) == static_cast<std::uintmax_t>(-1))
		state.SkipWithError("cleanup failed");
}
BENCHMARK(printOnlyRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The map window as a screen too small for the map shows it: fitted into
// the window hxm opens there (range 0: 1366 x 768, 1: 1920 x 1080), or at
// four times 1:1 (range 1). The first frame at a scale, which also loads the
// module and finds the fonts, is not timed.
static const int scaledWindows[][2] = { { 507, 716 }, { 729, 1028 } };

static int showScaled(benchmark::State &state)
{
	if (!setUp() || !loadSubsectorFile("hxm", FULL_SUBSECTOR, &subsector))
		return 0;
	XMapWindow(display, mapWindow);
	view.regionWidth = mapWidth;
	view.regionHeight = mapWindowHeight;
	fitView(&view, scaledWindows[state.range(0)][0], scaledWindows[state.range(0)][1]);
	XResizeWindow(display, mapWindow, view.windowWidth, view.windowHeight);
	if (state.range(1))
		zoomAt(&view, 20, view.windowWidth / 2, view.windowHeight / 2);
	renderMapWindow();
	XSync(display, False);
	return 1;
}

// Wall time of a full redraw, the server's drawing included.
static void scaledRedraw(benchmark::State &state)
{
	if (!showScaled(state)) {
		state.SkipWithError("no display");
		return;
	}
	for (auto _ : state) {
		renderMapWindow();
		XSync(display, False);
	}
	state.counters["scale"] = view.scale;
}
BENCHMARK(scaledRedraw)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of + and - in turn, or of the arrow keys right and left in turn
// at 4 times 1:1: each a new frame.
static void viewStep(benchmark::State &state)
{
	if (!showScaled(state)) {
		state.SkipWithError("no display");
		return;
	}
	int step = 0;
	for (auto _ : state) {
		int forth = step++ % 2 == 0;
		actOnView(state.range(1) ? (forth ? panRight : panLeft) : (forth ? zoomIn : zoomOut));
		XSync(display, False);
	}
}
BENCHMARK(viewStep)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
