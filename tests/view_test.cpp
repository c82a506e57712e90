// The map window on screens of every size: fitted at start-up, refitted
// after a resize, zoomed and panned by keys, and marked at any scale, all
// through the real program on servers of its own.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "geometry/hexgeometry.h"
#include "support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

struct Geometry {
	int x, y, width, height;   // inside the border, on the root window
};

Geometry geometryOf(Display *display, Window window)
{
	XWindowAttributes attributes;
	XGetWindowAttributes(display, window, &attributes);
	int x, y;
	Window child;
	XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
	return { x, y, attributes.width, attributes.height };
}

// A window's picture, its pixels as 0xRRGGBB (the screens are 24-bit).
struct Picture24 {
	int width = 0, height = 0;
	std::vector<unsigned long> pixels;
	unsigned long at(int x, int y) const { return pixels[y * width + x] & 0xffffff; }
	bool operator==(const Picture24 &other) const { return pixels == other.pixels; }
};

Picture24 pictureOf(Display *display, Window window)
{
	Geometry g = geometryOf(display, window);
	return { g.width, g.height, windowPixels(display, window, g.width, g.height) };
}

// What is not the white background: the grid and frame of an empty map.
struct Box {
	int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
	int width() const { return right - left + 1; }
	int height() const { return bottom - top + 1; }
};

Box inkBox(const Picture24 &picture)
{
	Box box;
	for (int y = 0; y < picture.height; y++)
		for (int x = 0; x < picture.width; x++)
			if (picture.at(x, y) != white) {
				box.left = std::min(box.left, x);
				box.right = std::max(box.right, x);
				box.top = std::min(box.top, y);
				box.bottom = std::max(box.bottom, y);
			}
	return box;
}

// Polls the window until its picture differs from `before` and holds still
// for a moment: the program has drawn what it was asked to.
Picture24 changedPicture(Display *display, Window window, const Picture24 &before)
{
	Picture24 last = pictureOf(display, window);
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(std::chrono::milliseconds(30));
		Picture24 now = pictureOf(display, window);
		if (now == last && !(now == before))
			return now;
		last = now;
	}
	return last;
}

// The first drawing, once it is complete. The window's background alone,
// one colour, is no drawing yet, however long a busy machine shows it.
Picture24 firstPicture(Display *display, Window window)
{
	Picture24 picture = changedPicture(display, window, Picture24());
	auto plain = [&] {
		return std::all_of(picture.pixels.begin(), picture.pixels.end(),
		                   [&](unsigned long pixel) { return pixel == picture.pixels[0]; });
	};
	if (plain())
		picture = changedPicture(display, window, picture);
	return picture;
}

const std::vector<std::string> screen(const char *size)
{
	return { "-screen", "0", size };
}

// An empty map: its grid and frame only, under no title.
std::string emptyMap(const Session &s)
{
	std::string path = s.dir.path + "/empty.dat";
	writeFile(path, "");
	return path;
}

void setWorkArea(Display *display)
{
	long area[4] = { 0, 100, 1280, 800 };
	Atom atom = XInternAtom(display, "_NET_WORKAREA", False);
	XChangeProperty(display, DefaultRootWindow(display), atom, XA_CARDINAL, 32, PropModeReplace,
	                (unsigned char *)area, 4);
	XSync(display, False);
}

// On screens that cannot hold the map at 1:1 the whole map shows in the
// work area, with the panel beside it, and the frame's bottom edge can be
// seen on the screen.
TEST(Screens, TheWholeMapShowsWithinTheWorkArea)
{
	struct Case {
		const char *screen;
		void (*prepare)(Display *);
		int areaX, areaY, areaWidth, areaHeight;
	};
	const Case cases[] = {
		{ "1366x768x24", nullptr, 0, 0, 1366, 768 },
		{ "1920x1080x24", nullptr, 0, 0, 1920, 1080 },
		{ "1280x1200x24", setWorkArea, 0, 100, 1280, 800 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.screen);
		Session s;
		Window map = startShownSession(&s, { emptyMap(s) }, screen(c.screen), c.prepare);
		ASSERT_TRUE(map);
		Geometry g = geometryOf(s.display, map);
		EXPECT_GE(g.x, c.areaX);
		EXPECT_GE(g.y, c.areaY);
		EXPECT_LE(g.y + g.height + 1 + 40, c.areaY + c.areaHeight);
		Geometry panel = geometryOf(s.display, findWindow(s.display, "PANEL", 0));
		EXPECT_GT(panel.x, g.x + g.width);
		EXPECT_LE(panel.x + panel.width + 1, c.areaX + c.areaWidth);

		Picture24 shown = firstPicture(s.display, map);
		Box box = inkBox(shown);
		EXPECT_NEAR((double)box.width() / box.height(), 753.0 / 1053, 0.01);
		EXPECT_GE(box.left, 0);
		EXPECT_LT(box.bottom, g.height - 1);
		// The screen itself shows the frame's bottom edge, dark across the map
		// on one of its last rows.
		Window root = DefaultRootWindow(s.display);
		XImage *rows = XGetImage(s.display, root, g.x, g.y + box.bottom - 2, g.width, 3, AllPlanes, ZPixmap);
		int darkest = 0;
		for (int y = 0; y < 3; y++) {
			int dark = 0;
			for (int x = box.left; x <= box.right; x++)
				dark += (XGetPixel(rows, x, y) & 0xff) < 0x80;
			darkest = std::max(darkest, dark);
		}
		XDestroyImage(rows);
		EXPECT_GT(darkest, box.width() * 9 / 10);
		EXPECT_EQ(readFile(s.dir.path + "/errors"), "");   // the scaled drawing was found
	}
}

class SmallScreen : public testing::Test {
protected:
	Session s;
	Window map = 0;
	Geometry g = {};
	Picture24 shown;

	void start(const std::string &path)
	{
		map = startShownSession(&s, { path }, screen("1366x768x24"));
		ASSERT_TRUE(map);
		g = geometryOf(s.display, map);
		shown = firstPicture(s.display, map);
	}
	// A key pressed over the map window, and what the map shows then.
	Picture24 after(const char *key)
	{
		movePointer(s.display, g.x + g.width / 2, g.y + g.height / 2);
		typeKey(s.display, key, {});
		return shown = changedPicture(s.display, map, shown);
	}
	void pressAt(int x, int y, unsigned button) { clickAt(s.display, g.x + x, g.y + y, button); }
	int buttonRootX()
	{
		Geometry panel = geometryOf(s.display, findWindow(s.display, "PANEL", 0));
		return panel.x + buttonInset + buttonBorder + buttonWidth / 2;
	}
	void press(int button) { clickAt(s.display, buttonRootX(), buttonY(button), 1); }
	Xwd printed()
	{
		std::string path = s.dir.path + "/hxm.xwd";
		remove(path.c_str());
		press(printMapButton);
		Xwd xwd = {};
		EXPECT_TRUE(waitForFile(path, 5000));
		usleep(100000);   // renamed into place whole
		EXPECT_TRUE(readXwd(path, &xwd));
		return xwd;
	}
};

// Whether the window shows the dump's pixels from (x, y) on, 1:1.
bool showsDumpFrom(const Picture24 &picture, const Xwd &xwd, int x, int y)
{
	for (int row = 0; row < picture.height; row++)
		for (int column = 0; column < picture.width; column++)
			if (y + row < 1080 && picture.at(column, row) != rgbAt(xwd, x + column, y + row))
				return false;
	return true;
}

// Where in the dump the window's 1:1 picture starts, near the centre.
bool findOneToOne(const Picture24 &picture, const Xwd &xwd, int *x, int *y)
{
	int centreX = (770 - picture.width) / 2, centreY = (1086 - picture.height) / 2;
	for (*y = centreY - 2; *y <= centreY + 2; ++*y)
		for (*x = centreX - 2; *x <= centreX + 2; ++*x)
			if (showsDumpFrom(picture, xwd, *x, *y))
				return true;
	return false;
}

// 1 shows the map at 1:1, exactly what the dump holds; the arrow keys then
// pan by a tenth of the window; 0 brings the fitted map back.
TEST_F(SmallScreen, OneIsTheDumpsPixelsArrowsPanAndZeroFitsAgain)
{
	start(fixture("full.dat"));
	Picture24 fit = shown;
	Xwd xwd = {};
	ASSERT_TRUE(renderDump(readFile(fixture("full.dat")), {}, &xwd));
	int x, y;
	ASSERT_TRUE(findOneToOne(after("1"), xwd, &x, &y));
	EXPECT_TRUE(showsDumpFrom(after("Right"), xwd, x + g.width / 10, y));
	EXPECT_TRUE(showsDumpFrom(after("Down"), xwd, x + g.width / 10, y + g.height / 10));
	EXPECT_TRUE(showsDumpFrom(after("Left"), xwd, x, y + g.height / 10));
	// Button 2 drags the map with the pointer.
	movePointer(s.display, g.x + 200, g.y + 300);
	XTestFakeButtonEvent(s.display, 2, True, CurrentTime);
	movePointer(s.display, g.x + 230, g.y + 280);
	XTestFakeButtonEvent(s.display, 2, False, CurrentTime);
	XSync(s.display, False);
	shown = changedPicture(s.display, map, shown);
	EXPECT_TRUE(showsDumpFrom(shown, xwd, x - 30, y + g.height / 10 + 20));
	EXPECT_TRUE(after("0") == fit);
}

// - and + step the scale by the square root of 2 around the window's
// centre, within a quarter of the fitted scale; the wheel zooms the same
// around the pointer.
TEST_F(SmallScreen, PlusAndMinusStepTheScaleAroundTheCentre)
{
	start(emptyMap(s));
	Box fit = inkBox(shown);
	auto expectScaled = [&](const Box &box, double factor, double aboutX, double aboutY) {
		EXPECT_NEAR(box.width(), fit.width() * factor, 2);
		EXPECT_NEAR(box.height(), fit.height() * factor, 2);
		EXPECT_NEAR(box.left, aboutX - (aboutX - fit.left) * factor, 2);
		EXPECT_NEAR(box.top, aboutY - (aboutY - fit.top) * factor, 2);
	};
	double centreX = g.width / 2, centreY = g.height / 2;
	expectScaled(inkBox(after("minus")), M_SQRT1_2, centreX, centreY);
	expectScaled(inkBox(after("minus")), 0.5, centreX, centreY);
	expectScaled(inkBox(after("plus")), M_SQRT1_2, centreX, centreY);
	for (int i = 0; i < 4; i++)
		after("minus");
	Box smallest = inkBox(shown);
	expectScaled(smallest, 0.25, centreX, centreY);
	typeKey(s.display, "minus", {});
	after("0");   // a further step changes nothing; 0 then fits
	expectScaled(inkBox(shown), 1, centreX, centreY);

	// Zoomed in, the frame lies beyond the window on every side.
	Picture24 plus = after("plus");
	Box in = inkBox(shown);
	EXPECT_EQ(in.left, 0);
	EXPECT_EQ(in.top, 0);
	EXPECT_EQ(in.right, g.width - 1);
	EXPECT_EQ(in.bottom, g.height - 1);
	// The wheel zooms the same around the pointer: at the window's centre
	// as + does, elsewhere not; out again, the map is whole and centred.
	after("0");
	auto wheel = [&](int x, int y, unsigned button) {
		clickAt(s.display, g.x + x, g.y + y, button);
		return shown = changedPicture(s.display, map, shown);
	};
	EXPECT_TRUE(wheel(g.width / 2, g.height / 2, 4) == plus);
	wheel(g.width / 2, g.height / 2, 5);
	EXPECT_FALSE(wheel(40, 60, 4) == plus);
	expectScaled(inkBox(wheel(40, 60, 5)), 1, centreX, centreY);
}

// A new size of the map window fits the map to it, centred.
TEST_F(SmallScreen, AResizeFitsTheMapToTheNewSize)
{
	start(emptyMap(s));
	struct Size {
		int width, height;
	};
	for (Size size : { Size{ 400, 300 }, Size{ 300, 700 }, Size{ 500, 400 } }) {
		SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
		XResizeWindow(s.display, map, size.width, size.height);
		XSync(s.display, False);
		shown = changedPicture(s.display, map, shown);
		ASSERT_EQ(shown.width, size.width);
		Box box = inkBox(shown);
		double scale = std::min(size.width / 770.0, size.height / 1086.0);
		EXPECT_NEAR(box.width(), 753 * scale, 2);
		EXPECT_NEAR(box.height(), 1053 * scale, 2);
		EXPECT_NEAR(box.left, size.width - 1 - box.right, 2);
		EXPECT_NEAR(box.top + box.height() / 2.0, size.height / 2.0, 3 + 8 * scale);
	}
}

// A border marked on the fitted map, at a scale of about 0.66, is snapped
// to hex vertices in map units: the dump shows the same pixels as a file
// that has that hex side as a border line.
TEST_F(SmallScreen, ABorderMarkedAtAnyScaleEndsOnHexVertices)
{
	start(emptyMap(s));
	double scale = std::min(g.width / 770.0, g.height / 1086.0);
	ASSERT_NEAR(scale, 0.66, 0.01);
	// The fitted map is centred on whole pixels.
	double left = std::round((g.width - 770 * scale) / 2), top = std::round((g.height - 1086 * scale) / 2);
	auto windowX = [&](double mapX) { return (int)std::lround(left + mapX * scale); };
	auto windowY = [&](double mapY) { return (int)std::lround(top + mapY * scale); };
	// A press a little below a vertex snaps onto it.
	BorderSegment side = sideSegment(2, 3, 2);   // of hex 0304
	press(markBorderButton);
	pressAt(windowX(side.x1), windowY(side.y1 + 3), 1);
	movePointer(s.display, g.x + windowX(side.x2), g.y + windowY(side.y2 + 3));
	pressAt(windowX(side.x2), windowY(side.y2 + 3), 3);
	Xwd marked = printed();
	Xwd expected = {};
	ASSERT_TRUE(renderDump("^0304 2\n", {}, &expected));
	ASSERT_EQ(marked.data.size(), expected.data.size());
	EXPECT_TRUE(marked.data == expected.data);
}

// Marking goes on after the map was covered and uncovered: when it ends,
// the map is drawn afresh, and no line of the rubber band from before the
// exposure is left on it.
TEST(Marking, NoTraceOfTheRubberBandAfterAnExposure)
{
	Session s;
	Window map = startShownSession(&s, { fixture("two-worlds.dat") });
	ASSERT_TRUE(map);
	firstPicture(s.display, map);
	clickAt(s.display, buttonX(), buttonY(markBorderButton), 1);
	clickAt(s.display, rootX(400), rootY(570), 1);
	movePointer(s.display, rootX(448), rootY(570));   // a band of 48 pixels
	XSync(s.display, False);
	usleep(100000);
	coverAndUncover(s.display, 1280, 1200);
	movePointer(s.display, rootX(400), rootY(640));
	clickAt(s.display, rootX(400), rootY(640), 3);
	std::string path = s.dir.path + "/hxm.xwd";
	clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
	ASSERT_TRUE(waitForFile(path, 5000));
	usleep(100000);
	Xwd marked = {};
	ASSERT_TRUE(readXwd(path, &marked));
	Picture24 shown = pictureOf(s.display, map);
	int wrong = 0;
	for (int y = 0; y < 1080; y++)
		for (int x = 0; x < 770; x++)
			wrong += shown.at(x, y) != rgbAt(marked, x, y);
	EXPECT_EQ(wrong, 0);
}

} // namespace
