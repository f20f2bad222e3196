/*
 * Opens one ODBC connection through the driver manager's wide-character calls and runs text
 * requests on it. abrir allocates the environment and connection handles into a Pegas, whose
 * destructor disconnects and frees them, so every early return from abrir releases whatever was
 * made. executar and consultar each take a fresh statement handle through Instrucao, which is
 * freed when the call returns. A failure becomes a Falha carrying every diagnostic record of the
 * handle that failed. consultar reads each column as UTF-16 text through valorTexto, which joins
 * the pieces SQLGetData hands back.
 */
#include "support/SessaoTsql.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace m10::teste {

// Owns the session's environment and connection handles; `ligada` records that SQLDriverConnectW
// succeeded, since only a connected handle is given to SQLDisconnect.
struct SessaoTsql::Pegas {
    SQLHENV ambiente = SQL_NULL_HENV;
    SQLHDBC ligacao = SQL_NULL_HDBC;
    bool ligada = false;

    // Undoes abrir in reverse order: disconnect, then free the connection, then the environment it
    // was allocated from. Handles still at their null values were never allocated and are skipped.
    ~Pegas()
    {
        if (ligada) SQLDisconnect(ligacao);
        if (ligacao != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, ligacao);
        if (ambiente != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, ambiente);
    }
};

namespace {

// Views the QString's UTF-16 buffer as SQLWCHAR without copying, so the pointer is good only while
// `texto` lives unchanged; callers keep a local QString alive across the ODBC call for that
// reason.
SQLWCHAR* largo(const QString& texto)
{
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    return reinterpret_cast<SQLWCHAR*>(
        const_cast<char16_t*>(reinterpret_cast<const char16_t*>(texto.utf16())));
}

// Every diagnostic record of the handle: "[SQLSTATE] (native number) text".
QString diagnostico(SQLSMALLINT tipo, SQLHANDLE pega)
{
    QStringList registos;
    // Records are numbered from 1; the loop ends at the first number for which SQLGetDiagRecW does
    // not succeed, such as the one past the last record.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR estado[6] = {};
        SQLINTEGER nativo = 0;
        SQLWCHAR texto[2048] = {};
        SQLSMALLINT comprimento = 0;
        const SQLRETURN r = SQLGetDiagRecW(tipo, pega, i, estado, &nativo, texto,
                                           static_cast<SQLSMALLINT>(std::size(texto)), &comprimento);
        if (!SQL_SUCCEEDED(r)) break;
        // `estado` holds the five-character SQLSTATE plus a terminator. `comprimento` may exceed
        // the buffer when a message was cut, so at most 2047 characters are read.
        registos << QStringLiteral("[%1] (%2) %3")
                        .arg(QString::fromUtf16(reinterpret_cast<const char16_t*>(estado), 5))
                        .arg(nativo)
                        .arg(QString::fromUtf16(reinterpret_cast<const char16_t*>(texto),
                                                qMin<qsizetype>(comprimento, std::size(texto) - 1)));
    }
    // The placeholder keeps a failure text from ending in a bare colon when the handle has no
    // records.
    return registos.isEmpty() ? QStringLiteral("(sem diagnóstico)") : registos.join(u' ');
}

Falha falha(const QString& o_que, SQLSMALLINT tipo, SQLHANDLE pega)
{
    return Falha{Origem::BaseDados, o_que + QStringLiteral(": ") + diagnostico(tipo, pega)};
}

// A statement handle freed on every way out.
class Instrucao {
public:
    // The handle lives exactly as long as this object; the destructor frees it unless it still
    // holds SQL_NULL_HSTMT.
    explicit Instrucao(SQLHDBC ligacao) { SQLAllocHandle(SQL_HANDLE_STMT, ligacao, &pega_); }
    ~Instrucao()
    {
        if (pega_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, pega_);
    }
    Instrucao(const Instrucao&) = delete;
    Instrucao& operator=(const Instrucao&) = delete;
    SQLHSTMT pega() const { return pega_; }

private:
    SQLHSTMT pega_ = SQL_NULL_HSTMT;
};

// One column of the current row as text, read in pieces of any length.
Resultado<QString> valorTexto(SQLHSTMT instrucao, SQLUSMALLINT coluna)
{
    QString valor;
    // Each piece holds 4096 SQLWCHARs, one of them kept for the terminator that SQLGetData writes.
    std::vector<SQLWCHAR> pedaco(4096);
    for (;;) {
        SQLLEN indicador = 0;
        const SQLRETURN r = SQLGetData(instrucao, coluna, SQL_C_WCHAR, pedaco.data(),
                                       static_cast<SQLLEN>(pedaco.size() * sizeof(SQLWCHAR)), &indicador);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) return falha(QStringLiteral("SQLGetData"), SQL_HANDLE_STMT, instrucao);
        // A NULL column is returned as a null QString, which callers can tell apart from an empty
        // value.
        if (indicador == SQL_NULL_DATA) return QString();
        const qsizetype cabe = static_cast<qsizetype>(pedaco.size()) - 1;
        // For a 5000-character value, the first call returns SQL_SUCCESS_WITH_INFO with indicador
        // 10000 bytes; 5000 exceeds 4095, so 4095 characters are taken. The second call reports
        // 1810 bytes, which is 905 characters, and returns SQL_SUCCESS.
        const qsizetype lidos = indicador == SQL_NO_TOTAL || indicador / 2 > cabe ? cabe : indicador / 2;
        valor += QString::fromUtf16(reinterpret_cast<const char16_t*>(pedaco.data()), lidos);
        // SQL_SUCCESS means this piece held the rest of the value; SQL_SUCCESS_WITH_INFO means
        // more remains to be read.
        if (r == SQL_SUCCESS) break;
    }
    // Makes an empty non-NULL value come back as an empty QString rather than a null one, so it
    // stays distinct from NULL.
    if (valor.isNull()) valor = QStringLiteral("");
    return valor;
}

}  // namespace

Resultado<std::unique_ptr<SessaoTsql>> SessaoTsql::abrir(const QString& textoLigacao)
{
    // The session owns its Pegas before any handle is made, so returning at any later step frees
    // what was allocated through ~Pegas.
    std::unique_ptr<SessaoTsql> sessao(new SessaoTsql);
    sessao->pegas_ = std::make_unique<Pegas>();
    Pegas& p = *sessao->pegas_;
    // ODBC 3 behaviour must be set on the environment before a connection handle can be allocated
    // from it.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &p.ambiente)) ||
        !SQL_SUCCEEDED(SQLSetEnvAttr(p.ambiente, SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(SQL_OV_ODBC3)),
                                     0)) ||
        !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, p.ambiente, &p.ligacao)))
        return Falha{Origem::BaseDados, QStringLiteral("o gestor de ODBC não deu uma ligação")};
    QString texto = textoLigacao;
    // The length is given in characters; SQL_DRIVER_NOPROMPT means an incomplete connection string
    // fails instead of opening a dialog.
    if (!SQL_SUCCEEDED(SQLDriverConnectW(p.ligacao, nullptr, largo(texto),
                                         static_cast<SQLSMALLINT>(texto.size()), nullptr, 0, nullptr,
                                         SQL_DRIVER_NOPROMPT)))
        return falha(QStringLiteral("não foi possível ligar"), SQL_HANDLE_DBC, p.ligacao);
    // Set only after success, so ~Pegas disconnects only a handle that was connected.
    p.ligada = true;
    return sessao;
}

SessaoTsql::~SessaoTsql() = default;

Estado SessaoTsql::executar(const QString& pedido)
{
    const Instrucao instrucao(pegas_->ligacao);
    QString texto = pedido;
    SQLRETURN r = SQLExecDirectW(instrucao.pega(), largo(texto), static_cast<SQLINTEGER>(texto.size()));
    // Each statement's result in turn: an error may come with any of them.
    while (r != SQL_NO_DATA) {
        // The failure names at most the first 200 characters of the request, followed by the
        // statement's diagnostics.
        if (!SQL_SUCCEEDED(r)) return falha(texto.left(200), SQL_HANDLE_STMT, instrucao.pega());
        r = SQLMoreResults(instrucao.pega());
    }
    return {};
}

Resultado<QList<QStringList>> SessaoTsql::consultar(const QString& sql)
{
    const Instrucao instrucao(pegas_->ligacao);
    QString texto = sql;
    if (!SQL_SUCCEEDED(SQLExecDirectW(instrucao.pega(), largo(texto), static_cast<SQLINTEGER>(texto.size()))))
        return falha(texto.left(200), SQL_HANDLE_STMT, instrucao.pega());
    SQLSMALLINT colunas = 0;
    // Counts the columns of the first result only; any later results of `sql` are never fetched.
    SQLNumResultCols(instrucao.pega(), &colunas);
    QList<QStringList> linhas;
    for (;;) {
        const SQLRETURN r = SQLFetch(instrucao.pega());
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) return falha(texto.left(200), SQL_HANDLE_STMT, instrucao.pega());
        QStringList linha;
        // Columns are read in increasing order, from 1, as SQLGetData expects within a row.
        for (SQLSMALLINT c = 1; c <= colunas; ++c) {
            Resultado<QString> valor = valorTexto(instrucao.pega(), static_cast<SQLUSMALLINT>(c));
            if (!valor) return valor.falha();
            linha << *valor;
        }
        linhas << linha;
    }
    return linhas;
}

}  // namespace m10::teste
