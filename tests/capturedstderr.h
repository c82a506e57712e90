// Standard error captured for as long as the guard lives: an assertion that
// ends a test early gives it back too, so no later output is lost.
#ifndef HXM_TESTS_CAPTUREDSTDERR_H
#define HXM_TESTS_CAPTUREDSTDERR_H

#include <string>

#include <gtest/gtest.h>

class CapturedStderr {
public:
	CapturedStderr() { testing::internal::CaptureStderr(); }
	~CapturedStderr()
	{
		if (!taken)
			testing::internal::GetCapturedStderr();
	}
	CapturedStderr(const CapturedStderr &) = delete;
	CapturedStderr &operator=(const CapturedStderr &) = delete;

	// What was written so far; the capture ends here.
	std::string text()
	{
		taken = 1;
		return testing::internal::GetCapturedStderr();
	}

private:
	int taken = 0;
};

#endif
