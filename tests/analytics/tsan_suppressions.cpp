// The local tracker of these tests runs on the system's HTTP server library,
// which is not built with the thread sanitizer. The sanitizer sees that
// library's allocations and memory compares but not its own hand-offs
// between its threads (the one-time set-up of its internal tables, for
// one), and reports those as races when two requests are served at once.
// Only calls made from inside that library are ignored; every access of the
// game's code stays checked.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libcpp-httplib.so\n"; }
#endif
