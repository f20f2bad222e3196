#include "declaration/VerificacaoDeclaracao.h"

#include "declaration/AvisosNif.h"
#include "declaration/MontantePortugues.h"
#include "declaration/NifValido.h"
#include "declaration/TotaisDeclaracao.h"

#include <QDate>
#include <QLatin1StringView>

#include <algorithm>
#include <optional>

namespace m10 {

qsizetype VerificacaoDeclaracao::quantosProblemas() const
{
    return std::count_if(problemas.cbegin(), problemas.cend(), [](const auto& p) { return !p.aviso; });
}

qsizetype VerificacaoDeclaracao::quantosAvisos() const
{
    return problemas.size() - quantosProblemas();
}

namespace {

constexpr qsizetype LarguraRegisto = 172;

// The records in file order. Only J02 repeats; every other appears once.
constexpr std::array<QLatin1StringView, 10> Ordem{
    QLatin1StringView("001"), QLatin1StringView("002"), QLatin1StringView("003"), QLatin1StringView("004"),
    QLatin1StringView("005"), QLatin1StringView("J01"), QLatin1StringView("J02"), QLatin1StringView("J99"),
    QLatin1StringView("006"), QLatin1StringView("999")};
constexpr int PosicaoJ02 = 6;

int posicaoDe(QByteArrayView codigo)
{
    for (int i = 0; i < static_cast<int>(Ordem.size()); ++i) {
        if (codigo == QByteArrayView(Ordem[i].data(), Ordem[i].size())) return i;
    }
    return -1;
}

QString colunas(int primeira, qsizetype largura)
{
    return largura == 1 ? QStringLiteral("coluna %1").arg(primeira)
                        : QStringLiteral("colunas %1-%2").arg(primeira).arg(primeira + largura - 1);
}

// A column number (1 to 172) added without a string of its own.
void acrescentaNumero(QString& texto, int numero)
{
    if (numero >= 100) texto += QChar(u'0' + numero / 100);
    if (numero >= 10) texto += QChar(u'0' + numero / 10 % 10);
    texto += QChar(u'0' + numero % 10);
}

// Bytes as a message can quote them: printable ASCII as it is, any other byte
// by its code, so that a control character or a stray byte shows.
QString visivel(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        return QString::fromLatin1(bytes);
    }
    QString texto;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            texto += QChar(char16_t(b));
        } else {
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
    for (const char c : algarismos) valor = valor * 10 + (c - '0');
    return valor;
}

QString euros(Moeda valor)
{
    return montantePortugues(valor, u' ') + QStringLiteral(" €");
}

// An amount field as the layout writes it: cents, zero-filled on the left,
// a minus sign inside the fill right before the digits, and a fraction of a
// cent as "." and one or two digits that do not end in zero. A negative
// amount's digits have no leading zero (but "0" may stand before its point);
// there is no negative zero.
std::optional<Moeda> lerMontante(QByteArrayView campo)
{
    // One pass: there are four of these on every employee's line.
    const char* p = campo.begin();
    const char* const fim = campo.end();
    while (p != fim && *p == '0') ++p;
    const bool preenchido = p != campo.begin();
    const bool negativo = p != fim && *p == '-';
    if (negativo) ++p;
    const char* const inicio = p;
    qint64 centimos = 0;  // at most 15 digits: times 100 it fits 64 bits
    for (; p != fim && *p >= '0' && *p <= '9'; ++p) centimos = centimos * 10 + (*p - '0');
    const qsizetype inteiros = p - inicio;
    const bool ponto = p != fim && *p == '.';
    int fracao = 0;
    int casas = 0;
    if (ponto) {
        for (++p; p != fim && *p >= '0' && *p <= '9' && casas < 3; ++p, ++casas)
            fracao = fracao * 10 + (*p - '0');
        if (casas == 0 || casas > 2 || fracao % 10 == 0) return std::nullopt;
    }
    if (p != fim) return std::nullopt;
    if (negativo) {
        if (inteiros == 0 && !ponto) return std::nullopt;                    // "-" alone
        if (inteiros > 1 && *inicio == '0') return std::nullopt;             // "-012"
        if (inteiros == 1 && *inicio == '0' && !ponto) return std::nullopt;  // "-0"
    } else if (inteiros == 0 && !preenchido) {
        return std::nullopt;  // nothing before the point
    }
    const qint64 valor = centimos * 100 + (casas == 1 ? fracao * 10 : fracao);
    return Moeda::deDezMilesimas(negativo ? -valor : valor);
}

enum class Papel { Empresa, EmpresaJ01, RepLegal, Toc, Funcionario };

QString nomePapel(Papel papel)
{
    switch (papel) {
        case Papel::Empresa:
        case Papel::EmpresaJ01:
            return definicaoCampo(CampoDeclaracao::Nif).nome.toString();
        case Papel::RepLegal:
            return definicaoCampo(CampoDeclaracao::NifRepLegal).nome.toString();
        case Papel::Toc:
            return definicaoCampo(CampoDeclaracao::NifToc).nome.toString();
        case Papel::Funcionario:
            return QStringLiteral("NIF do funcionário");
    }
    return {};
}

class Verificador {
public:
    explicit Verificador(bool estrito) : estrito_(estrito) {}

    void problema(int linha, const QString& texto, bool aviso = false)
    {
        resultado_.problemas.append({linha, texto, aviso});
    }

    void registo(int numero, QByteArrayView registo)
    {
        linha_ = numero;
        registo_ = registo;
        if (registo.isEmpty()) {
            problema(numero, QStringLiteral("a linha está vazia"));
            return;
        }
        const bool largura = registo.size() == LarguraRegisto;
        if (!largura) {
            problema(numero, QStringLiteral("a linha tem %1 caracteres; deve ter %2")
                                 .arg(registo.size())
                                 .arg(LarguraRegisto));
        }
        const int posicao = posicaoDe(registo.first(std::min<qsizetype>(3, registo.size())));
        if (posicao < 0) {
            problema(numero, QStringLiteral("tipo de registo desconhecido: \"%1\"")
                                 .arg(visivel(registo.first(std::min<qsizetype>(3, registo.size())))));
            return;
        }
        ordem(posicao);
        if (posicao == PosicaoJ02) {
            ++resultado_.funcionarios;
            // The numbering lies before the tax number, so it reads even on a
            // record that a tax number of another length has moved.
            if (registo.size() >= 10) numeroJ02();
            if (!largura) completos_.fill(false);
        }
        if (!largura) return;

        switch (posicao) {
            case 0:
                fixo(1, "001ASCII12");
                dataGravacao(11);
                repete(19, 154, ' ');
                break;
            case 1:
                fixo(1, "002DANUAL");
                nif(10, Papel::Empresa);
                ano(19);
                fixo(23, "0101");
                ano(27);
                fixo(31, "1231");
                ano(35);
                fixo(39, "EUR");
                repete(42, 131, ' ');
                break;
            case 2:
                fixo(1, "003");
                repFinancas(4);
                fixo(8, "000000000000000001000000000");
                nif(35, Papel::RepLegal);
                nif(44, Papel::Toc);
                fixo(53, "  00000000");
                repete(63, 110, ' ');
                break;
            case 3:
                fixo(1, "0040000000001000000");
                repete(20, 153, ' ');
                break;
            case 4:
                fixo(1, "005001");
                repete(7, 166, ' ');
                break;
            case 5:
                fixo(1, "J01");
                nif(4, Papel::EmpresaJ01);
                ano(13);
                repete(17, 78, '0');
                total(95, 13, Coluna::Retencoes);
                repete(108, 39, '0');
                total(147, 13, Coluna::Quotizacoes);
                repete(160, 13, ' ');
                break;
            case PosicaoJ02:
                fixo(1, "J02");
                nif(11, Papel::Funcionario);
                repete(20, 20, '0');
                parcela(40, 14, Coluna::Rendimentos);
                fixo(54, "H  C ");
                parcela(59, 13, Coluna::Retencoes);
                parcela(72, 13, Coluna::Contribuicoes);
                repete(85, 13, '0');
                parcela(98, 13, Coluna::Quotizacoes);
                repete(111, 62, ' ');
                break;
            case 7:
                fixo(1, "J99");
                // The one retention total fills three positions.
                total(4, 15, Coluna::Retencoes);
                total(19, 15, Coluna::Retencoes);
                total(34, 15, Coluna::Retencoes);
                total(49, 15, Coluna::Rendimentos);
                repete(64, 15, '0');
                total(79, 14, Coluna::Contribuicoes);
                repete(93, 14, '0');
                total(107, 14, Coluna::Quotizacoes);
                contagem(121, 7, 0);
                repete(128, 45, ' ');
                break;
            case 8:
                fixo(1, "006");
                contagem(4, 9, 5);
                repete(13, 160, ' ');
                break;
            case 9:
                fixo(1, "999");
                contagem(4, 9, 7);
                repete(13, 160, ' ');
                break;
        }
    }

    VerificacaoDeclaracao fim(int ultimaLinha)
    {
        // Found line by line so far, hence in order; what follows belongs to earlier lines.
        const qsizetype emOrdem = resultado_.problemas.size();
        // An empty file has been said to be empty; listing every record it lacks adds nothing.
        for (int k = ultimo_ + 1; ultimaLinha > 0 && k < static_cast<int>(Ordem.size()); ++k) {
            if (k != PosicaoJ02) {
                problema(ultimaLinha + 1,
                         QStringLiteral("falta o registo %1 no fim do ficheiro").arg(Ordem[k]));
            }
        }
        for (const Total& t : totais_) {
            const std::size_t c = indiceColuna(t.coluna);
            if (!completos_[c] || t.valor == somas_[c]) continue;
            problema(t.linha, QStringLiteral("o total de %1 (%2) é %3, mas a soma dos registos J02 é %4")
                                  .arg(nomeColuna(t.coluna), colunas(t.primeira, t.largura), euros(t.valor),
                                       euros(somas_[c])));
        }
        const int j02 = resultado_.funcionarios;
        for (const Contagem& c : contagens_) {
            const qint64 esperado = j02 + c.mais;
            if (c.valor == esperado) continue;
            if (c.mais == 0) {
                problema(c.linha, QStringLiteral("o número de funcionários (%1) é %2, mas o ficheiro tem %3 "
                                                 "registos J02")
                                      .arg(colunas(c.primeira, c.largura))
                                      .arg(c.valor)
                                      .arg(j02));
            } else {
                problema(c.linha,
                         QStringLiteral("a contagem de registos (%1) é %2; com %3 registos J02 devia "
                                        "ser %4")
                             .arg(colunas(c.primeira, c.largura))
                             .arg(c.valor)
                             .arg(j02)
                             .arg(esperado));
            }
        }
        if (anoDeclarado_ && dataGravacao_ && anoDeclarado_->valor > dataGravacao_->year()) {
            problema(anoDeclarado_->linha,
                     QStringLiteral("o ano declarado (%1) é posterior ao da data de gravação (%2)")
                         .arg(anoDeclarado_->valor)
                         .arg(dataGravacao_->toString(QStringLiteral("dd/MM/yyyy"))));
        }

        const auto porLinha = [](const ProblemaDeclaracao& a, const ProblemaDeclaracao& b) {
            return a.linha < b.linha;
        };
        const auto meio = resultado_.problemas.begin() + emOrdem;
        std::stable_sort(meio, resultado_.problemas.end(), porLinha);
        std::inplace_merge(resultado_.problemas.begin(), meio, resultado_.problemas.end(), porLinha);
        resultado_.totais = somas_;
        resultado_.totaisCompletos =
            std::all_of(completos_.begin(), completos_.end(), [](bool b) { return b; });
        return std::move(resultado_);
    }

private:
    struct Total {
        int linha;
        int primeira;
        qsizetype largura;
        Coluna coluna;
        Moeda valor;
    };
    struct Contagem {
        int linha;
        int primeira;
        qsizetype largura;
        int mais;  // what the count adds to the J02 records
        qint64 valor;
    };
    struct Ano {
        int linha;
        int valor;
        QByteArray texto;
    };

    QByteArrayView campo(int primeira, qsizetype largura) const
    {
        return registo_.sliced(primeira - 1, largura);
    }

    void ordem(int posicao)
    {
        if (posicao == ultimo_) {
            if (posicao != PosicaoJ02)
                problema(linha_, QStringLiteral("o registo %1 está repetido").arg(Ordem[posicao]));
        } else if (posicao < ultimo_) {
            problema(linha_, QStringLiteral("o registo %1 está fora de ordem: vem depois do registo %2")
                                 .arg(Ordem[posicao], Ordem[ultimo_]));
        } else {
            for (int k = ultimo_ + 1; k < posicao; ++k) {
                if (k != PosicaoJ02) {
                    problema(linha_, QStringLiteral("falta o registo %1 antes desta linha").arg(Ordem[k]));
                }
            }
            ultimo_ = posicao;
        }
    }

    void fixo(int primeira, QByteArrayView esperado)
    {
        const QByteArrayView lido = campo(primeira, esperado.size());
        if (lido == esperado) return;
        problema(linha_, QStringLiteral("%1 deviam ter \"%2\" e têm \"%3\"")
                             .arg(colunas(primeira, esperado.size()), visivel(esperado), visivel(lido)));
    }

    // A run of spaces or of zeros: a long one is not quoted whole.
    void repete(int primeira, qsizetype largura, char c)
    {
        static const QByteArray espacos(LarguraRegisto, ' ');
        static const QByteArray zeros(LarguraRegisto, '0');
        const QByteArrayView lido = campo(primeira, largura);
        if (lido == QByteArrayView(c == ' ' ? espacos : zeros).first(largura)) return;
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
        const QDate data = soAlgarismos(lido)
                               ? QDate::fromString(QLatin1StringView(lido), QStringLiteral("yyyyMMdd"))
                               : QDate();
        if (data.isValid()) {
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
            anoDeclarado_ = Ano{linha_, static_cast<int>(numeroDe(lido)), lido.toByteArray()};
        } else if (lido != anoDeclarado_->texto) {
            problema(linha_, QStringLiteral("o ano (%1) é %2, mas o da declaração é %3")
                                 .arg(colunas(primeira, 4), visivel(lido),
                                      QString::fromLatin1(anoDeclarado_->texto)));
        }
    }

    void nif(int primeira, Papel papel)
    {
        const QByteArrayView lido = campo(primeira, 9);
        if (papel == Papel::Empresa && !nifEmpresa_) nifEmpresa_ = lido.toByteArray();
        if (papel == Papel::EmpresaJ01 && nifEmpresa_) {
            // Checked where the 002 record gives it.
            if (lido == *nifEmpresa_) return;
            problema(linha_, QStringLiteral("o NIF da empresa (%1) \"%2\" não é o do registo 002 (\"%3\")")
                                 .arg(colunas(primeira, 9), visivel(lido), visivel(*nifEmpresa_)));
        }
        if (!soAlgarismos(lido)) {
            problema(linha_, QStringLiteral("o %1 (%2) \"%3\" não tem 9 algarismos")
                                 .arg(nomePapel(papel), colunas(primeira, 9), visivel(lido)));
            return;
        }
        if (nifValido(QLatin1StringView(lido))) return;
        const int controlo = digitoControloNif(QLatin1StringView(lido)).value_or(0);
        // One allocation: a file may carry this on every line.
        QString texto;
        texto.reserve(110);
        texto += QLatin1StringView("o ");
        texto += nomePapel(papel);
        texto += u' ';
        texto += QLatin1StringView(lido);
        texto += QLatin1StringView(" (colunas ");
        acrescentaNumero(texto, primeira);
        texto += u'-';
        acrescentaNumero(texto, primeira + 8);
        texto += QStringLiteral(") não é válido: o algarismo de controlo devia ser ");
        texto += QChar(u'0' + controlo);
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
        const std::optional<Moeda> valor = lerMontante(lido);
        if (!valor) {
            problema(linha_, QStringLiteral("%1 de %2 (%3) \"%4\" não é um montante bem formado")
                                 .arg(total ? QStringLiteral("o total") : QStringLiteral("o montante"),
                                      nomeColuna(coluna), colunas(primeira, largura), visivel(lido)));
        }
        return valor;
    }

    // One employee's amount: added to the sums the totals must match.
    void parcela(int primeira, qsizetype largura, Coluna coluna)
    {
        const std::size_t c = indiceColuna(coluna);
        const std::optional<Moeda> valor = montante(primeira, largura, coluna, false);
        if (!valor) {
            completos_[c] = false;
            return;
        }
        const Resultado<Moeda> soma = somas_[c].somar(*valor);
        if (soma) {
            somas_[c] = *soma;
        } else {
            completos_[c] = false;
        }
    }

    void total(int primeira, qsizetype largura, Coluna coluna)
    {
        const std::optional<Moeda> valor = montante(primeira, largura, coluna, true);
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
        contagens_.append({linha_, primeira, largura, mais, numeroDe(lido)});
    }

    void numeroJ02()
    {
        const QByteArrayView lido = campo(4, 7);
        if (!soAlgarismos(lido)) {
            problema(linha_, QStringLiteral("o número do registo J02 (colunas 4-10) \"%1\" não é um número")
                                 .arg(visivel(lido)));
            return;
        }
        const qint64 numero = numeroDe(lido);
        if (numero != resultado_.funcionarios) {
            problema(linha_, QStringLiteral("o registo J02 tem o número %1, mas é o %2.º registo J02")
                                 .arg(numero)
                                 .arg(resultado_.funcionarios));
        }
    }

    const bool estrito_;
    VerificacaoDeclaracao resultado_;
    int linha_ = 0;
    QByteArrayView registo_;
    int ultimo_ = -1;  // the furthest record of the order met so far
    std::optional<Ano> anoDeclarado_;
    std::optional<QDate> dataGravacao_;
    std::optional<QByteArray> nifEmpresa_;
    std::array<Moeda, 4> somas_{};
    std::array<bool, 4> completos_{true, true, true, true};
    QList<Total> totais_;
    QList<Contagem> contagens_;
};

}  // namespace

VerificacaoDeclaracao verificarDeclaracao(QByteArrayView conteudo, bool estrito)
{
    Verificador verificador(estrito);
    qsizetype i = 0;
    if (conteudo.startsWith("\xEF\xBB\xBF")) {
        verificador.problema(
            1, QStringLiteral("o ficheiro começa por uma marca de ordem de bytes (BOM) de UTF-8, "
                              "que a declaração não leva"));
        i = 3;
    }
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
        if (const qsizetype cr = QByteArrayView(conteudo.data() + i, fim - i).indexOf('\r'); cr >= 0)
            fim = i + cr;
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
            i = conteudo[fim] == '\r' && fim + 1 < n && conteudo[fim + 1] == '\n' ? fim + 2 : fim + 1;
        }
    }
    return verificador.fim(numero);
}

}  // namespace m10
