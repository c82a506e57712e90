/*
 * Runs the program under test against real X servers and checks what it draws, prints and reports.
 * Children start through launch(), which prepares everything before the fork; runHxm() waits for
 * the program to end, while a Session keeps it in the background beside its own server, display
 * connection and directory. One-shot runs can share a server private to the test process, started
 * on first use. Pixels come from XWD dumps or from live windows, and input is faked through XTest.
 * Conditions that take time are polled against a deadline with waitUntil(), and a Session must end
 * in the order endSession() keeps.
 */
#include <gtest/gtest.h>

#include "shownprogram.h"
#include "support.h"

#include "state/placement.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

TempDir::TempDir()
{
	// mkdtemp() writes the chosen name over the X's, so this has to be a writable array.
	char name[] = "/tmp/hxm-test-XXXXXX";
	EXPECT_NE(mkdtemp(name), nullptr);
	path = name;
}

// A test may have closed the directory to others or to writing; it is ours.
TempDir::~TempDir()
{
	// Both calls share this code and remove_all() sets it anew, so a failed permission change is
	// reported only if the removal fails too. A directory the test has already deleted counts as
	// no error.
	std::error_code error;
	std::filesystem::permissions(path, std::filesystem::perms::owner_all,
	                             std::filesystem::perm_options::add, error);
	std::filesystem::remove_all(path, error);
	EXPECT_FALSE(error) << path << ": " << error.message();
}

std::string fixture(const std::string &name) { return std::string(FIXTURES) + "/" + name; }

void writeFile(const std::string &path, const std::string &content)
{
	std::ofstream out(path, std::ios::binary);
	out << content;
	EXPECT_TRUE(out.good()) << path;
}

std::vector<std::string> filesIn(const std::string &dir)
{
	// Directory order is unspecified, so the names are sorted to let tests compare whole lists.
	// Subdirectories and dot files are included.
	std::vector<std::string> names;
	for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(dir))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

std::string readFile(const std::string &path)
{
	// A missing file gives an empty string, the same as an empty file.
	std::ifstream in(path, std::ios::binary);
	std::stringstream content;
	content << in.rdbuf();
	return content.str();
}

int waitUntil(const std::function<bool()> &done, int milliseconds)
{
	// The condition is tested before the deadline, so 0 milliseconds means exactly one test, and a
	// condition that comes true during the last sleep is still seen. The steady clock keeps
	// changes of the system time out of the wait.
	std::chrono::steady_clock::time_point deadline =
		std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
	for (;;) {
		if (done())
			return 1;
		if (std::chrono::steady_clock::now() >= deadline)
			return 0;
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
}

// Words startHxm() puts before the program's path, the first one looked up on PATH. When empty,
// the program runs directly; runs as nobody ignore it.
std::vector<std::string> commandPrefix;

static const Server &testServer(void);

std::string onPath(const std::string &name)
{
	// execve() does not search PATH, so the search is done here, in the parent. A name with a
	// slash is taken as it is, and a name found nowhere comes back unchanged, which leaves the
	// failure to the exec.
	if (name.find('/') != std::string::npos)
		return name;
	const char *path = getenv("PATH");
	std::stringstream folders(path ? path : "/usr/bin:/bin");
	for (std::string folder; std::getline(folders, folder, ':');) {
		// An empty PATH entry means the current directory: "/usr/bin::/bin" tries "./Xvfb" second.
		std::string file = (folder.empty() ? "." : folder) + "/" + name;
		if (access(file.c_str(), X_OK) == 0)
			return file;
	}
	return name;
}

// Builds the null-terminated array that exec wants. The pointers lead into the strings themselves,
// so `words` must outlive the result and must not be changed or resized after this.
static std::vector<char *> pointersTo(std::vector<std::string> &words)
{
	std::vector<char *> pointers;
	for (std::string &word : words)
		pointers.push_back(&word[0]);
	pointers.push_back(nullptr);
	return pointers;
}

// Three cases: a null `display` passes the test's environment on unchanged, an empty one removes
// DISPLAY, and any other value replaces it.
static std::vector<std::string> environmentWith(const char *display)
{
	std::vector<std::string> entries;
	for (char **entry = environ; *entry; entry++)
		if (!display || strncmp(*entry, "DISPLAY=", 8) != 0)
			entries.push_back(*entry);
	if (display && *display)
		entries.push_back(std::string("DISPLAY=") + display);
	return entries;
}

namespace {
// What the child is handed, all made before the fork.
struct Prepared {
	std::vector<std::string> words, environment;
	// These point into the two vectors above and end with a null entry.
	std::vector<char *> argv, envp;
	std::vector<int> descriptors;   // copies above the standard ones, -1 where kept
	int binary;                     // the program opened, to run as nobody
};
}  // namespace

// In the child, which may only make async-signal-safe calls: a thread of
// the test could hold the allocator's lock. Never returns.
[[noreturn]] static void runChild(const Launch &what, const Prepared &p, pid_t parent)
{
	// The index is the descriptor number the child gets: { -1, quiet, quiet, pipe } leaves 0
	// alone, sets 1 and 2, and makes the pipe 3. dup2() clears close-on-exec on the target, while
	// the copy it came from closes at the exec.
	for (size_t fd = 0; fd < p.descriptors.size(); fd++)
		if (p.descriptors[fd] >= 0 && dup2(p.descriptors[fd], fd) < 0)
			_exit(126);
	if (!what.directory.empty() && chdir(what.directory.c_str()) != 0)
		_exit(126);
	// The group goes first: once the user is no longer root, setgid() would be refused.
	if (what.asNobody && (setgid(65534) != 0 || setuid(65534) != 0))
		_exit(126);
	// After dropping root, which clears it.
	if (prctl(PR_SET_PDEATHSIG, what.deathSignal) != 0 || getppid() != parent)
		_exit(126);
	// Running as nobody uses the descriptor, since the path may be out of that user's reach by
	// now.
	if (p.binary >= 0)
		fexecve(p.binary, p.argv.data(), p.envp.data());
	else
		execve(what.path.c_str(), p.argv.data(), p.envp.data());
	// Reached only when the exec failed. 127 tells that apart from 126, which stands for a failed
	// preparation.
	_exit(127);
}

// Returns the child's pid, or -1 after reporting a failed fork. The caller has to reap the child,
// through waitForExit(), stopProcess() or stopServer().
pid_t launch(const Launch &what)
{
	Prepared p;
	p.words = what.args;
	p.environment = environmentWith(what.display);
	p.argv = pointersTo(p.words);
	p.envp = pointersTo(p.environment);
	// Copies start at 10, so while fewer than ten descriptors are asked for, no dup2() in the
	// child can overwrite a source that is still needed.
	for (int fd : what.descriptors)
		p.descriptors.push_back(fd >= 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 10) : -1);
	// Opened before dropping root: the build tree may be closed to others.
	p.binary = what.asNobody ? open(what.path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
	// Taken before the fork for the child to compare with getppid(). If the parent died before the
	// child asked for its death signal, that signal would never come, so the child exits instead.
	pid_t parent = getpid();
	pid_t pid = fork();
	if (pid == 0)
		runChild(what, p, parent);
	// The close() calls below may change errno before it is reported.
	int error = errno;
	for (int fd : p.descriptors)
		if (fd >= 0)
			close(fd);
	if (p.binary >= 0)
		close(p.binary);
	EXPECT_NE(pid, -1) << "fork: " << strerror(error);
	return pid;
}

// The name "private" starts the test process's shared server if need be. Other names pass through,
// including the empty one, which leaves the child without DISPLAY.
static std::string displayName(const std::string &display)
{
	return display == "private" ? testServer().name : display;
}

// The program, or the command prefix running it, with the given descriptors.
static pid_t startHxm(const std::vector<std::string> &args, const std::string &directory,
                      const std::string &display, const std::vector<int> &descriptors, int asNobody)
{
	// Launch gets only a pointer to these characters, so the string must live until launch()
	// returns.
	std::string name = displayName(display);
	Launch hxm;
	hxm.path = HXM_BINARY;
	hxm.args = { "hxm" };
	// With a prefix of "tool", "-q" the child's arguments are tool, -q, the program's path and
	// then `args`. The prefix's first word then takes the place of "hxm" as argument 0.
	if (!commandPrefix.empty() && !asNobody) {
		hxm.path = onPath(commandPrefix[0]);
		hxm.args = commandPrefix;
		hxm.args.push_back(HXM_BINARY);
	}
	hxm.args.insert(hxm.args.end(), args.begin(), args.end());
	hxm.descriptors = descriptors;
	hxm.directory = directory;
	hxm.display = name.c_str();
	hxm.asNobody = asNobody;
	return launch(hxm);
}

static int openErrors(const std::string &path)
{
	// Truncating keeps the errors of an earlier run in the same directory out of this one's.
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	EXPECT_GE(fd, 0) << path << ": " << strerror(errno);
	return fd;
}

// Runs the program to its end, for 30 s at most. A status of -1 means that it did not start or had
// to be killed; otherwise the status is encoded as in waitForExit().
RunResult runHxm(const std::vector<std::string> &args, const RunSetup &setup)
{
	TempDir scratch;
	// The scratch directory is always made but used only when the caller names none. It is removed
	// on return, along with anything the program wrote there.
	const std::string &dir = setup.directory.empty() ? scratch.path : setup.directory;
	std::string inputPath = dir + "/.stdin", errorsPath = dir + "/.stderr";
	writeFile(inputPath, setup.input);
	int in = open(inputPath.c_str(), O_RDONLY | O_CLOEXEC), err = openErrors(errorsPath);
	EXPECT_GE(in, 0) << inputPath;
	// Standard output, the -1, stays the test's own. If either file failed to open nothing is
	// started, and pid -1 passes through the waiting and stopping below without effect.
	pid_t pid = in >= 0 && err >= 0 ? startHxm(args, dir, setup.display, { in, -1, err }, setup.asNobody) : -1;
	close(in);
	close(err);
	int status = waitForExit(pid, 30000);
	if (status == -1)
		stopProcess(pid);
	// Read only now that the program has ended, so everything it wrote is there. Both helper files
	// then go, so a later listing of the caller's directory does not show them.
	RunResult result = { status, readFile(errorsPath) };
	unlink(inputPath.c_str());
	unlink(errorsPath.c_str());
	return result;
}

// Whether the child `pid` ended within `milliseconds`; its wait status in *status.
static int reap(pid_t pid, int milliseconds, int *status)
{
	// The check on pid matters: waitpid(-1) would reap whichever child ended first. Success frees
	// the pid, so it must not be signalled afterwards.
	return pid > 0 && waitUntil([&] { return waitpid(pid, status, WNOHANG) == pid; }, milliseconds);
}

int waitForExit(pid_t pid, int milliseconds)
{
	int status;
	// -1 covers both a child still running and a pid that is not ours, and cannot be confused with
	// an exit status. Death by a signal is 128 plus its number, so SIGSEGV, 11, gives 139.
	if (!reap(pid, milliseconds, &status))
		return -1;
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Only a child not reaped yet is signalled: its number cannot have gone to
// another process.
void stopProcess(pid_t pid)
{
	// waitpid() returns 0 only while the child runs. One that has ended is reaped by this very
	// call, and one reaped earlier gives -1, so repeated calls do nothing.
	if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
}

// Reads `fd` up to a line end, for `milliseconds` at most; returns whether
// the line end came.
static int readLine(int fd, int milliseconds, std::string *line)
{
	// `open` drops to 0 at end of file or on an error, which ends the wait early instead of using
	// up the time.
	int ended = 0, open = 1;
	waitUntil([&] {
		pollfd ready = { fd, POLLIN, 0 };
		char c;
		// poll() with no timeout keeps read() from blocking, so the deadline stays with
		// waitUntil(). Reading byte by byte takes nothing beyond the line end.
		while (open && !ended && poll(&ready, 1, 0) > 0) {
			open = read(fd, &c, 1) == 1;
			ended = open && c == '\n';
			if (open && !ended)
				*line += c;
		}
		return ended || !open;
	}, milliseconds);
	return ended;
}

// Xvfb on a display number it picks itself, named once it is ready: it
// claims the number by binding the number's abstract socket, which no two
// servers can hold, so servers started at once never meet. It does not
// reset when its last client leaves: a resetting server drops the
// connections that come meanwhile, such as the next run's.
Server startServer(const std::vector<std::string> &args)
{
	int fds[2];
	int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
	if (quiet < 0 || pipe2(fds, O_CLOEXEC) != 0) {
		ADD_FAILURE() << "no pipe for Xvfb: " << strerror(errno);
		close(quiet);
		return { 0, "" };
	}
	Launch xvfb;
	xvfb.path = onPath("Xvfb");
	xvfb.args = { "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset" };
	xvfb.args.insert(xvfb.args.end(), args.begin(), args.end());
	// The fourth entry becomes descriptor 3, the one named after -displayfd. The server's output
	// and errors are discarded.
	xvfb.descriptors = { -1, quiet, quiet, fds[1] };
	xvfb.deathSignal = SIGTERM;   // the server ends with its test and removes its files
	Server server = { launch(xvfb), "" };
	close(quiet);
	// With the parent's write end closed, a server that dies early brings end of file, and
	// readLine() stops at once rather than after 20 s.
	close(fds[1]);
	// The number comes in pieces; closing before its line end kills the server.
	std::string number;
	int named = server.pid > 0 && readLine(fds[0], 20000, &number) && !number.empty();
	close(fds[0]);
	if (named) {
		// The server writes the bare number: "12" becomes the display name ":12".
		server.name = ":" + number;
		return server;
	}
	ADD_FAILURE() << "Xvfb did not start within 20 s";
	stopServer(&server);
	return { 0, "" };
}

// Xvfb can miss a SIGTERM that comes just before it sleeps, or clear the
// flag its handler has just set: the signal goes again every 100 ms, and a
// server still there after 5 s is killed.
void stopServer(Server *server)
{
	std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	// A pid of 0 means no server, so stopping twice, or stopping one that never started, does
	// nothing.
	int ended = server->pid <= 0;
	while (!ended && std::chrono::steady_clock::now() < deadline) {
		// The server is not reaped yet at this point, so its pid still belongs to it. reap()
		// spaces the signals 100 ms apart and returns as soon as the server ends.
		kill(server->pid, SIGTERM);
		ended = reap(server->pid, 100, nullptr);
	}
	if (ended)
		server->pid = 0;
	else
		killServer(server);
}

// A connection to the server's socket, in the abstract namespace or as a
// file; -1 and errno when none.
static int connectLocal(bool abstract, const Server &server)
{
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	// An abstract name starts with a zero byte, so `abstract` shifts the text by one and leaves
	// the zero from the initializer in front. The + 1 on the name skips its colon.
	int length = snprintf(address.sun_path + abstract, sizeof address.sun_path - abstract,
	                      "/tmp/.X11-unix/X%s", server.name.c_str() + 1);
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	// The length is exact because in an abstract name trailing zero bytes would count as part of
	// it. For display ":12" the text has 18 characters, so 19 bytes follow the offset when
	// abstract and 18 when not.
	if (fd >= 0 && connect(fd, (sockaddr *)&address, offsetof(sockaddr_un, sun_path) + abstract + length) != 0) {
		// killServer() decides by errno, so close() must not disturb it.
		int error = errno;
		close(fd);
		errno = error;
		fd = -1;
	}
	return fd;
}

// The number is free once the server is dead, and a new server may have
// taken it: the socket file left behind goes only while nobody answers on it.
// A server that picks its own number takes no lock file.
void killServer(Server *server)
{
	stopProcess(server->pid);
	// 0 stands for a server without a name: it passes both tests below, so nothing is removed or
	// closed. ECONNREFUSED means the file exists but nobody listens.
	int fd = server->name.empty() ? 0 : connectLocal(false, *server);
	if (fd < 0 && errno == ECONNREFUSED)
		unlink(("/tmp/.X11-unix/X" + server->name.substr(1)).c_str());
	if (fd > 0)
		close(fd);
	server->pid = 0;
}

static Server privateServer;

static void stopPrivateServer(void) { stopServer(&privateServer); }

// The test process's own 24-bit server, started on first use: tests that
// run in parallel never share a server.
static const Server &testServer(void)
{
	// A failed start leaves pid at 0, so the next use tries again.
	if (!privateServer.pid) {
		privateServer = startServer({ "-screen", "0", "1280x1200x24" });
		atexit(stopPrivateServer);
	}
	return privateServer;
}

// Reads up to four bytes, highest first, whatever the host's byte order: 00 00 01 02 gives 258.
static uint32_t bigEndian(const uint8_t *bytes, int count)
{
	uint32_t value = 0;
	for (int i = 0; i < count; i++)
		value = value << 8 | bytes[i];
	return value;
}

// Splits a dump into its 25-word header, window name, colour entries and pixels. Returns 0 when
// the file is too short for what its header announces; fileSize is set even then.
int readXwd(const std::string &path, Xwd *xwd)
{
	std::string content = readFile(path);
	xwd->fileSize = content.size();
	if (content.size() < 100)
		return 0;
	const uint8_t *bytes = (const uint8_t *)content.data();
	for (int i = 0; i < 25; i++)
		xwd->header[i] = bigEndian(bytes + 4 * i, 4);
	// The header size counts the window name too, so the name runs from byte 100 to here. With a
	// size of 107, 256 colours and 100 rows of 200 bytes, the colours end at 3179 and the pixels
	// at 23179.
	size_t nameEnd = xwd->header[headerSize];
	size_t colorsEnd = nameEnd + 12 * (size_t)xwd->header[colorCount];
	size_t dataEnd = colorsEnd + (size_t)xwd->header[bytesPerLine] * xwd->header[pixmapHeight];
	// A header size below 100 would make the name's length wrap around. The other parts end before
	// dataEnd, so one comparison covers them all.
	if (nameEnd < 100 || content.size() < dataEnd)
		return 0;
	xwd->windowName.assign(content, 100, nameEnd - 100);
	xwd->colorEntries.assign(bytes + nameEnd, bytes + colorsEnd);
	xwd->data.assign(bytes + colorsEnd, bytes + dataEnd);
	return 1;
}

// Gives the raw pixel value, which rgbAt() turns into a colour. Nothing checks the coordinates:
// they must lie inside the image.
static uint32_t pixelAt(const Xwd &xwd, int x, int y)
{
	const uint8_t *row = xwd.data.data() + (size_t)y * xwd.header[bytesPerLine];
	int bytes = xwd.header[bitsPerPixel] / 8;
	uint32_t value = 0;
	for (int i = 0; i < bytes; i++) {
		// With the least significant byte first, the pixel is read from its last byte back: 30 20
		// 10 00 gives 0x00102030.
		int index = xwd.header[byteOrder] == LSBFirst ? bytes - 1 - i : i;
		value = value << 8 | row[x * bytes + index];
	}
	return value;
}

// Scales one colour channel to 0..255. With the 5-bit mask 0xf800, a pixel of 0x8000 gives 16 *
// 255 / 31 = 131. The mask must not be zero, as __builtin_ctz(0) is undefined.
static uint32_t channel(uint32_t pixel, uint32_t mask)
{
	int shift = __builtin_ctz(mask);
	return ((pixel & mask) >> shift) * 255 / (mask >> shift);
}

uint32_t rgbAt(const Xwd &xwd, int x, int y)
{
	uint32_t pixel = pixelAt(xwd, x, y);
	if (xwd.header[visualClass] == TrueColor)
		return channel(pixel, xwd.header[redMask]) << 16 | channel(pixel, xwd.header[greenMask]) << 8 |
		       channel(pixel, xwd.header[blueMask]);
	// Without TrueColor the pixel is an index to look up. An entry holds the pixel in 4 bytes,
	// then red, green and blue in 2 bytes each, highest first, so bytes 4, 6 and 8 are the 8-bit
	// values.
	for (size_t i = 0; i + 12 <= xwd.colorEntries.size(); i += 12) {
		const uint8_t *entry = &xwd.colorEntries[i];
		if (bigEndian(entry, 4) == pixel)
			return entry[4] << 16 | entry[6] << 8 | entry[8];
	}
	// Has bits above the lowest 24 set, so it equals no 0xRRGGBB colour a test may ask for.
	return 0xdeadbeef;
}

int countRgb(const Xwd &xwd, int x, int y, int width, int height, uint32_t rgb)
{
	int count = 0;
	for (int j = y; j < y + height; j++)
		for (int i = x; i < x + width; i++)
			count += rgbAt(xwd, i, j) == rgb;
	return count;
}

testing::AssertionResult showsPicture(const Xwd &xwd, int left, int top, const Picture &picture,
                                      uint32_t ink, uint32_t paper)
{
	// Both drawings are completed even after a mismatch, so that the failure shows the whole area.
	// A pixel in neither colour becomes '?', which matches neither '#' nor '.'.
	std::string expected, found;
	int same = 1;
	for (size_t y = 0; y < picture.size(); y++) {
		std::string row;
		for (size_t x = 0; x < picture[y].size(); x++) {
			uint32_t rgb = rgbAt(xwd, left + x, top + y);
			row += rgb == ink ? '#' : rgb == paper ? '.' : '?';
		}
		same = same && row == picture[y];
		expected += picture[y] + "\n";
		found += row + "\n";
	}
	if (same)
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << "expected at (" << left << ", " << top << "):\n"
	                                   << expected << "found:\n" << found;
}

// One connection for all of them, open for the rest of the process.
Picture drawnText(const std::string &font, const std::string &text, int *ascent)
{
	static Display *display = XOpenDisplay(testServer().name.c_str());
	EXPECT_NE(display, nullptr);
	XFontStruct *loaded = display ? XLoadQueryFont(display, font.c_str()) : nullptr;
	EXPECT_NE(loaded, nullptr) << font;
	// `*ascent` is left untouched here, so a caller that goes on after a missing font must have
	// set it.
	if (!loaded)
		return {};
	int screen = DefaultScreen(display);
	int width = XTextWidth(loaded, text.data(), text.size());
	int height = loaded->ascent + loaded->descent;
	*ascent = loaded->ascent;
	Pixmap pixmap = XCreatePixmap(display, RootWindow(display, screen), width, height,
	                              DefaultDepth(display, screen));
	GC gc = XCreateGC(display, pixmap, 0, nullptr);
	XSetForeground(display, gc, BlackPixel(display, screen));
	XSetBackground(display, gc, WhitePixel(display, screen));
	XSetFont(display, gc, loaded->fid);
	// A new pixmap's contents are undefined. XDrawImageString() also paints the background, over
	// the text's full width and from ascent to descent, which is exactly the pixmap's size.
	XDrawImageString(display, pixmap, gc, 0, loaded->ascent, text.data(), text.size());
	XImage *image = XGetImage(display, pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
	Picture picture(height, std::string(width, '.'));
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			if (XGetPixel(image, x, y) == BlackPixel(display, screen))
				picture[y][x] = '#';
	XDestroyImage(image);
	XFreeGC(display, gc);
	XFreePixmap(display, pixmap);
	XFreeFont(display, loaded);
	return picture;
}

PlacedLabel placeLabel(int anchorX, int anchorY, const Label &label)
{
	int ascent = 0;
	Picture text = drawnText(label.font, label.text, &ascent);
	// A font that did not load gives an empty picture, which has no first row to measure.
	int width = text.empty() ? 0 : text[0].size();
	// Turns the label's baseline into the picture's top row by taking off the ascent. A centred
	// label moves left by half its width, rounded down: anchor 100, x 5 and width 41 start at 85.
	return { anchorX + label.x - (label.centred ? width / 2 : 0), anchorY + label.baseline - ascent, text };
}

// Draws `data` in a one-shot run on the private server and reads the dump hxm.xwd from the
// program's directory. The dump goes into `*xwd` before that directory is removed on return.
int renderDump(const std::string &data, const std::vector<std::string> &options, Xwd *xwd)
{
	TempDir dir;
	writeFile(dir.path + "/map.dat", data);
	std::vector<std::string> args = options;
	args.push_back("-p");
	args.push_back("map.dat");
	RunResult result = runHxm(args, { dir.path, "private", "", 0 });
	EXPECT_EQ(result.status, 0) << result.errors;
	return result.status == 0 && readXwd(dir.path + "/hxm.xwd", xwd);
}

// Looks at direct children only and returns the first with this name, or 0. Xlib allocates the
// child list and each name, so both are freed here.
static Window findIn(Display *display, Window parent, const char *name)
{
	Window root, unused, *children = nullptr;
	unsigned count = 0;
	Window found = 0;
	if (!XQueryTree(display, parent, &root, &unused, &children, &count))
		return 0;
	for (unsigned i = 0; i < count && !found; i++) {
		char *windowName = nullptr;
		if (XFetchName(display, children[i], &windowName) && windowName) {
			if (strcmp(windowName, name) == 0)
				found = children[i];
			XFree(windowName);
		}
	}
	if (children)
		XFree(children);
	return found;
}

// Waits until the named top-level window exists and is viewable.
Window findWindow(Display *display, const char *name, int milliseconds)
{
	Window window = 0;
	// The window is looked up again at each poll, as it may not exist yet or may exist before it
	// is mapped.
	int shown = waitUntil([&] {
		window = findIn(display, DefaultRootWindow(display), name);
		XWindowAttributes attributes;
		return window && XGetWindowAttributes(display, window, &attributes) &&
		       attributes.map_state == IsViewable;
	}, milliseconds);
	return shown ? window : 0;
}

void movePointer(Display *display, int x, int y)
{
	XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
	// XSync() returns once the server has handled the motion, so what the test asks next comes
	// after it.
	XSync(display, False);
}

void clickAt(Display *display, int x, int y, unsigned button)
{
	// The server sends a button event to the window under the pointer, so the move must come
	// first.
	movePointer(display, x, y);
	XTestFakeButtonEvent(display, button, True, CurrentTime);
	XTestFakeButtonEvent(display, button, False, CurrentTime);
	XSync(display, False);
}

// Holds the modifiers down around one key press. Only the key's code is sent, so "A" and "a" press
// the same key, and a capital needs a shift key among the modifiers.
void typeKey(Display *display, const char *keysym, const std::vector<const char *> &modifiers)
{
	for (const char *modifier : modifiers)
		XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(modifier)), True, CurrentTime);
	KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
	XTestFakeKeyEvent(display, code, True, CurrentTime);
	XTestFakeKeyEvent(display, code, False, CurrentTime);
	for (const char *modifier : modifiers)
		XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(modifier)), False, CurrentTime);
	XSync(display, False);
}

int waitForFile(const std::string &path, int milliseconds)
{
	// Only existence is tested, so the file may still be growing when this returns.
	return waitUntil([&] { return access(path.c_str(), F_OK) == 0; }, milliseconds);
}

// In the background; its standard input is the session's input, its
// standard error goes to the file "errors" in its directory.
static pid_t startSessionProgram(Session *s, const std::vector<std::string> &args, const std::string &display)
{
	std::string inputPath = s->dir.path + "/.stdin";
	writeFile(inputPath, s->input);
	int in = open(inputPath.c_str(), O_RDONLY | O_CLOEXEC), err = openErrors(s->dir.path + "/errors");
	EXPECT_GE(in, 0) << inputPath;
	// The open descriptor keeps the input readable, while the directory no longer lists the file.
	unlink(inputPath.c_str());
	pid_t pid = in >= 0 && err >= 0 ? startHxm(args, s->dir.path, display, { in, -1, err }, s->asNobody) : -1;
	close(in);
	close(err);
	return pid;
}

void startSession(Session *s, const std::vector<std::string> &args, const std::vector<std::string> &serverArgs,
                  void (*prepare)(Display *))
{
	s->server = startServer(serverArgs);
	s->display = XOpenDisplay(s->server.name.c_str());
	EXPECT_NE(s->display, nullptr);
	// Runs before the program starts, so that the program finds whatever `prepare` set up on the
	// server.
	if (prepare && s->display)
		prepare(s->display);
	s->pid = startSessionProgram(s, args, s->server.name);
}

static int sendAll(int fd, const char *data, ssize_t length)
{
	// send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
	// an error; otherwise SIGPIPE would end the test process.
	for (ssize_t sent; length > 0; data += sent, length -= sent)
		if ((sent = send(fd, data, length, MSG_NOSIGNAL)) <= 0)
			return 0;
	return 1;
}

// Passes what one side has to the other; returns 0 when either side ends.
static int pass(SlowLink *link, int from, int to, int slowed)
{
	char buffer[65536];
	// The rate is read for each chunk, so a test can change it while the link runs; 0 means
	// unslowed.
	int rate = slowed ? link->bytesPerSecond.load() : 0;
	// A chunk is a fiftieth of a second's worth: at 100000 bytes per second, 2000 bytes and then a
	// 20 ms sleep. Short sleeps let the relay soon notice a cut or data from the other side. Very
	// low rates still move one byte at a time.
	size_t most = rate ? std::max(1, rate / 50) : sizeof buffer;
	ssize_t length = read(from, buffer, std::min(most, sizeof buffer));
	if (length <= 0 || !sendAll(to, buffer, length))
		return 0;
	if (rate)
		std::this_thread::sleep_for(std::chrono::microseconds(length * 1000000LL / rate));
	return 1;
}

static void relayOne(SlowLink *link, Server server)
{
	pollfd waiting = { link->listener, POLLIN, 0 };
	// poll() gives up after 20 ms so that `cut` is noticed even when no client ever comes.
	while (!link->cut && poll(&waiting, 1, 20) == 0)
		;
	int client = link->cut ? -1 : accept4(link->listener, nullptr, nullptr, SOCK_CLOEXEC);
	// As Xlib does: the socket file may be gone, removed late by an earlier
	// server on the same number.
	int toServer = client >= 0 ? connectLocal(true, server) : -1;
	// When there was no client or no server, a descriptor is -1 and the loop below is not entered.
	// The relay serves a single connection and then ends.
	pollfd sides[2] = { { client, POLLIN, 0 }, { toServer, POLLIN, 0 } };
	int open = toServer >= 0;
	while (open && !link->cut) {
		if (poll(sides, 2, 20) <= 0)
			continue;
		if (sides[0].revents)
			open = pass(link, client, toServer, 0);
		// Only what the server sends is slowed; the program's own requests pass at full speed.
		if (open && sides[1].revents)
			open = pass(link, toServer, client, 1);
	}
	if (client >= 0)
		close(client);
	if (toServer >= 0)
		close(toServer);
}

// Display numbers from 6000 up stand for TCP ports on this host.
static int openSlowLink(SlowLink *link)
{
	link->listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	// The pid spreads test processes over the numbers 100 to 5099, and each try moves on by one.
	// Pid 1000 starts at 100 + 7000 % 5000 = 2100, which is port 8100.
	for (int tries = 0; tries < 64 && link->listener >= 0; tries++) {
		int number = 100 + (getpid() * 7 + tries) % 5000;
		address.sin_port = htons(6000 + number);
		if (bind(link->listener, (sockaddr *)&address, sizeof address) == 0 && listen(link->listener, 1) == 0) {
			link->name = "127.0.0.1:" + std::to_string(number);
			return 1;
		}
	}
	return 0;
}

SlowLink::~SlowLink()
{
	// The relay checks `cut` between its short waits. It has to be joined before the listener is
	// closed, as it may still be polling that descriptor.
	cut = 1;
	if (relay.joinable())
		relay.join();
	if (listener >= 0)
		close(listener);
}

Window startSessionThrough(Session *s, SlowLink *link, const std::vector<std::string> &args)
{
	s->server = startServer(sessionScreen);
	// The test's own connection goes straight to the server, so looking for windows is not slowed
	// by the link.
	s->display = XOpenDisplay(s->server.name.c_str());
	EXPECT_NE(s->display, nullptr);
	if (!openSlowLink(link))
		return 0;
	// The program may connect before the relay thread exists: the listening socket holds the
	// connection until it is accepted.
	s->pid = startSessionProgram(s, args, link->name);
	link->relay = std::thread(relayOne, link, s->server);   // after the fork: a child has no threads
	Window map = findWindow(s->display, "SUB-SECTOR", 5000);
	return map && findWindow(s->display, "PANEL", 5000) ? map : 0;
}

void endSession(Session *s)
{
	// The program goes first and the server last: Xlib ends the whole process when it finds its
	// connection lost, so the display must be closed while the server still runs. Each step resets
	// its field, so the destructor can follow an explicit call.
	stopProcess(s->pid);
	s->pid = 0;
	if (s->display)
		XCloseDisplay(s->display);
	s->display = nullptr;
	stopServer(&s->server);
}

Session::~Session() { endSession(this); }

// The panel is mapped last.
Window startShownSession(Session *s, const std::vector<std::string> &args,
                         const std::vector<std::string> &serverArgs, void (*prepare)(Display *))
{
	startSession(s, args, serverArgs, prepare);
	Window map = findWindow(s->display, "SUB-SECTOR", 5000);
	return map && findWindow(s->display, "PANEL", 5000) ? map : 0;
}

// The assertions only leave this method, so a test must check for a fatal failure before it uses
// the buttons.
void ShownProgram::start(const std::string &dataPath)
{
	map = startShownSession(&s, { dataPath });
	ASSERT_TRUE(map);
	// One look is enough, as startShownSession() has already waited for the panel.
	Window panel = findWindow(s.display, "PANEL", 0);
	Window root, parent, *children;
	unsigned count;
	ASSERT_TRUE(XQueryTree(s.display, panel, &root, &parent, &children, &count));
	ASSERT_EQ(count, (unsigned)buttonCount);
	// XQueryTree() lists children from the bottom of the stack up, which is the order of creation
	// unless some were restacked.
	for (int i = 0; i < buttonCount; i++)
		buttons[i] = children[i];
	XFree(children);
}

int ShownProgram::printed(int milliseconds)
{
	std::string path = s.dir.path + "/hxm.xwd";
	// An earlier dump would satisfy the wait at once.
	remove(path.c_str());
	press(printMapButton);
	return waitForFile(path, milliseconds);
}

int ShownProgram::highlighted(int button)
{
	XImage *image = XGetImage(s.display, buttons[button], 1, 1, 1, 1, AllPlanes, ZPixmap);
	// Judges by the single pixel just inside the button's top left corner; the mask drops bits
	// beyond the 24 of the colour.
	unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
	XDestroyImage(image);
	return pixel == black;
}

// `expected` has to be 0 or 1, as highlighted() returns. A state that already holds succeeds at
// once, so this does not prove that a change took place.
int ShownProgram::settlesTo(int button, int expected)
{
	return waitUntil([&] { return highlighted(button) == expected; }, 2000);
}

void coverAndUncover(Display *display, int width, int height)
{
	XSetWindowAttributes attributes;
	// Keeps a window manager from placing or decorating the cover.
	attributes.override_redirect = True;
	attributes.background_pixel = 0x00ff00;
	Window cover = XCreateWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0,
	                             CopyFromParent, InputOutput, CopyFromParent,
	                             CWOverrideRedirect | CWBackPixel, &attributes);
	XMapRaised(display, cover);
	XSync(display, False);
	// Removing the cover exposes the windows beneath, so the server asks their programs to redraw.
	// The redrawing happens later, so a test has to wait for it.
	XDestroyWindow(display, cover);
	XSync(display, False);
}

std::vector<unsigned long> windowPixels(Display *display, Window window, int width, int height)
{
	XImage *image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
	// Row by row: the pixel at (x, y) is element y * width + x. The values are raw pixels, not
	// converted to RGB.
	std::vector<unsigned long> pixels;
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			pixels.push_back(XGetPixel(image, x, y));
	XDestroyImage(image);
	return pixels;
}

// Inside a window's border, and inside the panel's, at the button's centre.
int rootX(int mapX) { return windowMargin + windowBorder + mapX; }
int rootY(int mapY) { return windowMargin + windowBorder + mapY; }
int buttonX(void)
{
	return panelBesideX + windowBorder + buttonInset + buttonBorder + buttonWidth / 2;
}
// The buttons form one column, with index 0 at the top and buttonPitch from one top edge to the
// next.
int buttonY(int index)
{
	return rootY(buttonInset + buttonPitch * index + buttonBorder + buttonHeight / 2);
}

// Called from XRecordProcessReplies() for each piece of recorded data, in the test's own thread.
// Every piece has to be freed here.
static void countRequest(XPointer closure, XRecordInterceptData *data)
{
	RequestCounter *counter = (RequestCounter *)closure;
	if (data->category == XRecordStartOfData)
		counter->started = 1;
	// The first byte of a request is its opcode; a counter with opcode 0 takes them all.
	if (data->category == XRecordFromClient && (!counter->opcode || data->data[0] == counter->opcode))
		counter->count++;
	if (data->category == XRecordEndOfData)
		counter->ended = 1;
	XRecordFreeData(data);
}

int startCounting(RequestCounter *counter, Display *control, Window window, int opcode)
{
	// Recording occupies a connection of its own, while `control` creates the context and later
	// disables it.
	counter->data = XOpenDisplay(DisplayString(control));
	counter->opcode = opcode;
	counter->count = 0;
	counter->ended = 0;
	counter->started = 0;
	XRecordRange *range = XRecordAllocRange();
	// Core requests have opcodes 1 to 127; the higher ones belong to extensions.
	range->core_requests.first = opcode ? opcode : 1;
	range->core_requests.last = opcode ? opcode : 127;
	// A resource ID selects the client that owns it, so requests to its other windows count as
	// well.
	XRecordClientSpec client = window;
	XRecordContext context = XRecordCreateContext(control, 0, &client, 1, &range, 1);
	XFree(range);
	// The context must exist in the server before the other connection enables it.
	XSync(control, False);
	counter->context = context;
	if (!context || !XRecordEnableContextAsync(counter->data, context, countRequest, (XPointer)counter))
		return 0;
	// Requests sent before the server starts recording would go uncounted.
	return waitUntil([&] {
		XRecordProcessReplies(counter->data);
		return counter->started;
	}, 5000);
}

int stopCounting(RequestCounter *counter, Display *control)
{
	XRecordDisableContext(control, counter->context);
	XSync(control, False);
	// Requests recorded before the disabling may still be on their way. Waiting for the end marker
	// gets them into the count before the context and connection go.
	EXPECT_TRUE(waitUntil([&] {
		XRecordProcessReplies(counter->data);
		return counter->ended;
	}, 5000)) << "recording did not end";
	XRecordFreeContext(control, counter->context);
	XCloseDisplay(counter->data);
	return counter->count;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__. The test
// is nested because a preprocessor without __has_feature could not parse the call, even behind a
// defined() in the same condition.
#define SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED 1
#endif
#ifdef SANITIZED
const bool sanitized = true;
#else
const bool sanitized = false;
#endif

// A line such as "VmRSS:  1234 kB" gives 1234: atol() skips the blanks after the label and stops
// at the unit. -1 means the process is gone or has no such line.
long residentKiB(pid_t pid)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	std::string line;
	while (std::getline(status, line))
		if (line.rfind("VmRSS:", 0) == 0)
			return atol(line.c_str() + 6);
	return -1;
}
