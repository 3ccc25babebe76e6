// The diagnostic log; silent unless the build routes it to standard error.
#include "frame/Log.h"

#include <cstdarg>
#include <cstdio>

Log hLog;

Log::Log() {}

Log::~Log() {}

void Log::LogString(const char* text)
{
#if PELMO_LOG_STDERR
    std::fputs(text, stderr);
#else
    (void)text;
#endif
}

void LOG(const char* format, ...)
{
#if PELMO_LOG_STDERR
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
#else
    (void)format;
#endif
}
