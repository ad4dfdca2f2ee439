// The fast paths of reply reading against plain reference forms: the tag
// search (sixteen places at a time) and the re-encoding (ASCII runs at
// once), each through buffers of exactly their size on the heap, so that a
// sanitized build sees any read or write past them.
#include "app/data/ReplyEncoding.h"
#include "app/data/TReplyScanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first place of tag that lies wholly inside [from, end), byte by byte.
const char* referenceFind(const char* from, const char* end, const std::string& tag) {
  for (const char* p = from; p + tag.size() <= end; ++p)
    if (std::memcmp(p, tag.data(), tag.size()) == 0) return p;
  return nullptr;
}

TEST(ReplyScanning, TagSearchFindsWhatAPlainSearchFinds) {
  // Few letters, so that tags and their near misses are frequent; lengths
  // around the sixteen-place steps, tags of 1 to 20 bytes.
  const char letters[] = "<</>>aab";
  unsigned seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int trial = 0; trial < 3000; ++trial) {
    const size_t length = next() % 70;
    std::unique_ptr<char[]> text(new char[length ? length : 1]);
    for (size_t i = 0; i < length; ++i) text[i] = letters[next() % 8];
    std::string tag(1 + next() % (trial % 3 == 0 ? 20 : 4), ' ');
    for (char& c : tag) c = letters[next() % 8];
    // Sometimes the tag is placed, at the end of the text too.
    if (length >= tag.size() && next() % 2) {
      const size_t at = next() % 3 == 0 ? length - tag.size() : next() % (length - tag.size() + 1);
      tag.copy(text.get() + at, tag.size());
    }
    const size_t from = length ? next() % (length + 1) : 0;
    const char* begin = text.get() + from;
    const char* end = text.get() + length;
    EXPECT_EQ(TReplyScanner::find(begin, end, tag.c_str()), referenceFind(begin, end, tag))
        << "trial " << trial << ": '" << tag << "' in '" << std::string(begin, end) << "'";
  }
}

TEST(ReplyScanning, ReEncodingNeedsExactlyItsBytesAndTheNul) {
  // ASCII runs of every length around eight, Hangul between them, a group
  // that is no syllable, and a group cut short at the end.
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>";
  const std::string hangul = "\xEC\x98\x81";  // one syllable
  for (int run = 0; run < 20; ++run) text += std::string(static_cast<size_t>(run), 'x') + hangul;
  text += "\xE2\x82\xAC" "end\xEC\x98";
  std::vector<char> roomy(text.size() + kXmlToEucKrExtra);
  const int n = convertXmlToEucKr(text.data(), static_cast<int>(text.size()), roomy.data(),
                                  static_cast<int>(roomy.size()));
  ASSERT_GT(n, 0);
  const std::string expected(roomy.data(), static_cast<size_t>(n));
  EXPECT_EQ(expected.rfind("<?xml version=\"1.0\" encoding=\"euc-kr\"?><a>", 0), 0u);
  EXPECT_EQ(expected.substr(expected.size() - 3), "end");
  std::unique_ptr<char[]> in(new char[text.size()]);
  text.copy(in.get(), text.size());
  for (int size = 1; size <= n + 1; ++size) {
    std::unique_ptr<char[]> out(new char[static_cast<size_t>(size)]);
    const int got = convertXmlToEucKr(in.get(), static_cast<int>(text.size()), out.get(), size);
    if (size <= n) {
      EXPECT_EQ(got, -1) << "output of " << size;
      EXPECT_EQ(out[0], '\0') << "output of " << size;
    } else {
      ASSERT_EQ(got, n);
      EXPECT_EQ(std::string(out.get(), static_cast<size_t>(got)), expected);
      EXPECT_EQ(out[static_cast<size_t>(got)], '\0');
    }
  }
}

}  // namespace
