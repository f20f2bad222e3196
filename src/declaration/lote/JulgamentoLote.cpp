/*
 * Turns what the check of each database found into a verdict for each company. agrupar groups the
 * databases by the company's tax number. escolherEmpresas judges each known company and either
 * gives it a failure, holds it back, or fills its declaration values and file.
 * recusarFicheirosPartilhados then refuses chosen companies whose files have the same identity,
 * and it reads the files that escolherEmpresas sets. The vectors share indices: empresas[e],
 * bases[e] and Escolhidas::campos[e] belong to the same company.
 */
#include "declaration/lote/JulgamentoLote.h"

#include "declaration/RazaoBreve.h"
#include "declaration/TextoAbreviado.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/verificacao/AvisosNif.h"
#include "declaration/verificacao/NifValido.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace m10 {
namespace {

// Why a company is not declared.
struct Recusa {
    // falha carries the full text and razao a short phrase for a summary line.
    Falha falha;
    QString razao;
};

// A database of a known company that failed while it was checked and its
// company record read.
Falha falhaVerificacao(const QString& nome, const Falha& falha)
{
    // The origin, number and cause of the first failure are kept, so cancelada still recognises a
    // cancelled check after it has been wrapped.
    return Falha{falha.origem,
                 QStringLiteral("A verificação da base de dados %1 falhou.\n%2\n%3")
                     .arg(nome, falha.descricao, TextoNadaGravado),
                 falha.numero, falha.causa};
}

Falha falhaDados(const QString& descricao)
{
    // Always of origin Dados, with TextoNadaGravado on a line of its own after the description.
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
    // The quotes make an empty value show as "" in the message.
    return u'"' + textoAbreviado(valor) + u'"';
}

// Whether a company can be declared from the records of its databases, and
// with which values.
std::optional<Recusa> julgarEmpresa(const QStringList& nomes, const std::vector<const LeituraBase*>& leituras,
                                    bool estrito)
{
    // The first failed database in list order refuses the whole company; `nomes` must match
    // `leituras` index by index.
    for (std::size_t i = 0; i < leituras.size(); ++i) {
        if (leituras[i]->falha) {
            const Falha& falha = *leituras[i]->falha;
            return Recusa{falhaVerificacao(nomes[static_cast<qsizetype>(i)], falha), razaoBreve(falha)};
        }
    }
    // front() needs at least one reading, and agrupar gives every known company at least one. Only
    // the first tax number is checked, because the grouping made them all equal.
    const CamposDeclaracao& primeira = leituras.front()->valores;
    if (!noveAlgarismos(primeira.nif)) {
        return Recusa{falhaDados(QStringLiteral("O NIF da empresa, %1, não tem 9 algarismos: não pode dar "
                                                "nome a um ficheiro de declaração.")
                                     .arg(valorCitado(primeira.nif))),
                      QStringLiteral("NIF sem 9 algarismos")};
    }

    QStringList faltas;
    QStringList nomesEmFalta;
    // Every empty parameter of every database is listed, not just the first one found.
    // nomesEmFalta keeps each field name once: two databases missing the same field give two lines
    // but one name in razao.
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
        // A parameter counts as different when any database disagrees with the first; the message
        // then quotes every database's value, including those that agree.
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

    // Empty totals and a null date are passed, and a strict refusal takes the warnings' short form
    // as its razao.
    if (estrito) {
        // The company record carries no year: it is judged with the run.
        const AvisosNif avisos = verificarNifs(primeira, TotaisDeclaracao(), QDate());
        if (std::optional<Falha> recusa = recusaEstrita(avisos)) return Recusa{*recusa, avisos.breve()};
    }
    return std::nullopt;
}

// Why no company is declared while this database's company is not known,
// and how to declare the others without it.
QString consequenciaSemEmpresa(const QString& nome, const QString& comoDeixarDeFora)
{
    QString texto = QStringLiteral(
        "Pode ser de qualquer uma das empresas, e a declaração dessa empresa ficaria sem ela: nenhuma "
        "declaração foi gravada.");
    // Without a way to leave the database out, only the consequence is given. Otherwise the
    // database name fills the "%1" of comoDeixarDeFora, and that sentence fills the outer "%1".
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
    // A failed check explains itself with its own failure; otherwise the record was read but had
    // no tax number, which is reported as the missing Nif field.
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

// A company that passed, kept back by databases whose company is not known.
void reter(EmpresaLote& empresa, const QStringList& semEmpresa)
{
    const QString lista = semEmpresa.join(QStringLiteral(", "));
    // The singular or plural wording is chosen by count: one database gives "a base de dados X",
    // two give "as bases de dados X, Y".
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

}  // namespace

bool cancelada(const Falha& falha)
{
    return falha.causa == Causa::Cancelada;
}

Agrupamento agrupar(const QStringList& nomes, const std::vector<LeituraBase>& leituras,
                    const QString& comoDeixarDeFora, ResultadoLote& resultado)
{
    Agrupamento grupos;
    QHash<QString, std::size_t> porNif;
    // The loop walks the list in order, so each company sits at the place of its first database
    // and its databases keep list order.
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        const LeituraBase& leitura = leituras[static_cast<std::size_t>(i)];
        const QString& nome = nomes.at(i);
        if (leitura.situacao == LeituraBase::Situacao::Ignorada) {
            resultado.ignoradas.append(nome);
            continue;
        }
        const QString& nif = leitura.valores.nif;
        // A database never read, or cancelled before its tax number was read, counts as not
        // reached rather than as a company of unknown identity.
        if (leitura.situacao == LeituraBase::Situacao::NaoLida ||
            (nif.isEmpty() && leitura.falha && cancelada(*leitura.falha))) {
            resultado.naoAlcancadas.append(nome);
            continue;
        }
        if (nif.isEmpty()) {
            grupos.empresas.push_back(empresaDesconhecida(nome, leitura, comoDeixarDeFora));
            // An empty index list keeps bases parallel to empresas; escolherEmpresas skips unknown
            // companies, so it is never read.
            grupos.bases.emplace_back();
            continue;
        }
        // A repeated tax number joins the earlier company. For databases A, B and C with numbers
        // X, Y and X, the result is empresas [X: A, C] and [Y: B], with bases [[0, 2], [1]].
        const auto existente = porNif.constFind(nif);
        if (existente != porNif.cend()) {
            grupos.empresas[*existente].bases.append(nome);
            grupos.bases[*existente].push_back(static_cast<std::size_t>(i));
            continue;
        }
        // The place is recorded before push_back, so it is the index of the entry about to be
        // added.
        porNif.insert(nif, grupos.empresas.size());
        EmpresaLote empresa;
        empresa.nif = nif;
        empresa.bases = {nome};
        grupos.empresas.push_back(std::move(empresa));
        grupos.bases.push_back({static_cast<std::size_t>(i)});
    }
    return grupos;
}

Escolhidas escolherEmpresas(Agrupamento& grupos, const std::vector<LeituraBase>& leituras,
                            const PedidoLote& pedido, bool incompleta)
{
    std::vector<EmpresaLote>& empresas = grupos.empresas;
    // All databases of unknown company are gathered first, because each one can hold back every
    // company that passes.
    QStringList semEmpresa;
    for (const EmpresaLote& empresa : empresas) {
        if (!empresa.conhecida()) semEmpresa += empresa.bases;
    }
    Escolhidas escolhidas;
    // Sized to every company so that indices match the grouping; companies that are not chosen
    // keep default values.
    escolhidas.campos.resize(empresas.size());
    for (std::size_t e = 0; e < empresas.size(); ++e) {
        EmpresaLote& empresa = empresas[e];
        if (!empresa.conhecida()) continue;
        std::vector<const LeituraBase*> suas;
        for (const std::size_t b : grupos.bases[e]) suas.push_back(&leituras[b]);
        const bool algumaCancelada = std::any_of(suas.cbegin(), suas.cend(), [](const LeituraBase* l) {
            return l->falha && cancelada(*l->falha);
        });
        // When the run is incomplete or one of its databases was cancelled, the company is skipped
        // with no verdict and no file.
        if (incompleta || algumaCancelada) continue;
        if (std::optional<Recusa> recusa = julgarEmpresa(empresa.bases, suas, pedido.estrito)) {
            empresa.desfecho = EmpresaLote::Desfecho::Falhou;
            empresa.falha = std::move(recusa->falha);
            empresa.razao = std::move(recusa->razao);
            continue;
        }
        // A company is judged before it is held back, so one with its own faults ends as Falhou,
        // not Retida.
        if (!semEmpresa.isEmpty()) {
            reter(empresa, semEmpresa);
            continue;
        }
        CamposDeclaracao& campos = escolhidas.campos[e];
        // The first database's values are used, since the company parameters were checked equal
        // across all of its databases.
        campos = suas.front()->valores;
        campos.ano = pedido.ano;
        empresa.ficheiro = campos.ficheiro =
            ExecucaoLote::ficheiroEmpresa(pedido.pasta, pedido.ano, empresa.nif);
        escolhidas.empresas.push_back(e);
    }
    return escolhidas;
}

void recusarFicheirosPartilhados(std::vector<EmpresaLote>& empresas, std::vector<std::size_t>& aDeclarar,
                                 const GravadorFicheiro& gravador)
{
    // An identity is computed for each chosen file, and quantas counts how many chosen files share
    // it. If companies 1 and 3 out of 1, 2 and 3 have the same identity, both are refused, each
    // naming the other, and only 2 stays.
    std::vector<QString> identidades;
    QHash<QString, int> quantas;
    for (const std::size_t e : aDeclarar) {
        identidades.push_back(gravador.identidade(empresas[e].ficheiro));
        ++quantas[identidades.back()];
    }
    std::vector<std::size_t> restantes;
    for (std::size_t i = 0; i < aDeclarar.size(); ++i) {
        // A file whose identity is unique goes on, and restantes keeps the original order.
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
    // aDeclarar now holds only the companies whose files are their own.
    aDeclarar = std::move(restantes);
}

}  // namespace m10
