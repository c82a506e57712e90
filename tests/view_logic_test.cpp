// The view's zoom, pan and fit, and where the windows go on screens of
// every size, without a display.
#include <cmath>

#include <gtest/gtest.h>

#include "state/placement.h"
#include "state/view.h"

namespace {

View fitted(int width, int height)
{
	View view = { mapWidth, mapWindowHeight, 0, 0, 0, 0, 0 };
	fitView(&view, width, height);
	return view;
}

// The window pixels the region's corners land on.
struct Box {
	int left, top, right, bottom;
};

Box regionBox(const View &view)
{
	Box box;
	mapToWindow(view, 0, 0, &box.left, &box.top);
	mapToWindow(view, view.regionWidth, view.regionHeight, &box.right, &box.bottom);
	return box;
}

TEST(Placement, TheMapAsAlwaysWhereTheWorkAreaHoldsItElseFittedWithThePanelBeside)
{
	struct Case {
		ScreenArea area;
		bool whole;
	};
	const Case cases[] = {
		{ { 0, 0, 1280, 1200 }, true },   // the tests' screen, where nothing may change
		{ { 0, 0, 1920, 1200 }, true },
		{ { 0, 0, 800, 1200 }, true },    // the panel over the map's corner, as always
		{ { 0, 0, 1366, 768 }, false },
		{ { 0, 0, 1920, 1080 }, false },  // 1040 rows with the title bar: 1086 do not fit
		{ { 0, 30, 1280, 1100 }, false }, // a panel of the desktop at the top
		{ { 60, 0, 1220, 900 }, false },  // and one at the left
		{ { 0, 0, 640, 480 }, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.area.width) + "x" + std::to_string(c.area.height) + "+" +
		             std::to_string(c.area.x) + "+" + std::to_string(c.area.y));
		WindowPlace map = placeMapWindow(c.area);
		WindowPlace panel = placePanel(map, c.area);
		if (c.whole) {
			EXPECT_EQ(map.x, 10);
			EXPECT_EQ(map.y, 10);
			EXPECT_EQ(map.width, 770);
			EXPECT_EQ(map.height, 1086);
			EXPECT_EQ(map.minWidth, 0);   // the hints stay as they were
			EXPECT_EQ(panel.x, c.area.width >= 902 ? 790 : 10);
			continue;
		}
		// Within the area, the title bar's allowance included, the panel beside it.
		EXPECT_GE(map.x, c.area.x);
		EXPECT_GE(map.y, c.area.y);
		EXPECT_LE(map.y + map.height + 2 + frameAllowance, c.area.y + c.area.height);
		EXPECT_EQ(panel.x, map.x + map.width + windowMargin);
		EXPECT_LE(panel.x + panelWidth + 2, c.area.x + c.area.width);
		EXPECT_EQ(panel.y, map.y);
		// The whole map's shape, as large as the height or the width allows.
		EXPECT_NEAR((double)map.width / map.height, 770.0 / 1086, 0.005);
		bool heightBound = map.y + map.height + 2 + frameAllowance >= c.area.y + c.area.height - 2;
		bool widthBound = panel.x + panelWidth + 2 >= c.area.x + c.area.width - 2;
		EXPECT_TRUE(heightBound || widthBound);
		EXPECT_EQ(map.minWidth, 770 / 4);
		EXPECT_EQ(map.minHeight, 1086 / 4);
	}
}

TEST(View, FitShowsTheWholeRegionCentredOnWholePixels)
{
	const int windows[][2] = { { 770, 1086 }, { 507, 716 }, { 1000, 700 }, { 300, 1000 }, { 193, 271 } };
	for (const auto &size : windows) {
		SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
		View view = fitted(size[0], size[1]);
		Box box = regionBox(view);
		EXPECT_GE(box.left, 0);
		EXPECT_GE(box.top, 0);
		EXPECT_LE(box.right, size[0]);
		EXPECT_LE(box.bottom, size[1]);
		// Centred, and touching the window on one axis.
		EXPECT_LE(std::abs(box.left - (size[0] - box.right)), 1);
		EXPECT_LE(std::abs(box.top - (size[1] - box.bottom)), 1);
		EXPECT_TRUE(box.left == 0 || box.top == 0);
		double x = view.originX * view.scale, y = view.originY * view.scale;
		EXPECT_NEAR(x, std::round(x), 1e-9);
		EXPECT_NEAR(y, std::round(y), 1e-9);
		EXPECT_EQ(viewIsIdentity(view), size[0] == 770 && size[1] == 1086);
	}
}

TEST(View, ZoomStepsAroundTheCentreWithinAQuarterOfFitAndFourTimes)
{
	View view = fitted(507, 716);
	double fit = view.scale;
	MapPoint centre = windowToMap(view, 253, 358);
	ASSERT_TRUE(applyViewAction(&view, zoomIn));
	EXPECT_NEAR(view.scale, fit * M_SQRT2, 1e-9);
	MapPoint still = windowToMap(view, 253, 358);
	EXPECT_NEAR(still.x, centre.x, 1 / view.scale);
	EXPECT_NEAR(still.y, centre.y, 1 / view.scale);
	for (int i = 0; i < 20; i++)
		applyViewAction(&view, zoomIn);
	EXPECT_DOUBLE_EQ(view.scale, 4);
	EXPECT_FALSE(applyViewAction(&view, zoomIn));
	for (int i = 0; i < 40; i++)
		applyViewAction(&view, zoomOut);
	EXPECT_DOUBLE_EQ(view.scale, fit / 4);
	EXPECT_FALSE(applyViewAction(&view, zoomOut));
	ASSERT_TRUE(applyViewAction(&view, fitToWindow));
	EXPECT_DOUBLE_EQ(view.scale, fit);
	ASSERT_TRUE(applyViewAction(&view, oneToOne));
	EXPECT_EQ(view.scale, 1);
	EXPECT_EQ(view.originX, std::round(view.originX));
	EXPECT_EQ(view.originY, std::round(view.originY));
}

TEST(View, WheelZoomKeepsThePointUnderThePointer)
{
	View view = fitted(507, 716);
	const int pointers[][2] = { { 100, 200 }, { 450, 30 }, { 253, 700 } };
	for (const auto &p : pointers) {
		MapPoint before = windowToMap(view, p[0], p[1]);
		ASSERT_TRUE(zoomAt(&view, 1, p[0], p[1]));
		MapPoint after = windowToMap(view, p[0], p[1]);
		EXPECT_NEAR(after.x, before.x, 1 / view.scale);
		EXPECT_NEAR(after.y, before.y, 1 / view.scale);
	}
}

TEST(View, PansByATenthOfTheWindowOnlyWhileTheMapIsLarger)
{
	View view = fitted(507, 716);
	for (int action : { panLeft, panRight, panUp, panDown })
		EXPECT_FALSE(applyViewAction(&view, action)) << action;
	applyViewAction(&view, oneToOne);
	View before = view;
	ASSERT_TRUE(applyViewAction(&view, panRight));
	EXPECT_EQ(view.originX, before.originX + 50);
	EXPECT_EQ(view.originY, before.originY);
	ASSERT_TRUE(applyViewAction(&view, panDown));
	EXPECT_EQ(view.originY, before.originY + 71);
	// Never past the region's edge.
	for (int i = 0; i < 20; i++)
		applyViewAction(&view, panLeft);
	EXPECT_EQ(view.originX, 0);
	EXPECT_FALSE(applyViewAction(&view, panLeft));
	for (int i = 0; i < 20; i++)
		applyViewAction(&view, panDown);
	EXPECT_EQ(view.originY, 1086 - 716);
	// A drag moves the map with the pointer.
	ASSERT_TRUE(panView(&view, 30, 40));
	EXPECT_EQ(view.originX, 0);
	EXPECT_EQ(view.originY, 1086 - 716 - 40);
}

TEST(View, MapPointsAndWindowPixelsRoundTrip)
{
	View view = fitted(507, 716);
	zoomAt(&view, 3, 10, 10);
	for (int x : { 0, 17, 300, 506 })
		for (int y : { 0, 99, 715 }) {
			MapPoint point = windowToMap(view, x, y);
			int wx, wy;
			mapToWindow(view, point.x, point.y, &wx, &wy);
			EXPECT_EQ(wx, x);
			EXPECT_EQ(wy, y);
		}
}

} // namespace
