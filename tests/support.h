// Helpers for the tests that run the program on an X server: running it,
// private servers, reading its dump back, and real input through XTest.
#ifndef HXM_TESTS_SUPPORT_H
#define HXM_TESTS_SUPPORT_H

#include <atomic>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <sys/types.h>
#include <vector>

#include <X11/Xlib.h>

#include "interaction/panel.h"

struct RunResult {
	int status;          // as waitForExit gives it
	std::string errors;  // what it wrote to standard error
};

struct RunSetup {
	std::string directory;   // current directory of the program
	std::string display;     // DISPLAY, "" to remove it, "private" to keep ours
	std::string input;       // standard input
	int asNobody;            // drop root before running
};

// Words put before the program when it is run, such as a valgrind command.
extern std::vector<std::string> commandPrefix;

// A fresh directory under /tmp, open to its owner only, removed with all
// it holds when it goes out of scope.
struct TempDir {
	std::string path;
	TempDir();
	~TempDir();
	TempDir(const TempDir &) = delete;
	TempDir &operator=(const TempDir &) = delete;
};

std::string fixture(const std::string &name);
void writeFile(const std::string &path, const std::string &content);
std::vector<std::string> filesIn(const std::string &dir);   // the names, sorted
std::string readFile(const std::string &path);

RunResult runHxm(const std::vector<std::string> &args, const RunSetup &setup);

// Polls `done` every few milliseconds until it holds or `milliseconds` have
// passed by the clock; returns whether it held.
int waitUntil(const std::function<bool()> &done, int milliseconds);

// A program that a test runs. All that the child takes is made before the
// fork; the child only sets its descriptors and directory and runs the
// program, which gets `deathSignal` when the test process ends.
struct Launch {
	std::string path;                // the program's file
	std::vector<std::string> args;   // its argument vector, its name first
	std::vector<int> descriptors;    // the child's 0, 1, 2...: ours, or -1 to keep its own
	std::string directory;           // "" keeps ours
	const char *display = nullptr;   // DISPLAY: null keeps ours, "" removes it
	int asNobody = 0;                // drop root before running
	int deathSignal = SIGKILL;
};
pid_t launch(const Launch &what);   // -1 and a test failure when fork fails
std::string onPath(const std::string &name);   // the file execvp would run
// Exit status; 128 + the signal that ended it; -1 if still running after
// `milliseconds` (or no process).
int waitForExit(pid_t pid, int milliseconds);
void stopProcess(pid_t pid);   // kills a child not yet reaped, and reaps it

struct Server {
	pid_t pid;
	std::string name;
};
Server startServer(const std::vector<std::string> &args);   // waits 20 s at most
// SIGTERM, repeated, and after 5 s killServer.
void stopServer(Server *server);
// Kills the server at once, the way a crash would, and removes the socket
// file it had no chance to remove.
void killServer(Server *server);
// A server of one test's own, stopped when it goes out of scope.
struct ScopedServer {
	Server server;
	explicit ScopedServer(const std::vector<std::string> &args) : server(startServer(args)) {}
	~ScopedServer() { stopServer(&server); }
	ScopedServer(const ScopedServer &) = delete;
	ScopedServer &operator=(const ScopedServer &) = delete;
};

// A dump read back: header words in host order, colour entries, image data.
struct Xwd {
	uint32_t header[25];
	std::string windowName;
	std::vector<uint8_t> colorEntries;
	std::vector<uint8_t> data;
	size_t fileSize;
};
enum XwdField {
	headerSize, fileVersion, pixmapFormat, pixmapDepth, pixmapWidth, pixmapHeight, xOffset,
	byteOrder, bitmapUnit, bitmapBitOrder, bitmapPad, bitsPerPixel, bytesPerLine, visualClass,
	redMask, greenMask, blueMask, bitsPerRgb, colormapEntries, colorCount, windowWidth,
	windowHeight, windowX, windowY, windowBorderWidth,
};
int readXwd(const std::string &path, Xwd *xwd);
uint32_t rgbAt(const Xwd &xwd, int x, int y);   // 0xRRGGBB
int countRgb(const Xwd &xwd, int x, int y, int width, int height, uint32_t rgb);

namespace testing {
class AssertionResult;
}

// A small picture, top row first: '#' for ink, '.' for paper.
typedef std::vector<std::string> Picture;
// Whether the dump shows `picture` with its top-left corner at (left, top),
// ink in `ink` and paper in `paper`; if not, the message shows both pictures
// ('?' marks a pixel of a third colour).
testing::AssertionResult showsPicture(const Xwd &xwd, int left, int top, const Picture &picture,
                                      uint32_t ink, uint32_t paper);
// `text` as the X server draws it as image text in `font`: its cells' box,
// as wide as the text and as high as the font; `ascent` is the baseline's row.
Picture drawnText(const std::string &font, const std::string &text, int *ascent);

// A world's label: its font, its text, and where it goes from the world's
// anchor: its box starts at x, or is centred on it, on the baseline given.
struct Label {
	const char *font;
	std::string text;
	int x, baseline;
	bool centred;
};
// The label as drawn, with its box's top-left corner on the map.
struct PlacedLabel {
	int left, top;
	Picture text;
};
PlacedLabel placeLabel(int anchorX, int anchorY, const Label &label);

// Renders `data` (a file's content) with -p and the given options.
int renderDump(const std::string &data, const std::vector<std::string> &options, Xwd *xwd);

Window findWindow(Display *display, const char *name, int milliseconds);
void movePointer(Display *display, int x, int y);
void clickAt(Display *display, int x, int y, unsigned button);
void typeKey(Display *display, const char *keysym, const std::vector<const char *> &modifiers);
int waitForFile(const std::string &path, int milliseconds);

// Map-window and panel-button points on the root window. Without a window
// manager, on the sessions' screens wide enough for both side by side, the
// map sits at (10, 10) and the panel right of it at (790, 10), both with a
// border of 1.
int rootX(int mapX);
int rootY(int mapY);
int buttonX(void);
int buttonY(int index);

// A running program on a server of its own, a connection to that server,
// and the program's current directory; all of it ends with the session.
struct Session {
	Server server = {};
	Display *display = nullptr;
	pid_t pid = 0;
	TempDir dir;
	std::string input;   // the program's standard input
	int asNobody = 0;    // the program runs without root
	~Session();
};
const std::vector<std::string> sessionScreen = { "-screen", "0", "1280x1200x24" };
// `prepare`, if given, sets up the server before the program starts.
void startSession(Session *session, const std::vector<std::string> &args,
                  const std::vector<std::string> &serverArgs = sessionScreen,
                  void (*prepare)(Display *) = nullptr);

// A relay over TCP on this host between the program and a server, for a
// link that a test slows down or breaks: once slowed, the server's bytes
// reach the program at `bytesPerSecond`; once cut, both sides are closed,
// as by a broken network. It serves one connection.
struct SlowLink {
	std::string name;   // the display name that leads through it
	int listener = -1;
	std::atomic<int> bytesPerSecond{ 0 };   // 0: at full speed
	std::atomic<int> cut{ 0 };
	std::thread relay;
	~SlowLink();
};
// startShownSession, with the program's connection through `link`.
Window startSessionThrough(Session *session, SlowLink *link, const std::vector<std::string> &args);
void endSession(Session *session);   // may come early; the session's end repeats nothing
// startSession, then waits until both windows show; returns the map window
// once they do, 0 if they did not.
Window startShownSession(Session *session, const std::vector<std::string> &args,
                         const std::vector<std::string> &serverArgs = sessionScreen,
                         void (*prepare)(Display *) = nullptr);

// Covers the screen's top-left `width` by `height` pixels with a window of
// our own, then takes it away, so that what lay below is exposed.
void coverAndUncover(Display *display, int width, int height);

// The pixels of `window` from (0, 0) to (width, height), row by row, as the
// server holds them.
std::vector<unsigned long> windowPixels(Display *display, Window window, int width, int height);

// Counts the requests of one kind that the client owning `window` sends,
// through the RECORD extension on a connection of its own; opcode 0 counts
// every core request.
struct RequestCounter {
	Display *data;
	unsigned long context;
	int opcode;
	int count;
	int started;
	int ended;
};
int startCounting(RequestCounter *counter, Display *control, Window window, int opcode);
int stopCounting(RequestCounter *counter, Display *control);

// Built with AddressSanitizer, which holds freed memory in quarantine and
// keeps valgrind from running: memory checks belong to the plain build.
extern const bool sanitized;

// Resident memory of a process in KiB, from /proc.
long residentKiB(pid_t pid);

enum : uint32_t {
	white = 0xffffff, black = 0x000000, slateGrey = 0x778899, midnightBlue = 0x191970,
	red = 0xff0000, goldenrod = 0xeedd82, blue = 0x0000ff,
};

#endif
