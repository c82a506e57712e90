// Start-up failures, the palette rules, the windows, and the ways the
// program ends: the key "q", the window manager, signals, a lost server.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "capturedstderr.h"
#include "state/options.h"
#include "support.h"

#include <X11/Xutil.h>

namespace {

const std::string sample = fixture("two-worlds.dat");

RunResult printOnly(const std::vector<std::string> &options, const std::string &display = "private")
{
	std::vector<std::string> args = options;
	args.push_back("-p");
	args.push_back(sample);
	return runHxm(args, { "", display, "", 0 });
}

TEST(StartUp, FailuresEndWithTheirMessage)
{
	// A flag it does not know is followed by the usage.
	std::string usage;
	{
		char name[] = "hxm";
		char *argv[] = { name, nullptr };
		parseCommandLine(1, argv);
		CapturedStderr captured;
		printUsage();
		usage = captured.text();
	}
	struct Case {
		std::vector<std::string> args;
		std::string display;
		std::string errors;
		int usageFollows;
	};
	const Case cases[] = {
		{ { "/nonexistent.dat" }, "", "hxm: Cannot open /nonexistent.dat for input\n", 0 },
		{ { "" }, "", "hxm: Cannot open \"\" for input\n", 0 },
		{ { fixture("sector") }, "", "hxm: Cannot read " + fixture("sector") + "\n", 0 },   // a directory
		{ { sample }, "", "hxm: Cannot open display \"\"\n", 0 },
		{ { "-display", ":987", sample }, "private", "hxm: Cannot open display \":987\"\n", 0 },
		{ { "-p", "-fn", "nosuchfont", sample }, "private", "hxm: Cannot open font \"nosuchfont\"\n", 0 },
		{ { "-p", "-fs", "nosuchfont", sample }, "private", "hxm: Cannot open font \"nosuchfont\"\n", 0 },
		{ { "-x", sample }, "private", "hxm: Unrecognized flag '-x'\n", 1 },
	};
	for (const Case &c : cases) {
		RunResult run = runHxm(c.args, { "", c.display, "", 0 });
		EXPECT_EQ(run.status, 1) << c.errors;
		EXPECT_EQ(run.errors, c.errors + (c.usageFollows ? usage : ""));
	}
}

// Names and option values with control characters (ESC, BEL, CSI as a
// byte and as UTF-8) are quoted with them escaped: before, a file name or
// a value set the terminal's title or cleared it. Nothing else changes.
TEST(StartUp, ControlCharactersOfNamesAndOptionsAreQuotedEscaped)
{
	TempDir dir;
	const std::string title = "\x1b]0;T\x07", csi = "\x9b" "2J \xc2\x9b" "2J";
	writeFile(dir.path + "/" + title + ".dat", "@ T\nAlpha         0000 A867A98-C\n");
	struct Case {
		std::vector<std::string> args;
		std::string errors;
	};
	const Case cases[] = {
		{ { "no" + title + ".dat" }, "hxm: Cannot open no\\x1b]0;T\\x07.dat for input\n" },
		{ { "-display", title, sample }, "hxm: Cannot open display \"\\x1b]0;T\\x07\"\n" },
		{ { "-p", "-fn", csi, sample }, "hxm: Cannot open font \"\\x9b2J \\x9b2J\"\n" },
		{ { "-p", "-fg", title, sample }, "hxm: \\x1b]0;T\\x07 - not in color database...using black instead\n" },
		{ { "-p", "-bg", csi, sample }, "hxm: \\x9b2J \\x9b2J - no such color in database\n\tusing default value\n" },
		{ { "-p", title + ".dat" }, "hxm: \\x1b]0;T\\x07.dat:2: hex 0000 lies on no grid position" },
		{ { "-" + title, sample }, "hxm: Unrecognized flag '-\\x1b]0;T\\x07'\n" },
		{ { sample, "-fn" + csi, "-fb" }, "hxm: No parameter supplied for argument '-fb'\n" },
		{ { sample, "\x07" }, "hxm: No support for multiple data files (" + sample + " and \\x07)\n" },
		{ { "-p", "-fg", "navy\xc3\xa9", sample }, "hxm: navy\xc3\xa9 - not in color database...using black instead\n" },
	};
	for (const Case &c : cases) {
		RunResult run = runHxm(c.args, { dir.path, "private", "", 0 });
		EXPECT_EQ(run.errors.substr(0, c.errors.size()), c.errors);
		EXPECT_EQ(run.errors.find_first_of("\x1b\x07\x9b"), std::string::npos) << run.errors;
	}
}

TEST(StartUp, MissingDefaultFontsGiveTheirHint)
{
	TempDir fonts;
	std::string setup = "cd " + fonts.path + " && cp /usr/share/fonts/X11/misc/8x13-ISO8859-1.pcf.gz . && "
	                    "printf '1\\n8x13-ISO8859-1.pcf.gz -misc-fixed-medium-r-normal--13-120-75-75-c-80-iso8859-1\\n' >fonts.dir && "
	                    "printf '8x13 -misc-fixed-medium-r-normal--13-120-75-75-c-80-iso8859-1\\n' >fonts.alias";
	ASSERT_EQ(system(setup.c_str()), 0);
	ScopedServer withoutBold({ "-fp", fonts.path + ",built-ins" });
	RunResult run = printOnly({}, withoutBold.server.name);
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.errors, "hxm: Cannot open font \"8x13bold\"\n\tTry specifying a font for me to use with -fb\n");
	run = printOnly({ "-fb", "8x13", "-fs", "8x13" }, withoutBold.server.name);
	EXPECT_EQ(run.status, 0) << run.errors;

	ScopedServer builtInsOnly({ "-fp", "built-ins" });
	run = printOnly({}, builtInsOnly.server.name);
	EXPECT_EQ(run.errors, "hxm: Cannot open font \"8x13\"\n\tTry specifying a font for me to use with -fn\n");
	EXPECT_EQ(run.status, 1);
}

TEST(StartUp, ColoursThatCannotBeHadAreReplaced)
{
	struct Case {
		std::vector<std::string> options;
		std::string errors;
	};
	const Case cases[] = {
		{ { "-fg", "nosuch" }, "hxm: nosuch - not in color database...using black instead\n" },
		{ { "-ic", "nosuch" }, "hxm: nosuch - not in color database...using black instead\n" },
		{ { "-bg", "nosuch" }, "hxm: nosuch - no such color in database\n\tusing default value\n" },
		{ { "-ac", "a", "-rc", "b" }, "hxm: b - not in color database...using black instead\n"
		                              "hxm: a - not in color database...using black instead\n" },
		{ { "-bw", "-fg", "nosuch", "-bg", "nosuch" }, "" },
		{ { "-fg", "navy", "-bg", "ivory" }, "" },
	};
	for (const Case &c : cases) {
		RunResult run = printOnly(c.options);
		EXPECT_EQ(run.status, 0);
		EXPECT_EQ(run.errors, c.errors);
	}
}

// Takes every free cell of the default colormap as a private cell of our own.
int fillColormap(Display *display)
{
	Colormap map = DefaultColormap(display, DefaultScreen(display));
	unsigned long pixels[256];
	int taken = 0;
	for (int n = 256; n > 0; n /= 2)
		while (XAllocColorCells(display, map, False, nullptr, 0, pixels, n))
			taken += n;
	XSync(display, False);
	return taken;
}

TEST(StartUp, FullColormapsNameTheColourThatGotNoCell)
{
	ScopedServer pseudo({ "-screen", "0", "1280x1200x8" });
	Display *holder = XOpenDisplay(pseudo.server.name.c_str());
	ASSERT_NE(holder, nullptr);
	ASSERT_GT(fillColormap(holder), 100);
	struct Case {
		std::vector<std::string> options;
		std::string errors;
	};
	// The server keeps a few colours such as blue and red as shared cells; take others. Names
	// with numbers go through Xlib one by one, names alone to the server all at once; an
	// unknown name is still told from a full colormap.
	const std::string full = "hxm: all colorcells allocated for ";
	const Case cases[] = {
		{ { "-bg", "ivory", "-ic", "orchid", "-xc", "#123456", "-rc", "#fedcba" },
		  full + "ivory!\n\tusing default value\n" + full + "orchid...using black instead\n" +
		  full + "LightSlateGrey...using black instead\n" + full + "#123456...using black instead\n" +
		  full + "#fedcba...using black instead\n" + full + "LightGoldenrod...using black instead\n" },
		{ { "-bg", "ivory", "-fg", "nosuch", "-ic", "orchid", "-xc", "khaki", "-rc", "plum" },
		  full + "ivory!\n\tusing default value\n" + "hxm: nosuch - not in color database...using black instead\n" +
		  full + "orchid...using black instead\n" + full + "LightSlateGrey...using black instead\n" +
		  full + "khaki...using black instead\n" + full + "plum...using black instead\n" +
		  full + "LightGoldenrod...using black instead\n" },
	};
	for (const Case &c : cases) {
		std::vector<std::string> args = c.options;
		args.insert(args.begin(), "-p");
		args.push_back(sample);
		RunResult run = runHxm(args, { "", pseudo.server.name, "", 0 });
		EXPECT_EQ(run.status, 0);
		EXPECT_EQ(run.errors, c.errors);
	}
	XCloseDisplay(holder);
}

TEST(StartUp, DashReadsTheMapFromStandardInput)
{
	TempDir dir;
	RunResult run = runHxm({ "-p", "-" }, { dir.path, "private", readFile(sample), 0 });
	ASSERT_EQ(run.status, 0) << run.errors;
	Xwd fromInput, fromFile;
	ASSERT_TRUE(readXwd(dir.path + "/hxm.xwd", &fromInput));
	ASSERT_TRUE(renderDump(readFile(sample), {}, &fromFile));
	EXPECT_TRUE(fromInput.data == fromFile.data);   // the whole file was read
	// Messages call standard input "stdin".
	run = runHxm({ "-p", "-" }, { dir.path, "private", "Nowhere       0000 A867A98-C\n", 0 });
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.errors, "hxm: stdin:1: hex 0000 lies on no grid position: column and row numbers start at 01; skipped\n");
}

// A hand-written file's mistakes are named with their lines, one message
// each, and the hex field is quoted with its escape sequence visible; the
// second world on a hex is not drawn at all: the map is the one without it.
TEST(StartUp, MistakesOfAHandWrittenFileAreNamed)
{
	TempDir dir;
	std::string data = readFile(fixture("mistakes.dat"));
	writeFile(dir.path + "/map.dat", data);
	RunResult run = runHxm({ "-p", "map.dat" }, { dir.path, "private", "", 0 });
	EXPECT_EQ(run.status, 0);
	const std::string tab = "a tab in the line: fields are in fixed columns; a tab shifts them; write blanks instead";
	const std::string hex = "hex 0999 is drawn at 0109; a subsector's hexes run from 0101 to 0810 (a whole sector's "
	                        "numbers, up to 3240, wrap into them)";
	const std::pair<int, std::string> said[] = {
		{ 5, "a second world on hex 0102 (line 3 holds the first); skipped" },
		{ 6, tab },
		{ 7, "the hex \"\\x1b[2J\" is not four digits; write the column 01-08 and the row 01-10, as 0304; skipped" },
		{ 9, tab },
		{ 11, tab },
		{ 12, "the name runs past column 13 and shifts every field after it; names have at most 13 characters; "
		      "skipped" },
		{ 13, "the UWP in columns 19-27 is \"         \", not a starport (A-E, X, the spaceports F-H and Y, or ? "
		      "where unknown), six digits or letters, a dash and a tech level, as A867A98-C" },
		{ 14, "the starport \"b\" is lowercase; write it as a capital letter" },
		{ 15, "the zone stands in column 49, one column off; it belongs in column 48" },
		{ 16, "the number of gas giants stands in column 54, one column off; it belongs in column 53" },
		{ 17, "the base code stands in column 31, one column off; it belongs in column 30" },
		{ 18, "column 48 holds \"G\", which is no zone; write A (amber), R (red) or a blank" },
		{ 19, "column 30 holds \"*\", which is no base code; base codes are capital letters, as N (naval) or S "
		      "(scout)" },
		{ 20, "column 53 holds \"x\", which is no number of gas giants; write one digit 0-9, or a blank when not "
		      "known" },
		{ 21, hex },
		{ 22, "the border side \"7\" in column 6 is not a digit 0-5 (0 top, 1 upper right, 2 lower right, 3 bottom, "
		      "4 lower left, 5 upper left); skipped" },
		{ 23, hex },
		{ 24, "the line runs past column 80 and the rest of it is not read; keep lines within 80 characters" },
	};
	std::string expected;
	for (const auto &message : said)
		expected += "hxm: map.dat:" + std::to_string(message.first) + ": " + message.second + "\n";
	EXPECT_EQ(run.errors, expected);
	Xwd withSecond, without;
	ASSERT_TRUE(readXwd(dir.path + "/hxm.xwd", &withSecond));
	size_t second = data.find("Caddon");
	ASSERT_NE(second, std::string::npos);
	ASSERT_TRUE(renderDump(data.erase(second, data.find('\n', second) + 1 - second), {}, &without));
	EXPECT_TRUE(withSecond.data == without.data);
}

// A whole sector in the classic layout: twenty messages of a kind, a count
// of the rest, and one closing line that names the tool it needs.
// A file whose world lines mostly lie off the grid, and that holds no
// sector either, is read as a subsector file, and said to be none after
// the messages of its lines. (A sector file opens as a sector.)
TEST(StartUp, ForeignLayoutIsToldApart)
{
	TempDir dir;
	writeFile(dir.path + "/odd.dat", "Alpha         0000 A867A98-C\nBeta          0000 B867A98-C\n"
	                                 "Gamma         0000 C867A98-C\n");
	RunResult run = runHxm({ "-p", "odd.dat" }, { dir.path, "private", "", 0 });
	EXPECT_EQ(run.status, 0);
	std::string expected;
	for (int line = 1; line <= 3; line++)
		expected += "hxm: odd.dat:" + std::to_string(line) +
		            ": hex 0000 lies on no grid position: column and row numbers start at 01; skipped\n";
	expected += "hxm: odd.dat does not look like a subsector file: most of its world lines lie on no grid "
	            "position or on a hex already taken; hxm-sector makes one from a whole sector\n";
	EXPECT_EQ(run.errors, expected);
}

void expectProperties(Display *display, Window window, const char *name, int x, int width, int height,
                      const std::vector<std::string> &command)
{
	char *text = nullptr;
	ASSERT_TRUE(XFetchName(display, window, &text));
	EXPECT_STREQ(text, name);
	XFree(text);
	ASSERT_TRUE(XGetIconName(display, window, &text));
	EXPECT_STREQ(text, name);
	XFree(text);
	char **argv = nullptr;
	int argc = 0;
	ASSERT_TRUE(XGetCommand(display, window, &argv, &argc));
	ASSERT_EQ(argc, (int)command.size());
	for (int i = 0; i < argc; i++)
		EXPECT_EQ(argv[i], command[i]);
	XFreeStringList(argv);
	XSizeHints hints;
	long supplied;
	ASSERT_TRUE(XGetWMNormalHints(display, window, &hints, &supplied));
	EXPECT_EQ(hints.flags, PPosition | PSize);
	EXPECT_EQ(hints.x, x);
	EXPECT_EQ(hints.y, 10);
	EXPECT_EQ(hints.width, width);
	EXPECT_EQ(hints.height, height);
	XWindowAttributes attributes;
	ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
	EXPECT_EQ(attributes.x, x);
	EXPECT_EQ(attributes.y, 10);
	EXPECT_EQ(attributes.width, width);
	EXPECT_EQ(attributes.height, height);
	EXPECT_EQ(attributes.border_width, 1);
	XClassHint classHint;
	ASSERT_TRUE(XGetClassHint(display, window, &classHint));
	EXPECT_STREQ(classHint.res_name, "hxm");
	EXPECT_STREQ(classHint.res_class, "Hxm");
	XFree(classHint.res_name);
	XFree(classHint.res_class);
	Atom *protocols = nullptr;
	int count = 0;
	ASSERT_TRUE(XGetWMProtocols(display, window, &protocols, &count));
	ASSERT_EQ(count, 1);
	EXPECT_EQ(protocols[0], XInternAtom(display, "WM_DELETE_WINDOW", False));
	XFree(protocols);
}

// The panel goes right of the map when the screen has room for both, 902
// pixels with their borders; on a narrower screen it lies over the map.
TEST(Interactive, WindowsCarryTheirStandardProperties)
{
	struct Case {
		const char *screen;
		int panelX;
	};
	const Case cases[] = { { "1280x1200x24", 790 }, { "902x1200x24", 790 }, { "901x1200x24", 10 } };
	for (const Case &c : cases) {
		SCOPED_TRACE(c.screen);
		Session s;
		Window map = startShownSession(&s, { "-fg", "black", sample }, { "-screen", "0", c.screen });
		Window panel = findWindow(s.display, "PANEL", 0);
		ASSERT_TRUE(map && panel);
		expectProperties(s.display, map, "SUB-SECTOR", 10, 770, 1086, { "hxm", "-fg", "black", sample });
		expectProperties(s.display, panel, "PANEL", c.panelX, 110, 180, { "hxm", "-fg", "black", sample });
	}
}

// A window manager's message of `protocol` to `window`; WM_DELETE_WINDOW is
// what it sends when the user closes a window.
void sendProtocol(Display *display, Window window, const char *protocol)
{
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = XInternAtom(display, protocol, False);
	event.xclient.data.l[1] = CurrentTime;
	XSendEvent(display, window, False, NoEventMask, &event);
	XSync(display, False);
}

// The map's pixels from (400, 560) to (500, 580), around the rubber band
// that startMarking draws.
std::vector<unsigned long> bandArea(Display *display, Window map)
{
	XImage *image = XGetImage(display, map, 400, 560, 100, 20, AllPlanes, ZPixmap);
	std::vector<unsigned long> pixels;
	for (int y = 0; image && y < 20; y++)
		for (int x = 0; x < 100; x++)
			pixels.push_back(XGetPixel(image, x, y));
	if (image)
		XDestroyImage(image);
	return pixels;
}

// MARK BORDER, a press at (400, 570) and a move to (500, 570); returns
// whether the rubber band came between them, which shows marking has begun.
int startMarking(Session *s, Window map)
{
	std::vector<unsigned long> before = bandArea(s->display, map);
	clickAt(s->display, buttonX(), buttonY(markBorderButton), 1);
	clickAt(s->display, rootX(400), rootY(570), 1);
	movePointer(s->display, rootX(500), rootY(570));
	return waitUntil([&] { return bandArea(s->display, map) != before; }, 5000);
}

TEST(Interactive, WindowManagerCloseEndsTheProgramLikeQuit)
{
	struct Case {
		const char *window;
		int marking;
	};
	const Case cases[] = { { "SUB-SECTOR", 0 }, { "PANEL", 0 }, { "SUB-SECTOR", 1 }, { "PANEL", 1 } };
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.window) + (c.marking ? " while marking" : ""));
		Session s;
		Window map = startShownSession(&s, { sample });
		ASSERT_TRUE(map);
		// An unrelated client message changes nothing.
		sendProtocol(s.display, findWindow(s.display, c.window, 0), "WM_TAKE_FOCUS");
		if (c.marking) {
			ASSERT_TRUE(startMarking(&s, map));
		}
		// PRINT MAP answers (after marking: not at all), so the events before it were read.
		clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
		EXPECT_EQ(waitForFile(s.dir.path + "/hxm.xwd", c.marking ? 200 : 5000), !c.marking);
		EXPECT_EQ(waitForExit(s.pid, 0), -1);
		sendProtocol(s.display, findWindow(s.display, c.window, 0), "WM_DELETE_WINDOW");
		EXPECT_EQ(waitForExit(s.pid, 5000), 0);
		EXPECT_EQ(readFile(s.dir.path + "/errors"), "");
	}
}

// SIGTERM, SIGINT and SIGHUP end the program at once with status 1 and no
// message, from the main loop and from marking.
TEST(Interactive, StopSignalsEndTheProgram)
{
	const int signals[] = { SIGTERM, SIGINT, SIGHUP };
	for (int stopSignal : signals)
		for (int marking = 0; marking <= 1; marking++) {
			SCOPED_TRACE(std::string(strsignal(stopSignal)) + (marking ? " while marking" : ""));
			Session s;
			Window map = startShownSession(&s, { sample });
			ASSERT_TRUE(map);
			// PRINT MAP answers, so the program waits in its loop by then.
			clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
			ASSERT_TRUE(waitForFile(s.dir.path + "/hxm.xwd", 5000));
			if (marking) {
				ASSERT_TRUE(startMarking(&s, map));
			}
			kill(s.pid, stopSignal);
			EXPECT_EQ(waitForExit(s.pid, 2000), 1);
			EXPECT_EQ(readFile(s.dir.path + "/errors"), "");
		}
}

std::vector<std::string> temporaryDumps(const std::string &dir)
{
	std::vector<std::string> names;
	for (const std::string &name : filesIn(dir))
		if (name.rfind("hxm.xwd.", 0) == 0)
			names.push_back(name);
	return names;
}

// Holding the server makes a dump wait in its colour query, after its
// temporary file was made; returns whether that file appeared.
int startDumpAndHold(Session *s)
{
	writeFile(s->dir.path + "/hxm.xwd", "old");
	XGrabServer(s->display);
	clickAt(s->display, buttonX(), buttonY(printMapButton), 1);
	return waitUntil([&] { return !temporaryDumps(s->dir.path).empty(); }, 5000);
}

// The dump ended without a file: the program ends with status 1 and
// `errors`, its temporary file is gone and the earlier dump stays.
void expectDumpGivenUp(Session *s, const std::string &errors)
{
	EXPECT_EQ(waitForExit(s->pid, 3000), 1);
	EXPECT_EQ(temporaryDumps(s->dir.path), std::vector<std::string>());
	EXPECT_EQ(readFile(s->dir.path + "/hxm.xwd"), "old");
	EXPECT_EQ(readFile(s->dir.path + "/errors"), errors);
}

const std::string interrupted = "hxm: Cannot write hxm.xwd: Interrupted system call\n";

std::string lostMessage(const std::string &display)
{
	return "X connection to " + display + " broken (explicit kill or server shutdown).\r\n";
}

// A stop signal during a dump ends it at its next step: the temporary file
// is removed, the earlier dump stays, and the program ends with status 1.
TEST(Interactive, StopSignalDuringADumpLeavesNoTemporaryFile)
{
	Session s;
	ASSERT_TRUE(startShownSession(&s, { sample }));
	ASSERT_TRUE(startDumpAndHold(&s));
	kill(s.pid, SIGTERM);
	usleep(100000);
	XUngrabServer(s.display);
	XSync(s.display, False);
	expectDumpGivenUp(&s, interrupted);
}

// The server lost during a dump: Xlib's message and status 1, as ever, and
// the temporary file is removed. A stop signal before the loss has ended
// the dump's wait already: the loss after it changes nothing.
TEST(Interactive, LostServerDuringADumpLeavesNoTemporaryFile)
{
	for (int signalFirst = 0; signalFirst <= 1; signalFirst++) {
		SCOPED_TRACE(signalFirst ? "after a stop signal" : "alone");
		Session s;
		ASSERT_TRUE(startShownSession(&s, { sample }));
		ASSERT_TRUE(startDumpAndHold(&s));
		if (signalFirst) {
			kill(s.pid, SIGTERM);
			usleep(100000);
		}
		stopServer(&s.server);
		s.display = nullptr;   // our own connection went with the server; never touch it again
		expectDumpGivenUp(&s, signalFirst ? interrupted : lostMessage(s.server.name));
	}
}

// A link that brings the image slowly: the whole of it would take half a
// minute, its first band of 54 rows more than a second and a half.
enum { slowRate = 100000, firstBandMilliseconds = 770 * 54 * 4 * 1000LL / slowRate };

// The dump has begun once its temporary file is there; `settle` later it
// waits for its bands.
int startSlowDump(Session *s, SlowLink *link, int settle)
{
	if (!startSessionThrough(s, link, { sample }))
		return 0;
	writeFile(s->dir.path + "/hxm.xwd", "old");
	link->bytesPerSecond = slowRate;
	clickAt(s->display, buttonX(), buttonY(printMapButton), 1);
	if (!waitUntil([&] { return !temporaryDumps(s->dir.path).empty(); }, 5000))
		return 0;
	usleep(settle * 1000);
	return waitForExit(s->pid, 0) == -1;
}

// Over a slow link, a stop signal ends the dump at once, in its colour
// query as while the bands come, not when the band under way has come; a
// link that breaks is a lost server, said by Xlib alone.
TEST(Interactive, DumpOverASlowLinkEndsAtOnce)
{
	struct Case {
		const char *when;
		int settle;   // milliseconds from the dump's start
		int cut;
	};
	const Case cases[] = {
		{ "stop signal as the dump starts", 0, 0 },
		{ "stop signal while the bands come", 200, 0 },
		{ "link broken", 200, 1 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.when);
		Session s;
		SlowLink link;
		ASSERT_TRUE(startSlowDump(&s, &link, c.settle));
		std::chrono::steady_clock::time_point sent = std::chrono::steady_clock::now();
		if (c.cut)
			link.cut = 1;
		else
			kill(s.pid, SIGTERM);
		expectDumpGivenUp(&s, c.cut ? lostMessage(link.name) : interrupted);
		std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - sent;
		EXPECT_LT(taken.count(), firstBandMilliseconds / 4);
	}
}

// A server that has stopped answering (SIGSTOP) gets no closing round trip
// after a stop signal: the program ends at once, from its loop and from
// marking alike.
TEST(Interactive, StopSignalEndsTheProgramWhileTheServerDoesNotAnswer)
{
	for (int marking = 0; marking <= 1; marking++) {
		SCOPED_TRACE(marking ? "while marking" : "in the main loop");
		Session s;
		Window map = startShownSession(&s, { sample });
		ASSERT_TRUE(map);
		if (marking) {
			ASSERT_TRUE(startMarking(&s, map));
		}
		// PRINT MAP answers (while marking: not at all), so the events before it were read.
		clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
		EXPECT_EQ(waitForFile(s.dir.path + "/hxm.xwd", marking ? 200 : 5000), !marking);
		kill(s.server.pid, SIGSTOP);
		kill(s.pid, SIGTERM);
		int status = waitForExit(s.pid, 3000);
		kill(s.server.pid, SIGCONT);
		EXPECT_EQ(status, 1);
		EXPECT_EQ(readFile(s.dir.path + "/errors"), "");
	}
}

TEST(Interactive, OnlyThePlainKeyQQuits)
{
	Session s;
	ASSERT_TRUE(startShownSession(&s, { sample }));
	movePointer(s.display, 400, 600);
	typeKey(s.display, "q", { "Shift_L" });
	typeKey(s.display, "q", { "Control_L" });
	typeKey(s.display, "Escape", {});
	clickAt(s.display, 400, 600, 1);   // a press on the map does nothing
	// PRINT MAP answers, so the keys before it were read and did not quit.
	clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
	EXPECT_TRUE(waitForFile(s.dir.path + "/hxm.xwd", 5000));
	EXPECT_EQ(waitForExit(s.pid, 100), -1);
	movePointer(s.display, 400, 600);
	typeKey(s.display, "q", {});
	EXPECT_EQ(waitForExit(s.pid, 5000), 0);
	EXPECT_EQ(readFile(s.dir.path + "/errors"), "");
}

std::vector<uint32_t> dumpPixels(const std::string &path)
{
	Xwd xwd;
	EXPECT_TRUE(readXwd(path, &xwd));
	std::vector<uint32_t> pixels;
	for (int y = 0; y < 1080; y++)
		for (int x = 0; x < 770; x++)
			pixels.push_back(rgbAt(xwd, x, y));
	return pixels;
}

TEST(Interactive, ExposureRedrawsTheWholeMap)
{
	Session s;
	Window map = startShownSession(&s, { fixture("../../examples/verdant-reach.dat") });
	ASSERT_TRUE(map);
	clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
	ASSERT_TRUE(waitForFile(s.dir.path + "/hxm.xwd", 5000));
	std::vector<uint32_t> expected = dumpPixels(s.dir.path + "/hxm.xwd");
	// Cover the map with a window of our own, then take it away.
	coverAndUncover(s.display, 1280, 1200);
	// The panel lies beside the map: all of the map shows.
	// On this 24-bit screen a pixel is its 0xRRGGBB.
	std::vector<unsigned long> shown;
	auto wrong = [&] {
		int count = 0;
		for (size_t i = 0; i < expected.size(); i++)
			count += shown[i] != expected[i];
		return count;
	};
	waitUntil([&] {
		shown = windowPixels(s.display, map, 770, 1080);
		return wrong() == 0;
	}, 5000);
	EXPECT_EQ(wrong(), 0);
}

} // namespace
