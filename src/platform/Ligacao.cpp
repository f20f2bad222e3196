/*
 * Opens one database connection from a connection text and passes its queries to whichever engine
 * the text selects. Abrir first drops any open engine. A text starting with PrefixoEmbutido names
 * a file for MotorSqlite; any other text is an ODBC text whose leading login-timeout attribute is
 * taken off before MotorOdbc gets the rest.
 */
#include "platform/Ligacao.h"

#include "platform/MotorOdbc.h"
#include "platform/MotorSqlite.h"
#include "platform/TextoLigacao.h"
#include "platform/TextoLigacaoOdbc.h"

#include <QFileInfo>

namespace m10 {

namespace {

// Our own login-timeout attribute leads the ODBC text; the driver never sees it.
int retirarTempoLigacao(QString& texto)
{
    // The attribute name must be followed directly by '='. For example, "NAME=20;Driver=x" returns
    // 20 and leaves "Driver=x".
    const QString prefixo = AtributoTempoLigacao.toString() + u'=';
    if (!texto.startsWith(prefixo, Qt::CaseInsensitive)) return 0;
    const qsizetype fim = texto.indexOf(u';');
    // A value that is not a number reads as 0. With no ';' the value runs to the end of the text
    // and the whole text is removed.
    const int segundos = texto.mid(prefixo.size(), fim - prefixo.size()).toInt();
    texto.remove(0, fim < 0 ? texto.size() : fim + 1);
    return segundos;
}

constexpr int TempoLigacaoOmissao = 15;

}  // namespace

Ligacao::Ligacao() = default;

Ligacao::~Ligacao() = default;

Estado Ligacao::Abrir(const QString& textoLigacao, const EsperaBd& espera)
{
    Fechar();
    if (textoLigacao.startsWith(PrefixoEmbutido)) {
        const QString caminho = textoLigacao.mid(PrefixoEmbutido.size());
        // nomeBase_ is set before the engine opens, so it names the new database even when opening
        // fails.
        nomeBase_ = QFileInfo(caminho).completeBaseName();
        auto motor = MotorSqlite::Abrir(caminho, nomeBase_, espera);
        if (!motor) return motor.falha();
        motor_ = std::move(*motor);
        return {};
    }
    QString texto = textoLigacao;
    int segundos = retirarTempoLigacao(texto);
    // An attribute that is absent, zero or negative means the 15-second default.
    if (segundos <= 0) segundos = TempoLigacaoOmissao;
    nomeBase_ = atributoTextoLigacao(texto, u"Database");
    auto motor = MotorOdbc::Abrir(texto, segundos, nomeBase_, espera);
    if (!motor) return motor.falha();
    motor_ = std::move(*motor);
    return {};
}

Resultado<Registos> Ligacao::Consultar(const QString& sql)
{
    // Before a successful Abrir, or after Fechar, every query fails with this message.
    if (!motor_)
        return Falha{Origem::BaseDados, QStringLiteral("A ligação à base de dados não está aberta.")};
    return motor_->consultar(sql);
}

void Ligacao::Fechar()
{
    motor_.reset();
}

}  // namespace m10
