/*
 * Scans the connection string key by key: each key runs to the next "=", and its value is either
 * braced or runs up to the next ";". The first key equal to the name, ignoring case, wins.
 */
#include "support/AtributoTextoLigacao.h"

namespace m10::teste {

QString atributoTextoLigacao(QStringView texto, QStringView nome)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n) {
        const qsizetype igual = texto.indexOf(u'=', i);
        // With no further "=", the rest holds no attribute.
        if (igual < 0) break;
        const QStringView chave = texto.mid(i, igual - i).trimmed();
        QString valor;
        qsizetype j = igual + 1;
        if (j < n && texto[j] == u'{') {
            ++j;
            while (j < n) {
                if (texto[j] == u'}') {
                    if (j + 1 < n && texto[j + 1] == u'}') {
                        valor += u'}';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                valor += texto[j++];
            }
            while (j < n && texto[j] != u';') ++j;
        } else {
            const qsizetype fim = texto.indexOf(u';', j);
            const qsizetype ate = fim < 0 ? n : fim;
            valor = texto.mid(j, ate - j).toString();
            j = ate;
        }
        if (chave.compare(nome, Qt::CaseInsensitive) == 0) return valor;
        i = j + 1;
    }
    return {};
}

}  // namespace m10::teste
