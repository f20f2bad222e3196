#pragma once

namespace m10 {

// Keeps off standard error the one warning Qt gives where the user has no
// session of their own (XDG_RUNTIME_DIR unset: a scheduled task, root in CI,
// a script run through sudo). Qt takes a folder of its own and works on, and
// a clerk could do nothing about it. Every other message goes where it went.
// Called before the application object, which is what asks.
void calarAvisoSemSessao();

}  // namespace m10
