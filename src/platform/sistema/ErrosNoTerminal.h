#pragma once

namespace m10 {

// Whether standard error is a terminal a person watches, where a line may be
// rewritten in place; not a file, a pipe or a log.
bool errosNoTerminal();

}  // namespace m10
