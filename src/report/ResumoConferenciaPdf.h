#pragma once

#include <QByteArrayView>

namespace m10 {

// Whether a file's first bytes are those of a conference report saved as
// PDF: a PDF whose document information, which comes first, names this
// program as its creator and has the report's title.
bool eResumoConferenciaPdf(QByteArrayView inicio);

}  // namespace m10
