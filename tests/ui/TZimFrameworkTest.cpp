// Framework start and stop are counted: only the outermost pair starts and stops.
#include <gtest/gtest.h>

#include "base/TTypeID.h"
#include "ui/TZimFramework.h"

namespace {

TEST(TZimFramework, StartAndStopAreCounted) {
  EXPECT_EQ(TZIM_Finalize(), 0);  // without a start nothing changes
  EXPECT_EQ(getTypeID(0), nullptr);

  EXPECT_EQ(TZIM_Initialize(), 1);
  EXPECT_NE(getTypeID(0), nullptr);
  EXPECT_EQ(TZIM_Initialize(), 2);
  EXPECT_EQ(TZIM_Finalize(), 1);
  EXPECT_NE(getTypeID(0), nullptr);  // still started
  EXPECT_EQ(TZIM_Finalize(), 0);
  EXPECT_EQ(getTypeID(0), nullptr);
  EXPECT_EQ(TZIM_getStartCount(), 0);
}

}  // namespace
