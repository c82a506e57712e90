// A print-only run against xwd dumping a window of the map's size, run
// alternately on DISPLAY, in rounds: per round the medians of the paired
// ratios of wall and CPU time and the highest peak resident memory of each,
// then the spread of the ratios over the rounds. With -f each run starts
// without its earlier output file (removed before the clock starts); without
// it every run but the first replaces the file the one before it wrote.
//   versus [-f] ROUNDS RUNS HXM DATAFILE
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>

namespace {
struct Sample {
	double wall;   // seconds
	double cpu;    // user and system, seconds
	long peakKiB;
};

struct Program {
	std::vector<char *> argv;
	std::string output;   // the file it writes, in the run's directory
	std::vector<Sample> samples;
};
}  // namespace

static double now(void)
{
	timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return t.tv_sec + t.tv_nsec * 1e-9;
}

static double seconds(const timeval &t) { return t.tv_sec + t.tv_usec * 1e-6; }

// Runs the program in `dir` with its output discarded; 0 when it failed.
static int timeRun(Program &program, const std::string &dir, bool fresh)
{
	std::string output = dir + "/" + program.output;
	if (fresh && unlink(output.c_str()) != 0 && errno != ENOENT)
		return 0;
	Sample sample;
	double start = now();
	pid_t pid = fork();
	if (pid == 0) {
		if (chdir(dir.c_str()) == 0 && freopen("/dev/null", "w", stdout))
			execvp(program.argv[0], program.argv.data());
		_exit(127);
	}
	int status;
	rusage usage;
	if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
		return 0;
	sample.wall = now() - start;
	sample.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
	sample.peakKiB = usage.ru_maxrss;
	program.samples.push_back(sample);
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static double median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	size_t n = values.size();
	return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A mapped window of the map window's size, for xwd to dump.
static Window openWindow(Display *display)
{
	Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 770, 1086,
	                                    1, BlackPixel(display, 0), WhitePixel(display, 0));
	XSelectInput(display, window, ExposureMask);
	XMapWindow(display, window);
	XEvent event;
	XWindowEvent(display, window, ExposureMask, &event);
	return window;
}

static std::vector<double> field(const Program &program, double Sample::*member)
{
	std::vector<double> values;
	for (const Sample &s : program.samples)
		values.push_back(s.*member);
	return values;
}

static double pairedRatio(const Program &hxm, const Program &xwd, double Sample::*member)
{
	std::vector<double> ratios;
	for (size_t i = 0; i < hxm.samples.size(); i++)
		ratios.push_back(hxm.samples[i].*member / xwd.samples[i].*member);
	return median(ratios);
}

static double peakMiB(const Program &program)
{
	long peak = 0;
	for (const Sample &s : program.samples)
		peak = std::max(peak, s.peakKiB);
	return peak / 1024.0;
}

// One round's line; returns its wall and CPU ratios.
static std::pair<double, double> report(int round, const Program &hxm, const Program &xwd)
{
	double wall = pairedRatio(hxm, xwd, &Sample::wall), cpu = pairedRatio(hxm, xwd, &Sample::cpu);
	printf("round %d  wall %.2f (hxm %5.2f ms, xwd %5.2f ms)  cpu %.2f (hxm %5.2f ms, xwd %5.2f ms)"
	       "  peak RSS hxm %.1f MiB, xwd %.1f MiB\n",
	       round, wall, 1e3 * median(field(hxm, &Sample::wall)), 1e3 * median(field(xwd, &Sample::wall)),
	       cpu, 1e3 * median(field(hxm, &Sample::cpu)), 1e3 * median(field(xwd, &Sample::cpu)),
	       peakMiB(hxm), peakMiB(xwd));
	fflush(stdout);
	return { wall, cpu };
}

static void spread(const char *what, std::vector<double> ratios)
{
	std::sort(ratios.begin(), ratios.end());
	printf("%-4s hxm/xwd: median %.2f, %.2f-%.2f over %zu rounds\n", what, median(ratios),
	       ratios.front(), ratios.back(), ratios.size());
}

int main(int argc, char **argv)
{
	bool fresh = argc > 1 && strcmp(argv[1], "-f") == 0;
	argv += fresh;
	argc -= fresh;
	if (argc != 5 || atoi(argv[1]) < 1 || atoi(argv[2]) < 1) {
		fprintf(stderr, "usage: versus [-f] ROUNDS RUNS HXM DATAFILE\n");
		return 1;
	}
	Display *display = XOpenDisplay(nullptr);
	char dir[] = "/tmp/hxm-versus-XXXXXX";
	if (!display || !mkdtemp(dir)) {
		fprintf(stderr, "versus: no display or no temporary directory\n");
		return 1;
	}
	std::string id = std::to_string(openWindow(display));
	Program hxm = { { argv[3], (char *)"-p", argv[4], nullptr }, "hxm.xwd", {} };
	Program xwd = { { (char *)"xwd", (char *)"-id", &id[0], (char *)"-silent", (char *)"-out",
	                  (char *)"f.xwd", nullptr }, "f.xwd", {} };
	std::vector<double> walls, cpus;
	int ok = 1;
	for (int round = 1; round <= atoi(argv[1]) && ok; round++) {
		hxm.samples.clear();
		xwd.samples.clear();
		for (int i = 0; i < atoi(argv[2]) && ok; i++)
			ok = timeRun(xwd, dir, fresh) && timeRun(hxm, dir, fresh);
		if (!ok)
			break;
		std::pair<double, double> ratios = report(round, hxm, xwd);
		walls.push_back(ratios.first);
		cpus.push_back(ratios.second);
	}
	if (ok) {
		spread("wall", walls);
		spread("cpu", cpus);
	} else
		fprintf(stderr, "versus: a run failed\n");
	std::error_code error;
	ok &= std::filesystem::remove_all(dir, error) != static_cast<std::uintmax_t>(-1);
	XCloseDisplay(display);
	return ok ? 0 : 1;
}
