// The log file and the program-wide LogPrintf.
#include "app/log.h"

CLog::CLog(const char*) {}
CLog::~CLog() {}
void CLog::Printf(const char*, ...) {}
void LogPrintf(const char*, ...) {}
