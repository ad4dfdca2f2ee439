// The film lists and the poster chain against the stand-in: running films,
// coming films, the chart, every missing poster, pruning, the final call.
#include "support/StandInFixture.h"
#include "app/data/TRequestType.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace datatest;
namespace fs = std::filesystem;

namespace {

using Calls = std::vector<std::pair<int, int>>;

class PosterChain : public StandInFixture {
 protected:
  // A negative status ends the chain whatever its type. A status of 100 ends it only for the chart
  // and the two poster types; smaller values there are progress, such as {REQ_POSTER_RUNNING, 3}
  // for row 3.
  bool finalCall() const {
    for (const auto& c : page.calls) {
      if (c.second < 0) return true;
      if (c.second == 100 && (c.first == REQ_CHART || c.first == REQ_POSTER_RUNNING || c.first == REQ_POSTER_COMING))
        return true;
    }
    return false;
  }
  // Both records are emptied first, so that what a test compares afterwards belongs to this run
  // alone, even when it runs the chain several times.
  void runChain() {
    page.calls.clear();
    standin->clearLog();
    ASSERT_EQ(store->requestRunningMovies(&page), 0);
    ASSERT_TRUE(runUntil([&] { return finalCall(); }));
    settle();
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const Json& e : standin->log()) out.push_back(e.at("path").get<std::string>());
    return out;
  }
  // Looks only at whether the file exists, not at what it holds.
  bool poster(const std::string& code) const { return fs::exists(folder->path() + "PosterImage/" + code + ".gif"); }
};

TEST_F(PosterChain, DownloadsEveryPosterAfterTheListsThenPrunes) {
  // A stored poster whose code is in neither list; the run has to remove it.
  folder->write("PosterImage/99999.gif", "stale");
  runChain();
  ASSERT_EQ(store->runningMovieCount, 8);
  ASSERT_EQ(store->comingMovieCount, 4);
  EXPECT_EQ(str(store->runningMovies[0].MovieIdx), "30108");  // descending
  EXPECT_EQ(store->chartCount > 0, true);
  // Fourteen calls in all: the chart, eight running rows, four coming rows, then the final 100. A
  // poster's status is its row index, counted from 0 in each list.
  Calls expected = {{REQ_CHART, 0}};
  for (int i = 0; i < 8; ++i) expected.emplace_back(REQ_POSTER_RUNNING, i);
  for (int i = 0; i < 4; ++i) expected.emplace_back(REQ_POSTER_COMING, i);
  // The final call carries the type of the last poster fetched: coming here, running when only a
  // running one was missing, and the chart when nothing was fetched.
  expected.emplace_back(REQ_POSTER_COMING, 100);
  EXPECT_EQ(page.calls, expected);

  // The three lists come first, in this order, since the poster paths are built from the codes in
  // their rows.
  std::vector<std::string> want = {"/QEVWebservice/service.asmx/GetRunningMoive",
                                   "/QEVWebservice/service.asmx/GetNextMovie",
                                   "/qevwebservice/service.asmx/GetMovieChart"};
  for (int i = 0; i < 8; ++i) want.push_back("/Upload/Movie/" + std::string(store->runningMovies[i].MovieIdx) + "/bp.gif");
  for (int i = 0; i < 4; ++i) want.push_back("/Upload/Movie/" + std::string(store->comingMovies[i].MovieIdx) + "/bp.gif");
  EXPECT_EQ(paths(), want);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(poster(store->runningMovies[i].MovieIdx));
  // The file holds the image itself, from its GIF signature on.
  EXPECT_EQ(folder->read("PosterImage/30101.gif").substr(0, 6), "GIF89a");
  EXPECT_FALSE(poster("99999"));

  // Everything stored: the chart call, then the final one, nothing fetched.
  runChain();
  EXPECT_EQ(page.calls, (Calls{{REQ_CHART, 0}, {REQ_CHART, 100}}));
  // The lists are asked for again on each run; stored posters save only the image requests.
  EXPECT_EQ(paths().size(), 3u);

  // One running poster missing: only it is fetched.
  std::string second = store->runningMovies[1].MovieIdx;
  // The code was copied into a string before this run, which asks for the running list again.
  fs::remove(folder->path() + "PosterImage/" + second + ".gif");
  runChain();
  EXPECT_EQ(page.calls, (Calls{{REQ_CHART, 0}, {REQ_POSTER_RUNNING, 1}, {REQ_POSTER_RUNNING, 100}}));
  EXPECT_EQ(paths().back(), "/Upload/Movie/" + second + "/bp.gif");

  // A cached poster asked for by its row is reported at once.
  page.calls.clear();
  // The calls are compared without running the UI loop, so both have to be made before
  // requestPosterByIndex returns.
  ASSERT_EQ(store->requestPosterByIndex(&page, REQ_POSTER_COMING, 2), 0);
  EXPECT_EQ(page.calls, (Calls{{REQ_POSTER_COMING, 2}, {REQ_POSTER_COMING, 100}}));
}

// The first poster fails, so the eleven others are not asked for: the log ends after three lists
// and one image, and the negative status takes the place of the row index.
TEST_F(PosterChain, AFailedPosterEndsTheChain) {
  standin->fault("/Upload/Movie", "404", 1);
  runChain();
  EXPECT_EQ(page.calls, (Calls{{REQ_CHART, 0}, {REQ_POSTER_RUNNING, -23}}));
  std::vector<std::string> p = paths();
  ASSERT_EQ(p.size(), 4u);
  // rfind with position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(p.back().rfind("/Upload/Movie/", 0), 0u);
}

// The second list fails: the call carries that list's type and the chart is never reported, but
// the eight running films already taken in are kept.
TEST_F(PosterChain, AFailedListEndsTheChainWithItsType) {
  standin->fault("/QEVWebservice/service.asmx/GetNextMovie", "404", 1);
  runChain();
  EXPECT_EQ(page.calls, (Calls{{REQ_COMING_MOVIES, -23}}));
  EXPECT_EQ(store->runningMovieCount, 8);
}

// A 200 reply that is no reply of the service ends the chain at its list
// with a failure: nothing after it is asked for.
TEST_F(PosterChain, AGarbledListEndsTheChainWithItsType) {
  // In the order the chain asks for them, because the paths expected for list k are the first k +
  // 1 entries.
  const std::pair<int, std::string> lists[] = {{REQ_RUNNING_MOVIES, "/QEVWebservice/service.asmx/GetRunningMoive"},
                                               {REQ_COMING_MOVIES, "/QEVWebservice/service.asmx/GetNextMovie"},
                                               {REQ_CHART, "/qevwebservice/service.asmx/GetMovieChart"}};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(lists[k].second);
    standin->fault(lists[k].second, "garbage", 1);
    runChain();
    // An unreadable reply gives -1, where the 404 in the tests above gives -23.
    EXPECT_EQ(page.calls, (Calls{{lists[k].first, -1}}));
    std::vector<std::string> want;
    // For k = 1 this is the running and the coming list, without the chart.
    for (size_t i = 0; i <= k; ++i) want.push_back(lists[i].second);
    EXPECT_EQ(paths(), want);
    store->releaseConnection();
    store->setCompletionTarget(&page);
  }
}

// A single poster needs no list: the number given with the request, 7, comes back as the first
// status, and 100 follows.
TEST_F(PosterChain, OnePosterByItsCode) {
  ASSERT_EQ(store->requestPoster(&page, REQ_POSTER, 7, "30105"), 0);
  ASSERT_TRUE(runUntil([&] { return page.has(REQ_POSTER, 100); }));
  EXPECT_EQ(page.calls, (Calls{{REQ_POSTER, 7}, {REQ_POSTER, 100}}));
  EXPECT_TRUE(poster("30105"));
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

// Posters are kept only as images, under the code of their request.
class PosterReplies : public StoreFixture {};

// Each refused case fails one condition alone: A2 has the right status but is no image, A3 is the
// image that A1 stores but under status 400.
TEST_F(PosterReplies, OnlyImagesOfA200ReplyAreStored) {
  std::string gif = readFixture("../images/opaque.gif");
  // Without a real GIF here the refused cases would prove nothing.
  ASSERT_EQ(gif.substr(0, 3), "GIF");
  struct Case {
    const char* code;
    std::string body;
    int httpCode;
    bool stored;
  } cases[] = {
      {"A1", gif, 200, true},
      {"A2", "<html>not found</html>", 200, false},
      {"A3", gif, 400, false},
  };
  for (const Case& c : cases) {
    // The file is named after this code, so it has to be set before the reply is taken in.
    store->setPendingPosterCode(c.code);
    reply(REQ_POSTER, c.body, c.httpCode);
    EXPECT_EQ(fs::exists(folder->path() + "PosterImage/" + c.code + ".gif"), c.stored) << c.code;
  }
  // A stored poster is not overwritten.
  store->setPendingPosterCode("A1");
  std::string other = gif;
  // One bit near the end differs: the data still starts as a GIF, and an overwrite would show in
  // the comparison.
  other[other.size() - 2] ^= 1;
  reply(REQ_POSTER, other);
  EXPECT_EQ(folder->read("PosterImage/A1.gif"), gif);
}

// A poster found stored goes on with the chain from any place of the list,
// the first place as much as the last.
TEST_F(PosterReplies, AStoredPosterByIndexGoesOnWithTheChainFromEitherEnd) {
  const std::string gif = readFixture("../images/opaque.gif");
  const int count = 2;
  // calloc leaves every field but MovieIdx zero. The rows are then handed to the store, and the
  // test does not free them.
  auto* rows = static_cast<TMovieDetailRow*>(calloc(count, sizeof(TMovieDetailRow)));
  for (int i = 0; i < count; ++i) {
    rows[i].MovieIdx = strdup(("3010" + std::to_string(i)).c_str());
    // Both posters, 30100 and 30101, are stored beforehand, so neither index leaves anything to
    // fetch.
    folder->write("PosterImage/3010" + std::to_string(i) + ".gif", gif);
  }
  store->runningMovies = rows;
  store->runningMovieCount = count;
  for (int index : {0, count - 1}) {
    SCOPED_TRACE(index);
    page.calls.clear();
    EXPECT_EQ(store->requestPosterByIndex(&page, REQ_POSTER_RUNNING, index), 0);
    // From index 0 the stored row 1 gets no call of its own; the final call follows directly, as
    // it does from the last row.
    EXPECT_EQ(page.calls, (Calls{{REQ_POSTER_RUNNING, index}, {REQ_POSTER_RUNNING, 100}}));
  }
}

}  // namespace
