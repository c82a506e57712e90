// A print-only run against xwd dumping a window of the map's size, run
// alternately on DISPLAY: medians of the paired ratios of wall and CPU time,
// and the peak resident memory of each.
//   versus RUNS HXM DATAFILE
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>

struct Sample {
	double wall;   // seconds
	double cpu;    // user and system, seconds
	long peakKiB;
};

static double now(void)
{
	timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return t.tv_sec + t.tv_nsec * 1e-9;
}

static double seconds(const timeval &t) { return t.tv_sec + t.tv_usec * 1e-6; }

// Runs argv in `dir` with its output discarded; 0 when it failed.
static int timeRun(char *const argv[], const char *dir, Sample *sample)
{
	double start = now();
	pid_t pid = fork();
	if (pid == 0) {
		if (chdir(dir) == 0 && freopen("/dev/null", "w", stdout))
			execvp(argv[0], argv);
		_exit(127);
	}
	int status;
	rusage usage;
	if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
		return 0;
	sample->wall = now() - start;
	sample->cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
	sample->peakKiB = usage.ru_maxrss;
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

static void report(const char *what, const std::vector<Sample> &hxm, const std::vector<Sample> &xwd,
                   double Sample::*field)
{
	std::vector<double> ratios, ours, theirs;
	for (size_t i = 0; i < hxm.size(); i++) {
		ratios.push_back(hxm[i].*field / xwd[i].*field);
		ours.push_back(hxm[i].*field);
		theirs.push_back(xwd[i].*field);
	}
	printf("%-5s hxm %6.2f ms  xwd %6.2f ms  median ratio hxm/xwd %.2f\n", what,
	       1e3 * median(ours), 1e3 * median(theirs), median(ratios));
}

static double peakMiB(const std::vector<Sample> &samples)
{
	std::vector<double> peaks;
	for (const Sample &s : samples)
		peaks.push_back(s.peakKiB / 1024.0);
	return median(peaks);
}

int main(int argc, char **argv)
{
	if (argc != 4 || atoi(argv[1]) < 1) {
		fprintf(stderr, "usage: versus RUNS HXM DATAFILE\n");
		return 1;
	}
	Display *display = XOpenDisplay(nullptr);
	char dir[] = "/tmp/hxm-versus-XXXXXX";
	if (!display || !mkdtemp(dir)) {
		fprintf(stderr, "versus: no display or no temporary directory\n");
		return 1;
	}
	std::string id = std::to_string(openWindow(display));
	char *hxmArgs[] = { argv[2], (char *)"-p", argv[3], nullptr };
	char *xwdArgs[] = { (char *)"xwd", (char *)"-id", &id[0], (char *)"-silent",
	                    (char *)"-out", (char *)"f.xwd", nullptr };
	std::vector<Sample> hxm, xwd;
	int ok = 1;
	for (int i = 0; i < atoi(argv[1]) && ok; i++) {
		Sample a, b;
		ok = timeRun(xwdArgs, dir, &b) && timeRun(hxmArgs, dir, &a);
		hxm.push_back(a);
		xwd.push_back(b);
	}
	if (ok) {
		report("wall", hxm, xwd, &Sample::wall);
		report("cpu", hxm, xwd, &Sample::cpu);
		printf("peak RSS  hxm %.1f MiB  xwd %.1f MiB\n", peakMiB(hxm), peakMiB(xwd));
	} else
		fprintf(stderr, "versus: a run failed\n");
	std::error_code error;
	ok &= std::filesystem::remove_all(dir, error) != static_cast<std::uintmax_t>(-1);
	XCloseDisplay(display);
	return ok ? 0 : 1;
}
