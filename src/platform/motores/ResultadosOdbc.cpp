/*
 * Reads one ODBC result set into LinhasConsulta. lerResultado describes every column and maps its
 * SQL type to a way of reading through colunaDoTipo. It then fetches row by row, and lerCelula
 * fetches each cell with SQLGetData in column order. A kind with no reading is stored as a label
 * in place of its value. A cell that fails, or cannot arrive whole, becomes an error that carries
 * the statement's diagnostics and the column's name, and registos is assigned only once every row
 * has been read.
 */
#include "platform/motores/ResultadosOdbc.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace m10 {
namespace {

// How a column's values are fetched and kept.
enum class Leitura { Texto, Decimal, Inteiro, Real, RealSimples, Outro };

// The reading chosen for a column and, for Leitura::Outro only, the label stored in place of each
// of its values.
struct ColunaOdbc {
    Leitura leitura;
    const char* descricao;  // of a kind no reading accepts
};

// Any type not listed here, including driver-specific codes other than the two named, falls to
// Outro with a generic label.
ColunaOdbc colunaDoTipo(SQLSMALLINT tipo)
{
    switch (tipo) {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return {Leitura::Texto, nullptr};
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            return {Leitura::Decimal, nullptr};
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            return {Leitura::Inteiro, nullptr};
        case SQL_REAL:
            return {Leitura::RealSimples, nullptr};
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return {Leitura::Real, nullptr};
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return {Leitura::Outro, "binário"};
        case SQL_DATETIME:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case -154:  // SQL Server's time
        case -155:  // SQL Server's datetimeoffset
            return {Leitura::Outro, "data ou hora"};
        case SQL_GUID:
            return {Leitura::Outro, "identificador"};
        default:
            return {Leitura::Outro, "de tipo desconhecido"};
    }
}

// Reads one column of the current row into the result. A value the driver
// cannot hand over whole is a failure, never a shorter or empty one.
bool lerCelula(SQLHSTMT instrucao, SQLUSMALLINT indice, const ColunaOdbc& coluna, LinhasConsulta& registos)
{
    // Set by SQLGetData to the value's length or to SQL_NULL_DATA, and each branch checks it for
    // null before using the value.
    SQLLEN indicador = 0;
    switch (coluna.leitura) {
        case Leitura::Inteiro: {
            SQLBIGINT valor = 0;
            if (!SQL_SUCCEEDED(SQLGetData(instrucao, indice, SQL_C_SBIGINT, &valor, 0, &indicador)))
                return false;
            if (indicador == SQL_NULL_DATA)
                registos.acrescentarNulo();
            else
                registos.acrescentarInteiro(valor);
            return true;
        }
        case Leitura::Real: {
            SQLDOUBLE valor = 0;
            if (!SQL_SUCCEEDED(SQLGetData(instrucao, indice, SQL_C_DOUBLE, &valor, 0, &indicador)))
                return false;
            if (indicador == SQL_NULL_DATA)
                registos.acrescentarNulo();
            else
                registos.acrescentarReal(valor);
            return true;
        }
        case Leitura::RealSimples: {
            SQLREAL valor = 0;
            if (!SQL_SUCCEEDED(SQLGetData(instrucao, indice, SQL_C_FLOAT, &valor, 0, &indicador)))
                return false;
            if (indicador == SQL_NULL_DATA)
                registos.acrescentarNulo();
            else
                registos.acrescentarRealSimples(valor);
            return true;
        }
        case Leitura::Decimal: {
            // Exact decimal text: at most 38 digits, a sign and a point.
            std::array<char, 128> texto{};
            const SQLRETURN r = SQLGetData(instrucao, indice, SQL_C_CHAR, texto.data(),
                                           static_cast<SQLLEN>(texto.size()), &indicador);
            if (!SQL_SUCCEEDED(r)) return false;
            if (indicador == SQL_NULL_DATA) {
                registos.acrescentarNulo();
                return true;
            }
            // An indicator of 128 or more, or an unknown total, means the 128-byte buffer (one
            // byte of which holds the terminator) could not take the whole text, so the cell fails
            // instead of keeping a cut decimal.
            if (indicador == SQL_NO_TOTAL || indicador >= static_cast<SQLLEN>(texto.size())) return false;
            registos.acrescentarDecimal(QByteArrayView(texto.data(), indicador));
            return true;
        }
        case Leitura::Texto: {
            // Read in pieces until the driver says it has given everything.
            std::array<SQLWCHAR, 2048> pedaco{};
            // Capacity is given in bytes, and one unit is left for the terminator, so a piece
            // holds at most 2047 characters.
            const SQLLEN capacidade = static_cast<SQLLEN>(pedaco.size() * sizeof(SQLWCHAR));
            QString todo;
            bool partido = false;
            for (;;) {
                const SQLRETURN r =
                    SQLGetData(instrucao, indice, SQL_C_WCHAR, pedaco.data(), capacidade, &indicador);
                // SQL_NO_DATA ends the loop only after at least one piece has been read; on the
                // first call it counts as a failure.
                if (r == SQL_NO_DATA && partido) break;
                if (!SQL_SUCCEEDED(r)) return false;
                if (indicador == SQL_NULL_DATA) {
                    registos.acrescentarNulo();
                    return true;
                }
                // The piece is the last one when the indicator gives the remaining length and that
                // length fits before the terminator; otherwise the buffer is full with 2047 units.
                // Example: with 2-byte units, 5000 characters report 10000 bytes, more than 4094,
                // so 2047 units are kept and the next call reports the rest.
                const bool inteiro =
                    indicador != SQL_NO_TOTAL && indicador <= capacidade - SQLLEN(sizeof(SQLWCHAR));
                const qsizetype unidades = inteiro ? indicador / SQLLEN(sizeof(SQLWCHAR))
                                                   : static_cast<qsizetype>(pedaco.size()) - 1;
                // A value that fits in its first piece goes straight in, without building the
                // accumulated QString.
                if (inteiro && !partido) {
                    registos.acrescentarTexto(
                        QStringView(reinterpret_cast<const char16_t*>(pedaco.data()), unidades));
                    return true;
                }
                todo.append(deLargo(pedaco.data(), unidades));
                partido = true;
                // A final piece ends the loop, and a full piece loops back for more.
                if (inteiro) break;
            }
            registos.acrescentarTexto(QStringView(todo));
            return true;
        }
        case Leitura::Outro:
            registos.acrescentarOutro(coluna.descricao);
            return true;
    }
    // Reached only for a Leitura value the switch does not handle, which counts as a failed read.
    return false;
}

}  // namespace

std::optional<ErroMotor> lerResultado(SQLHSTMT instrucao, SQLSMALLINT numeroColunas, LinhasConsulta& registos)
{
    QStringList nomes;
    std::vector<ColunaOdbc> colunas;
    // ODBC numbers columns from 1, so colunas and nomes are indexed with c - 1.
    for (SQLUSMALLINT c = 1; c <= numeroColunas; ++c) {
        std::array<SQLWCHAR, 256> nome{};
        SQLSMALLINT comprimento = 0, tipo = 0, casas = 0, nulo = 0;
        SQLULEN tamanho = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(instrucao, c, nome.data(), static_cast<SQLSMALLINT>(nome.size()),
                                           &comprimento, &tipo, &tamanho, &casas, &nulo)))
            return diagnostico(SQL_HANDLE_STMT, instrucao, FaseOdbc::Consulta);
        // The reported name length can exceed the 256-unit buffer, so it is capped at 255, within
        // what the driver wrote before the terminator.
        nomes << deLargo(nome.data(), std::min<qsizetype>(comprimento, nome.size() - 1));
        colunas.push_back(colunaDoTipo(tipo));
    }
    LinhasConsulta lidos(nomes);
    SQLRETURN r = SQL_SUCCESS;
    // Any return other than SQL_NO_DATA goes through erroDaChamada, which can turn it into the
    // result's error.
    while ((r = SQLFetch(instrucao)) != SQL_NO_DATA) {
        if (std::optional<ErroMotor> erro = erroDaChamada(r, instrucao)) return erro;
        for (SQLUSMALLINT c = 1; c <= numeroColunas; ++c) {
            if (!lerCelula(instrucao, c, colunas[c - 1], lidos)) {
                // The diagnostic text follows the column's name, and trimmed drops the trailing
                // space when the driver gave no text.
                ErroMotor erro = diagnostico(SQL_HANDLE_STMT, instrucao, FaseOdbc::Consulta);
                erro.texto = QStringLiteral("Não foi possível ler intacto o valor da coluna %1. %2")
                                 .arg(nomes[c - 1], erro.texto)
                                 .trimmed();
                return erro;
            }
        }
    }
    // registos is untouched on every failure path and is replaced only after all rows were read.
    registos = std::move(lidos);
    return std::nullopt;
}

}  // namespace m10
