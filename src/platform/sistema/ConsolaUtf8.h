#pragma once

namespace m10 {

// The programs write their messages in UTF-8. A Windows console reads what it
// is given in its own code page (850 in Portugal), which would garble every
// accent: while an object of this class lives, the console reads UTF-8, and it
// gets its code page back at the end. Elsewhere, and when the output is not a
// console, it does nothing.
class ConsolaUtf8 {
public:
    ConsolaUtf8();
    ~ConsolaUtf8();
    ConsolaUtf8(const ConsolaUtf8&) = delete;
    ConsolaUtf8& operator=(const ConsolaUtf8&) = delete;

private:
    unsigned int anterior_ = 0;  // the console's code page before, 0 when untouched
};

}  // namespace m10
