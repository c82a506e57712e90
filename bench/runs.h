// Timing a program run as a child: its wall time, its CPU time and its peak
// resident memory, and the median of a set of figures.
#ifndef HXM_BENCH_RUNS_H
#define HXM_BENCH_RUNS_H

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct Sample {
	double wall;   // seconds
	double cpu;    // user and system, seconds
	long peakKiB;
};

inline double now(void)
{
	timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return t.tv_sec + t.tv_nsec * 1e-9;
}

inline double seconds(const timeval &t) { return t.tv_sec + t.tv_usec * 1e-6; }

// Runs argv in `dir` with its output discarded; 0 when it failed.
inline int timeRun(char *const argv[], const char *dir, Sample *sample)
{
	fflush(nullptr);   // or the child's freopen writes what is waiting once more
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

inline double median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	size_t n = values.size();
	return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

#endif
