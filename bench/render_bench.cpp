// Speed of a full redraw of a full subsector into a pixmap, and of a whole
// print-only run. Needs DISPLAY; report medians: the machine is shared.
//   render_bench [--long] [benchmark flags]
// Both wait for another process (the server, the child) most of the time,
// so their iterations are counted and sized by real time, not this
// process's CPU time.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "geometry/hexgeometry.h"
#include "inprocess.h"
#include "shown/load.h"
#include "shown/shownmap.h"
#include "state/mapstate.h"
#include "state/options.h"
#include "state/sectorview.h"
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

// A step of the view that draws anew, as zooming or panning further does
// (range 1: 0 zoom, 1 pan at four times 1:1): each cycle of steps goes
// through views that the last two pictures kept do not show.
static const ViewAction zoomCycle[] = { zoomIn, zoomIn, fitToWindow };
static const ViewAction panCycle[] = { panRight, panDown, panLeft, panUp };

static void runCycle(benchmark::State &state, const ViewAction *cycle, int length)
{
	int step = 0;
	for (auto _ : state) {
		actOnView(cycle[step++ % length]);
		XSync(display, False);
	}
}

static void viewStep(benchmark::State &state)
{
	if (!showScaled(state)) {
		state.SkipWithError("no display");
		return;
	}
	if (state.range(1))
		runCycle(state, panCycle, 4);
	else
		runCycle(state, zoomCycle, 3);
}
BENCHMARK(viewStep)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole generated sector in the laptop's window (range 0) or in one of the
// map's own size (range 1), its subsector F shown as it opens there.
static int showSector(benchmark::State &state)
{
	static const int windows[][2] = { { 507, 716 }, { 770, 1086 } };
	static int read = setUp() && (options.dataPath = FULL_SECTOR) && loadShownMap();
	if (!read)
		return 0;
	XMapWindow(display, mapWindow);
	fitView(&view, windows[state.range(0)][0], windows[state.range(0)][1]);
	XResizeWindow(display, mapWindow, view.windowWidth, view.windowHeight);
	showSubsector(&view, 5);
	renderMapWindow();
	XSync(display, False);
	return 1;
}

// Range 1: 0 a pan step, each to a new view; 1 a move to the subsector
// beside (Control with an arrow), round four of them; 2 the whole sector (s)
// and back to the subsector at 1:1 (1) in turn, each drawn once before
// the timing and then kept.
static void sectorStep(benchmark::State &state)
{
	static const ViewAction moveCycle[] = { trailingSubsector, rimwardSubsector, spinwardSubsector,
		                                    corewardSubsector };
	static const ViewAction wholeAndBack[] = { wholeSectorShown, oneToOne };
	if (!showSector(state)) {
		state.SkipWithError("no display or no sector");
		return;
	}
	if (state.range(1) == 0)
		runCycle(state, panCycle, 4);
	else if (state.range(1) == 1)
		runCycle(state, moveCycle, 4);
	else {
		actOnView(wholeSectorShown);
		actOnView(oneToOne);
		XSync(display, False);
		runCycle(state, wholeAndBack, 2);
	}
}

// The first drawing of the whole sector at its scale.
static void sectorWhole(benchmark::State &state)
{
	if (!showSector(state)) {
		state.SkipWithError("no display or no sector");
		return;
	}
	for (auto _ : state) {
		state.PauseTiming();
		actOnView(oneToOne);
		renderMapWindow();   // what is kept is dropped, as after a change of the labels
		XSync(display, False);
		state.ResumeTiming();
		actOnView(wholeSectorShown);
		XSync(display, False);
	}
}
BENCHMARK(sectorWhole)->ArgsProduct({ { 0, 1 } })->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(sectorStep)->ArgsProduct({ { 0, 1 }, { 0, 1, 2 } })->Unit(benchmark::kMillisecond)->UseRealTime();

// A run of a few seconds by default; --long repeats each benchmark 15
// times and reports the medians. Flags given after these override them.
int main(int argc, char **argv)
{
	static char shortRun[] = "--benchmark_min_time=0.05";
	static char repetitions[] = "--benchmark_repetitions=15";
	static char aggregates[] = "--benchmark_report_aggregates_only=true";
	std::vector<char *> args = { argv[0] };
	bool longRun = argc > 1 && strcmp(argv[1], "--long") == 0;
	if (longRun)
		args.insert(args.end(), { repetitions, aggregates });
	else
		args.push_back(shortRun);
	args.insert(args.end(), argv + 1 + longRun, argv + argc);
	int count = args.size();
	benchmark::Initialize(&count, args.data());
	if (benchmark::ReportUnrecognizedArguments(count, args.data()))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
