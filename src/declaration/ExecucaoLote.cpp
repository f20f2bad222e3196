#include "declaration/ExecucaoLote.h"

#include "declaration/AvisosNif.h"
#include "declaration/ExecucaoDeclaracao.h"
#include "declaration/GravadorDiferido.h"
#include "declaration/NifValido.h"
#include "declaration/ParametrosDosCampos.h"
#include "declaration/RazaoBreve.h"
#include "declaration/TextoAbreviado.h"
#include "declaration/TrabalhoParalelo.h"
#include "declaration/VerificaBD.h"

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
    enum class Estado { NaoLida, Ignorada, Lida };
    Estado estado = Estado::NaoLida;
    CamposDeclaracao valores;    // the company values of its record, as far as they were read
    std::optional<Falha> falha;  // connecting, checking or reading its record failed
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
// keeps its connection there, open, for its company's declaration.
LeituraBase lerBase(LigadorBd& ligador, const QString& nome, std::unique_ptr<FonteDados>* guardar)
{
    LeituraBase leitura;
    leitura.estado = LeituraBase::Estado::Lida;
    Resultado<std::unique_ptr<FonteDados>> ligada = ligador.LIgarBd(nome);
    if (!ligada) {
        leitura.falha = ligada.falha();
        return leitura;
    }
    std::unique_ptr<FonteDados> bd = std::move(*ligada);
    struct Fecho {
        std::unique_ptr<FonteDados>& bd;
        ~Fecho()
        {
            if (bd) bd->Fechar();
        }
    } fecho{bd};

    bool ok = true;
    const Estado verificada = VerificaBD(*bd, ok);
    if (verificada && !ok) {
        leitura.estado = LeituraBase::Estado::Ignorada;
        return leitura;
    }
    if (!verificada) leitura.falha = verificada.falha();
    ParametrosDosCampos parametros(leitura.valores);
    // A value missing from the record is named as missing, NULL or empty alike.
    if (const Estado lidos = LerParametros(*bd, parametros, ColunaNula::EmFalta); !lidos && !leitura.falha)
        leitura.falha = lidos.falha();
    if (guardar && !leitura.falha) *guardar = std::move(bd);
    return leitura;
}

// Connections left open by the check, each with its database's name.
using LigacoesVerificadas = std::vector<std::pair<QString, std::unique_ptr<FonteDados>>>;

void fechar(LigacoesVerificadas& ligacoes)
{
    for (auto& [nome, ligacao] : ligacoes) {
        if (ligacao) ligacao->Fechar();
    }
    ligacoes.clear();
}

// A company's databases as their check left them: each handed over once,
// open; any other opened by the thread's own LigadorBd.
class LigadorVerificadas final : public LigadorBd {
public:
    LigadorVerificadas(LigadorBd& ligador, LigacoesVerificadas abertas)
        : ligador_(ligador), abertas_(std::move(abertas))
    {
    }
    ~LigadorVerificadas() override { fechar(abertas_); }
    LigadorVerificadas(const LigadorVerificadas&) = delete;
    LigadorVerificadas& operator=(const LigadorVerificadas&) = delete;

    QStringList nomes() const
    {
        QStringList nomes;
        for (const auto& [nome, ligacao] : abertas_) nomes.append(nome);
        return nomes;
    }

    Resultado<std::unique_ptr<FonteDados>> LIgarBd(const QString& nome) override
    {
        for (auto& [aberta, ligacao] : abertas_) {
            if (aberta == nome && ligacao) return std::move(ligacao);
        }
        return ligador_.LIgarBd(nome);
    }

private:
    LigadorBd& ligador_;
    LigacoesVerificadas abertas_;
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
std::optional<Recusa> julgarEmpresa(const QStringList& nomes, const std::vector<const LeituraBase*>& leituras,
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
        if (!avisos.vazio()) return Recusa{recusaEstrita(avisos), avisos.breve()};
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
    // What the run wrote was kept back: on any way out but the last, nothing is on disk.
    const QStringList declaradas = resultado.declaradas;
    resultado.declaradas.clear();
    using Desfecho = ResultadoDeclaracao::Desfecho;
    if (resultado.desfecho == Desfecho::Falhou && cancelada(resultado.falha)) {
        empresa.desfecho = EmpresaLote::Desfecho::NaoAlcancada;
        return;
    }
    if (resultado.desfecho != Desfecho::Escrito && resultado.desfecho != Desfecho::NenhumaValida) {
        return falhar(Falha{resultado.falha.origem, resultado.mensagem(), resultado.falha.numero,
                            resultado.falha.causa},
                      razaoBreve(resultado.falha));
    }
    // A database that stopped being ours since it was checked would leave
    // the file short of it.
    if (declaradas != empresa.bases) {
        resultado.desfecho = Desfecho::NenhumaValida;
        return falhar(Falha{Origem::Dados, resultado.mensagem()},
                      QStringLiteral("base de dados que deixou de ser de salários"));
    }
    empresa.avisos = resultado.avisos;
    if (estrito && empresa.avisos.recusaEstrito())
        return falhar(recusaEstrita(empresa.avisos), empresa.avisos.breve());
    if (const Estado gravado = diferido.concluir(); !gravado) {
        Falha falha = gravado.falha();
        falha.descricao += u'\n' + TextoNadaGravado;
        return falhar(falha, razaoBreve(gravado.falha()));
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
    std::vector<std::vector<const LeituraBase*>> leituras;  // each company's, in its order
};

Agrupamento agrupar(const QStringList& nomes, const std::vector<LeituraBase>& leituras,
                    const QString& comoDeixarDeFora, ResultadoLote& resultado)
{
    Agrupamento grupos;
    QHash<QString, std::size_t> porNif;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        const LeituraBase& leitura = leituras[static_cast<std::size_t>(i)];
        const QString& nome = nomes.at(i);
        if (leitura.estado == LeituraBase::Estado::Ignorada) {
            resultado.ignoradas.append(nome);
            continue;
        }
        const QString& nif = leitura.valores.nif;
        if (leitura.estado == LeituraBase::Estado::NaoLida ||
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
    const auto parar = [&] { return cancelado && cancelado(); };
    FilaProgresso fila;
    const auto esperar = [&] {
        fila.entregar(progresso_);
        if (enquantoEspera_) enquantoEspera_();
    };
    // Exactly as the server lists them: " A" is another database than "A".
    const QStringList& nomes = pedido.bases;
    const int totalBases = static_cast<int>(nomes.size());
    const int fios = std::max(1, pedido.ligacoes);

    // Every database checked and its company record read.
    std::vector<LeituraBase> leituras(static_cast<std::size_t>(totalBases));
    std::vector<std::unique_ptr<FonteDados>> abertas(static_cast<std::size_t>(totalBases));
    {
        LigadoresPorFio ligadores(fabrica_, cancelado, fios);
        executarEmParalelo(
            totalBases, fios,
            [&](int fio, int indice) {
                fila.comecar(ProgressoLote::Fase::Verificacao, totalBases, nomes.at(indice));
                const auto i = static_cast<std::size_t>(indice);
                leituras[i] = lerBase(ligadores.de(fio), nomes.at(indice),
                                      indice < pedido.ligacoesGuardadas ? &abertas[i] : nullptr);
                fila.terminar(ProgressoLote::Fase::Verificacao);
            },
            parar, esperar);
    }

    ResultadoLote resultado;
    Agrupamento grupos = agrupar(nomes, leituras, pedido.comoDeixarDeFora, resultado);
    std::vector<EmpresaLote>& empresas = grupos.empresas;
    QStringList semEmpresa;
    for (const EmpresaLote& empresa : empresas) {
        if (!empresa.conhecida()) semEmpresa += empresa.bases;
    }

    // Judged from their records; those that pass are declared.
    const bool interrompida = parar() || !resultado.naoAlcancadas.isEmpty();
    std::vector<std::size_t> aDeclarar;
    std::vector<CamposDeclaracao> campos(empresas.size());
    for (std::size_t e = 0; e < empresas.size(); ++e) {
        EmpresaLote& empresa = empresas[e];
        if (!empresa.conhecida()) continue;
        const std::vector<const LeituraBase*>& suas = grupos.leituras[e];
        const bool algumaCancelada = std::any_of(suas.cbegin(), suas.cend(), [](const LeituraBase* l) {
            return l->falha && cancelada(*l->falha);
        });
        // Some database may be missing from what was read: declaring now could leave one out.
        if (interrompida || algumaCancelada) continue;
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
        campos[e] = suas.front()->valores;
        campos[e].ano = pedido.ano;
        empresa.ficheiro = campos[e].ficheiro = ficheiroEmpresa(pedido.pasta, pedido.ano, empresa.nif);
        aDeclarar.push_back(e);
    }
    recusarFicheirosPartilhados(empresas, aDeclarar, gravador_);

    {
        // The connections the check left open go to the companies declared; the others are closed.
        std::vector<LigacoesVerificadas> verificadas(aDeclarar.size());
        for (std::size_t d = 0; d < aDeclarar.size(); ++d) {
            for (const QString& base : empresas[aDeclarar[d]].bases) {
                const qsizetype i = nomes.indexOf(base);
                if (i >= 0 && abertas[static_cast<std::size_t>(i)])
                    verificadas[d].emplace_back(base, std::move(abertas[static_cast<std::size_t>(i)]));
            }
        }
        for (std::unique_ptr<FonteDados>& aberta : abertas) {
            if (aberta) aberta->Fechar();
            aberta.reset();
        }

        GravadorPartilhado gravador(gravador_);
        const DiaDoLote dia(relogio_.hoje());
        LigadoresPorFio ligadores(fabrica_, cancelado, fios);
        const int total = static_cast<int>(aDeclarar.size());
        executarEmParalelo(
            total, fios,
            [&](int fio, int indice) {
                const std::size_t e = aDeclarar[static_cast<std::size_t>(indice)];
                EmpresaLote& empresa = empresas[e];
                fila.comecar(ProgressoLote::Fase::Declaracao, total, empresa.nif, empresa.bases);
                LigadorVerificadas ligador(ligadores.de(fio),
                                           std::move(verificadas[static_cast<std::size_t>(indice)]));
                declararEmpresa(empresa, campos[e], pedido.estrito, ligador, gravador, dia);
                fila.terminar(ProgressoLote::Fase::Declaracao);
            },
            parar, esperar);
        for (LigacoesVerificadas& naoUsadas : verificadas) fechar(naoUsadas);
    }

    resultado.empresas.reserve(static_cast<qsizetype>(empresas.size()));
    for (EmpresaLote& empresa : empresas) resultado.empresas.append(std::move(empresa));
    resultado.cancelado =
        !resultado.naoAlcancadas.isEmpty() || resultado.contar(EmpresaLote::Desfecho::NaoAlcancada) > 0;
    return resultado;
}

}  // namespace m10
