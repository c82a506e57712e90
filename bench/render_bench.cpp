// Speed of a full redraw of a full subsector into a pixmap, and of a whole
// print-only run. Needs DISPLAY; report medians: the machine is shared.
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "display/renderer.h"
#include "display/resources.h"
#include "driver/options.h"
#include "driver/xstate.h"
#include "subsector/subsector.h"

static int setUp(void)
{
	static char name[] = "render_bench", path[] = FULL_SUBSECTOR;
	static char *argv[] = { name, path, nullptr };
	if (display)
		return 1;
	if (!parseCommandLine(2, argv) || !(display = XOpenDisplay(nullptr)))
		return 0;
	readSubsector();
	screenDepth = DefaultDepth(display, DefaultScreen(display));
	loadFonts();
	setUpPalette();
	mapWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, mapWidth,
	                                mapHeight, 1, palette[foreground], palette[background]);
	createGraphicsContexts(mapWindow);
	createIcons(mapWindow);
	return 1;
}

static void fullRedraw(benchmark::State &state)
{
	if (!setUp()) {
		state.SkipWithError("no display");
		return;
	}
	Pixmap pixmap = XCreatePixmap(display, mapWindow, mapWidth, mapHeight, screenDepth);
	for (auto _ : state) {
		XFillRectangle(display, pixmap, eraseGC, 0, 0, mapWidth, mapHeight);
		drawMap(pixmap);
		XSync(display, True);
	}
	XFreePixmap(display, pixmap);
}
BENCHMARK(fullRedraw)->Unit(benchmark::kMillisecond);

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
	std::string cleanup = std::string("rm -rf ") + dir;
	if (system(cleanup.c_str()) != 0)
		state.SkipWithError("cleanup failed");
}
BENCHMARK(printOnlyRun)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
