#pragma once

#include <QFont>

namespace m10 {

// The small sans-serif face of the input fields and of the small button.
QFont fonteControlos();

}  // namespace m10
