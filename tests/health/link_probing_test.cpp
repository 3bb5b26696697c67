// Probing addresses, the scan that reports the unreachable bookmarks of a list,
// and the checks of a whole tree: duplicate bookmarks and empty top-level folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "HealthTestSupport.h"
#include "health/DeadLinkScan.h"
#include "health/DuplicateGroups.h"
#include "health/EmptyFolders.h"
#include "health/LinkProber.h"
#include "support/TestSupport.h"

namespace linvara {
namespace {

using std::chrono::milliseconds;
using namespace testing;
using Strings = std::vector<std::string>;

// Probes the list and returns the verdicts in the order they were handed over.
std::vector<std::pair<std::size_t, ProbeVerdict>> ProbeAll(const std::vector<std::string>& addresses,
                                                           const ProbeSettings& settings = QuickProbes(1500)) {
  std::vector<std::pair<std::size_t, ProbeVerdict>> out;
  LinkProber prober(settings);
  EXPECT_TRUE(prober.Run(addresses, [&](std::size_t i, const ProbeVerdict& v) { out.emplace_back(i, v); }));
  return out;
}

TEST(ProbeRule, EachAnswerGivesItsVerdict) {
  LoopbackHttpServer server;
  // Address, reachable, detail ("" when any).
  const std::vector<std::tuple<std::string, bool, std::string>> cases = {
      {server.url("/ok"), true, "HTTP 200"},
      {server.url("/missing"), true, "HTTP 404"},
      {server.url("/nohead"), true, "HTTP 405"},  // a server that refuses HEAD still answers
      {server.url("/error"), true, "HTTP 500"},
      {server.url("/redirect"), true, "HTTP 200"},  // followed to /ok
      {"HTTP://" + server.hostPort() + "/ok", true, ""},
      {server.url("/loop"), true, "too many redirects"},
      {server.url("/tofile"), false, ""},  // redirects are followed only to http and https, not to files
      // Credentials in the address are never sent: a 401 is an answer.
      {"http://user:secret@" + server.hostPort() + "/private", true, "HTTP 401"},
      {"http://user@" + server.hostPort() + "/ok", true, ""},
  };
  std::vector<std::string> addresses;
  for (const auto& c : cases) addresses.push_back(std::get<0>(c));
  auto verdicts = ProbeAll(addresses);
  ASSERT_EQ(verdicts.size(), cases.size());
  for (const auto& [index, verdict] : verdicts) {
    const auto& [url, reachable, detail] = cases[index];
    EXPECT_EQ(verdict.reachable, reachable) << url << ": " << verdict.detail;
    EXPECT_TRUE(detail.empty() || verdict.detail == detail) << url << ": " << verdict.detail;
    EXPECT_TRUE(!reachable || verdict.probes == 1) << url;
  }
  EXPECT_EQ(server.requestsFor("/ok"), 4);     // three direct, one through the redirect
  EXPECT_EQ(server.authorizedRequests(), 0);
  EXPECT_EQ(ClassifyAddress("https://user:secret@x.example/a").url, "https://x.example/a");
  EXPECT_EQ(server.requestsFor("/loop"), 21);  // the first request and 20 redirects followed
  EXPECT_TRUE(bCheckTheURLStringWithStr(server.url("/loop"), QuickProbes(1500)));
  EXPECT_FALSE(bCheckTheURLStringWithStr(LoopbackHttpServer::RefusedUrl("/x"), QuickProbes(1500)));
}

// The pause before a second probe is for other failures: a time-out is probed again at once.
TEST(ProbeRule, ABlackHoleIsUnreachableAfterTwoTimeOuts) {
  LoopbackHttpServer hole("127.0.0.1", LoopbackHttpServer::Mode::BlackHole);
  ProbeSettings settings = QuickProbes(300);
  settings.retryDelay = std::chrono::hours(1);
  auto verdicts = ProbeAll({hole.base() + "/page"}, settings);  // an hour when the time-out waited for the pause
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_FALSE(verdicts[0].second.reachable);
  EXPECT_EQ(verdicts[0].second.detail, "timed out");
  EXPECT_EQ(verdicts[0].second.probes, 2);
  EXPECT_EQ(hole.connectionsAccepted(), 2);
}

TEST(ProbeRule, UnprobedAddressesAreUnreachableWithoutARequest) {
  LoopbackHttpServer server;
  const std::string hostPort = server.hostPort();
  // Each address with whether it names a scheme that is not probed at all.
  const std::vector<std::pair<std::string, bool>> addresses = {
      {"", false}, {"not a url", false}, {"http://exa mple.com/", false}, {"http:///only-a-path", false},
      {"https:/one-slash", false}, {"://x", false}, {" http://" + hostPort + "/ok", false},
      {hostPort + "/ok", false},  // no scheme: never guessed
      {"ftp://" + hostPort + "/ok", true}, {"javascript:alert(1)", true}, {"place:sort=8&maxResults=10", true},
      {"mailto:a@example.com", true},
  };
  std::vector<std::string> texts;
  for (const auto& [address, unprobed] : addresses) {
    texts.push_back(address);
    EXPECT_EQ(HasUnprobedScheme(address), unprobed) << "'" << address << "'";
  }
  auto verdicts = ProbeAll(texts);
  ASSERT_EQ(verdicts.size(), addresses.size());
  for (const auto& [index, verdict] : verdicts)
    EXPECT_EQ(std::pair(verdict.reachable, verdict.probes), std::pair(false, 0)) << "'" << texts[index] << "'";
  EXPECT_EQ(server.requests(), 0);
  EXPECT_FALSE(HasUnprobedScheme("HTTPS://x.example/") || HasUnprobedScheme("file:///tmp/a"));
  EXPECT_EQ(ClassifyAddress("ftp://x/").kind, AddressKind::UnsupportedScheme);
  EXPECT_EQ(ClassifyAddress("not a url").kind, AddressKind::Unparsable);
}

TEST(ProbeRule, AFileAddressIsReachableWhenTheFileExists) {
  TempDir dir;
  WriteText(dir / "a b.html", "x");
  const std::string folder = dir.path().string();
  EXPECT_TRUE(bCheckTheURLStringWithStr("file://" + folder + "/a%20b.html"));
  EXPECT_TRUE(bCheckTheURLStringWithStr("file://localhost" + folder + "/a%20b.html"));
  EXPECT_FALSE(bCheckTheURLStringWithStr("file://" + folder + "/missing.html"));
  EXPECT_FALSE(bCheckTheURLStringWithStr("file://elsewhere" + folder + "/a%20b.html"));
}

TEST(ProbeRule, HostKeyIsTheOriginWithoutRegardToCase) {
  ClassifiedAddress a = ClassifyAddress("http://Example.COM/x");
  EXPECT_EQ(a.kind, AddressKind::Web);
  EXPECT_EQ(a.hostKey, ClassifyAddress("HTTP://example.com:80/y").hostKey);
  EXPECT_NE(a.hostKey, ClassifyAddress("http://example.com:8080/y").hostKey);
  EXPECT_NE(ClassifyAddress("http://example.com:443/").hostKey, ClassifyAddress("https://example.com/").hostKey);
}

TEST(LinkProberRun, AFailureIsProbedOnceMoreUnlessOneAttemptIsSet) {
  for (const int attempts : {2, 1}) {
    LoopbackHttpServer server;  // /flaky fails the first time only
    ProbeSettings settings = QuickProbes(1500);
    settings.attempts = attempts;
    auto verdicts = ProbeAll({server.url("/flaky")}, settings);
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].second.reachable, attempts == 2) << verdicts[0].second.detail;
    EXPECT_EQ(verdicts[0].second.probes, attempts);
    EXPECT_EQ(server.requestsFor("/flaky"), attempts);
  }
}

TEST(LinkProberRun, CancelEndsTheRunWithoutFurtherVerdicts) {
  LoopbackHttpServer server;
  LinkProber prober(QuickProbes(30000));
  std::thread canceller([&] {
    for (int i = 0; i < 500 && server.inFlight() == 0; ++i) std::this_thread::sleep_for(milliseconds(10));
    prober.Cancel();
  });
  int verdicts = 0;
  auto count = [&](std::size_t, const ProbeVerdict&) { ++verdicts; };
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(prober.Run({server.url("/hang"), server.url("/ok")}, count));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));  // far below the time-out
  canceller.join();
  EXPECT_FALSE(prober.Run({server.url("/ok")}, count));  // a cancelled prober stays cancelled
  EXPECT_EQ(verdicts, 0);
}

TEST(LinkProberRun, ThePerHostCapIsNeverExceeded) {
  auto everyone = std::make_shared<ConcurrencyGauge>();
  std::vector<std::unique_ptr<LoopbackHttpServer>> servers;
  for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
    servers.push_back(std::make_unique<LoopbackHttpServer>(address, LoopbackHttpServer::Mode::Http, everyone));
  // Three hosts answer late; the last one fails every probe, so its retries count too.
  std::vector<std::string> addresses;
  for (int i = 0; i < 20; ++i)
    for (auto& server : servers)
      addresses.push_back(server->url((server == servers.back() ? "/slowclose/20/" : "/slow/25/") + std::to_string(i)));

  ProbeSettings settings = QuickProbes(1500);
  settings.perHost = 2;
  settings.concurrency = 5;
  auto verdicts = ProbeAll(addresses, settings);
  ASSERT_EQ(verdicts.size(), addresses.size());
  for (const auto& [index, verdict] : verdicts) EXPECT_EQ(verdict.reachable, index % 4 != 3) << addresses[index];
  int busiest = 0;
  for (auto& server : servers) {
    EXPECT_EQ(server->requests(), server == servers.back() ? 40 : 20);
    EXPECT_LE(server->peakInFlight(), 2) << server->address();
    busiest = std::max(busiest, server->peakInFlight());
  }
  EXPECT_LE(everyone->peak.load(), 5);
  EXPECT_EQ(busiest, 2);                // the cap was reached, not merely respected by going slowly
  EXPECT_GT(everyone->peak.load(), 2);  // several hosts were probed at once
}

// Starts a scan whose handlers record what reaches the main thread.
struct RecordedScan {
  std::shared_ptr<QueuedDispatcher> dispatcher = std::make_shared<QueuedDispatcher>();
  NodeList found;
  std::vector<std::thread::id> foundOn;
  int finished = 0;
  std::vector<std::size_t> probedSeen;
  std::size_t lastTotal = 0, foundWhenFinished = 0, notChecked = 0;
  std::shared_ptr<DeadLinkScan> scan;

  RecordedScan(const NodeList& list, const ProbeSettings& settings) {
    DeadLinkScan::Handlers h;
    h.found = [this](const NodeList& nodes) {
      found.insert(found.end(), nodes.begin(), nodes.end()), foundOn.push_back(std::this_thread::get_id());
    };
    h.finished = [this](std::size_t skipped) { ++finished, foundWhenFinished = found.size(), notChecked = skipped; };
    h.progress = [this](std::size_t probed, std::size_t total) { probedSeen.push_back(probed), lastTotal = total; };
    scan = DeadLinkScan::Start(list, settings, dispatcher, h);
  }
};

TEST(DeadLinkScan, ReportsUnreachableLeavesOnTheMainThreadInListOrder) {
  LoopbackHttpServer server;
  LoopbackHttpServer hole("127.0.0.1", LoopbackHttpServer::Mode::BlackHole);
  FolderPtr folder = PRFaBookMarkNode::Create();
  folder->setUrlString(server.url("/folder"));  // folders are never probed, whatever they hold
  const NodeList list = {
      Leaf("slow dead", hole.base() + "/a"),   Leaf("fine", server.url("/ok")),
      folder,                                  Leaf("refused", LoopbackHttpServer::RefusedUrl()),
      Leaf("missing page", server.url("/missing")), PRRootBookMarkNode::Create(),
      Leaf("garbage", "::not an address::"),   Leaf("loop", server.url("/loop")),
      nullptr,                                 Leaf("no address", ""),
      Leaf("no such host", "http://host.invalid/"),
      // Schemes the prober does not probe: skipped and counted, never found.
      Leaf("bookmarklet", "javascript:alert(1)"), Leaf("recent", "place:sort=8&maxResults=10"),
  };
  RecordedScan rec(list, QuickProbes(400));
  ASSERT_TRUE(rec.dispatcher->PumpUntil([&] { return rec.finished == 1; }, 20000));
  ASSERT_TRUE(rec.scan->WaitUntilStopped(milliseconds(5000)));
  rec.dispatcher->Pump();

  EXPECT_EQ(rec.found, (NodeList{list[0], list[3], list[6], list[9], list[10]}));
  EXPECT_EQ(rec.foundWhenFinished, 5u);
  ASSERT_FALSE(rec.foundOn.empty());
  EXPECT_EQ(rec.foundOn, std::vector<std::thread::id>(rec.foundOn.size(), std::this_thread::get_id()));
  EXPECT_EQ(server.requestsFor("/folder"), 0);
  EXPECT_EQ(rec.lastTotal, 8u);  // the eight leaves probed
  ASSERT_FALSE(rec.probedSeen.empty());
  EXPECT_TRUE(std::is_sorted(rec.probedSeen.begin(), rec.probedSeen.end()));
  EXPECT_EQ(rec.probedSeen.back(), 8u);
  EXPECT_EQ(rec.finished, 1);
  EXPECT_EQ(rec.notChecked, 2u);
}

std::vector<bool> Ticks(const NodePtr& group) {
  std::vector<bool> out;
  for (const auto& n : DuplicateGroupMembers(group)) out.push_back(n->bSelect());
  return out;
}

TEST(DuplicateKey, RemovesOnlyTheLeadingHttpOrHttpsScheme) {
  const std::vector<std::pair<std::string, std::string>> keys{
      {"http://a.com/x", "a.com/x"}, {"https://a.com/x", "a.com/x"}, {"HTTP://a.com/x", "HTTP://a.com/x"},
      // Different targets behind one redirector stay apart: the inner scheme is part of the key.
      {"https://r.com/go?to=http://b.com/&x=https://c.com", "r.com/go?to=http://b.com/&x=https://c.com"},
      {"http://https://x", "https://x"}, {"www.a.com", "www.a.com"}, {"httpshttp://://x", "httpshttp://://x"}, {"", ""},
  };
  for (const auto& [url, key] : keys) EXPECT_EQ(DuplicateKey(url), key) << url;
}

TEST(DuplicateGrouping, GroupsByTheKeyInOrderOfFirstAppearance) {
  NodeList list = {
      Leaf("B first", "https://b.com/"),       Leaf("A first", "http://a.com/page"),
      Leaf("lonely", "http://c.com/"),         Leaf("A second", "https://a.com/page"),
      Leaf("A upper", "HTTP://a.com/page"),    Leaf("B second", "http://b.com/"),
      Leaf("A slash", "http://a.com/page/"),   Leaf("A third", "a.com/page"),
  };
  list[1]->setBookMarkUUID("uuid-a");
  DuplicateGroups result = FindAllDuplicateBookMarks(list);
  EXPECT_EQ(Titles(result.groups), (Strings{"B first", "A first"}));
  ASSERT_EQ(result.groups.size(), 2u);
  EXPECT_EQ(Titles(DuplicateGroupMembers(result.groups[0])), (Strings{"B first", "B second"}));
  EXPECT_EQ(Titles(DuplicateGroupMembers(result.groups[1])), (Strings{"A first", "A second", "A third"}));
  EXPECT_EQ(result.dupBookmarkCount, 5u);

  // The group is a folder named and placed as its first member.
  const NodePtr& a = result.groups[1];
  EXPECT_TRUE(a->isFolder());
  EXPECT_EQ(std::tuple(a->bookMarkUUID(), a->urlString(), a->bookMarkType()),
            std::tuple(OptString("uuid-a"), OptString("http://a.com/page"), OptString("Folder")));
  // The members are not moved into the group: their fathers are untouched.
  EXPECT_EQ(list[1]->fatherItem(), nullptr);
}

TEST(DuplicateGrouping, EmptyAddressesGroupButAbsentAddressesTakeNoPart) {
  std::vector<FolderPtr> folders;
  for (const char* title : {"New Folder", "Other Folder", "", ""}) {
    folders.push_back(PRFaBookMarkNode::Create());
    if (*title) folders.back()->setThetitle(title), folders.back()->setUrlString("");  // made here
  }
  const NodeList list = {folders[2], folders[0], Leaf("x", "http://x/"), folders[3], folders[1]};
  DuplicateGroups result = FindAllDuplicateBookMarks(list);
  ASSERT_EQ(result.groups.size(), 1u);
  EXPECT_EQ(OrNull(result.groups[0]->thetitle()), "New Folder");
  EXPECT_EQ(DuplicateGroupMembers(result.groups[0]), (NodeList{folders[0], folders[1]}));
  EXPECT_EQ(result.dupBookmarkCount, 2u);
}

// The plain case, and pressing again to untick, are checked with the controller.
TEST(DuplicateAutoSelect, KeepsTheFirstMemberAndTheFirstFavourite) {
  NodeList list = {
      Leaf("D", "http://two/"), Leaf("E", "http://two/", true), Leaf("F", "http://two/", true),       // 2nd, 3rd fav
      Leaf("G", "http://three/", true), Leaf("H", "http://three/"), Leaf("I", "http://three/", true),  // 1st, 3rd
  };
  list[0]->setBSelect(true);  // a kept member ticked by hand is unticked
  DuplicateGroups result = FindAllDuplicateBookMarks(list);
  ASSERT_EQ(result.groups.size(), 2u);
  EXPECT_TRUE(ToggleDuplicateAutoSelect(result.groups, false));
  EXPECT_EQ(Ticks(result.groups[0]), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Ticks(result.groups[1]), (std::vector<bool>{false, true, true}));
}

TEST(DuplicateSearch, DeliversTheGroupsOnTheMainThreadUnlessCancelled) {
  for (const bool cancel : {false, true}) {
    auto dispatcher = std::make_shared<QueuedDispatcher>();
    std::vector<std::pair<std::thread::id, std::size_t>> deliveries;  // thread and group count
    auto search = DuplicateSearch::Start({Leaf("a", "http://a/"), Leaf("b", "https://a/")}, dispatcher,
                                         [&](DuplicateGroups r) {
                                           deliveries.emplace_back(std::this_thread::get_id(), r.groups.size());
                                         });
    if (cancel) search->Cancel();
    ASSERT_TRUE(dispatcher->PumpUntil([&] { return search->stopped(); }));
    dispatcher->Pump();
    using Deliveries = decltype(deliveries);
    EXPECT_EQ(deliveries, (cancel ? Deliveries{} : Deliveries{{std::this_thread::get_id(), 1}}));
  }
}

FolderPtr Folder(const std::string& title, const NodeList& children) {
  FolderPtr folder = PRFaBookMarkNode::Create();
  folder->setThetitle(title);
  for (const NodePtr& child : children) folder->appendChild(child);
  return folder;
}

TEST(EmptyFolders, TopLevelFoldersWithoutABookmarkBelowAreFound) {
  RootPtr root = PRRootBookMarkNode::Create();  // a root is no folder: it counts as a bookmark
  root->setThetitle("Root");
  // Each top level with the folders found empty.
  const struct {
    const char* what;
    NodeList topLevel;
    Strings empty;
  } cases[] = {
      {"a bookmark two folders down keeps its top-level folder",
       {Folder("Outer", {Folder("Inner", {Leaf("Page", "https://p.example/")})})}, {}},
      {"only empty subfolders: dropped with them", {Folder("Shell", {Folder("A", {}), Folder("B", {Folder("C", {})})})}, {"Shell"}},
      {"a bookmark at the top level stays, a folder without children (a Safari proxy entry) goes",
       {Leaf("Loose", "https://l.example/"), Folder("History proxy", {})}, {"History proxy"}},
      {"an empty folder inside a kept folder is not looked at",
       {Folder("Kept", {Folder("Empty inside", {}), Leaf("Page", "https://p.example/")})}, {}},
      {"a root counts as a bookmark", {root, Folder("Hollow", {Folder("Hollow too", {})})}, {"Hollow"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Titles(EmptyTopLevelFolders(c.topLevel)), c.empty) << c.what;
    Strings kept;  // the removal keeps the rest, in order
    for (const std::string& title : Titles(c.topLevel))
      if (std::count(c.empty.begin(), c.empty.end(), title) == 0) kept.push_back(title);
    EXPECT_EQ(Titles(WithoutEmptyTopLevelFolders(c.topLevel)), kept) << c.what;
  }
}

}  // namespace
}  // namespace linvara
