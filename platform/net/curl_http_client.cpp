#include "platform/net/curl_http_client.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/net/curl_library.h"

namespace eng {

namespace {

struct EasyDeleter {
  decltype(&curl_easy_cleanup) cleanup = nullptr;
  void operator()(CURL* handle) const { cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// A worker's transfer handle, made on its first request: the library is
// opened then, on this thread, and never by a client that makes no request.
EasyHandle openHandle(const CurlGlobal& global, Log& log) {
  const CurlLibrary* curl = global.library();
  EasyHandle handle(curl ? curl->easyInit() : nullptr, EasyDeleter{curl ? curl->easyCleanup : nullptr});
  if (!handle)
    log.error("http: cannot start the transfer library (" + (curl ? std::string("no transfer handle") : global.why()) +
              "); requests will fail");
  return handle;
}

// Where a transfer's body goes: kept up to the limit, or counted and dropped.
struct BodySink {
  std::string* body = nullptr;  // null: dropped
  std::size_t limit = 0;
  bool tooLarge = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const std::size_t bytes = size * count;
  if (!sink->body) return bytes;
  if (bytes > sink->limit - sink->body->size()) {
    sink->tooLarge = true;
    return 0;  // anything but bytes ends the transfer
  }
  sink->body->append(data, bytes);
  return bytes;
}

// A non-zero answer aborts the transfer, so shutting down does not wait for
// a slow server.
int checkStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::stop_token*>(user)->stop_requested() ? 1 : 0;
}

struct Transfer {
  const std::string& url;
  bool probe;
  long timeoutMs;
  std::size_t maxBodyBytes;
};

HttpResponse perform(const CurlLibrary& curl, CURL* handle, const Transfer& transfer, std::stop_token& stop) {
  HttpResponse response;
  BodySink sink{transfer.probe ? nullptr : &response.body, transfer.maxBodyBytes};
  const long timeoutMs = transfer.timeoutMs;
  char errorText[CURL_ERROR_SIZE] = {};
  curl.easyReset(handle);
  curl.easySetopt(handle, CURLOPT_URL, transfer.url.c_str());
  curl.easySetopt(handle, CURLOPT_HTTPGET, 1L);
  curl.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  if (transfer.probe) {
    // Every hop stays on https, so nothing on the way can pose as the site.
    curl.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(handle, CURLOPT_MAXREDIRS, 5L);
  } else {
    // The answer must come from the server the url names: a redirect is
    // handed back as it is and fails below.
    curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // A body announced as too long is refused before any of it arrives.
    curl.easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodyBytes));
  }
  curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);  // signals do not mix with worker threads
  // An aborted transfer does not wait for its name lookup to end: a slow
  // resolver would otherwise hold the game open when it is closed.
  curl.easySetopt(handle, CURLOPT_QUICK_EXIT, 1L);
  curl.easySetopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl.easySetopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl.easySetopt(handle, CURLOPT_WRITEFUNCTION, &appendBody);
  curl.easySetopt(handle, CURLOPT_WRITEDATA, &sink);
  curl.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &checkStop);
  curl.easySetopt(handle, CURLOPT_XFERINFODATA, &stop);
  curl.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);

  CURLcode code = curl.easyPerform(handle);
  curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
  if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = "answer body larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
    response.body.clear();  // a cut body must not pass for the whole answer
  } else if (code != CURLE_OK) {
    response.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl.easyStrerror(code));
  } else if (response.status >= 300 && response.status < 400) {
    response.error = "HTTP " + std::to_string(response.status) + " (redirects are not followed)";
  } else if (response.status < 200 || response.status >= 300) {
    response.error = "HTTP " + std::to_string(response.status);
  }
  return response;
}

template <class T>
std::string text(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The value within [low, high]; a value outside, NaN included, is reported
// under its settings key.
template <class T>
T inRange(T value, T low, T high, std::string_view key, Log* log) {
  const T held = value >= low ? (value <= high ? value : high) : low;
  if (log && !(held == value))
    log->warning("settings: " + std::string(key) + " " + text(value) + " is outside " + text(low) + " to " +
                 text(high) + "; " + text(held) + " is used");
  return held;
}

}  // namespace

CurlHttpClient::Options CurlHttpClient::Options::fromSettings(const Settings& settings, Log& log) {
  Options options;
  options.timeoutSeconds = inRange<double>(settings.getFloat("http_timeout_seconds", 10.0f), kMinTimeoutSeconds,
                                           kMaxTimeoutSeconds, "http_timeout_seconds", &log);
  options.openDelaySeconds = inRange<double>(settings.getFloat("http_open_delay_seconds", 0.0f), 0.0,
                                             kMaxOpenDelaySeconds, "http_open_delay_seconds", &log);
  options.maxBodyBytes = inRange(settings.getInt("http_max_body_bytes", options.maxBodyBytes), kMinBodyBytes,
                                 kMaxBodyBytes, "http_max_body_bytes", &log);
  return options;
}

CurlHttpClient::Options CurlHttpClient::Options::clamped() const {
  Options held = *this;
  held.timeoutSeconds = inRange(timeoutSeconds, kMinTimeoutSeconds, kMaxTimeoutSeconds, {}, nullptr);
  held.openDelaySeconds = inRange(openDelaySeconds, 0.0, kMaxOpenDelaySeconds, {}, nullptr);
  held.maxBodyBytes = inRange(maxBodyBytes, kMinBodyBytes, kMaxBodyBytes, {}, nullptr);
  return held;
}

CurlHttpClient::CurlHttpClient(const CurlGlobal& global, Log& log, PostToMain post, Options options)
    : global_(global),
      log_(log),
      post_(std::move(post)),
      options_(options.clamped()),
      openAt_(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                     std::chrono::duration<double>(options_.openDelaySeconds))) {}

CurlHttpClient::~CurlHttpClient() {
  std::vector<std::jthread> workers;
  {
    std::lock_guard lock(mutex_);
    workers = std::move(workers_);
  }
  for (std::jthread& worker : workers) worker.request_stop();
  workers.clear();  // joins; the condition variable wakes on the stop request
}

void CurlHttpClient::get(std::string url, Completion done) { enqueue({std::move(url), std::move(done), false}); }

void CurlHttpClient::probe(std::string url, Completion done) { enqueue({std::move(url), std::move(done), true}); }

void CurlHttpClient::enqueue(Request request) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(request));
    // The workers start with the first request: a run that asks for nothing
    // (every one kept on this machine) starts and joins no threads.
    if (workers_.empty()) {
      const int count = std::max(1, options_.workers);
      workers_.reserve(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) workers_.emplace_back([this](std::stop_token stop) { work(stop); });
    }
  }
  wake_.notify_one();
}

bool CurlHttpClient::waitToOpen(std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  wake_.wait_until(lock, stop, openAt_, [] { return false; });
  return !stop.stop_requested();
}

void CurlHttpClient::work(std::stop_token stop) {
  std::optional<EasyHandle> handle;
  // Within range, so the product fits a long.
  const long timeoutMs = static_cast<long>(options_.timeoutSeconds * 1000.0);

  while (true) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
      request = std::move(queue_.front());
      queue_.pop_front();
    }
    if (!handle) {
      if (!waitToOpen(stop)) return;
      handle = openHandle(global_, log_);
    }
    HttpResponse response;
    if (*handle) {
      const Transfer transfer{request.url, request.probe, timeoutMs, static_cast<std::size_t>(options_.maxBodyBytes)};
      response = perform(*global_.library(), handle->get(), transfer, stop);
    } else {
      response.error = "http transfer library unavailable";
    }
    if (stop.stop_requested()) return;
    post_([done = std::move(request.done), response = std::move(response)]() mutable { done(std::move(response)); });
  }
}

}  // namespace eng
