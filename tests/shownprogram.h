// The fixture of the tests that drive the panel: the program on a server of
// its own with both windows shown, and its map and buttons found.
#ifndef HXM_TESTS_SHOWNPROGRAM_H
#define HXM_TESTS_SHOWNPROGRAM_H

#include <string>

#include <gtest/gtest.h>   // before Xlib, whose None would clash with it

#include "support.h"

class ShownProgram : public testing::Test {
protected:
	Session s;
	Window map = 0;
	Window buttons[buttonCount] = {};

	void start(const std::string &dataPath);
	void press(int button) { clickAt(s.display, buttonX(), buttonY(button), 1); }
	// PRINT MAP; once its dump is there, every earlier event was handled.
	int printed(int milliseconds);
	// A button is highlighted when its window shows the foreground colour.
	int highlighted(int button);
	// For the moments without a dump to wait on: the program may still be
	// catching up with the events sent.
	int settlesTo(int button, int expected);
};

#endif
