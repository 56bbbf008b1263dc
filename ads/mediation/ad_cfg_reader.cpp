/*
 * Turns the text of the ad configuration into an AdCfg and a list of problems. ReadAdCfg parses
 * the text and goes down through readScene, readGroup and readUnit, each of which wraps its JSON
 * object in a FieldReader. All of them add to one problem list, while each reader has its own ok
 * flag, which decides whether the unit, the group or the scene's groups are kept. Absent optional
 * fields keep the defaults already in the structs. At the end the network list is completed from
 * the units that were kept.
 */
#include "ads/mediation/ad_cfg_reader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

namespace glyph {
namespace {

using json = nlohmann::json;

std::string_view kindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a true/false";
    case json::value_t::string:
      return "a text";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number";
    default:
      return "an unreadable value";
  }
}

std::string inQuotes(std::string_view text) {
  // Quoted values are cut after 40 bytes, so a long text pasted into the wrong field does not
  // swamp the message. A text of 45 bytes shows its first 40 and "...".
  constexpr std::size_t kMax = 40;
  std::string out = "\"";
  out.append(text.substr(0, kMax));
  if (text.size() > kMax) out += "...";
  return out + "\"";
}

// "$.scenes.main_reward", or "$.scenes['odd name']" for a key that is not a plain word.
std::string member(const std::string& path, std::string_view key) {
  // Letters, digits and underscores are tested by hand, so the result does not depend on the
  // locale. An empty key is not plain and gives ['']; the key it's under $.scenes gives
  // $.scenes['it\'s'].
  const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  if (plain) return path + "." + std::string(key);
  std::string escaped;
  for (char c : key) {
    if (c == '\'' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return path + "['" + escaped + "']";
}
// Whole numbers without a fraction, as the file's author would write them.
std::string numberText(double d) {
  // Below 1e15 a whole double fits a long long and prints exactly, so 100.0 reads "100". Other
  // values, such as 0.001, are written by the JSON library.
  if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  return json(d).dump();
}

std::string element(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Reads typed fields out of one object, reporting each problem with its
// path. A reader that reported anything is not ok(), and the caller leaves
// out what it was reading.
class FieldReader {
 public:
  // The object and the problem list are held by reference, so both must outlive the reader. The
  // path is the reader's own copy.
  FieldReader(const json& object, std::string path, std::vector<AdCfgProblem>& problems)
      : object_(object), path_(std::move(path)), problems_(problems) {}

  const std::string& path() const { return path_; }
  bool ok() const { return ok_; }
  // A part read by another reader failed; it has reported why.
  void markFailed() { ok_ = false; }
  // Takes the full path of the field, not its key. Once a reader has failed it stays failed, but
  // the caller goes on reading, so one pass over the file reports several faults.
  void fail(const std::string& path, std::string message) {
    problems_.push_back({path, std::move(message)});
    ok_ = false;
  }
  // Noted, but not a fault: a misspelt optional field would otherwise go unseen.
  void warnUnknown(std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object_.items()) {
      // Keys that start with '_' are comments, as in the scene files.
      if (!key.empty() && key[0] != '_' && std::find(known.begin(), known.end(), key) == known.end()) {
        problems_.push_back({member(path_, key), "unknown field, ignored"});
      }
    }
  }

  // Returns a pointer into the document, valid as long as the document is. A key whose value is
  // null counts as present, so the typed readers report it as a wrong type instead of using the
  // default.
  const json* find(std::string_view key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  void text(std::string_view key, std::string& out, bool required = false) {
    const json* v = find(key);
    if (!v) {
      if (required) fail(member(path_, key), "missing (a text is needed)");
      return;
    }
    if (!v->is_string()) return wrongType(key, *v, "a text");
    out = v->get<std::string>();
    // A required text may be present and still be refused for being empty. An optional one may be
    // empty, and callers treat that like an absent field.
    if (required && out.empty()) fail(member(path_, key), "empty (a text is needed)");
  }

  void number(std::string_view key, double& out, double min, double max) {
    const json* v = find(key);
    if (!v) return;
    if (!v->is_number()) return wrongType(key, *v, "a number");
    const double d = v->get<double>();
    // Both limits are themselves allowed. On a fault the target is not written and keeps its
    // default.
    if (!std::isfinite(d) || d < min || d > max) return outOfRange(key, *v, min, max);
    out = d;
  }

  void integer(std::string_view key, int& out, int min, int max) {
    const json* v = find(key);
    if (!v) return;
    // Goes by how the number is written: 3 is accepted, 3.0 is stored as a floating-point number
    // and refused.
    if (!v->is_number_integer()) return wrongType(key, *v, "a whole number");
    // Compared as doubles so that numbers beyond 64 bits cannot wrap.
    const double d = v->get<double>();
    if (d < min || d > max) return outOfRange(key, *v, min, max);
    out = v->get<int>();
  }

  void boolean(std::string_view key, bool& out) {
    const json* v = find(key);
    if (!v) return;
    if (!v->is_boolean()) return wrongType(key, *v, "true or false");
    out = v->get<bool>();
  }

  void textList(std::string_view key, std::vector<std::string>& out) {
    const json* v = find(key);
    if (!v) return;
    if (!v->is_array()) return wrongType(key, *v, "a list of texts");
    // Read into a local list first. One wrong item keeps the whole list out, since a country list
    // with a gap would mean something else, but the loop goes on so that each wrong item is
    // reported.
    std::vector<std::string> read;
    for (std::size_t i = 0; i < v->size(); ++i) {
      const json& item = (*v)[i];
      if (!item.is_string()) {
        fail(element(member(path_, key), i), "is " + std::string(kindOf(item)) + ", not a text");
        continue;
      }
      read.push_back(item.get<std::string>());
    }
    if (ok_) out = std::move(read);
  }

  // An object field; nullptr (with a report) when it is something else.
  const json* object(std::string_view key) {
    const json* v = find(key);
    if (!v) return nullptr;
    if (!v->is_object()) {
      wrongType(key, *v, "an object");
      return nullptr;
    }
    return v;
  }

 private:
  void wrongType(std::string_view key, const json& v, std::string_view wanted) {
    fail(member(path_, key), "is " + std::string(kindOf(v)) + ", not " + std::string(wanted));
  }
  void outOfRange(std::string_view key, const json& v, double min, double max) {
    std::string range = "at least " + numberText(min);
    // The largest double and the largest int stand for "no upper limit", so only the lower limit
    // is named for them. keepLoaded 0 gives "0 is out of range (from 1 to 100)", dailyCap -1 gives
    // "-1 is out of range (at least 0)".
    if (max < std::numeric_limits<double>::max() && max < std::numeric_limits<int>::max()) {
      range = "from " + numberText(min) + " to " + numberText(max);
    }
    fail(member(path_, key), v.dump() + " is out of range (" + range + ")");
  }

  const json& object_;
  std::string path_;
  std::vector<AdCfgProblem>& problems_;
  bool ok_ = true;
};

constexpr double kNoMax = std::numeric_limits<double>::max();
constexpr int kNoIntMax = std::numeric_limits<int>::max();

// The scene's name settles its ad type when the file gives none. The comparison is exact, so
// "Banner" counts as a video scene.
AD_TYPE defaultTypeOf(std::string_view scene) {
  if (scene == "banner") return AD_TYPE::BANNER;
  if (scene == "native") return AD_TYPE::NATIVE;
  return AD_TYPE::VIDEO;
}

std::optional<ADUnitInfo> readUnit(const json& value, const std::string& path, const AdSceneCfg& scene,
                                   const std::string& group, std::vector<AdCfgProblem>& problems) {
  if (!value.is_object()) {
    problems.push_back({path, "is " + std::string(kindOf(value)) + ", not an object; unit left out"});
    return std::nullopt;
  }
  FieldReader r(value, path, problems);
  // Must stay ahead of the field reads. The note about leaving the unit out is added to the last
  // problem in the list, which has to be a fault and not an unknown-field remark.
  r.warnUnknown({"channel", "type", "key", "code", "priority", "weight"});
  ADUnitInfo info;
  info.scene = scene.name;
  info.group = group;
  // The unit starts with its scene's ad type; its own "type" field replaces it below.
  info.adType = scene.adType;
  std::string channel;
  r.text("channel", channel, true);
  // An empty channel here has already been reported by the required read, so looking it up would
  // report the same fault twice.
  if (!channel.empty()) {
    if (std::optional<AD_CHANNEL> c = ChannelFromName(channel)) {
      info.adChannel = *c;
    } else {
      r.fail(member(path, "channel"), "unknown channel " + inQuotes(channel));
    }
  }
  std::string type;
  r.text("type", type);
  if (!type.empty()) {
    if (std::optional<AD_TYPE> t = TypeFromName(type)) {
      info.adType = *t;
    } else {
      r.fail(member(path, "type"), "unknown ad type " + inQuotes(type));
    }
  }
  r.text("key", info.key, true);
  r.text("code", info.code);
  // A unit without a code of its own goes by its key.
  if (info.code.empty()) info.code = info.key;
  r.integer("priority", info.priority, std::numeric_limits<int>::min(), kNoIntMax);
  r.number("weight", info.weight, 0.0, kNoMax);
  if (!r.ok()) {
    problems.back().message += "; unit left out";
    return std::nullopt;
  }
  return info;
}

std::optional<AdGroupCfg> readGroup(const json& value, const std::string& path, const AdSceneCfg& scene,
                                    std::size_t index, std::vector<AdCfgProblem>& problems) {
  if (!value.is_object()) {
    problems.push_back({path, "is " + std::string(kindOf(value)) + ", not an object; group left out"});
    return std::nullopt;
  }
  FieldReader r(value, path, problems);
  r.warnUnknown({"name", "order", "units"});
  AdGroupCfg group;
  // Default names count from 1 while paths count from 0, so groups[0] becomes "group1". The index
  // is the place in the file, so the names do not shift when an earlier group is left out.
  group.name = "group" + std::to_string(index + 1);
  r.text("name", group.name);
  std::string order;
  r.text("order", order);
  if (order == "weight") {
    group.order = GroupOrder::Weight;
  } else if (!order.empty() && order != "priority") {
    r.fail(member(path, "order"), inQuotes(order) + " is neither \"priority\" nor \"weight\"");
  }
  const json* units = r.find("units");
  if (!units) {
    r.fail(member(path, "units"), "missing (a list of units is needed)");
  } else if (!units->is_array()) {
    r.fail(member(path, "units"), "is " + std::string(kindOf(*units)) + ", not a list");
  }
  // Past this point units is known to be a list, because both a missing and a wrongly typed one
  // have failed the reader. The faults of single units come later and do not cost the group; it is
  // kept even when none of its units is.
  if (!r.ok()) {
    problems.back().message += "; group left out";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < units->size(); ++i) {
    if (std::optional<ADUnitInfo> unit =
            readUnit((*units)[i], element(member(path, "units"), i), scene, group.name, problems)) {
      group.units.push_back(std::move(*unit));
    }
  }
  return group;
}

AdSceneCfg readScene(const std::string& name, const json& value, const std::string& path,
                     std::vector<AdCfgProblem>& problems) {
  AdSceneCfg scene;
  scene.name = name;
  // Set before the first check, so that a scene whose value is not an object still comes back with
  // a name and a type.
  scene.adType = defaultTypeOf(name);
  if (!value.is_object()) {
    problems.push_back({path, "is " + std::string(kindOf(value)) + ", not an object; scene left without units"});
    return scene;
  }
  FieldReader r(value, path, problems);
  r.warnUnknown({"adType", "keepLoaded", "loadTimeoutSec", "showTimeoutSec", "backoff", "cooldownSec", "dailyCap",
                 "countries", "groups"});
  std::string type;
  r.text("adType", type);
  if (!type.empty()) {
    if (std::optional<AD_TYPE> t = TypeFromName(type)) {
      scene.adType = *t;
    } else {
      r.fail(member(path, "adType"), "unknown ad type " + inQuotes(type));
    }
  }
  r.integer("keepLoaded", scene.keepLoaded, 1, 100);
  r.number("loadTimeoutSec", scene.loadTimeoutSec, 0.001, kNoMax);
  r.number("showTimeoutSec", scene.showTimeoutSec, 0.001, kNoMax);
  r.number("cooldownSec", scene.cooldownSec, 0.0, kNoMax);
  r.integer("dailyCap", scene.dailyCap, 0, kNoIntMax);
  if (const json* backoff = r.object("backoff")) {
    FieldReader b(*backoff, member(path, "backoff"), problems);
    b.warnUnknown({"firstSec", "factor", "capSec", "resetOnSuccess"});
    b.number("firstSec", scene.backoff.firstSec, 0.0, kNoMax);
    b.number("factor", scene.backoff.factor, 1.0, kNoMax);
    b.number("capSec", scene.backoff.capSec, 0.0, kNoMax);
    b.boolean("resetOnSuccess", scene.backoff.resetOnSuccess);
    // The nested reader has its own ok flag. Without passing its failure on, the scene would keep
    // its groups and run with a backoff that was only partly read.
    if (!b.ok()) r.markFailed();
  }
  if (const json* countries = r.object("countries")) {
    FieldReader c(*countries, member(path, "countries"), problems);
    c.warnUnknown({"allow", "deny"});
    c.textList("allow", scene.countries.allow);
    c.textList("deny", scene.countries.deny);
    if (!c.ok()) r.markFailed();
  }
  const json* groups = r.find("groups");
  if (groups && !groups->is_array()) {
    r.fail(member(path, "groups"), "is " + std::string(kindOf(*groups)) + ", not a list");
  }
  if (!r.ok()) {
    // Added as an entry of its own, since the faults may lie deeper, for instance under backoff.
    // The scene is returned before its groups are read, so their faults are not reported in this
    // pass.
    problems.push_back({path, "scene left without units"});
    return scene;
  }
  if (groups) {
    for (std::size_t i = 0; i < groups->size(); ++i) {
      if (std::optional<AdGroupCfg> group =
              readGroup((*groups)[i], element(member(path, "groups"), i), scene, i, problems)) {
        scene.groups.push_back(std::move(*group));
      }
    }
  }
  return scene;
}

std::string syntaxMessage(std::string_view text, std::size_t byte, const std::string& what) {
  // nlohmann counts the byte after the fault from 1; say where it is as an
  // editor would show it.
  const std::size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "not JSON: line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": " + what;
}

}  // namespace

AdCfgReadResult ReadAdCfg(std::string_view text) {
  AdCfgReadResult result;
  auto& problems = result.problems;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // Keep the parser's own words, without its "[json.exception...] " prefix.
    if (auto cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
    problems.push_back({"$", syntaxMessage(text, e.byte, what)});
    return result;
  }
  if (!doc.is_object()) {
    problems.push_back({"$", "is " + std::string(kindOf(doc)) + ", not an object"});
    return result;
  }
  AdCfg cfg;
  FieldReader top(doc, "$", problems);
  top.warnUnknown({"engineAdsApp", "ttadApp", "fbBannerAutoRefreshSec", "networks", "scenes"});
  top.text("engineAdsApp", cfg.engineAdsApp);
  top.text("ttadApp", cfg.ttadApp);
  double refresh = 0;
  // The limits let through any finite number, negative ones included.
  top.number("fbBannerAutoRefreshSec", refresh, -kNoMax, kNoMax);
  cfg.fbBannerAutoRefreshSec = static_cast<float>(refresh);
  std::vector<std::string> networks;
  top.textList("networks", networks);
  // textList hands over a list only when all its items were texts, so i is also the item's index
  // in the file and the reported path is right. An unknown name costs only itself, and a repeated
  // one keeps its first place.
  for (std::size_t i = 0; i < networks.size(); ++i) {
    std::optional<AD_CHANNEL> c = ChannelFromName(networks[i]);
    if (!c) {
      problems.push_back({element("$.networks", i), "unknown channel " + inQuotes(networks[i]) + ", ignored"});
    } else if (std::find(cfg.networks.begin(), cfg.networks.end(), *c) == cfg.networks.end()) {
      cfg.networks.push_back(*c);
    }
  }
  if (const json* scenes = top.object("scenes")) {
    // The JSON library's default object type sorts its keys, so scenes come in the order of their
    // names, not of the file.
    for (const auto& [name, value] : scenes->items()) {
      cfg.scenes.push_back(readScene(name, value, member("$.scenes", name), problems));
    }
  }
  // Networks the units use are set up too, after the listed ones.
  for (const AdSceneCfg& scene : cfg.scenes) {
    for (const AdGroupCfg& group : scene.groups) {
      for (const ADUnitInfo& unit : group.units) {
        if (std::find(cfg.networks.begin(), cfg.networks.end(), unit.adChannel) == cfg.networks.end()) {
          cfg.networks.push_back(unit.adChannel);
        }
      }
    }
  }
  // Set only here, so the early returns above leave cfg empty. A fault in a top-level field does
  // not hold the configuration back; top.ok() is not asked.
  result.cfg = std::move(cfg);
  return result;
}

}  // namespace glyph
