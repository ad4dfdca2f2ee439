/*
 * Checks the GUPStd wrappers by their visible results: memory blocks and the header in front of
 * them, the free-space figure, bounded formatting, string calls and the quit request. The
 * free-space test changes an environment variable of the whole process, so it removes it again
 * before it ends. Only the quit test starts the host, because it reads the message back from the
 * host's queue.
 */
#include "gup/GupSystem.h"
#include "host/Host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

TEST(GupSystemTest, CallocGivesZeroFilledBlocksWithTheirHeader) {
  for (int n : {0, 1, 17, 4096}) {
    auto* p = static_cast<unsigned char*>(GUPStd_calloc(n));
    ASSERT_NE(p, nullptr) << n;
    for (int i = 0; i < n; ++i) ASSERT_EQ(p[i], 0) << n;
    // The header holds the allocation's address and the requested size.
    auto* header = reinterpret_cast<uintptr_t*>(p) - 2;
    EXPECT_EQ(header[0], reinterpret_cast<uintptr_t>(header));
    EXPECT_EQ(header[1], static_cast<uintptr_t>(n));
    // Dirties exactly the bytes asked for: storage handed out again in a later round passes the
    // zero check only if it is cleared anew.
    std::memset(p, 0xAB, static_cast<size_t>(n));
    GUPStd_free(p);
  }
  EXPECT_EQ(GUPStd_calloc(-1), nullptr);
  GUPStd_free(nullptr);
  EXPECT_EQ(GUPStd_getFreeSpace(), 10000000);
  // The setting that lets a test run out of storage; out of range it is cut.
  for (auto [text, bytes] : {std::pair{"123", 123}, {"-5", 0}, {"99999999999", 2147483647}}) {
    // The variable is read at each call, so a change counts at once.
    setenv("QEV_FREE_SPACE", text, 1);
    EXPECT_EQ(GUPStd_getFreeSpace(), bytes) << text;
  }
  unsetenv("QEV_FREE_SPACE");
  EXPECT_EQ(GUPStd_getFreeSpace(), 10000000);
}

TEST(GupSystemTest, SprintfStaysWithinItsBuffer) {
  // Room for 1023 characters and the terminator, then 64 guard bytes that must stay '#'.
  char dst[GUP_SPRINTF_MAX + 1 + 64];
  std::memset(dst, '#', sizeof(dst));
  EXPECT_EQ(GUPStd_sprintf(dst, "%s/%s.gif", "PosterImage", "10234"), 21);
  EXPECT_STREQ(dst, "PosterImage/10234.gif");

  std::string exact(GUP_SPRINTF_MAX, 'a');
  EXPECT_EQ(GUPStd_sprintf(dst, "%s", exact.c_str()), GUP_SPRINTF_MAX);
  EXPECT_EQ(std::string(dst), exact);  // 1023 characters delivered whole

  std::memset(dst, '#', sizeof(dst));
  std::string longer(5000, 'b');
  // The whole text would be 5002 characters; the result is the 1023 delivered, not the length
  // wanted.
  EXPECT_EQ(GUPStd_sprintf(dst, "x%sy", longer.c_str()), GUP_SPRINTF_MAX);
  EXPECT_EQ(std::strlen(dst), static_cast<size_t>(GUP_SPRINTF_MAX));
  for (size_t i = GUP_SPRINTF_MAX + 1; i < sizeof(dst); ++i) EXPECT_EQ(dst[i], '#');

  // Formats as sprintf does, length modifiers and precisions included.
  EXPECT_EQ(GUPStd_sprintf(dst, "%3s/%04d/%X/%ld/%.2s/%x", "abcdef", 42, 255, 12345678901L, "xyz", 171), 32);
  // A width such as %3s only pads, so "abcdef" stays whole, while the precision in %.2s cuts "xyz"
  // to "xy".
  EXPECT_STREQ(dst, "abcdef/0042/FF/12345678901/xy/ab");
  EXPECT_EQ(GUPStd_sprintf(nullptr, "%d", 1), 0);
}

TEST(GupSystemTest, SprintfFromSeveralThreadsAtOnce) {
  // Each call has its own staging buffer.
  auto run = [](int seed, bool* ok) {
    char dst[64];
    for (int i = 0; i < 20000; ++i) {
      int n = GUPStd_sprintf(dst, "%d-%d", seed, i);
      if (std::string(dst, static_cast<size_t>(n)) != std::to_string(seed) + "-" + std::to_string(i)) *ok = false;
    }
  };
  bool ok1 = true, ok2 = true;
  std::thread a(run, 1, &ok1), b(run, 2, &ok2);
  a.join();
  b.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
}

TEST(GupSystemTest, StringWrappers) {
  char buf[16] = "ab";
  EXPECT_EQ(GUPStd_strcat(buf, "cd"), buf);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(GUPStd_strlen(buf), 4u);
  EXPECT_EQ(GUPStd_strcmp("a", "a"), 0);
  EXPECT_LT(GUPStd_strncmp("ab", "ac", 2), 0);
  EXPECT_EQ(GUPStd_strncmp("ab", "ac", 1), 0);
}

TEST(GupSystemTest, ExitAppPostsTheQuitMessageWithTheCode) {
  ASSERT_TRUE(host::initialize());
  // Joined first, so the message is already posted when the peeking starts.
  std::thread([] { GUPStd_exitApp(7); }).join();  // from another thread
  host::Message msg;
  bool got = false;
  // Bounded, so that a missing quit message fails the test instead of hanging it.
  for (int i = 0; i < 100 && !got; ++i) {
    while (host::peekMessage(&msg, true)) {
      if (msg.message == host::MSG_QUIT) {
        got = true;
        break;
      }
    }
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(static_cast<int>(msg.wParam), 7);
  host::shutdown();
}

}  // namespace
