// A full redraw of a full subsector, counted in requests by the server.
#include <gtest/gtest.h>

#include "inprocess.h"
#include "support.h"

namespace {

TEST(Redraw, FullSubsectorWithinNineHundredRequests)
{
	ScopedServer server({ "-screen", "0", "1280x1200x24" });
	ASSERT_TRUE(startRenderer(server.server.name.c_str(), fixture("full.dat").c_str()));
	int requests = countRedrawRequests();
	RecordProperty("requestsPerRedraw", requests);
	EXPECT_GT(requests, 80);   // at least a label per world: the count saw the redraw
	EXPECT_LE(requests, 900);
}

} // namespace
