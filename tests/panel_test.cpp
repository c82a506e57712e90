// The panel and border marking, driven by real input through the X server.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "shownprogram.h"
#include "support.h"

#include <X11/Xutil.h>

namespace {

// The map's pixels, of its top `height` rows, that differ outside the box
// from (left, top) to (right, bottom).
template <typename Differs>
int changedOutside(Differs differs, int height, int left, int top, int right, int bottom)
{
	int changed = 0;
	for (int y = 0; y < height; y++)
		for (int x = 0; x < 770; x++)
			changed += differs(x, y) && !(x >= left && x <= right && y >= top && y <= bottom);
	return changed;
}

class Panel : public ShownProgram {
protected:
	void SetUp() override { start(fixture("two-worlds.dat")); }

	void pressMap(int x, int y, unsigned button) { clickAt(s.display, rootX(x), rootY(y), button); }

	// PRINT MAP, then the dump read back; every earlier event was handled by then.
	Xwd dump()
	{
		Xwd xwd = {};
		EXPECT_TRUE(printed(5000));
		EXPECT_TRUE(readXwd(s.dir.path + "/hxm.xwd", &xwd));
		return xwd;
	}

};

// The labels of hex 0101 of the fixture, around its anchor (70, 60), in the
// default fonts. Its line has "Im" a column early: the allegiance is "m ".
const Label allegiance = { "8x13", "m ", -30, 34, true };
const Label tradeCodes = { "8x13", "Hi", 25, 34, true };
const Label uwp = { "6x10", "867A98-C", 0, 62, true };
const Label name = { "8x13bold", "Alpha", 0, 52, true };
const Label hexNumber = { "8x13", "0101", 0, -20, true };

testing::AssertionResult shows(const Xwd &xwd, const Label &label)
{
	PlacedLabel placed = placeLabel(70, 60, label);
	return showsPicture(xwd, placed.left, placed.top, placed.text, black, white);
}

// No ink where the label's box would be.
int hidden(const Xwd &xwd, const Label &label)
{
	PlacedLabel placed = placeLabel(70, 60, label);
	int width = placed.text.empty() ? 0 : placed.text[0].size();
	return !placed.text.empty() && countRgb(xwd, placed.left, placed.top, width, placed.text.size(), black) == 0;
}

int sameImage(const Xwd &a, const Xwd &b) { return a.data == b.data; }

TEST_F(Panel, LabelButtonsToggleTheirLabelsAndHighlight)
{
	Xwd before = dump();
	EXPECT_TRUE(shows(before, allegiance));
	EXPECT_TRUE(shows(before, tradeCodes));
	EXPECT_TRUE(shows(before, uwp));
	const int toggles[] = { allegianceButton, tradeCodesButton, uwpButton };
	for (int button : toggles)
		EXPECT_TRUE(highlighted(button));
	EXPECT_FALSE(highlighted(markBorderButton));

	press(allegianceButton);
	Xwd noAllegiance = dump();
	EXPECT_TRUE(hidden(noAllegiance, allegiance));
	EXPECT_TRUE(shows(noAllegiance, tradeCodes));
	EXPECT_TRUE(shows(noAllegiance, uwp));
	EXPECT_FALSE(highlighted(allegianceButton));
	EXPECT_TRUE(highlighted(tradeCodesButton));

	press(tradeCodesButton);
	press(uwpButton);
	Xwd none = dump();
	EXPECT_TRUE(hidden(none, tradeCodes));
	EXPECT_TRUE(hidden(none, uwp));
	EXPECT_TRUE(shows(none, name));
	EXPECT_TRUE(shows(none, hexNumber));
	for (int button : toggles)
		EXPECT_FALSE(highlighted(button));

	for (int button : toggles)
		press(button);
	Xwd after = dump();
	EXPECT_TRUE(sameImage(before, after));
	for (int button : toggles)
		EXPECT_TRUE(highlighted(button));
}

TEST_F(Panel, MarkingChainsSnappedSegmentsUntilButtonThree)
{
	Xwd before = dump();
	press(markBorderButton);
	movePointer(s.display, rootX(400), rootY(500));   // motion before the first press draws nothing
	pressMap(223, 129, 1);                              // snaps to the vertex (220, 126)
	movePointer(s.display, rootX(283), rootY(131));
	pressMap(283, 131, 1);                              // (280, 126)
	movePointer(s.display, rootX(313), rootY(178));
	// While marking, the panel and the key q do nothing.
	press(quitButton);
	press(allegianceButton);
	movePointer(s.display, rootX(313), rootY(178));
	typeKey(s.display, "q", {});
	EXPECT_TRUE(settlesTo(markBorderButton, 1));
	pressMap(313, 178, 3);                              // (310, 176), and the mode ends
	Xwd marked = dump();
	EXPECT_FALSE(highlighted(markBorderButton));
	EXPECT_TRUE(highlighted(allegianceButton));
	EXPECT_EQ(waitForExit(s.pid, 0), -1);
	for (int x = 225; x <= 275; x += 10)
		EXPECT_EQ(rgbAt(marked, x, 126), slateGrey) << x;
	EXPECT_EQ(rgbAt(marked, 295, 151), slateGrey);
	EXPECT_EQ(rgbAt(marked, 250, 121), white);
	// Nothing else changed: the segments cover only their own neighbourhood.
	auto differs = [&](int x, int y) { return rgbAt(before, x, y) != rgbAt(marked, x, y); };
	EXPECT_EQ(changedOutside(differs, 1080, 215, 120, 315, 182), 0);
}

TEST_F(Panel, ClearBorderRemovesOnlyTheLatestMarking)
{
	Xwd before = dump();
	press(clearBorderButton);
	EXPECT_TRUE(sameImage(before, dump()));

	press(markBorderButton);
	pressMap(223, 129, 1);
	movePointer(s.display, rootX(283), rootY(131));
	pressMap(283, 131, 3);
	press(markBorderButton);
	pressMap(403, 529, 1);
	movePointer(s.display, rootX(463), rootY(531));
	pressMap(463, 531, 3);
	Xwd both = dump();
	EXPECT_EQ(rgbAt(both, 250, 126), slateGrey);
	EXPECT_EQ(rgbAt(both, 430, 526), slateGrey);

	press(clearBorderButton);
	Xwd first = dump();
	EXPECT_EQ(rgbAt(first, 250, 126), slateGrey);
	// Only the first segment, from (220, 126) to (280, 126), is left of the markings.
	auto differs = [&](int x, int y) { return rgbAt(before, x, y) != rgbAt(first, x, y); };
	EXPECT_EQ(changedOutside(differs, 1080, 217, 123, 283, 129), 0);
	press(clearBorderButton);
	EXPECT_TRUE(sameImage(first, dump()));
	EXPECT_FALSE(highlighted(clearBorderButton));
}

TEST_F(Panel, ZeroLengthSegmentAndAFullTable)
{
	Xwd before = dump();
	press(markBorderButton);
	pressMap(403, 529, 1);
	pressMap(403, 529, 3);
	EXPECT_TRUE(sameImage(before, dump()));
	EXPECT_FALSE(highlighted(markBorderButton));

	// 200 presses in one marking: the table keeps 160, button 3 still ends it.
	press(markBorderButton);
	for (int i = 0; i < 200; i++) {
		int x = 203 + 60 * (i % 2);
		movePointer(s.display, rootX(x), rootY(629));
		pressMap(x, 629, 1);
	}
	pressMap(603, 829, 3);
	Xwd full = dump();
	EXPECT_FALSE(highlighted(markBorderButton));
	EXPECT_EQ(rgbAt(full, 230, 626), slateGrey);
	EXPECT_EQ(waitForExit(s.pid, 0), -1);
}

const char *const buttonLabels[buttonCount] = {
	"MARK BORDER", "CLEAR BORDER", "PRINT MAP", "ALLEGIANCE", "TRADE CODES", "UWP", "QUIT",
};

// A button's pixels as they should show: its label in the normal font,
// centred, on the baseline 14; highlighted, in inverse colours.
std::vector<unsigned long> expectedButton(int index, int on)
{
	int ascent = 0;
	Picture label = drawnText("8x13", buttonLabels[index], &ascent);
	std::vector<unsigned long> pixels(100 * 20, on ? black : white);
	if (label.empty())
		return pixels;
	int left = (100 - (int)label[0].size()) / 2, top = 14 - ascent;
	for (size_t y = 0; y < label.size(); y++)
		for (size_t x = 0; x < label[y].size(); x++)
			if (label[y][x] == '#')
				pixels[(top + y) * 100 + left + x] = on ? white : black;
	return pixels;
}

TEST_F(Panel, ButtonExposureRedrawsAllSeven)
{
	std::vector<unsigned long> shown[buttonCount];
	auto capture = [&](std::vector<unsigned long> *pixels) {
		for (int i = 0; i < buttonCount; i++)
			pixels[i] = windowPixels(s.display, buttons[i], 100, 20);
	};
	dump();
	capture(shown);
	// The label buttons are highlighted, the others not.
	for (int i = 0; i < buttonCount; i++)
		EXPECT_TRUE(shown[i] == expectedButton(i, i >= allegianceButton && i <= uwpButton)) << buttonLabels[i];

	coverAndUncover(s.display, 200, 200);
	dump();
	std::vector<unsigned long> again[buttonCount];
	capture(again);
	for (int i = 0; i < buttonCount; i++)
		EXPECT_EQ(shown[i], again[i]) << i;
}

// Exposures during marking are dropped, but when marking ends the map is
// drawn once, so the part uncovered meanwhile does not stay blank: the
// window then shows what the dump shows, the new segment included.
TEST_F(Panel, MapUncoveredWhileMarkingIsDrawnWhenMarkingEnds)
{
	press(markBorderButton);
	pressMap(223, 129, 1);
	movePointer(s.display, rootX(283), rootY(131));
	coverAndUncover(s.display, 400, 400);
	pressMap(283, 131, 3);
	Xwd marked = dump();
	EXPECT_EQ(rgbAt(marked, 250, 126), slateGrey);
	// On this 24-bit screen a pixel is its 0xRRGGBB.
	std::vector<unsigned long> shown = windowPixels(s.display, map, 770, 1080);
	int wrong = 0;
	for (int y = 0; y < 1080; y++)
		for (int x = 0; x < 770; x++)
			wrong += shown[y * 770 + x] != rgbAt(marked, x, y);
	EXPECT_EQ(wrong, 0);
}

TEST_F(Panel, PrintMapFailureIsReportedAndTheProgramGoesOn)
{
	// A directory in the way of "hxm.xwd": the dump cannot be put in place.
	ASSERT_EQ(mkdir((s.dir.path + "/hxm.xwd").c_str(), 0755), 0);
	press(printMapButton);
	std::string errors;
	waitUntil([&] { return !(errors = readFile(s.dir.path + "/errors")).empty(); }, 5000);
	EXPECT_EQ(errors, "hxm: Cannot write hxm.xwd: Is a directory\n");
	EXPECT_TRUE(settlesTo(printMapButton, 0));
	ASSERT_EQ(rmdir((s.dir.path + "/hxm.xwd").c_str()), 0);
	Xwd xwd = dump();
	EXPECT_EQ(xwd.header[pixmapWidth], 770u);
}

TEST_F(Panel, QuitEndsTheProgram)
{
	press(quitButton);
	EXPECT_EQ(waitForExit(s.pid, 5000), 0);
	EXPECT_EQ(readFile(s.dir.path + "/errors"), "");
}

// Polls the map window until `ready` holds for what it shows.
template <typename Ready>
std::vector<unsigned long> mapPixelsOnce(Display *display, Window map, Ready ready)
{
	std::vector<unsigned long> pixels;
	waitUntil([&] { return ready(pixels = windowPixels(display, map, 770, 1086)); }, 2000);
	return pixels;
}

// The rubber band shows in the foreground colour where it crosses the
// background, and the next motion takes it away without a trace, on every
// kind of screen.
TEST(RubberBand, VisibleOverTheBackgroundAndRemovedPixelForPixel)
{
	const char *screens[] = { "1280x1200x24", "1280x1200x16", "1280x1200x8" };
	for (const char *screen : screens) {
		SCOPED_TRACE(screen);
		Session s;
		Window map = startShownSession(&s, { fixture("two-worlds.dat") }, { "-screen", "0", screen });
		ASSERT_TRUE(map);
		unsigned long blackPixel = BlackPixel(s.display, 0), whitePixel = WhitePixel(s.display, 0);
		auto at = [](const std::vector<unsigned long> &pixels, int x, int y) { return pixels[y * 770 + x]; };
		// The map is drawn once its frame shows; MARK BORDER then starts marking.
		std::vector<unsigned long> before = mapPixelsOnce(s.display, map, [&](const std::vector<unsigned long> &p) {
			return at(p, 10, 500) == blackPixel;
		});
		clickAt(s.display, buttonX(), buttonY(markBorderButton), 1);
		clickAt(s.display, rootX(400), rootY(570), 1);     // start point (400, 566)

		// A horizontal band to (500, 566): every background pixel on it turns foreground.
		movePointer(s.display, rootX(500), rootY(570));
		std::vector<unsigned long> band = mapPixelsOnce(s.display, map, [&](const std::vector<unsigned long> &p) {
			for (int x = 401; x < 500; x++)
				if (at(p, x, 566) != at(before, x, 566))
					return true;
			return false;
		});
		int crossed = 0, shown = 0;
		for (int x = 401; x < 500; x++)
			if (at(before, x, 566) == whitePixel) {
				crossed++;
				shown += at(band, x, 566) == blackPixel;
			}
		EXPECT_GT(crossed, 80);
		EXPECT_EQ(shown, crossed);

		// A vertical band to (400, 666) replaces it: everything off the new band is as before.
		movePointer(s.display, rootX(400), rootY(670));
		std::vector<unsigned long> moved = mapPixelsOnce(s.display, map, [&](const std::vector<unsigned long> &p) {
			return at(p, 400, 620) != at(before, 400, 620);
		});
		EXPECT_EQ(at(moved, 400, 620), blackPixel);
		auto differs = [&](int x, int y) { return at(moved, x, y) != at(before, x, y); };
		EXPECT_EQ(changedOutside(differs, 1086, 399, 566, 401, 666), 0);
	}
}

} // namespace
