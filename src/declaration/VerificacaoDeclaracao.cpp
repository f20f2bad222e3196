/*
 * Checks a declaration file's bytes against the compile-time record layout DesenhoDeclaracao.
 * verificarDeclaracao splits the bytes into lines, reports line endings that are not CR LF, and
 * feeds each line to a Verificador. The Verificador checks each line's width, record type and
 * place in the order, and the content of every field. Along the way it gathers the column sums,
 * stated totals, counts, year and recording date; fim() compares these once all lines are read and
 * then merges every problem into line order. Problems marked aviso are warnings, and strict mode
 * turns several of them into errors.
 */
#include "declaration/VerificacaoDeclaracao.h"

#include "declaration/AnoPosterior.h"
#include "declaration/AvisosNif.h"
#include "declaration/DesenhoDeclaracao.h"
#include "declaration/NifValido.h"
#include "declaration/TextoMontante.h"
#include "declaration/TotaisDeclaracao.h"

#include <QDate>
#include <QLatin1StringView>

#include <algorithm>
#include <optional>
#include <utility>

namespace m10 {

qsizetype VerificacaoDeclaracao::quantosProblemas() const
{
    // Entries with aviso set are warnings; every other entry counts as a problem.
    return std::count_if(problemas.cbegin(), problemas.cend(), [](const auto& p) { return !p.aviso; });
}

qsizetype VerificacaoDeclaracao::quantosAvisos() const
{
    return problemas.size() - quantosProblemas();
}

namespace {

// Where a record's type code stands in the layout, or -1 for none.
int posicaoDe(QByteArrayView codigo)
{
    // A linear search over the type codes. The index found is also the record's place in the
    // required order.
    for (int i = 0; i < static_cast<int>(DesenhoDeclaracao.size()); ++i) {
        const std::string_view tipo = DesenhoDeclaracao[static_cast<std::size_t>(i)].tipo;
        if (codigo == QByteArrayView(tipo.data(), tipo.size())) return i;
    }
    return -1;
}

QLatin1StringView tipoEm(int posicao)
{
    // The position must be a valid index into the layout.
    const std::string_view tipo = DesenhoDeclaracao[static_cast<std::size_t>(posicao)].tipo;
    return QLatin1StringView(tipo.data(), tipo.size());
}

// The first record of the layout that carries a company value: the one the
// others must repeat.
int posicaoReferencia(CampoDeclaracao parametro)
{
    for (int i = 0; i < static_cast<int>(DesenhoDeclaracao.size()); ++i) {
        for (const DesenhoCampo& campo : DesenhoDeclaracao[static_cast<std::size_t>(i)].campos) {
            // Returns the first record in layout order that has a ParametroEmpresa field for this
            // parameter.
            if (campo.conteudo == ConteudoCampo::ParametroEmpresa && campo.parametro == parametro) return i;
        }
    }
    return -1;
}

QString colunas(int primeira, qsizetype largura)
{
    // colunas(10, 9) gives "colunas 10-18"; a width of one names a single column.
    return largura == 1 ? QStringLiteral("coluna %1").arg(primeira)
                        : QStringLiteral("colunas %1-%2").arg(primeira).arg(primeira + largura - 1);
}

// A column number (1 to 172) added without a string of its own.
void acrescentaNumero(QString& texto, int numero)
{
    // 172 appends "1", "7" and "2"; 5 appends only "5".
    if (numero >= 100) texto += QChar(u'0' + numero / 100);
    if (numero >= 10) texto += QChar(u'0' + numero / 10 % 10);
    texto += QChar(u'0' + numero % 10);
}

// Bytes as a message can quote them: printable ASCII as it is, any other byte
// by its code, so that a control character or a stray byte shows.
QString visivel(QByteArrayView bytes)
{
    // Fast path: an all-printable slice converts directly.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        return QString::fromLatin1(bytes);
    }
    QString texto;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            texto += QChar(char16_t(b));
        } else {
            // A tab becomes "<09>". toUpper changes only the hex letters.
            texto += QStringLiteral("<%1>").arg(b, 2, 16, QChar(u'0')).toUpper();
        }
    }
    return texto;
}

bool soAlgarismos(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a field of at most 18 digits, already known to be digits only.
qint64 numeroDe(QByteArrayView algarismos)
{
    qint64 valor = 0;
    // Eighteen digits stay below 10^18, within qint64.
    for (const char c : algarismos) valor = valor * 10 + (c - '0');
    return valor;
}

// "1 carácter", "2 caracteres".
QString quantos(qint64 n, const char* um, const char* varios)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? um : varios));
}

QString registosJ02(qint64 n)
{
    return quantos(n, "registo J02", "registos J02");
}

QString euros(Moeda valor)
{
    // The Texto style groups thousands by a space, and " €" follows.
    return textoMontante(valor, EstiloMontante::Texto) + QStringLiteral(" €");
}

// An amount field as the layout writes it: cents, zero-filled on the left,
// a minus sign inside the fill right before the digits, and a fraction of a
// cent as "." and one or two digits that do not end in zero. A negative
// amount's digits have no leading zero (but "0" may stand before its point);
// there is no negative zero. `semZero`: a negative fraction of a cent with
// no digit before its point ("-.5"), which the layout leaves open and this
// program never writes ("-0.5").
std::optional<Moeda> lerMontante(QByteArrayView campo, bool& semZero)
{
    // One pass: there are four of these on every employee's line.
    const char* p = campo.begin();
    const char* const fim = campo.end();
    while (p != fim && *p == '0') ++p;
    // Leading fill zeros have been skipped. preenchido records that there were some, so an
    // all-zero field still reads as zero.
    const bool preenchido = p != campo.begin();
    const bool negativo = p != fim && *p == '-';
    if (negativo) ++p;
    const char* const inicio = p;
    qint64 centimos = 0;  // at most 15 digits: times 100 it fits 64 bits
    // The digits before the point are read as a count of cents.
    for (; p != fim && *p >= '0' && *p <= '9'; ++p) centimos = centimos * 10 + (*p - '0');
    const qsizetype inteiros = p - inicio;
    const bool ponto = p != fim && *p == '.';
    int fracao = 0;
    int casas = 0;
    if (ponto) {
        // At most three fraction digits are read. A third makes casas equal 3 and is rejected
        // below, so only one or two digits are accepted.
        for (++p; p != fim && *p >= '0' && *p <= '9' && casas < 3; ++p, ++casas)
            fracao = fracao * 10 + (*p - '0');
        // Rejects "12.", "12.123" and any fraction ending in zero, such as "12.50" or "12.0".
        if (casas == 0 || casas > 2 || fracao % 10 == 0) return std::nullopt;
    }
    // Anything left over, such as a letter, a second sign or a second point, makes the field
    // malformed.
    if (p != fim) return std::nullopt;
    semZero = negativo && inteiros == 0 && ponto;
    if (negativo) {
        if (inteiros == 0 && !ponto) return std::nullopt;                    // "-" alone
        if (inteiros > 1 && *inicio == '0') return std::nullopt;             // "-012"
        if (inteiros == 1 && *inicio == '0' && !ponto) return std::nullopt;  // "-0"
    } else if (inteiros == 0 && !preenchido) {
        return std::nullopt;  // nothing before the point
    }
    // Cents times 100 give ten-thousandths, and a single fraction digit counts tenths of a cent.
    // "000-12345.5" gives 12345*100 + 50 = 1234550, read as -123.4550 €.
    const qint64 valor = centimos * 100 + (casas == 1 ? fracao * 10 : fracao);
    return Moeda::deDezMilesimas(negativo ? -valor : valor);
}

// Whose tax number a field holds, as messages name it.
QString nomeNif(const DesenhoCampo& campo)
{
    // A company field takes its name from the parameter's definition.
    if (campo.conteudo == ConteudoCampo::NifFuncionario) return QStringLiteral("NIF do funcionário");
    return definicaoCampo(campo.parametro).nome.toString();
}

// Builds one VerificacaoDeclaracao in a single pass. registo() is called once per line in file
// order, then fim() once at the end. Between lines it carries the furthest record met, the sums
// and stated totals, the counts, the first year and date, and each company NIF's reference value.
class Verificador {
public:
    explicit Verificador(bool estrito) : estrito_(estrito) {}

    void problema(int linha, const QString& texto, bool aviso = false)
    {
        // Problems are appended as they are found; fim() restores line order.
        resultado_.problemas.append({linha, texto, aviso});
    }

    void registo(int numero, QByteArrayView registo)
    {
        linha_ = numero;
        registo_ = registo;
        // On an empty line nothing else is checked, and the order state is left untouched.
        if (registo.isEmpty()) {
            problema(numero, QStringLiteral("a linha está vazia"));
            return;
        }
        const bool largura = registo.size() == LarguraRegisto;
        if (!largura) {
            problema(numero, QStringLiteral("a linha tem %1; deve ter %2")
                                 .arg(quantos(registo.size(), "carácter", "caracteres"))
                                 .arg(LarguraRegisto));
        }
        // Up to three leading bytes form the type code. A shorter line is looked up as it is and
        // is reported as unknown.
        const int posicao = posicaoDe(registo.first(std::min<qsizetype>(3, registo.size())));
        if (posicao < 0) {
            problema(numero, QStringLiteral("tipo de registo desconhecido: \"%1\"")
                                 .arg(visivel(registo.first(std::min<qsizetype>(3, registo.size())))));
            // An unknown record neither advances the order nor counts as an employee.
            return;
        }
        posicao_ = posicao;
        // Order is checked even on a line of the wrong width, so a missing or repeated record
        // still shows.
        ordem(posicao);
        const DesenhoRegisto& desenho = DesenhoDeclaracao[static_cast<std::size_t>(posicao)];
        // The record is counted before its fields are checked, so numeroRegisto compares against
        // this record's 1-based place.
        if (desenho.porFuncionario) ++resultado_.funcionarios;
        if (largura) {
            // Fields are read only on a record of exact width, since each is addressed by fixed
            // columns. The fold in verificaRegisto runs only the branch whose R equals posicao.
            verificaRegisto(posicao, std::make_index_sequence<DesenhoDeclaracao.size()>());
            return;
        }
        if (desenho.porFuncionario) {
            // A wrong-width employee record leaves every column's sum unknown, so fim() skips all
            // total comparisons.
            completos_.fill(false);
            // The numbering lies before the tax number, so it reads even on a
            // record that a tax number of another length has moved.
            for (const DesenhoCampo& campo : desenho.campos) {
                // The numbering is read only when it lies wholly within the shorter line.
                if (campo.conteudo == ConteudoCampo::NumeroRegisto &&
                    registo.size() >= campo.primeira + campo.largura - 1)
                    numeroRegisto(campo);
            }
        }
    }

    VerificacaoDeclaracao fim(int ultimaLinha)
    {
        // Found line by line so far, hence in order; what follows belongs to earlier lines.
        const qsizetype emOrdem = resultado_.problemas.size();
        // An empty file has been said to be empty; listing every record it lacks adds nothing.
        for (int k = ultimo_ + 1; ultimaLinha > 0 && k < static_cast<int>(DesenhoDeclaracao.size()); ++k) {
            if (!porFuncionario(k))
                problema(ultimaLinha + 1,
                         QStringLiteral("falta o registo %1 no fim do ficheiro").arg(tipoEm(k)));
        }
        for (const Total& t : totais_) {
            const std::size_t c = indiceColuna(t.coluna);
            // A column with an incomplete sum is not compared, since the comparison would report a
            // false difference.
            if (!completos_[c] || t.valor == somas_[c]) continue;
            problema(t.linha, QStringLiteral("o total de %1 (%2) é %3, mas a soma dos registos J02 é %4")
                                  .arg(nomeColuna(t.coluna), colunas(t.primeira, t.largura), euros(t.valor),
                                       euros(somas_[c])));
        }
        const int j02 = resultado_.funcionarios;
        for (const Contagem& c : contagens_) {
            // With 5 J02 records and mais of 2, the expected count is 7.
            const qint64 esperado = j02 + c.mais;
            if (c.valor == esperado) continue;
            // A count of employees alone gets its own wording.
            if (c.mais == 0) {
                problema(c.linha, QStringLiteral("o número de funcionários (%1) é %2, mas o ficheiro tem %3")
                                      .arg(colunas(c.primeira, c.largura))
                                      .arg(c.valor)
                                      .arg(registosJ02(j02)));
            } else {
                problema(c.linha, QStringLiteral("a contagem de registos (%1) é %2; com %3 devia ser %4")
                                      .arg(colunas(c.primeira, c.largura))
                                      .arg(c.valor)
                                      .arg(registosJ02(j02))
                                      .arg(esperado));
            }
        }
        if (anoDeclarado_ && dataGravacao_) {
            // The year is checked against the recording date only when both were read. Outside
            // strict mode the finding is a warning.
            if (const std::optional<QString> posterior = anoPosterior(anoDeclarado_->valor, *dataGravacao_))
                problema(anoDeclarado_->linha, *posterior, !estrito_);
        }

        const auto porLinha = [](const ProblemaDeclaracao& a, const ProblemaDeclaracao& b) {
            return a.linha < b.linha;
        };
        const auto meio = resultado_.problemas.begin() + emOrdem;
        // The tail is sorted stably and then merged. Both steps keep entries of the same line in
        // insertion order, with the line-by-line problems first.
        std::stable_sort(meio, resultado_.problemas.end(), porLinha);
        std::inplace_merge(resultado_.problemas.begin(), meio, resultado_.problemas.end(), porLinha);
        resultado_.totais = somas_;
        resultado_.totaisCompletos =
            std::all_of(completos_.begin(), completos_.end(), [](bool b) { return b; });
        // The result is moved out, so fim() is the last call on this verifier.
        return std::move(resultado_);
    }

private:
    // A company total as read, kept for comparison with the sums at the end.
    struct Total {
        int linha;
        int primeira;
        qsizetype largura;
        Coluna coluna;
        Moeda valor;
    };
    // A count field as read. It is compared only at the end, because later lines still add J02
    // records.
    struct Contagem {
        int linha;
        int primeira;
        qsizetype largura;
        int mais;  // what the count adds to the J02 records
        qint64 valor;
    };
    // The first year read. It is kept as text to compare later years byte for byte, and as a
    // number for anoPosterior.
    struct AnoLido {
        int linha;
        int valor;
        QByteArray texto;
    };

    QByteArrayView campo(int primeira, qsizetype largura) const
    {
        // Columns are 1-based, hence primeira - 1. The slice fits on a full-width record, and
        // registo() checks the bounds before calling numeroRegisto on a shorter one.
        return registo_.sliced(primeira - 1, largura);
    }

    static bool porFuncionario(int posicao)
    {
        return DesenhoDeclaracao[static_cast<std::size_t>(posicao)].porFuncionario;
    }

    // Only a record with one per employee repeats; every other appears once.
    void ordem(int posicao)
    {
        // The same position again is fine for per-employee records and a repetition for any other.
        if (posicao == ultimo_) {
            if (!porFuncionario(posicao))
                problema(linha_, QStringLiteral("o registo %1 está repetido").arg(tipoEm(posicao)));
        } else if (posicao < ultimo_) {
            // ultimo_ is not moved back, so later records are still judged against the furthest
            // one.
            problema(linha_, QStringLiteral("o registo %1 está fora de ordem: vem depois do registo %2")
                                 .arg(tipoEm(posicao), tipoEm(ultimo_)));
        } else {
            // Skipped positions that are not per-employee are reported as missing. Per-employee
            // ones may number zero.
            for (int k = ultimo_ + 1; k < posicao; ++k) {
                if (!porFuncionario(k))
                    problema(linha_, QStringLiteral("falta o registo %1 antes desta linha").arg(tipoEm(k)));
            }
            ultimo_ = posicao;
        }
    }

    // A record of the width the layout gives it, field by field. The layout
    // is known when this is compiled, so each field's check is chosen then:
    // a declaration has some hundred thousand fields.
    template <std::size_t... R>
    void verificaRegisto(int posicao, std::index_sequence<R...>)
    {
        ((posicao == static_cast<int>(R)
              ? verificaCampos<R>(std::make_index_sequence<DesenhoDeclaracao[R].campos.size()>())
              : void()),
         ...);
    }

    // Expands into one verifica<R, C> call per field of record R, in layout order.
    template <std::size_t R, std::size_t... C>
    void verificaCampos(std::index_sequence<C...>)
    {
        (verifica<R, C>(), ...);
    }

    template <std::size_t R, std::size_t C>
    void verifica()
    {
        // The field definition is a compile-time constant, so the if-constexpr chain keeps a
        // single check per field.
        constexpr const DesenhoCampo& campo = DesenhoDeclaracao[R].campos[C];
        constexpr int primeira = campo.primeira;
        constexpr int largura = campo.largura;
        if constexpr (campo.conteudo == ConteudoCampo::Fixo) {
            fixo(primeira, QByteArrayView(campo.fixo.data(), largura));
        } else if constexpr (campo.conteudo == ConteudoCampo::Espacos) {
            repete(primeira, largura, ' ');
        } else if constexpr (campo.conteudo == ConteudoCampo::Zeros) {
            repete(primeira, largura, '0');
        } else if constexpr (campo.conteudo == ConteudoCampo::DataGravacao) {
            dataGravacao(primeira);
        } else if constexpr (campo.conteudo == ConteudoCampo::Ano) {
            ano(primeira);
        } else if constexpr (campo.conteudo == ConteudoCampo::ParametroEmpresa &&
                             campo.parametro == CampoDeclaracao::RepFinancas) {
            // Tested before the general branch below, because this company parameter is a
            // four-digit code rather than a NIF.
            repFinancas(primeira);
        } else if constexpr (campo.conteudo == ConteudoCampo::ParametroEmpresa ||
                             campo.conteudo == ConteudoCampo::NifFuncionario) {
            nif(campo);
        } else if constexpr (campo.conteudo == ConteudoCampo::NumeroRegisto) {
            numeroRegisto(campo);
        } else if constexpr (campo.conteudo == ConteudoCampo::Montante) {
            parcela(primeira, largura, campo.coluna);
        } else if constexpr (campo.conteudo == ConteudoCampo::Total) {
            total(primeira, largura, campo.coluna);
        } else {
            // A content kind not handled above fails to compile here.
            static_assert(campo.conteudo == ConteudoCampo::Contagem);
            contagem(primeira, largura, campo.maisFuncionarios);
        }
    }

    void fixo(int primeira, QByteArrayView esperado)
    {
        const QByteArrayView lido = campo(primeira, esperado.size());
        if (lido == esperado) return;
        // The expected and the read bytes are both quoted whole.
        problema(linha_, QStringLiteral("%1 deviam ter \"%2\" e têm \"%3\"")
                             .arg(colunas(primeira, esperado.size()), visivel(esperado), visivel(lido)));
    }

    // A run of spaces or of zeros: a long one is not quoted whole.
    void repete(int primeira, qsizetype largura, char c)
    {
        // Static runs of the record's width let the comparison allocate nothing. No field is wider
        // than the record.
        static const QByteArray espacos(LarguraRegisto, ' ');
        static const QByteArray zeros(LarguraRegisto, '0');
        const QByteArrayView lido = campo(primeira, largura);
        if (lido == QByteArrayView(c == ' ' ? espacos : zeros).first(largura)) return;
        // Only the first differing column is reported.
        for (qsizetype i = 0; i < largura; ++i) {
            if (lido[i] == c) continue;
            problema(linha_, QStringLiteral("%1 deviam ter só %2; a coluna %3 tem \"%4\"")
                                 .arg(colunas(primeira, largura),
                                      c == ' ' ? QStringLiteral("espaços") : QStringLiteral("zeros"))
                                 .arg(primeira + i)
                                 .arg(visivel(lido.sliced(i, 1))));
            return;
        }
    }

    void dataGravacao(int primeira)
    {
        const QByteArrayView lido = campo(primeira, 8);
        // Non-digits are rejected before parsing, so QDate never sees a sign or a space.
        const QDate data = soAlgarismos(lido)
                               ? QDate::fromString(QLatin1StringView(lido), QStringLiteral("yyyyMMdd"))
                               : QDate();
        if (data.isValid()) {
            // Only the first valid date is kept, for the year check in fim().
            if (!dataGravacao_) dataGravacao_ = data;
            return;
        }
        problema(linha_, QStringLiteral("a data de gravação (%1) \"%2\" não é uma data no formato AAAAMMDD")
                             .arg(colunas(primeira, 8), visivel(lido)));
    }

    void ano(int primeira)
    {
        const QByteArrayView lido = campo(primeira, 4);
        if (!soAlgarismos(lido)) {
            problema(linha_, QStringLiteral("o ano (%1) \"%2\" não tem 4 algarismos")
                                 .arg(colunas(primeira, 4), visivel(lido)));
            return;
        }
        if (!anoDeclarado_) {
            // The first four-digit year becomes the declaration's year; later years must match its
            // text exactly.
            anoDeclarado_ = AnoLido{linha_, static_cast<int>(numeroDe(lido)), lido.toByteArray()};
        } else if (lido != anoDeclarado_->texto) {
            problema(linha_, QStringLiteral("o ano (%1) é %2, mas o da declaração é %3")
                                 .arg(colunas(primeira, 4), visivel(lido),
                                      QString::fromLatin1(anoDeclarado_->texto)));
        }
    }

    // A tax number: nine digits and its check digit. A company value that
    // several records carry is checked where the layout first gives it and
    // elsewhere only compared with it.
    void nif(const DesenhoCampo& definicao)
    {
        const int primeira = definicao.primeira;
        const QByteArrayView lido = campo(primeira, LarguraNif);
        if (definicao.conteudo == ConteudoCampo::ParametroEmpresa) {
            std::optional<QByteArray>& referencia =
                referencias_[static_cast<std::size_t>(definicao.parametro)];
            const int origem = posicaoReferencia(definicao.parametro);
            if (posicao_ == origem) {
                // The reference record stores its value once, so if that record repeats, the first
                // value is kept.
                if (!referencia) referencia = lido.toByteArray();
            } else if (referencia) {
                // A mismatch is reported, and the value's own validity is still checked below.
                if (lido == *referencia) return;
                problema(linha_, QStringLiteral("o %1 (%2) \"%3\" não é o do registo %4 (\"%5\")")
                                     .arg(nomeNif(definicao), colunas(primeira, LarguraNif), visivel(lido),
                                          tipoEm(origem), visivel(*referencia)));
            }
        }
        if (!soAlgarismos(lido)) {
            problema(linha_, QStringLiteral("o %1 (%2) \"%3\" não tem 9 algarismos")
                                 .arg(nomeNif(definicao), colunas(primeira, LarguraNif), visivel(lido)));
            return;
        }
        if (nifValido(QLatin1StringView(lido))) return;
        // When no check digit can be computed, 0 is shown.
        const int controlo = digitoControloNif(QLatin1StringView(lido)).value_or(0);
        // One allocation: a file may carry this on every line.
        QString texto;
        texto.reserve(110);
        texto += QLatin1StringView("o ");
        texto += nomeNif(definicao);
        texto += u' ';
        texto += QLatin1StringView(lido);
        texto += QLatin1StringView(" (colunas ");
        acrescentaNumero(texto, primeira);
        texto += u'-';
        acrescentaNumero(texto, primeira + LarguraNif - 1);
        texto += QStringLiteral(") não é válido: o algarismo de controlo devia ser ");
        texto += QChar(u'0' + controlo);
        // A wrong check digit is only a warning unless the check is strict.
        problema(linha_, texto, !estrito_);
    }

    void repFinancas(int primeira)
    {
        const QByteArrayView lido = campo(primeira, 4);
        if (repFinancasValida(QLatin1StringView(lido))) return;
        problema(linha_, QStringLiteral("o código da Repartição de Finanças (%1) \"%2\" não tem 4 algarismos")
                             .arg(colunas(primeira, 4), visivel(lido)));
    }

    // `total`: the company's total of that column rather than an employee's amount.
    std::optional<Moeda> montante(int primeira, qsizetype largura, Coluna coluna, bool total)
    {
        const QByteArrayView lido = campo(primeira, largura);
        bool semZero = false;
        const std::optional<Moeda> valor = lerMontante(lido, semZero);
        const QString nome = QStringLiteral("%1 de %2 (%3) \"%4\"")
                                 .arg(total ? QStringLiteral("o total") : QStringLiteral("o montante"),
                                      nomeColuna(coluna), colunas(primeira, largura), visivel(lido));
        // A malformed field is always an error. A missing zero ("-.5") still reads as a value and
        // is a warning unless strict.
        if (!valor) {
            problema(linha_, nome + QStringLiteral(" não é um montante bem formado"));
        } else if (semZero) {
            problema(linha_, nome + QStringLiteral(" não tem o 0 antes do ponto (escreve-se -0.5, não -.5)"),
                     !estrito_);
        }
        return valor;
    }

    // One employee's amount: added to the sums the totals must match.
    void parcela(int primeira, qsizetype largura, Coluna coluna)
    {
        const std::size_t c = indiceColuna(coluna);
        const std::optional<Moeda> valor = montante(primeira, largura, coluna, false);
        if (!valor) {
            // An unreadable amount marks the column's sum incomplete rather than letting it be
            // wrong.
            completos_[c] = false;
            return;
        }
        const Resultado<Moeda> soma = somas_[c].somar(*valor);
        if (soma) {
            somas_[c] = *soma;
        } else {
            // An overflowing sum is treated the same way; somas_ keeps its last value.
            completos_[c] = false;
        }
    }

    void total(int primeira, qsizetype largura, Coluna coluna)
    {
        const std::optional<Moeda> valor = montante(primeira, largura, coluna, true);
        // An unreadable total has already been reported and is left out of the comparison.
        if (valor) totais_.append({linha_, primeira, largura, coluna, *valor});
    }

    void contagem(int primeira, qsizetype largura, int mais)
    {
        const QByteArrayView lido = campo(primeira, largura);
        if (!soAlgarismos(lido)) {
            problema(linha_, QStringLiteral("a contagem (%1) \"%2\" não é um número")
                                 .arg(colunas(primeira, largura), visivel(lido)));
            return;
        }
        // A count that is not digits has been reported and is left out of the comparison.
        contagens_.append({linha_, primeira, largura, mais, numeroDe(lido)});
    }

    // A record with one per employee carries its place among them.
    void numeroRegisto(const DesenhoCampo& definicao)
    {
        const QByteArrayView lido = campo(definicao.primeira, definicao.largura);
        const QLatin1StringView tipo = tipoEm(posicao_);
        if (!soAlgarismos(lido)) {
            problema(linha_, QStringLiteral("o número do registo %1 (%2) \"%3\" não é um número")
                                 .arg(tipo, colunas(definicao.primeira, definicao.largura), visivel(lido)));
            return;
        }
        const qint64 numero = numeroDe(lido);
        // funcionarios already includes this record, so the third J02 must carry the number 3.
        if (numero != resultado_.funcionarios) {
            problema(linha_, QStringLiteral("o registo %1 tem o número %2, mas é o %3.º registo %1")
                                 .arg(tipo)
                                 .arg(numero)
                                 .arg(resultado_.funcionarios));
        }
    }

    const bool estrito_;
    VerificacaoDeclaracao resultado_;
    int linha_ = 0;
    QByteArrayView registo_;
    int posicao_ = 0;  // in the layout, of the record being checked
    int ultimo_ = -1;  // the furthest record of the order met so far
    std::optional<AnoLido> anoDeclarado_;
    std::optional<QDate> dataGravacao_;
    // Indexed by the CampoDeclaracao value; each slot stays empty until the parameter's reference
    // record is read.
    std::array<std::optional<QByteArray>, 6> referencias_;  // by CampoDeclaracao
    // Indexed by Coluna, like completos_ below.
    std::array<Moeda, 4> somas_{};
    // These start true, and any unreadable or overflowing amount clears its column for good.
    std::array<bool, 4> completos_{true, true, true, true};
    QList<Total> totais_;
    QList<Contagem> contagens_;
};

}  // namespace

// Splits the bytes into lines numbered from 1, reports every line ending that is not CR LF, checks
// each line through one Verificador, and returns what fim() gathers.
VerificacaoDeclaracao verificarDeclaracao(QByteArrayView conteudo, bool estrito)
{
    Verificador verificador(estrito);
    qsizetype i = 0;
    if (conteudo.startsWith("\xEF\xBB\xBF")) {
        verificador.problema(
            1, QStringLiteral("o ficheiro começa por uma marca de ordem de bytes (BOM) de UTF-8, "
                              "que a declaração não leva"));
        // Lines begin after the three BOM bytes, so the column numbers stay right.
        i = 3;
    }
    // An empty file, or one holding only a BOM. fim() then receives 0 lines and lists no missing
    // records.
    if (i == conteudo.size()) {
        verificador.problema(1, QStringLiteral("o ficheiro está vazio"));
    }
    int numero = 0;
    const qsizetype n = conteudo.size();
    while (i < n) {
        ++numero;
        // The line ends at the first CR or LF; both searches run over memory at once.
        qsizetype fim = conteudo.indexOf('\n', i);
        if (fim < 0) fim = n;
        // A CR before the first LF ends the line there.
        if (const qsizetype cr = QByteArrayView(conteudo.data() + i, fim - i).indexOf('\r'); cr >= 0)
            fim = i + cr;
        // Three cases: the last line with no ending, an LF alone, or a CR not followed by LF. In
        // "ABC\rDEF\r\n" the first line "ABC" ends in a lone CR, and the next line starts at D.
        if (fim == n) {
            verificador.problema(numero,
                                 QStringLiteral("a linha não termina em CR LF (é a última do ficheiro)"));
        } else if (conteudo[fim] == '\n') {
            verificador.problema(numero,
                                 QStringLiteral("a linha termina em LF sem CR; deve terminar em CR LF"));
        } else if (fim + 1 == n || conteudo[fim + 1] != '\n') {
            verificador.problema(numero,
                                 QStringLiteral("a linha termina em CR sem LF; deve terminar em CR LF"));
        }
        verificador.registo(numero, conteudo.sliced(i, fim - i));
        if (fim == n) {
            i = n;
        } else {
            // CR LF skips two bytes, and a lone CR or LF skips one. A file ending in CR LF yields
            // no extra empty line.
            i = conteudo[fim] == '\r' && fim + 1 < n && conteudo[fim + 1] == '\n' ? fim + 2 : fim + 1;
        }
    }
    return verificador.fim(numero);
}

}  // namespace m10
