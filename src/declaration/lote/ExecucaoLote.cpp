#include "declaration/lote/ExecucaoLote.h"

#include "declaration/RazaoBreve.h"
#include "declaration/TextoAbreviado.h"
#include "declaration/execucao/BaseVerificada.h"
#include "declaration/execucao/ConclusaoDiferida.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/execucao/GravadorDiferido.h"
#include "declaration/execucao/ParametrosDosCampos.h"
#include "declaration/lote/TrabalhoParalelo.h"
#include "declaration/verificacao/AvisosNif.h"
#include "declaration/verificacao/NifValido.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

namespace m10 {
namespace {

// A database as the first phase found it.
struct LeituraBase {
    enum class Situacao { NaoLida, Ignorada, Lida };
    Situacao situacao = Situacao::NaoLida;
    CamposDeclaracao valores;    // the company values of its record, as far as they were read
    std::optional<Falha> falha;  // connecting, checking or reading its record failed
    FonteAberta aberta;          // the connection that read it, kept for its company's declaration
};

// Why a company is not declared.
struct Recusa {
    Falha falha;
    QString razao;
};

// One saver for every thread, one call at a time.
class GravadorPartilhado final : public GravadorFicheiro {
public:
    explicit GravadorPartilhado(GravadorFicheiro& destino) : destino_(destino) {}

    Resultado<std::unique_ptr<ReservaFicheiro>> reservar(const QString& caminho) override
    {
        const std::lock_guard<std::mutex> l(trinco_);
        return destino_.reservar(caminho);
    }

    Estado gravar(const QString& caminho, const QByteArray& conteudo) override
    {
        const std::lock_guard<std::mutex> l(trinco_);
        return destino_.gravar(caminho, conteudo);
    }

    QString identidade(const QString& caminho) const override { return destino_.identidade(caminho); }

private:
    GravadorFicheiro& destino_;
    std::mutex trinco_;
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

// What the threads report, kept until the calling thread hands it on.
class FilaProgresso {
public:
    // The next item of `fase` is begun: counted and told in the same step,
    // so that the positions arrive in order.
    void comecar(ProgressoLote::Fase fase, int total, const QString& nome, const QStringList& bases = {})
    {
        const std::lock_guard<std::mutex> l(trinco_);
        ProgressoLote& atual = fase == ProgressoLote::Fase::Verificacao ? verificacao_ : declaracao_;
        atual.fase = fase;
        atual.total = total;
        ++atual.posicao;
        atual.nome = nome;
        atual.bases = bases;
        pendentes_.push_back(atual);
    }

    // An item of `fase` is done.
    void terminar(ProgressoLote::Fase fase)
    {
        const std::lock_guard<std::mutex> l(trinco_);
        ProgressoLote& atual = fase == ProgressoLote::Fase::Verificacao ? verificacao_ : declaracao_;
        ++atual.terminados;
        pendentes_.push_back(atual);
    }

    void entregar(const ReceptorProgressoLote& receptor)
    {
        std::vector<ProgressoLote> agora;
        {
            const std::lock_guard<std::mutex> l(trinco_);
            agora.swap(pendentes_);
        }
        if (!receptor) return;
        for (const ProgressoLote& p : agora) receptor(p);
    }

private:
    std::mutex trinco_;
    std::vector<ProgressoLote> pendentes_;
    ProgressoLote verificacao_;
    ProgressoLote declaracao_;
};

// Each thread's own way to the databases, made on that thread when it first needs it.
class LigadoresPorFio {
public:
    LigadoresPorFio(const FabricaLigador& fabrica, const std::function<bool()>& cancelado, int fios)
        : fabrica_(fabrica), cancelado_(cancelado), ligadores_(static_cast<std::size_t>(fios))
    {
    }

    LigadorBd& de(int fio)
    {
        std::unique_ptr<LigadorBd>& ligador = ligadores_[static_cast<std::size_t>(fio)];
        if (!ligador) ligador = fabrica_(cancelado_);
        return *ligador;
    }

private:
    const FabricaLigador& fabrica_;
    const std::function<bool()>& cancelado_;
    std::vector<std::unique_ptr<LigadorBd>> ligadores_;
};

bool cancelada(const Falha& falha)
{
    return falha.causa == Causa::Cancelada;
}

// Connects, checks that it is ours and reads its company record. When the
// check fails the record is still read, so that the failure falls on the
// company it belongs to. With `guardar`, a database read without a failure
// keeps its connection open, for its company's declaration.
LeituraBase lerBase(LigadorBd& ligador, const QString& nome, bool guardar)
{
    LeituraBase leitura;
    leitura.situacao = LeituraBase::Situacao::Lida;
    Resultado<BaseVerificada> aberta = abrirVerificada(ligador, nome);
    if (!aberta) {
        leitura.falha = aberta.falha();
        return leitura;
    }
    if (!aberta->nossa) {
        leitura.situacao = LeituraBase::Situacao::Ignorada;
        return leitura;
    }
    if (!aberta->verificacao) leitura.falha = aberta->verificacao.falha();
    ParametrosDosCampos parametros(leitura.valores);
    // A value missing from the record is named as missing, NULL or empty alike.
    if (const Estado lidos = LerParametros(*aberta->bd, parametros, ColunaNula::EmFalta);
        !lidos && !leitura.falha)
        leitura.falha = lidos.falha();
    if (guardar && !leitura.falha) leitura.aberta = std::move(aberta->bd);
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

// A database of a known company that failed while it was checked and its
// company record read.
Falha falhaVerificacao(const QString& nome, const Falha& falha)
{
    return Falha{falha.origem,
                 QStringLiteral("A verificação da base de dados %1 falhou.\n%2\n%3")
                     .arg(nome, falha.descricao, TextoNadaGravado),
                 falha.numero, falha.causa};
}

Falha falhaDados(const QString& descricao)
{
    return Falha{Origem::Dados, descricao + u'\n' + TextoNadaGravado};
}

QString faltaValor(const QString& nome, const DefinicaoCampo& campo)
{
    return QStringLiteral(
               "O registo da empresa da base de dados %1 (tabela Empresa, numreg 1) não tem %2 "
               "(coluna %3).")
        .arg(nome, campo.nome, campo.colunaEmpresa);
}

QString valorCitado(const QString& valor)
{
    return u'"' + textoAbreviado(valor) + u'"';
}

// Whether a company can be declared from the records of its databases, and
// with which values.
std::optional<Recusa> julgarEmpresa(const QStringList& nomes, const std::vector<LeituraBase*>& leituras,
                                    bool estrito)
{
    for (std::size_t i = 0; i < leituras.size(); ++i) {
        if (leituras[i]->falha) {
            const Falha& falha = *leituras[i]->falha;
            return Recusa{falhaVerificacao(nomes[static_cast<qsizetype>(i)], falha), razaoBreve(falha)};
        }
    }
    const CamposDeclaracao& primeira = leituras.front()->valores;
    if (!noveAlgarismos(primeira.nif)) {
        return Recusa{falhaDados(QStringLiteral("O NIF da empresa, %1, não tem 9 algarismos: não pode dar "
                                                "nome a um ficheiro de declaração.")
                                     .arg(valorCitado(primeira.nif))),
                      QStringLiteral("NIF sem 9 algarismos")};
    }

    QStringList faltas;
    QStringList nomesEmFalta;
    for (const CampoDeclaracao parametro : ParametrosEmpresa) {
        const DefinicaoCampo& campo = definicaoCampo(parametro);
        for (std::size_t i = 0; i < leituras.size(); ++i) {
            if (!valorParametro(leituras[i]->valores, parametro).isEmpty()) continue;
            faltas.append(faltaValor(nomes[static_cast<qsizetype>(i)], campo));
            if (!nomesEmFalta.contains(campo.nome)) nomesEmFalta.append(campo.nome.toString());
        }
    }
    if (!faltas.isEmpty())
        return Recusa{falhaDados(faltas.join(u'\n')),
                      QStringLiteral("falta ") + nomesEmFalta.join(QStringLiteral(", "))};

    // One declaration carries one tax office, one accountant and one
    // representative: which database is right is not ours to guess.
    QStringList diferencas;
    for (const CampoDeclaracao parametro : ParametrosEmpresa) {
        if (parametro == CampoDeclaracao::Nif) continue;  // what grouped them
        const QString valor = valorParametro(primeira, parametro);
        bool iguais = true;
        for (const LeituraBase* leitura : leituras)
            iguais = iguais && valorParametro(leitura->valores, parametro) == valor;
        if (iguais) continue;
        QStringList valores;
        for (std::size_t i = 0; i < leituras.size(); ++i) {
            valores.append(QStringLiteral("%1 na base de dados %2")
                               .arg(valorCitado(valorParametro(leituras[i]->valores, parametro)),
                                    nomes[static_cast<qsizetype>(i)]));
        }
        diferencas.append(QStringLiteral("As bases de dados da empresa não indicam o mesmo valor de %1: %2.")
                              .arg(definicaoCampo(parametro).nome, valores.join(QStringLiteral(", "))));
    }
    if (!diferencas.isEmpty())
        return Recusa{falhaDados(diferencas.join(u'\n')),
                      QStringLiteral("valores diferentes nas bases de dados")};

    if (estrito) {
        // The company record carries no year: it is judged with the run.
        const AvisosNif avisos = verificarNifs(primeira, TotaisDeclaracao(), QDate());
        if (std::optional<Falha> recusa = recusaEstrita(avisos)) return Recusa{*recusa, avisos.breve()};
    }
    return std::nullopt;
}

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
    if ((resultado.desfecho == Desfecho::Escrito || resultado.desfecho == Desfecho::NenhumaValida) &&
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
    if (resultado.desfecho != Desfecho::Escrito) {
        return falhar(Falha{resultado.falha.origem, resultado.mensagem(), resultado.falha.numero,
                            resultado.falha.causa},
                      razaoBreve(resultado.falha));
    }
    empresa.desfecho = EmpresaLote::Desfecho::Declarada;
    empresa.funcionarios = totais.N();
    for (std::size_t c = 0; c < Colunas.size(); ++c) empresa.totais[c] = totais.total(Colunas[c]);
}

// Why no company is declared while this database's company is not known,
// and how to declare the others without it.
QString consequenciaSemEmpresa(const QString& nome, const QString& comoDeixarDeFora)
{
    QString texto = QStringLiteral(
        "Pode ser de qualquer uma das empresas, e a declaração dessa empresa ficaria sem ela: nenhuma "
        "declaração foi gravada.");
    if (!comoDeixarDeFora.isEmpty()) {
        texto += QStringLiteral(
                     " Resolva a falha e repita; ou, para declarar as outras empresas sem ela, %1. Se ela "
                     "for de uma empresa com outras bases de dados, deixe-as também de fora, ou essa "
                     "empresa fica declarada sem ela.")
                     .arg(comoDeixarDeFora.arg(nome));
    }
    return texto;
}

// A database whose company is not known: a line of its own.
EmpresaLote empresaDesconhecida(const QString& nome, const LeituraBase& leitura,
                                const QString& comoDeixarDeFora)
{
    EmpresaLote semEmpresa;
    semEmpresa.bases = {nome};
    semEmpresa.desfecho = EmpresaLote::Desfecho::Falhou;
    const QString consequencia = consequenciaSemEmpresa(nome, comoDeixarDeFora);
    if (leitura.falha) {
        const Falha& falha = *leitura.falha;
        semEmpresa.falha =
            Falha{falha.origem,
                  QStringLiteral("A verificação da base de dados %1 falhou antes de se saber de "
                                 "que empresa é.\n%2\n%3")
                      .arg(nome, falha.descricao, consequencia),
                  falha.numero, falha.causa};
        semEmpresa.razao = razaoBreve(falha);
    } else {
        semEmpresa.falha =
            Falha{Origem::Dados, faltaValor(nome, definicaoCampo(CampoDeclaracao::Nif)) +
                                     QStringLiteral(" Não se sabe de que empresa é.\n") + consequencia};
        semEmpresa.razao = QStringLiteral("sem NIF da empresa");
    }
    return semEmpresa;
}

// The databases by company, each company at the place of its first
// database; what is not a company goes to `resultado`.
struct Agrupamento {
    std::vector<EmpresaLote> empresas;
    std::vector<std::vector<LeituraBase*>> leituras;  // each company's, in its order
};

Agrupamento agrupar(const QStringList& nomes, std::vector<LeituraBase>& leituras,
                    const QString& comoDeixarDeFora, ResultadoLote& resultado)
{
    Agrupamento grupos;
    QHash<QString, std::size_t> porNif;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        LeituraBase& leitura = leituras[static_cast<std::size_t>(i)];
        const QString& nome = nomes.at(i);
        if (leitura.situacao == LeituraBase::Situacao::Ignorada) {
            resultado.ignoradas.append(nome);
            continue;
        }
        const QString& nif = leitura.valores.nif;
        if (leitura.situacao == LeituraBase::Situacao::NaoLida ||
            (nif.isEmpty() && leitura.falha && cancelada(*leitura.falha))) {
            resultado.naoAlcancadas.append(nome);
            continue;
        }
        if (nif.isEmpty()) {
            grupos.empresas.push_back(empresaDesconhecida(nome, leitura, comoDeixarDeFora));
            grupos.leituras.emplace_back();
            continue;
        }
        const auto existente = porNif.constFind(nif);
        if (existente != porNif.cend()) {
            grupos.empresas[*existente].bases.append(nome);
            grupos.leituras[*existente].push_back(&leitura);
            continue;
        }
        porNif.insert(nif, grupos.empresas.size());
        EmpresaLote empresa;
        empresa.nif = nif;
        empresa.bases = {nome};
        grupos.empresas.push_back(std::move(empresa));
        grupos.leituras.push_back({&leitura});
    }
    return grupos;
}

// A company that passed, kept back by databases whose company is not known.
void reter(EmpresaLote& empresa, const QStringList& semEmpresa)
{
    const QString lista = semEmpresa.join(QStringLiteral(", "));
    const bool uma = semEmpresa.size() == 1;
    empresa.desfecho = EmpresaLote::Desfecho::Retida;
    empresa.falha = Falha{
        Origem::Dados,
        (uma ? QStringLiteral("A empresa não foi declarada: a base de dados %1 falhou antes de se saber de "
                              "que empresa é, e pode ser desta.")
             : QStringLiteral("A empresa não foi declarada: as bases de dados %1 falharam antes de se saber "
                              "de que empresa são, e podem ser desta."))
                .arg(lista) +
            u'\n' + TextoNadaGravado};
    empresa.razao = (uma ? QStringLiteral("por causa da base de dados %1")
                         : QStringLiteral("por causa das bases de dados %1"))
                        .arg(lista);
}

// Companies whose files are one file (a link the clerk made between them):
// a declaration would replace another's. They are refused, before any is
// declared; the others go on.
void recusarFicheirosPartilhados(std::vector<EmpresaLote>& empresas, std::vector<std::size_t>& aDeclarar,
                                 const GravadorFicheiro& gravador)
{
    std::vector<QString> identidades;
    QHash<QString, int> quantas;
    for (const std::size_t e : aDeclarar) {
        identidades.push_back(gravador.identidade(empresas[e].ficheiro));
        ++quantas[identidades.back()];
    }
    std::vector<std::size_t> restantes;
    for (std::size_t i = 0; i < aDeclarar.size(); ++i) {
        if (quantas.value(identidades[i]) == 1) {
            restantes.push_back(aDeclarar[i]);
            continue;
        }
        QStringList outras;
        QStringList nifs;
        for (std::size_t j = 0; j < aDeclarar.size(); ++j) {
            if (j == i || identidades[j] != identidades[i]) continue;
            const EmpresaLote& outra = empresas[aDeclarar[j]];
            outras.append(QStringLiteral("o da empresa %1 (\"%2\")")
                              .arg(outra.nif, QDir::toNativeSeparators(outra.ficheiro)));
            nifs.append(outra.nif);
        }
        EmpresaLote& empresa = empresas[aDeclarar[i]];
        empresa.desfecho = EmpresaLote::Desfecho::Falhou;
        empresa.falha = Falha{
            Origem::Ficheiro,
            QStringLiteral("O ficheiro da declaração, \"%1\", é o mesmo ficheiro que %2: uma ligação leva de "
                           "um ao outro, e uma declaração substituiria a outra. Desfaça a ligação e repita.")
                    .arg(QDir::toNativeSeparators(empresa.ficheiro), outras.join(QStringLiteral(", "))) +
                u'\n' + TextoNadaGravado};
        empresa.razao =
            QStringLiteral("o mesmo ficheiro que o da empresa %1").arg(nifs.join(QStringLiteral(", ")));
    }
    aDeclarar = std::move(restantes);
}

// The threads of a run, and how the calling thread waits for them.
class Fios {
public:
    Fios(const FabricaLigador& fabrica, const std::function<bool()>& cancelado, int quantos,
         const ReceptorProgressoLote& progresso, const std::function<void()>& enquantoEspera)
        : fabrica_(fabrica),
          cancelado_(cancelado),
          quantos_(std::max(1, quantos)),
          progresso_(progresso),
          enquantoEspera_(enquantoEspera)
    {
    }

    bool parar() const { return cancelado_ && cancelado_(); }
    FilaProgresso& fila() { return fila_; }

    // `tarefa` once for each index below `total`, on up to `quantos` threads,
    // each with its own LigadorBd.
    void executar(int total, const std::function<void(LigadorBd& ligador, int indice)>& tarefa)
    {
        LigadoresPorFio ligadores(fabrica_, cancelado_, quantos_);
        executarEmParalelo(
            total, quantos_, [&](int fio, int indice) { tarefa(ligadores.de(fio), indice); },
            [this] { return parar(); },
            [this] {
                fila_.entregar(progresso_);
                if (enquantoEspera_) enquantoEspera_();
            });
    }

private:
    const FabricaLigador& fabrica_;
    const std::function<bool()>& cancelado_;
    int quantos_;
    const ReceptorProgressoLote& progresso_;
    const std::function<void()>& enquantoEspera_;
    FilaProgresso fila_;
};

// Every database checked and its company record read; the first
// `ligacoesGuardadas` keep their connections, where that is worth it.
std::vector<LeituraBase> verificarBases(Fios& fios, const PedidoLote& pedido)
{
    // Exactly as the server lists them: " A" is another database than "A".
    const QStringList& nomes = pedido.bases;
    const int total = static_cast<int>(nomes.size());
    std::vector<LeituraBase> leituras(static_cast<std::size_t>(total));
    fios.executar(total, [&](LigadorBd& ligador, int indice) {
        fios.fila().comecar(ProgressoLote::Fase::Verificacao, total, nomes.at(indice));
        leituras[static_cast<std::size_t>(indice)] = lerBase(
            ligador, nomes.at(indice), indice < pedido.ligacoesGuardadas && ligador.valeGuardarLigacoes());
        fios.fila().terminar(ProgressoLote::Fase::Verificacao);
    });
    return leituras;
}

// The companies that are declared, with the values of each one's file.
struct Escolhidas {
    std::vector<std::size_t> empresas;     // their places in the grouping
    std::vector<CamposDeclaracao> campos;  // by place in the grouping
};

// Each known company judged from its records: those that pass are chosen,
// the others get why not. `incompleta`: some database was not read, and
// declaring now could leave it out of its company.
Escolhidas escolherEmpresas(Agrupamento& grupos, const PedidoLote& pedido, bool incompleta)
{
    std::vector<EmpresaLote>& empresas = grupos.empresas;
    QStringList semEmpresa;
    for (const EmpresaLote& empresa : empresas) {
        if (!empresa.conhecida()) semEmpresa += empresa.bases;
    }
    Escolhidas escolhidas;
    escolhidas.campos.resize(empresas.size());
    for (std::size_t e = 0; e < empresas.size(); ++e) {
        EmpresaLote& empresa = empresas[e];
        if (!empresa.conhecida()) continue;
        const std::vector<LeituraBase*>& suas = grupos.leituras[e];
        const bool algumaCancelada = std::any_of(suas.cbegin(), suas.cend(), [](const LeituraBase* l) {
            return l->falha && cancelada(*l->falha);
        });
        if (incompleta || algumaCancelada) continue;
        if (std::optional<Recusa> recusa = julgarEmpresa(empresa.bases, suas, pedido.estrito)) {
            empresa.desfecho = EmpresaLote::Desfecho::Falhou;
            empresa.falha = std::move(recusa->falha);
            empresa.razao = std::move(recusa->razao);
            continue;
        }
        if (!semEmpresa.isEmpty()) {
            reter(empresa, semEmpresa);
            continue;
        }
        CamposDeclaracao& campos = escolhidas.campos[e];
        campos = suas.front()->valores;
        campos.ano = pedido.ano;
        empresa.ficheiro = campos.ficheiro =
            ExecucaoLote::ficheiroEmpresa(pedido.pasta, pedido.ano, empresa.nif);
        escolhidas.empresas.push_back(e);
    }
    return escolhidas;
}

// The connections the check left open, by company chosen; the others are
// closed, so that no connection waits idle for the whole run.
std::vector<LigacoesVerificadas> entregarLigacoes(Agrupamento& grupos, const Escolhidas& escolhidas,
                                                  std::vector<LeituraBase>& leituras)
{
    std::vector<LigacoesVerificadas> porEmpresa(escolhidas.empresas.size());
    for (std::size_t d = 0; d < escolhidas.empresas.size(); ++d) {
        const std::size_t e = escolhidas.empresas[d];
        const std::vector<LeituraBase*>& suas = grupos.leituras[e];
        for (std::size_t b = 0; b < suas.size(); ++b) {
            if (suas[b]->aberta)
                porEmpresa[d].emplace_back(grupos.empresas[e].bases.at(static_cast<qsizetype>(b)),
                                           std::move(suas[b]->aberta));
        }
    }
    for (LeituraBase& leitura : leituras) leitura.aberta.fechar();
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
    Fios fios(fabrica_, cancelado, pedido.ligacoes, progresso_, enquantoEspera_);
    std::vector<LeituraBase> leituras = verificarBases(fios, pedido);

    ResultadoLote resultado;
    Agrupamento grupos = agrupar(pedido.bases, leituras, pedido.comoDeixarDeFora, resultado);
    const bool incompleta = fios.parar() || !resultado.naoAlcancadas.isEmpty();
    Escolhidas escolhidas = escolherEmpresas(grupos, pedido, incompleta);
    std::vector<EmpresaLote>& empresas = grupos.empresas;
    recusarFicheirosPartilhados(empresas, escolhidas.empresas, gravador_);

    {
        std::vector<LigacoesVerificadas> verificadas = entregarLigacoes(grupos, escolhidas, leituras);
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
