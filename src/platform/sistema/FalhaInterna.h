#pragma once

namespace m10 {

// From now on a crash of the process, on any of its threads, ends it with
// `estado` and one line in Portuguese on standard error, instead of the
// system's crash dialog (or, under Wine, a status of 0 that a script would
// read as success). Windows only: elsewhere the system ends a crashed
// program by a signal, which its caller already sees as a failure.
void terminarNaFalhaInterna(int estado);

}  // namespace m10
