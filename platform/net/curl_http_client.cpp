#include "platform/net/curl_http_client.h"

#include <algorithm>
#include <memory>
#include <optional>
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

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// A non-zero answer aborts the transfer, so shutting down does not wait for
// a slow server.
int checkStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::stop_token*>(user)->stop_requested() ? 1 : 0;
}

HttpResponse perform(const CurlLibrary& curl, CURL* handle, const std::string& url, long timeoutMs,
                     std::stop_token& stop) {
  HttpResponse response;
  char errorText[CURL_ERROR_SIZE] = {};
  curl.easyReset(handle);
  curl.easySetopt(handle, CURLOPT_URL, url.c_str());
  curl.easySetopt(handle, CURLOPT_HTTPGET, 1L);
  curl.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easySetopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);  // signals do not mix with worker threads
  // An aborted transfer does not wait for its name lookup to end: a slow
  // resolver would otherwise hold the game open when it is closed.
  curl.easySetopt(handle, CURLOPT_QUICK_EXIT, 1L);
  curl.easySetopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl.easySetopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl.easySetopt(handle, CURLOPT_WRITEFUNCTION, &appendBody);
  curl.easySetopt(handle, CURLOPT_WRITEDATA, &response.body);
  curl.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &checkStop);
  curl.easySetopt(handle, CURLOPT_XFERINFODATA, &stop);
  curl.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);

  CURLcode code = curl.easyPerform(handle);
  curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
  if (code != CURLE_OK) {
    response.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl.easyStrerror(code));
  } else if (response.status >= 400) {
    response.error = "HTTP " + std::to_string(response.status);
  }
  return response;
}

}  // namespace

CurlHttpClient::Options CurlHttpClient::Options::fromSettings(const Settings& settings) {
  Options options;
  options.timeoutSeconds = static_cast<double>(settings.getFloat("http_timeout_seconds", 10.0f));
  options.openDelaySeconds = static_cast<double>(settings.getFloat("http_open_delay_seconds", 0.0f));
  return options;
}

CurlHttpClient::CurlHttpClient(const CurlGlobal& global, Log& log, PostToMain post, Options options)
    : global_(global),
      log_(log),
      post_(std::move(post)),
      options_(options),
      openAt_(std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                  std::chrono::duration<double>(std::max(0.0, options_.openDelaySeconds)))) {
  int count = std::max(1, options_.workers);
  workers_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    workers_.emplace_back([this](std::stop_token stop) { work(stop); });
  }
}

CurlHttpClient::~CurlHttpClient() {
  for (std::jthread& worker : workers_) worker.request_stop();
  workers_.clear();  // joins; the condition variable wakes on the stop request
}

void CurlHttpClient::get(std::string url, Completion done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(url), std::move(done)});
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
  long timeoutMs = std::max(1L, static_cast<long>(options_.timeoutSeconds * 1000.0));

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
      response = perform(*global_.library(), handle->get(), request.url, timeoutMs, stop);
    } else {
      response.error = "http transfer library unavailable";
    }
    if (stop.stop_requested()) return;
    post_([done = std::move(request.done), response = std::move(response)]() mutable { done(std::move(response)); });
  }
}

}  // namespace eng
