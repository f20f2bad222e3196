#include "declaration/lote/ExecucaoLote.h"

#include "declaration/RazaoBreve.h"
#include "declaration/TextoAbreviado.h"
#include "declaration/execucao/BaseVerificada.h"
#include "declaration/execucao/ConclusaoDiferida.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/execucao/GravadorDiferido.h"
#include "declaration/execucao/ParametrosDosCampos.h"
#include "declaration/lote/FiosLote.h"
#include "declaration/lote/GravadorPartilhado.h"
#include "declaration/lote/JulgamentoLote.h"
#include "declaration/verificacao/AvisosNif.h"
#include "declaration/verificacao/NifValido.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace m10 {
namespace {

// Every database as the check left it, in list order: what was found, and
// the connection that found it, where it is kept for its company's declaration.
struct BasesVerificadas {
    std::vector<LeituraBase> leituras;
    std::vector<FonteAberta> abertas;
};

// The day a batch began, for every company's file: the same date whatever
// thread writes it, even past midnight. The system clock is read on the
// calling thread only: its time zone is guarded inside the C library, where
// ThreadSanitizer cannot see the lock.
class DiaDoLote final : public Relogio {
public:
    explicit DiaDoLote(QDate dia) : dia_(dia) {}
    QDate hoje() const override { return dia_; }

private:
    QDate dia_;
};

// Connects, checks that it is ours and reads its company record. When the
// check fails the record is still read, so that the failure falls on the
// company it belongs to. With `guardar`, a database read without a failure
// keeps its connection open (`aberta`), for its company's declaration.
LeituraBase lerBase(LigadorBd& ligador, const QString& nome, bool guardar, FonteAberta& aberta)
{
    LeituraBase leitura;
    leitura.situacao = LeituraBase::Situacao::Lida;
    Resultado<BaseVerificada> verificada = abrirVerificada(ligador, nome);
    if (!verificada) {
        leitura.falha = verificada.falha();
        return leitura;
    }
    if (!verificada->nossa) {
        leitura.situacao = LeituraBase::Situacao::Ignorada;
        return leitura;
    }
    if (!verificada->verificacao) leitura.falha = verificada->verificacao.falha();
    ParametrosDosCampos parametros(leitura.valores);
    // A value missing from the record is named as missing, NULL or empty alike.
    if (const Estado lidos = LerParametros(*verificada->bd, parametros, ColunaNula::EmFalta);
        !lidos && !leitura.falha)
        leitura.falha = lidos.falha();
    if (guardar && !leitura.falha) aberta = std::move(verificada->bd);
    return leitura;
}

// Connections left open by the check, each with its database's name.
using LigacoesVerificadas = std::vector<std::pair<QString, FonteAberta>>;

// A company's databases as their check left them: each handed over once,
// open; any other opened by the thread's own LigadorBd.
class LigadorVerificadas final : public LigadorBd {
public:
    LigadorVerificadas(LigadorBd& ligador, LigacoesVerificadas abertas)
        : ligador_(ligador), abertas_(std::move(abertas))
    {
    }

    QStringList nomes() const
    {
        QStringList nomes;
        for (const auto& [nome, ligacao] : abertas_) nomes.append(nome);
        return nomes;
    }

    Resultado<std::unique_ptr<FonteDados>> LIgarBd(const QString& nome) override
    {
        for (auto& [aberta, ligacao] : abertas_) {
            if (aberta == nome && ligacao) return ligacao.entregar();
        }
        return ligador_.LIgarBd(nome);
    }

private:
    LigadorBd& ligador_;
    LigacoesVerificadas abertas_;  // those not handed over are closed with it
};

// One company through the single run, its file kept back until the whole
// run is judged.
void declararEmpresa(EmpresaLote& empresa, const CamposDeclaracao& campos, bool estrito,
                     LigadorVerificadas& ligador, GravadorFicheiro& gravador, const Relogio& relogio)
{
    const auto falhar = [&](Falha falha, QString razao) {
        empresa.desfecho = EmpresaLote::Desfecho::Falhou;
        empresa.falha = std::move(falha);
        empresa.razao = std::move(razao);
    };
    GravadorDiferido diferido(gravador);
    ExecucaoDeclaracao execucao(ligador, diferido, relogio);
    execucao.jaVerificadas(ligador.nomes());
    TotaisDeclaracao totais;
    ResultadoDeclaracao resultado = execucao.executar(campos, empresa.bases, totais);
    using Desfecho = ResultadoDeclaracao::Desfecho;
    if (resultado.desfecho == Desfecho::Falhou && cancelada(resultado.falha)) {
        empresa.desfecho = EmpresaLote::Desfecho::NaoAlcancada;
        return;
    }
    // A database that stopped being ours since it was checked would leave
    // the file short of it.
    if ((resultado.desfecho == Desfecho::Concluida || resultado.desfecho == Desfecho::NenhumaValida) &&
        resultado.declaradas != empresa.bases) {
        return falhar(Falha{Origem::Dados, ResultadoDeclaracao::textoIgnoradas(resultado.ignoradas) + u'\n' +
                                               TextoNadaGravado},
                      QStringLiteral("base de dados que deixou de ser de salários"));
    }
    empresa.avisos = resultado.avisos;
    if (const std::optional<Falha> paragem = concluirDiferida(resultado, diferido, estrito)) {
        const bool recusadaPorEstrito = estrito && recusaEstrita(empresa.avisos);
        return falhar(*paragem, recusadaPorEstrito ? empresa.avisos.breve() : razaoBreve(*paragem));
    }
    if (resultado.desfecho != Desfecho::Concluida) {
        return falhar(Falha{resultado.falha.origem, resultado.mensagem(), resultado.falha.numero,
                            resultado.falha.causa},
                      razaoBreve(resultado.falha));
    }
    empresa.desfecho = EmpresaLote::Desfecho::Declarada;
    empresa.funcionarios = totais.N();
    for (std::size_t c = 0; c < Colunas.size(); ++c) empresa.totais[c] = totais.total(Colunas[c]);
}

// Every database checked and its company record read; the first
// `ligacoesGuardadas` keep their connections, where that is worth it.
BasesVerificadas verificarBases(FiosLote& fios, const PedidoLote& pedido)
{
    // Exactly as the server lists them: " A" is another database than "A".
    const QStringList& nomes = pedido.bases;
    const int total = static_cast<int>(nomes.size());
    BasesVerificadas bases;
    bases.leituras.resize(static_cast<std::size_t>(total));
    bases.abertas.resize(static_cast<std::size_t>(total));
    fios.executar(total, [&](LigadorBd& ligador, int indice) {
        const auto i = static_cast<std::size_t>(indice);
        fios.fila().comecar(ProgressoLote::Fase::Verificacao, total, nomes.at(indice));
        bases.leituras[i] =
            lerBase(ligador, nomes.at(indice),
                    indice < pedido.ligacoesGuardadas && ligador.valeGuardarLigacoes(), bases.abertas[i]);
        fios.fila().terminar(ProgressoLote::Fase::Verificacao);
    });
    return bases;
}

// The connections the check left open, by company chosen; the others are
// closed, so that no connection waits idle for the whole run.
std::vector<LigacoesVerificadas> entregarLigacoes(const Agrupamento& grupos, const Escolhidas& escolhidas,
                                                  std::vector<FonteAberta>& abertas)
{
    std::vector<LigacoesVerificadas> porEmpresa(escolhidas.empresas.size());
    for (std::size_t d = 0; d < escolhidas.empresas.size(); ++d) {
        const std::size_t e = escolhidas.empresas[d];
        const std::vector<std::size_t>& suas = grupos.bases[e];
        for (std::size_t b = 0; b < suas.size(); ++b) {
            if (abertas[suas[b]])
                porEmpresa[d].emplace_back(grupos.empresas[e].bases.at(static_cast<qsizetype>(b)),
                                           std::move(abertas[suas[b]]));
        }
    }
    for (FonteAberta& aberta : abertas) aberta.fechar();
    return porEmpresa;
}

}  // namespace

ExecucaoLote::ExecucaoLote(FabricaLigador fabrica, GravadorFicheiro& gravador, const Relogio& relogio)
    : fabrica_(std::move(fabrica)), gravador_(gravador), relogio_(relogio)
{
}

QString ExecucaoLote::ficheiroEmpresa(const QString& pasta, Ano ano, const QString& nif)
{
    return QDir(pasta).filePath(QStringLiteral("modelo10-%1-%2.txt").arg(ano.texto(), nif));
}

ResultadoLote ExecucaoLote::executar(const PedidoLote& pedido, const std::function<bool()>& cancelado)
{
    FiosLote fios(fabrica_, cancelado, pedido.ligacoes, progresso_, enquantoEspera_);
    BasesVerificadas bases = verificarBases(fios, pedido);

    ResultadoLote resultado;
    Agrupamento grupos = agrupar(pedido.bases, bases.leituras, pedido.comoDeixarDeFora, resultado);
    const bool incompleta = fios.parar() || !resultado.naoAlcancadas.isEmpty();
    Escolhidas escolhidas = escolherEmpresas(grupos, bases.leituras, pedido, incompleta);
    std::vector<EmpresaLote>& empresas = grupos.empresas;
    recusarFicheirosPartilhados(empresas, escolhidas.empresas, gravador_);

    {
        std::vector<LigacoesVerificadas> verificadas = entregarLigacoes(grupos, escolhidas, bases.abertas);
        GravadorPartilhado gravador(gravador_);
        const DiaDoLote dia(relogio_.hoje());
        const int total = static_cast<int>(escolhidas.empresas.size());
        fios.executar(total, [&](LigadorBd& ligadorFio, int indice) {
            const auto d = static_cast<std::size_t>(indice);
            EmpresaLote& empresa = empresas[escolhidas.empresas[d]];
            fios.fila().comecar(ProgressoLote::Fase::Declaracao, total, empresa.nif, empresa.bases);
            LigadorVerificadas ligador(ligadorFio, std::move(verificadas[d]));
            declararEmpresa(empresa, escolhidas.campos[escolhidas.empresas[d]], pedido.estrito, ligador,
                            gravador, dia);
            fios.fila().terminar(ProgressoLote::Fase::Declaracao);
        });
        // Those of companies never begun are closed here, on the calling thread.
    }

    resultado.empresas.reserve(static_cast<qsizetype>(empresas.size()));
    for (EmpresaLote& empresa : empresas) resultado.empresas.append(std::move(empresa));
    resultado.incompleto =
        !resultado.naoAlcancadas.isEmpty() || resultado.contar(EmpresaLote::Desfecho::NaoAlcancada) > 0;
    return resultado;
}

}  // namespace m10
