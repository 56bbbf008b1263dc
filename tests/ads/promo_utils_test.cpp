// The store link and the signed click report's URL.
#include "ads/promo_utils.h"

#include <gtest/gtest.h>

#include <vector>

#include "analytics/md5_sum.h"
#include "platform/base/log.h"
#include "platform/net/http_client.h"
#include "platform/os/fake_os.h"
#include "platform/time/clock.h"

namespace glyph {
namespace {

// The store id is a plain package name here, so the link uses the market scheme. The referrer
// becomes one value of that link's query, so its own separators have to be escaped: "=" turns into
// %3D and "&" into %26. The ampersand in the product name goes the same way, giving
// "Glyph+Puzzle+%26+Co".
TEST(PromoStoreUrl, APackageOpensTheStoreAppWithTheReferrerEncodedAsAWhole) {
  eng::FakeOs os;
  os.package = "com.glyph.puzzle";
  os.product = "Glyph Puzzle & Co";
  PromoFile promo{"Word Garden", "com.glyphworks.wordgarden", "com.glyphworks.wordgarden", "", "wgarden01", 1};
  // ReferrerText returns the raw text, and encoding happens only when GetStoreUrl puts it in the
  // link. utm_medium names the running app's package, not the promoted one.
  EXPECT_EQ(PromoUtils::ReferrerText(os),
            "utm_source=crosspromo&utm_medium=com.glyph.puzzle&utm_content=image&utm_campaign=Glyph Puzzle & Co");
  EXPECT_EQ(PromoUtils::GetStoreUrl(promo, os),
            "market://details?id=com.glyphworks.wordgarden&referrer=utm_source%3Dcrosspromo%26utm_medium%3Dcom.glyph."
            "puzzle%26utm_content%3Dimage%26utm_campaign%3DGlyph+Puzzle+%26+Co");
}

// With an https store id the link is kept and only efr=1 is added. The separator depends on the
// link: "?" when it has no query yet, "&" when it has one, as in "details?id=...&efr=1".
TEST(PromoStoreUrl, AnHttpsLinkIsOpenedAsItIsFlaggedAndWithoutReferrer) {
  eng::FakeOs os;
  struct Case {
    const char* storeId;
    const char* url;
  };
  for (const Case& c :
       {Case{"https://apps.example.com/glyphworks/tile-tower", "https://apps.example.com/glyphworks/tile-tower?efr=1"},
        // A link with a query already keeps its last value intact.
        Case{"https://apps.example.com/details?id=com.glyphworks.tiletower",
             "https://apps.example.com/details?id=com.glyphworks.tiletower&efr=1"}}) {
    PromoFile promo{"Tile Tower", c.storeId, "com.glyphworks.tiletower", "", "ttower02", 1};
    EXPECT_EQ(PromoUtils::GetStoreUrl(promo, os), c.url);
  }
}

TEST(PromoFormEncode, KeepsTheFormSetSpacesAsPlusAndEscapesTheRest) {
  EXPECT_EQ(PromoUtils::FormEncode("aZ09*-._"), "aZ09*-._");
  // The "é" is two bytes in UTF-8, so it becomes two escapes, %C3%A9. A literal "+" must become
  // %2B, since a bare "+" already stands for a space, and "~" is escaped too.
  EXPECT_EQ(PromoUtils::FormEncode("a b=c&d/é~+"), "a+b%3Dc%26d%2F%C3%A9%7E%2B");
  EXPECT_EQ(PromoUtils::FormEncode(""), "");
}

// Never asked in these tests: only the URL is looked at.
class NoHttp final : public eng::HttpClient {
 public:
  // Reports a failure without ending the test, and never calls the completion.
  void get(std::string, Completion) override { ADD_FAILURE() << "no request expected"; }
};

// Undoes %XX escapes only and leaves "+" as it is, so a query that wrote spaces as "+" would fail
// the comparisons with "Pixel & Co". A "%" with fewer than two characters after it is copied
// unchanged.
std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

struct Query {
  std::string path;
  std::vector<std::pair<std::string, std::string>> pairs;  // decoded, in order
};

// The URL must contain a "?", since the query is taken from the character after it. Names and
// values are decoded only after the cut at "&" and "=", so an escaped "&" inside a value does not
// split the pair.
Query split(const std::string& url) {
  Query q;
  const std::size_t mark = url.find('?');
  q.path = url.substr(0, mark);
  std::string_view rest = std::string_view(url).substr(mark + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    const std::size_t eq = pair.find('=');
    q.pairs.emplace_back(decoded(pair.substr(0, eq)), decoded(pair.substr(eq + 1)));
    // The last pair has no "&" after it, and npos + 1 would wrap to 0 and repeat the same pair
    // forever, so the rest is emptied explicitly.
    rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
  }
  return q;
}

class PromoNotifyUrl : public ::testing::Test {
 protected:
  PromoNotifyUrl() {
    log.setEchoToStderr(false);
    os.osText = "Android OS 13 / API-33 (x86)";
    os.model = "Pixel & Co";
    utils.idfa = "ad-id-42";
  }

  // Declaration order matters from here on: network is built from http, os, log and clock, and
  // utils from os, network and log, so those must be constructed first and destroyed last.
  eng::Log log;
  eng::LogCapture capture{log};
  eng::Clock clock;
  eng::FakeOs os;
  NoHttp http;
  NetworkUtils network{{"https", "tracker.test:8443", ""}, {http, os, log, clock, [](eng::Routine) {}, nullptr}};
  PromoUtils utils{{os, network, log}};
  PromoFile promo{"Word Garden", "com.glyphworks.wordgarden", "com.glyphworks.wordgarden", "", "wgarden01", 1};
};

TEST_F(PromoNotifyUrl, ListsTheSignedParametersInKeyOrderOnTheCrossClickPath) {
  std::optional<std::string> url = utils.getAdTrackerNotifyUrl(promo);
  ASSERT_TRUE(url);
  Query q = split(*url);
  EXPECT_EQ(q.path, "https://tracker.test:8443/tracker/crossclick/wgarden01");
  std::vector<std::string> keys;
  for (const auto& [k, v] : q.pairs) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"country", "device_id", "device_model", "network", "os_version", "platform",
                                            "rd", "sign", "source_app", "version"}));
  std::map<std::string, std::string> values(q.pairs.begin(), q.pairs.end());
  EXPECT_EQ(values["country"], "US");
  EXPECT_EQ(values["device_id"], "ad-id-42");
  EXPECT_EQ(values["device_model"], "Pixel & Co");
  EXPECT_EQ(values["network"], "crosspromo");
  EXPECT_EQ(values["os_version"], "Android OS 13 / API-33 (x86)");
  EXPECT_EQ(values["platform"], "ANDROID");
  EXPECT_EQ(values["source_app"], "com.glyph.puzzle");
  EXPECT_EQ(values["version"], "1.0.0");
  const long rd = std::stol(values["rd"]);
  EXPECT_GE(rd, 0);
  EXPECT_LT(rd, 2147483647L);

  // The tracker's check: the plain values without "sign", with the trackId's
  // five-character prefix carrying rd, in key order.
  values.erase("sign");
  // For "wgarden01" the prefix is "wgard". The map sorts it after "version", so the signed text
  // ends in "&version=1.0.0&wgard=" followed by rd.
  values["wgard"] = values["rd"];
  std::string plain;
  for (const auto& [k, v] : values) plain += (plain.empty() ? "" : "&") + k + "=" + v;
  // Index 7 is "sign" in the key order checked above. The hash is taken over the decoded values,
  // not over the escaped text of the URL.
  EXPECT_EQ(Md5Sum(plain), split(*url).pairs[7].second);
}

TEST_F(PromoNotifyUrl, TheSigningEntryNeverStaysAndTheSignFollowsRd) {
  PromoUtils::ParamMap params{{"rd", "17"}, {"network", "crosspromo"}};
  // Copied before the first call, so that nothing the call does to params reaches the second
  // signature.
  PromoUtils::ParamMap again = params;
  const std::string query = PromoUtils::buildSignedNotifyParam(params, "wgarden01");
  EXPECT_EQ(params.count("wgard"), 0u);
  // The wgard=17 entry is part of the hashed text but is absent from the query itself.
  EXPECT_EQ(query, "network=crosspromo&rd=17&sign=" + Md5Sum("network=crosspromo&rd=17&wgard=17"));
  again["rd"] = "18";
  EXPECT_NE(PromoUtils::buildSignedNotifyParam(again, "wgarden01"), query);

  // Two clicks draw two rd, so they carry two signatures.
  std::map<std::string, std::string> first, second;
  // The range refers to a member of the temporary Query, which keeps that Query alive for the
  // whole loop. The URL string may go earlier, because Query holds its own copies.
  for (const auto& [k, v] : split(*utils.getAdTrackerNotifyUrl(promo)).pairs) first[k] = v;
  for (const auto& [k, v] : split(*utils.getAdTrackerNotifyUrl(promo)).pairs) second[k] = v;
  EXPECT_NE(first["rd"], second["rd"]);
  EXPECT_NE(first["sign"], second["sign"]);
  EXPECT_EQ(first.count("wgard"), 0u);
}

TEST_F(PromoNotifyUrl, ATrackIdTooShortToSignIsRefusedAndSaid) {
  // Four characters, one short of the prefix that signing needs.
  promo.trackId = "wg01";
  EXPECT_EQ(utils.getAdTrackerNotifyUrl(promo), std::nullopt);
  EXPECT_TRUE(capture.contains("cross promo Word Garden: trackId \"wg01\" is shorter than 5 characters"));
}

TEST_F(PromoNotifyUrl, BeforeTheIdentifierIsKnownTheDeviceIdIsEmpty) {
  utils.idfa.clear();
  std::map<std::string, std::string> values;
  for (const auto& [k, v] : split(*utils.getAdTrackerNotifyUrl(promo)).pairs) values[k] = v;
  // at() throws when the key is missing, so this checks both that device_id is still sent and that
  // its value is empty.
  EXPECT_EQ(values.at("device_id"), "");
}

}  // namespace
}  // namespace glyph
