#include "declaration/execucao/ExecucaoDeclaracao.h"

#include "declaration/execucao/BaseVerificada.h"
#include "declaration/execucao/GravadorDiferido.h"
#include "declaration/execucao/LerMovimentos.h"
#include "declaration/execucao/ParametrosDosCampos.h"
#include "declaration/ficheiro/EscritorDeclaracao.h"

#include <memory>

namespace m10 {
namespace {

QString listaBases(const QStringList& bases)
{
    return bases.join(QStringLiteral(", "));
}

}  // namespace

QString ResultadoDeclaracao::textoIgnoradas(const QStringList& ignoradas)
{
    return (ignoradas.size() == 1
                ? QStringLiteral("A base de dados %1 foi ignorada: não é uma base de dados de salários desta "
                                 "aplicação.")
                : QStringLiteral(
                      "As bases de dados %1 foram ignoradas: não são bases de dados de salários desta "
                      "aplicação."))
        .arg(listaBases(ignoradas));
}

QString ResultadoDeclaracao::mensagem() const
{
    switch (desfecho) {
        case Desfecho::NadaEscolhido:
            return QStringLiteral("Deve selecionar pelo menos uma empresa!");
        case Desfecho::Concluida: {
            QString texto = QStringLiteral("Operação concluída!");
            // A file with no one in it is written as the layout allows, but
            // it is seldom what the clerk meant.
            if (funcionarios == 0) {
                texto += QStringLiteral(
                             "\nA declaração não tem funcionários: não há movimentos de %1 nas empresas "
                             "escolhidas.")
                             .arg(campos.ano.texto());
            }
            if (!ignoradas.isEmpty()) texto += u'\n' + textoIgnoradas(ignoradas);
            return texto;
        }
        case Desfecho::NenhumaValida:
            return textoIgnoradas(ignoradas) + u'\n' + TextoNadaGravado;
        case Desfecho::Falhou: {
            // Every database was read when only the saving failed.
            QString texto = baseFalhada.isEmpty()
                                ? falha.descricao
                                : QStringLiteral("A declaração parou na base de dados %1.\n%2")
                                      .arg(baseFalhada, falha.descricao);
            texto += u'\n' + TextoNadaGravado;
            if (!ignoradas.isEmpty()) texto += u'\n' + textoIgnoradas(ignoradas);
            return texto;
        }
        case Desfecho::FicheiroRecusado:
            return falha.descricao + u'\n' + TextoNadaGravado;
        case Desfecho::ParametrosEmFalta:
            return parametrosEmFalta(campos).join(u'\n');
    }
    return {};
}

ExecucaoDeclaracao::ExecucaoDeclaracao(LigadorBd& ligador, GravadorFicheiro& gravador, const Relogio& relogio)
    : ligador_(ligador), gravador_(gravador), relogio_(relogio)
{
}

ResultadoDeclaracao ExecucaoDeclaracao::executar(const CamposDeclaracao& campos,
                                                 const QStringList& escolhidas, TotaisDeclaracao& totais,
                                                 const ReceptorProgresso& progresso)
{
    ResultadoDeclaracao resultado;
    resultado.campos = campos;
    // Exactly as listed or given: " A" is another database than "A".
    const QStringList& nomes = escolhidas;
    if (nomes.isEmpty()) {
        resultado.desfecho = ResultadoDeclaracao::Desfecho::NadaEscolhido;
        return resultado;
    }

    // The file is saved once, after every chosen database was read: a
    // declaration short of one of them is never what the clerk asked for,
    // and must not replace the complete one on disk, whichever failed.
    GravadorDiferido diferido(gravador_);
    // Before any database is read: a path that cannot take a declaration
    // costs the user nothing, and no other run writes the file meanwhile.
    const Resultado<std::unique_ptr<ReservaFicheiro>> reserva = diferido.reservar(campos.ficheiro);
    if (!reserva) {
        resultado.desfecho = ResultadoDeclaracao::Desfecho::FicheiroRecusado;
        resultado.falha = reserva.falha();
        return resultado;
    }

    bool proporParametros = proporParametros_ && !parametrosEmFalta(campos).isEmpty();
    totais.Reset();
    QStringList basesDosSlots;  // the database of each slot, slot 1 first
    QStringList lidas;          // the databases the declaration kept back covers
    const int totalBases = static_cast<int>(nomes.size());
    for (int i = 0; i < totalBases; ++i) {
        const QString& nome = nomes[i];
        Progresso andamento{i + 1, totalBases, nome, 0, 0};
        if (progresso) progresso(andamento);

        auto falhar = [&](const Falha& falha) {
            resultado.desfecho = ResultadoDeclaracao::Desfecho::Falhou;
            resultado.baseFalhada = nome;
            resultado.falha = falha;
            return resultado;
        };

        // Closed whatever happens below; the run never holds a connection
        // between databases.
        Resultado<BaseVerificada> aberta = abrirVerificada(ligador_, nome, verificadas_.contains(nome), [&] {
            andamento.ligada = true;
            if (progresso) progresso(andamento);
        });
        if (!aberta) return falhar(aberta.falha());
        if (!aberta->verificacao) return falhar(aberta->verificacao.falha());
        if (!aberta->nossa) {
            resultado.ignoradas.append(nome);
            continue;
        }
        FonteDados& bd = *aberta->bd;
        if (proporParametros) {
            proporParametros = false;
            const qsizetype antes = parametrosEmFalta(resultado.campos).size();
            ParametrosDosCampos parametros(resultado.campos);
            if (const Estado lidos = LerParametros(bd, parametros); !lidos) return falhar(lidos.falha());
            const qsizetype depois = parametrosEmFalta(resultado.campos).size();
            if (depois < antes) resultado.parametrosDe = nome;
            if (depois > 0) {
                resultado.desfecho = ResultadoDeclaracao::Desfecho::ParametrosEmFalta;
                return resultado;
            }
        }
        const int antes = totais.N();
        const Estado lidos =
            LerMovimentos(bd, resultado.campos.ano, totais, [&](int funcionario, int totalFuncionarios) {
                if (!progresso) return;
                andamento.funcionario = funcionario;
                andamento.totalFuncionarios = totalFuncionarios;
                progresso(andamento);
            });
        if (!lidos) return falhar(lidos.falha());
        for (int slot = antes + 1; slot <= totais.N(); ++slot) basesDosSlots.append(nome);
        // Laid out now, so that a value the file cannot carry is told
        // against the database it came from; kept back, not yet saved.
        if (const Estado escrito = EscreveTxt(resultado.campos, totais, relogio_, diferido); !escrito) {
            return falhar(escrito.falha());
        }
        lidas.append(nome);
    }

    if (lidas.isEmpty()) {
        resultado.desfecho = ResultadoDeclaracao::Desfecho::NenhumaValida;
        return resultado;
    }
    if (const Estado gravado = diferido.concluir(); !gravado) {
        resultado.desfecho = ResultadoDeclaracao::Desfecho::Falhou;
        resultado.falha = gravado.falha();
        return resultado;
    }
    resultado.declaradas = lidas;
    resultado.desfecho = ResultadoDeclaracao::Desfecho::Concluida;
    resultado.funcionarios = totais.N();
    resultado.avisos = verificarNifs(resultado.campos, totais, relogio_.hoje());
    resultado.avisos.repetidos = nifsRepetidos(totais, basesDosSlots);
    return resultado;
}

}  // namespace m10
