#pragma once

namespace m10 {

// This process's peak resident memory, in KB.
long memoriaMaximaKb();

// This process's CPU time so far (user and system, every thread), in seconds.
double tempoCpuSegundos();

}  // namespace m10
