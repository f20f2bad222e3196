#pragma once

#include <QApplication>

namespace m10 {

// The busy pointer while the window waits on a server; restored when the
// scope ends, or earlier, before a message is shown.
class CursorOcupado {
public:
    CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { repor(); }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;

    void repor()
    {
        if (ativo_) QApplication::restoreOverrideCursor();
        ativo_ = false;
    }

private:
    bool ativo_ = true;
};

}  // namespace m10
