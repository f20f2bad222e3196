#include "platform/motores/MotorSqlite.h"

#include "platform/motores/ErroBaseDados.h"
#include "platform/motores/ServidorEmbutido.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <thread>

namespace m10 {

namespace {

using Cronometro = std::chrono::steady_clock;

constexpr auto IntervaloEventos = std::chrono::milliseconds(50);
constexpr int InstrucoesEntreVerificacoes = 20000;

QString textoSqlite(sqlite3* bd)
{
    return QString::fromUtf8(sqlite3_errmsg(bd));
}

Causa causaSqlite(int codigo, const QString& texto)
{
    switch (codigo & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Causa::BaseOcupada;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Causa::BaseDanificada;
        case SQLITE_ERROR:
            if (texto.startsWith(QStringLiteral("no such table")) ||
                texto.startsWith(QStringLiteral("no such column")))
                return Causa::ObjetoInexistente;
            break;
        default:
            break;
    }
    return Causa::Outra;
}

}  // namespace

Resultado<std::unique_ptr<MotorBd>> MotorSqlite::Abrir(const DescricaoLigacao& descricao, EsperaBd espera)
{
    const QString& caminho = descricao.ficheiro;
    const QString& nomeBase = descricao.baseDados;
    const QFileInfo ficheiro(caminho);
    // "UP.DB" is not the database UP on any system, as it is not listed.
    if (!existeComEsseNome(caminho)) {
        // Read-only opening would fail too, but less clearly.
        return Falha{Origem::BaseDados,
                     QStringLiteral("A base de dados %1 não existe (%2).")
                         .arg(nomeBase, QDir::toNativeSeparators(caminho)),
                     2};
    }
    // The library would take an empty file for an empty database, without
    // the tables of a payroll database: a company that quietly is not one.
    if (ficheiro.size() == 0) {
        return falhaBaseDados({Causa::BaseDanificada, {}, QStringLiteral("O ficheiro está vazio.")},
                              introducaoLigar(nomeBase));
    }
    sqlite3* bd = nullptr;
    // One thread uses a connection at a time (a parallel run opens one per
    // thread): the library's own locks on every call would buy nothing.
    const int aberta = sqlite3_open_v2(caminho.toUtf8().constData(), &bd,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (aberta != SQLITE_OK) {
        const QString texto = bd ? textoSqlite(bd) : QString::fromUtf8(sqlite3_errstr(aberta));
        sqlite3_close(bd);
        return falhaBaseDados({causaSqlite(aberta, texto), aberta, texto}, introducaoLigar(nomeBase));
    }
    sqlite3_extended_result_codes(bd, 1);
    return std::unique_ptr<MotorBd>(
        new MotorSqlite(bd, nomeBase, descricao.limiteConsulta, std::move(espera)));
}

MotorSqlite::MotorSqlite(sqlite3* bd, QString nomeBase, std::chrono::seconds limiteConsulta, EsperaBd espera)
    : bd_(bd), nomeBase_(std::move(nomeBase)), limiteConsulta_(limiteConsulta), espera_(std::move(espera))
{
    sqlite3_progress_handler(bd_, InstrucoesEntreVerificacoes, &MotorSqlite::aoProgredir, this);
    sqlite3_busy_handler(bd_, &MotorSqlite::aoEncontrarBloqueio, this);
}

MotorSqlite::~MotorSqlite()
{
    sqlite3_close(bd_);
}

// Whether the query under way must stop now, and why; lets the window breathe.
bool MotorSqlite::interromper()
{
    const Cronometro::time_point agora = Cronometro::now();
    if (espera_.cancelado && espera_.cancelado()) {
        interrupcao_ = Causa::Cancelada;
        return true;
    }
    if (agora - inicio_ >= limiteConsulta_) {
        interrupcao_ = Causa::TempoEsgotado;
        return true;
    }
    if (espera_.processarEventos && agora - ultimosEventos_ >= IntervaloEventos) {
        ultimosEventos_ = agora;
        espera_.processarEventos();
    }
    return false;
}

int MotorSqlite::aoProgredir(void* motor)
{
    return static_cast<MotorSqlite*>(motor)->interromper() ? 1 : 0;
}

// The wait is the connection's, not each query's: a database held locked is
// waited for once, however many queries meet the lock (a check and the
// company record after it wait no longer than one of them would).
int MotorSqlite::aoEncontrarBloqueio(void* motor, int)
{
    auto* eu = static_cast<MotorSqlite*>(motor);
    if (eu->bloqueioEsperado_ >= eu->espera_.esperaBloqueio) return 0;
    if (eu->interromper()) return 0;
    const Cronometro::time_point antes = Cronometro::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    eu->bloqueioEsperado_ += std::chrono::duration_cast<std::chrono::milliseconds>(Cronometro::now() - antes);
    return 1;
}

Resultado<LinhasConsulta> MotorSqlite::consultar(const QString& sql)
{
    inicio_ = Cronometro::now();
    ultimosEventos_ = inicio_;
    interrupcao_ = Causa::Outra;
    const QString introducao = introducaoConsulta(nomeBase_);
    auto falhar = [&](int codigo, sqlite3_stmt* consulta) -> Falha {
        const QString texto = textoSqlite(bd_);
        sqlite3_finalize(consulta);
        Causa causa = causaSqlite(codigo, texto);
        if ((codigo & 0xff) == SQLITE_INTERRUPT) causa = interrupcao_;
        return falhaBaseDados({causa, codigo, texto}, introducao, {limiteConsulta_, {}, false});
    };

    // A short query may never reach the progress handler: a cancel made
    // between queries is seen here.
    if (espera_.cancelado && espera_.cancelado())
        return falhaBaseDados({Causa::Cancelada, {}, {}}, introducao);

    sqlite3_stmt* consulta = nullptr;
    const int preparada =
        sqlite3_prepare16_v2(bd_, sql.utf16(), static_cast<int>(sql.size() * 2), &consulta, nullptr);
    if (preparada != SQLITE_OK) return falhar(preparada, consulta);
    if (!consulta) return LinhasConsulta();  // only blanks or a comment

    const int colunas = sqlite3_column_count(consulta);
    QStringList nomes;
    nomes.reserve(colunas);
    for (int c = 0; c < colunas; ++c) nomes.append(QString::fromUtf8(sqlite3_column_name(consulta, c)));
    LinhasConsulta registos(std::move(nomes));

    int passo = SQLITE_ROW;
    while ((passo = sqlite3_step(consulta)) == SQLITE_ROW) {
        for (int c = 0; c < colunas; ++c) {
            switch (sqlite3_column_type(consulta, c)) {
                case SQLITE_INTEGER:
                    registos.acrescentarInteiro(sqlite3_column_int64(consulta, c));
                    break;
                case SQLITE_FLOAT:
                    registos.acrescentarReal(sqlite3_column_double(consulta, c));
                    break;
                case SQLITE_TEXT: {
                    const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(consulta, c));
                    if (!texto) return falhar(sqlite3_errcode(bd_), consulta);  // out of memory
                    registos.acrescentarTexto(QByteArrayView(texto, sqlite3_column_bytes(consulta, c)));
                    break;
                }
                case SQLITE_NULL:
                    registos.acrescentarNulo();
                    break;
                default:
                    registos.acrescentarOutro("binário");
            }
        }
    }
    if (passo != SQLITE_DONE) return falhar(passo, consulta);
    sqlite3_finalize(consulta);
    return registos;
}

}  // namespace m10
