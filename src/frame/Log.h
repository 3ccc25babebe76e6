// The diagnostic log: printf-style messages that go nowhere unless a diagnostic build routes them to stderr.
#pragma once

class Log {
  public:
    Log();
    ~Log();
    void LogString(const char* text);
};

extern Log hLog;

// Evaluates nothing the game depends on; writes to standard error only in a PELMO_LOG_STDERR build.
void LOG(const char* format, ...) __attribute__((format(printf, 1, 2)));
