#include <tavelin/qspace.hh>
#include <gtest/gtest.h>
#include <sstream>
TEST(Smoke, Builds) { Gecode::Strategy s; std::ostringstream o; s.print(o); EXPECT_EQ(o.str(), "\n"); }
