// HttpClient over libcurl: a small pool of worker threads, each with its own
// transfer handle, performs the requests one at a time and posts each result
// to the main thread. Every request is bounded by the time-out and every kept
// body by the size limit, so a server that never stops answering can neither
// hold its caller for ever nor fill the memory.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/net/curl_global.h"
#include "platform/net/http_client.h"
#include "platform/store/settings.h"

namespace eng {

class CurlHttpClient final : public HttpClient {
 public:
  struct Options {
    // Ranges every value is held to; the client clamps what lies outside.
    static constexpr double kMinTimeoutSeconds = 0.1;
    static constexpr double kMaxTimeoutSeconds = 120.0;
    static constexpr double kMaxOpenDelaySeconds = 30.0;
    static constexpr int kMinBodyBytes = 1024;
    static constexpr int kMaxBodyBytes = 16 * 1024 * 1024;

    double timeoutSeconds = 10.0;  // whole request, connection included
    int workers = 2;
    // The library is opened no sooner than this long after the client was
    // made: opening it holds the dynamic loader's lock for milliseconds, and
    // every thread started meanwhile (the game starts several) waits for it.
    double openDelaySeconds = 0.0;
    // A longer body fails its request (the tracker's answers are a few
    // dozen bytes).
    int maxBodyBytes = 64 * 1024;

    // "http_timeout_seconds" (10 when absent), "http_open_delay_seconds" (0)
    // and "http_max_body_bytes" (65536); a value outside its range is
    // brought to the nearest end of it and the log says so.
    static Options fromSettings(const Settings& settings, Log& log);
    // The same values within their ranges.
    Options clamped() const;
  };

  // global must outlive the client. Destruction aborts transfers in flight
  // and drops queued requests without calling them back.
  CurlHttpClient(const CurlGlobal& global, Log& log, PostToMain post, Options options);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void get(std::string url, Completion done) override;
  void probe(std::string url, Completion done) override;

 private:
  struct Request {
    std::string url;
    Completion done;
    bool probe = false;
  };

  void enqueue(Request request);

  void work(std::stop_token stop);
  // False when stopped before the library may be opened.
  bool waitToOpen(std::stop_token& stop);

  const CurlGlobal& global_;
  Log& log_;
  PostToMain post_;
  Options options_;
  std::chrono::steady_clock::time_point openAt_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Request> queue_;
  std::vector<std::jthread> workers_;  // started by the first request; last: joined before the rest goes
};

}  // namespace eng
