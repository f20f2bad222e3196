#pragma once

// What Windows says of who may use a file: its access list, read with the
// Win32 security functions, independently of how the program wrote it.

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QList>
#include <QString>

#include <ostream>

namespace m10::teste {

// One entry of a file's access list.
struct EntradaAcesso {
    QString sid;          // whom, as "S-1-5-..."
    bool permite = true;  // allow or deny
    quint32 mascara = 0;
    bool herdada = false;  // came from the folder
    bool operator==(const EntradaAcesso&) const = default;
};

inline void PrintTo(const EntradaAcesso& e, std::ostream* saida)
{
    *saida << (e.permite ? "permite " : "nega ") << e.sid.toStdString() << " 0x" << std::hex << e.mascara
           << std::dec << (e.herdada ? " (herdada)" : "");
}

struct AcessoFicheiro {
    QString erro;            // empty when it was read
    bool protegido = false;  // the folder's inheritable entries are kept out
    QList<EntradaAcesso> entradas;
};

AcessoFicheiro lerAcesso(const QString& caminho);

// Adds read access for `sid` to the file's list, as an office could do by hand.
bool acrescentarLeitura(const QString& caminho, const QString& sid);

// Leaves the file's list with the user alone, nothing inherited.
bool reduzirAoUtilizador(const QString& caminho);

// The user the tests run as.
QString sidUtilizadorAtual();

inline const QString SidTodos = QStringLiteral("S-1-1-0");  // Everyone

}  // namespace m10::teste

#endif
