#include "declaration/execucao/LerMovimentos.h"

#include "declaration/TextoAbreviado.h"
#include "declaration/ficheiro/DesenhoDeclaracao.h"
#include "declaration/ficheiro/Windows1252.h"

#include <QMap>
#include <QStringList>

#include <array>
#include <optional>

namespace m10 {
namespace {

// Ordered as it is grouped: a server returns groups in whatever order its
// plan gives (a hash once it has statistics), and the same data must give
// the same file.
QString textoListaFuncionarios(const QString& ano)
{
    return QStringLiteral(
               "Select MOV.NFunc,FUNC1.NFISCAL from MOV INNER Join FUNC1 on FUNC1.NFUNC=MOV.NFUNC") +
           QStringLiteral(" where Ano=") + ano +
           QStringLiteral(" group by MOV.NFunc,Func1.NFiscal order by MOV.NFunc,Func1.NFiscal");
}

QString textoMovimentos(const QString& ano, const QString& nfunc)
{
    // A quote inside the number would end the literal early.
    QString numero = nfunc;
    numero.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("Select *  from MOV where Ano=") + ano + QStringLiteral("  and NFunc ='") + numero +
           QStringLiteral("' ");
}

// Which movement codes feed which amount. Codes are compared as text,
// exactly: "1" or "001 " are not "001".
struct RegraCodigo {
    QList<QStringView> codigos;
    Coluna coluna;
    bool subtrai;
};

constexpr size_t NumeroRegras = 5;

const std::array<RegraCodigo, NumeroRegras>& regrasCodigos()
{
    static const std::array<RegraCodigo, NumeroRegras> regras{{
        {{u"001", u"017", u"018", u"005", u"006", u"500"}, Coluna::Rendimentos, false},
        {{u"053"}, Coluna::Retencoes, false},
        {{u"054"}, Coluna::Contribuicoes, false},
        {{u"070", u"071"}, Coluna::Quotizacoes, false},
        {{u"073"}, Coluna::Quotizacoes, true},
    }};
    return regras;
}

// Every rule's code is three ASCII digits, so a code is found by its number
// in a table made once from the rules: comparing each row's code with every
// rule's texts took a tenth of a whole run.
constexpr int CodigosPossiveis = 1000;
using RegrasDoCodigo = quint8;  // bit r: the r-th rule counts the code
static_assert(NumeroRegras <= 8 * sizeof(RegrasDoCodigo));

char16_t unidade(QChar c)
{
    return c.unicode();
}
char16_t unidade(QLatin1Char c)
{
    return c.unicode();
}
char16_t unidade(char c)  // of UTF-8: a byte of a longer character is never a digit
{
    return static_cast<unsigned char>(c);
}

int numeroCodigo(QAnyStringView codigo)
{
    return codigo.visit([](auto vista) {
        if (vista.size() != 3) return -1;
        int numero = 0;
        for (qsizetype i = 0; i < 3; ++i) {
            const char16_t c = unidade(vista[i]);
            if (c < u'0' || c > u'9') return -1;
            numero = numero * 10 + (c - u'0');
        }
        return numero;
    });
}

// Which rules count a movement code, compared as text, exactly.
RegrasDoCodigo regrasDoCodigo(QAnyStringView codigo)
{
    static const std::array<RegrasDoCodigo, CodigosPossiveis> tabela = [] {
        std::array<RegrasDoCodigo, CodigosPossiveis> t{};
        for (size_t r = 0; r < NumeroRegras; ++r) {
            for (QStringView c : regrasCodigos()[r].codigos) {
                const int numero = numeroCodigo(c);
                Q_ASSERT(numero >= 0);
                t[static_cast<size_t>(numero)] |= static_cast<RegrasDoCodigo>(1u << r);
            }
        }
        return t;
    }();
    const int numero = numeroCodigo(codigo);
    return numero < 0 ? 0 : tabela[static_cast<size_t>(numero)];
}

struct Funcionario {
    QString nfunc;
    QString nif;
};

Falha naoTextoNemNumero(const ValorBd& valor, QStringView coluna)
{
    return {Origem::Dados, QStringLiteral("a coluna %1 tem um valor que não é texto nem número (%2).")
                               .arg(coluna, valor.nomeTipo())};
}

// A text the declaration takes as it is (an employee or tax number): a text
// or a number, never a value of another kind.
Resultado<QString> textoDe(const ValorBd& valor, QStringView coluna)
{
    if (valor.tipo() == ValorBd::Tipo::Outro) return naoTextoNemNumero(valor, coluna);
    return valor.emTexto();
}

// An employee number as the server's usual collation compares it: trailing
// blanks and case ignored. Its "NFunc ='17'" also finds the rows of "17 ".
QString chaveFuncionario(const QString& numero)
{
    qsizetype fim = numero.size();
    while (fim > 0 && numero[fim - 1] == u' ') --fim;
    return numero.first(fim).toCaseFolded();
}

// Every employee of the list, with its tax number. An employee number listed
// with several tax numbers would have all its movements declared once per
// number, so it stops the reading before anything is added. Numbers are
// compared as the server compares them, on every engine: the list may spell
// one employee two ways, one per tax number.
Resultado<QList<Funcionario>> lerListaFuncionarios(LinhasConsulta& lista)
{
    const int colunaNfunc = lista.indiceColuna(u"NFunc");
    const int colunaNif = lista.indiceColuna(u"NFISCAL");
    if (colunaNfunc < 0 || colunaNif < 0) {
        return Falha{Origem::Dados,
                     QStringLiteral("A lista de funcionários não tem as colunas NFunc e NFISCAL.")};
    }
    QList<Funcionario> funcionarios;
    struct Nifs {
        QString numero;  // as first listed
        QStringList nifs;
    };
    QMap<QString, Nifs> nifsPorNumero;
    for (; !lista.fim(); lista.seguinte()) {
        const Resultado<QString> numero = textoDe(lista.valorEm(colunaNfunc), u"MOV.NFunc");
        if (!numero) return numero.falha();
        const ValorBd nif = lista.valorEm(colunaNif);
        if (nif.nulo()) {
            return Falha{Origem::Dados,
                         QStringLiteral("O funcionário %1 não tem número de contribuinte (NFISCAL) na tabela "
                                        "FUNC1.")
                             .arg(*numero)};
        }
        const Resultado<QString> textoNif = textoDe(nif, u"FUNC1.NFISCAL");
        if (!textoNif) {
            return Falha{Origem::Dados,
                         QStringLiteral("O funcionário %1: %2").arg(*numero, textoNif.falha().descricao)};
        }
        funcionarios.append({*numero, *textoNif});
        Nifs& nifs = nifsPorNumero[chaveFuncionario(*numero)];
        if (nifs.nifs.isEmpty()) nifs.numero = *numero;
        if (!nifs.nifs.contains(*textoNif)) nifs.nifs.append(*textoNif);
    }
    for (const Nifs& doNumero : nifsPorNumero) {
        if (doNumero.nifs.size() > 1) {
            return Falha{
                Origem::Dados,
                QStringLiteral("O funcionário %1 tem %2 números de contribuinte diferentes na tabela "
                               "FUNC1 (%3). Os seus rendimentos seriam declarados mais de uma vez; "
                               "corrija a tabela FUNC1 antes de declarar esta empresa.")
                    .arg(doNumero.numero)
                    .arg(doNumero.nifs.size())
                    .arg(doNumero.nifs.join(QStringLiteral(", ")))};
        }
    }
    return funcionarios;
}

Falha comFuncionario(const Falha& falha, const QString& nfunc, const QString& ano)
{
    return {falha.origem, QStringLiteral("Funcionário %1, ano %2: %3").arg(nfunc, ano, falha.descricao),
            falha.numero, falha.causa};
}

// Folds one employee's movement rows into its slot.
Estado somarMovimentos(LinhasConsulta& movimentos, int slot, TotaisDeclaracao& totais)
{
    const int colunaCdalt = movimentos.indiceColuna(u"CDALT");
    const int colunaValbrut = movimentos.indiceColuna(u"VALBRUT");
    if (colunaCdalt < 0 || colunaValbrut < 0) {
        return Falha{Origem::Dados, QStringLiteral("a tabela MOV não tem as colunas CDALT e VALBRUT.")};
    }
    for (; !movimentos.fim(); movimentos.seguinte()) {
        const ValorBd cdalt = movimentos.valorEm(colunaCdalt);
        if (cdalt.nulo()) continue;
        // A numeric code column compares by its digits: 500 counts, 1 never.
        QString digitos;
        QAnyStringView codigo;
        switch (cdalt.tipo()) {
            case ValorBd::Tipo::Texto:
            case ValorBd::Tipo::Decimal:
                codigo = cdalt.vista();
                break;
            case ValorBd::Tipo::Outro:
                return naoTextoNemNumero(cdalt, u"MOV.CDALT");
            default:
                digitos = cdalt.emTexto();
                codigo = digitos;
        }

        const RegrasDoCodigo regras = regrasDoCodigo(codigo);
        if (regras == 0) continue;
        std::optional<Moeda> montante;  // read only for a code that counts
        for (size_t r = 0; r < NumeroRegras; ++r) {
            if (!(regras & (1u << r))) continue;
            const RegraCodigo& regra = regrasCodigos()[r];
            if (!montante) {
                const Resultado<Moeda> valor = Moeda::deValor(movimentos.valorEm(colunaValbrut));
                if (!valor) {
                    return Falha{
                        Origem::Dados,
                        QStringLiteral("o montante (MOV.VALBRUT) de um movimento com o código %1 não é "
                                       "válido. %2")
                            .arg(codigo.toString(), valor.falha().descricao)};
                }
                montante = *valor;
            }
            Moeda parcela = *montante;
            if (regra.subtrai) {
                const Resultado<Moeda> simetrico = Moeda().subtrair(parcela);
                if (!simetrico) return simetrico.falha();
                parcela = *simetrico;
            }
            if (Estado somado = totais.AdicionarValor(regra.coluna, slot, parcela); !somado) return somado;
        }
    }
    return {};
}

// One employee's movement rows: a slot of its own when there is any row.
Estado somarFuncionario(const Funcionario& funcionario, LinhasConsulta& movimentos, TotaisDeclaracao& totais)
{
    if (movimentos.contagemRegistos() <= 0) return {};
    // Its J02 record takes the tax number as it is: any other length would
    // move every later column. Said here, where the employee number is known.
    if (bytesWindows1252(funcionario.nif) != LarguraNif) {
        return Falha{
            Origem::Dados,
            QStringLiteral("o NIF \"%1\" não tem 9 caracteres.").arg(textoAbreviado(funcionario.nif))};
    }
    const Resultado<int> slot = totais.AdicionarFuncionario(funcionario.nfunc, funcionario.nif);
    if (!slot) return slot.falha();
    return somarMovimentos(movimentos, *slot, totais);
}

}  // namespace

Estado LerMovimentos(FonteDados& bd, Ano anoDeclarado, TotaisDeclaracao& totais,
                     const std::function<void(int, int)>& progresso)
{
    const QString ano = anoDeclarado.texto();
    Resultado<LinhasConsulta> lista = bd.Consultar(textoListaFuncionarios(ano));
    if (!lista) {
        return Falha{lista.falha().origem,
                     QStringLiteral("Não foi possível ler a lista de funcionários do ano %1 (tabelas MOV e "
                                    "FUNC1). %2")
                         .arg(ano, lista.falha().descricao),
                     lista.falha().numero, lista.falha().causa};
    }
    if (lista->contagemRegistos() <= 0) return {};

    const Resultado<QList<Funcionario>> funcionarios = lerListaFuncionarios(*lista);
    if (!funcionarios) return funcionarios.falha();

    const int total = static_cast<int>(funcionarios->size());
    QStringList textos;
    textos.reserve(total);
    for (const Funcionario& funcionario : *funcionarios)
        textos.append(textoMovimentos(ano, funcionario.nfunc));

    if (progresso) progresso(0, total);
    int lidos = 0;  // employees handed over, in list order
    std::optional<Falha> falhaFuncionario;
    const Estado consultados = bd.ConsultarVarias(textos, [&](qsizetype indice, LinhasConsulta& movimentos) {
        Q_ASSERT(indice == lidos);
        const Funcionario& funcionario = funcionarios->at(indice);
        if (Estado somado = somarFuncionario(funcionario, movimentos, totais); !somado) {
            falhaFuncionario = comFuncionario(somado.falha(), funcionario.nfunc, ano);
            return false;
        }
        ++lidos;
        if (progresso) progresso(lidos, total);
        return true;
    });
    if (falhaFuncionario) return *falhaFuncionario;
    if (!consultados) {
        const Falha& falha = consultados.falha();
        const Falha lida{
            falha.origem,
            QStringLiteral("não foi possível ler os movimentos (tabela MOV). ") + falha.descricao,
            falha.numero, falha.causa};
        // The first employee not handed over is the one whose query failed.
        if (lidos < total) return comFuncionario(lida, funcionarios->at(lidos).nfunc, ano);
        return Falha{lida.origem, QStringLiteral("Ano %1: %2").arg(ano, lida.descricao), lida.numero,
                     lida.causa};
    }
    return {};
}

}  // namespace m10
