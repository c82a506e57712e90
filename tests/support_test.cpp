// The test support's own promises, on which every other test's end rests:
// servers stop within a deadline, a server that never starts is given up,
// and a program started by a test ends with it.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// Gone, or a zombie that nobody reaps: not running either way.
int ended(pid_t pid)
{
	std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
	size_t state = stat.rfind(')');
	return stat.empty() || (state != std::string::npos && stat.compare(state, 3, ") Z") == 0);
}

// Whether a server listens on the socket file.
int answers(const std::string &socketPath)
{
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	int connected = fd >= 0 && connect(fd, (sockaddr *)&address, sizeof address) == 0;
	if (fd >= 0)
		close(fd);
	return connected;
}

// A stopped server acts on no SIGTERM, as one that lost it: it is killed
// after the deadline, and its socket file is removed; a file of that name
// is a new server's, which may take the number at once. (A server that
// picks its own number takes no lock file.)
TEST(TestSupport, StopServerEndsAServerThatIgnoresTheSignal)
{
	Server server = startServer({});
	ASSERT_GT(server.pid, 0);
	std::string socket = "/tmp/.X11-unix/X" + server.name.substr(1);
	ASSERT_TRUE(exists(socket));
	ASSERT_EQ(kill(server.pid, SIGSTOP), 0);
	std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
	stopServer(&server);
	EXPECT_LT(secondsSince(start), 8);
	EXPECT_EQ(server.pid, 0);
	EXPECT_TRUE(!exists(socket) || answers(socket));
}

// An "Xvfb" that never writes its display number is given up at the bound.
TEST(TestSupport, StartServerGivesUpOnAServerThatNeverNamesItsNumber)
{
	TempDir bin;
	writeFile(bin.path + "/Xvfb", "#!/bin/sh\nexec sleep 600\n");
	ASSERT_EQ(chmod((bin.path + "/Xvfb").c_str(), 0755), 0);
	std::string path = getenv("PATH") ? getenv("PATH") : "";
	setenv("PATH", (bin.path + ":" + path).c_str(), 1);
	std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
	Server server = {};
	EXPECT_NONFATAL_FAILURE(server = startServer({}), "Xvfb did not start");
	setenv("PATH", path.c_str(), 1);
	EXPECT_LT(secondsSince(start), 30);
	EXPECT_EQ(server.pid, 0);
}

// A test that dies takes the program it started along, even while the
// program's server lives on (stopped here, so that it does not end first).
TEST(TestSupport, StartedProgramEndsWithItsTest)
{
	int ends[2];
	ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);   // else the session's programs hold it open
	pid_t test = fork();
	ASSERT_NE(test, -1);
	if (test == 0) {
		close(ends[0]);
		Session s;
		int shown = startShownSession(&s, { fixture("two-worlds.dat") }) != 0;
		std::string report = std::to_string(shown) + " " + std::to_string(s.pid) + " " +
		                     std::to_string(s.server.pid) + " " + s.dir.path + "\n";
		kill(s.server.pid, SIGSTOP);
		ssize_t written = write(ends[1], report.data(), report.size());
		_exit(written == (ssize_t)report.size() ? 0 : 1);   // no clean-up: as a crash
	}
	close(ends[1]);
	std::string report;
	char c;
	while (read(ends[0], &c, 1) == 1 && c != '\n')
		report += c;
	close(ends[0]);
	int status = 0;
	ASSERT_EQ(waitpid(test, &status, 0), test);
	int shown = 0, program = 0, server = 0;
	char dir[256] = "";
	ASSERT_EQ(sscanf(report.c_str(), "%d %d %d %255s", &shown, &program, &server, dir), 4) << report;
	EXPECT_TRUE(shown);
	EXPECT_TRUE(waitUntil([&] { return ended(program); }, 5000));
	// The rest of the dead test's session: its server ends on its SIGTERM, which waited.
	if (!ended(program))
		kill(program, SIGKILL);
	kill(server, SIGCONT);
	EXPECT_TRUE(waitUntil([&] { return ended(server); }, 5000));
	std::error_code error;
	std::filesystem::remove_all(dir, error);
}

} // namespace
