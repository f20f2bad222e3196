/*
 * Reports the process's peak memory in KB and its CPU time in seconds. On Windows they come from
 * GetProcessMemoryInfo and GetProcessTimes, which give 0 on failure; elsewhere they come from
 * getrusage.
 */
#include "support/MedidaProcesso.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace m10 {

#ifdef Q_OS_WIN

long memoriaMaximaKb()
{
    PROCESS_MEMORY_COUNTERS contadores{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &contadores, sizeof(contadores))) return 0;
    return static_cast<long>(contadores.PeakWorkingSetSize / 1024);
}

double tempoCpuSegundos()
{
    FILETIME criacao{}, fim{}, sistema{}, utilizador{};
    if (!GetProcessTimes(GetCurrentProcess(), &criacao, &fim, &sistema, &utilizador)) return 0;
    // Both in units of 100 ns.
    const auto unidades = [](const FILETIME& t) {
        // Joins the two 32-bit halves into one count of 100 ns units; dividing by 1e7 gives
        // seconds.
        return double((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (unidades(sistema) + unidades(utilizador)) / 1e7;
}

#else

long memoriaMaximaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

double tempoCpuSegundos()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // Seconds and microseconds are summed apart, so a microsecond sum over a million still comes
    // out right after the division.
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

#endif

}  // namespace m10
