#pragma once

namespace m10 {

// This process's peak resident memory, in KB.
long MemoriaMaximaKb();

// This process's CPU time so far (user and system, every thread), in seconds.
double TempoCpuSegundos();

}  // namespace m10
