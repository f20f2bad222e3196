#include "declaration/verificacao/VerificadorRegistos.h"

#include "declaration/TextoMontante.h"
#include "declaration/TextoQuantidade.h"
#include "declaration/ficheiro/CamposRegisto.h"
#include "declaration/ficheiro/DesenhoDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"
#include "declaration/verificacao/AnoPosterior.h"
#include "declaration/verificacao/AvisosNif.h"
#include "declaration/verificacao/NifValido.h"

#include <QDate>
#include <QHash>
#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace m10 {

namespace {

// Where a record's type code stands in the layout, or -1 for none.
int posicaoDe(QByteArrayView codigo)
{
    for (int i = 0; i < static_cast<int>(DesenhoDeclaracao.size()); ++i) {
        const std::string_view tipo = DesenhoDeclaracao[static_cast<std::size_t>(i)].tipo;
        if (codigo == QByteArrayView(tipo.data(), tipo.size())) return i;
    }
    return -1;
}

QLatin1StringView tipoEm(int posicao)
{
    const std::string_view tipo = DesenhoDeclaracao[static_cast<std::size_t>(posicao)].tipo;
    return QLatin1StringView(tipo.data(), tipo.size());
}

// The first record of the layout that carries a company value: the one the
// others must repeat.
int posicaoReferencia(CampoDeclaracao parametro)
{
    for (int i = 0; i < static_cast<int>(DesenhoDeclaracao.size()); ++i) {
        for (const DesenhoCampo& campo : DesenhoDeclaracao[static_cast<std::size_t>(i)].campos) {
            if (campo.conteudo == ConteudoCampo::ParametroEmpresa && campo.parametro == parametro) return i;
        }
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

QString registosJ02(qint64 n)
{
    return textoQuantidade(n, "registo J02", "registos J02");
}

QString euros(Moeda valor)
{
    return textoMontante(valor, EstiloMontante::Texto) + SufixoEuro;
}

// Whose tax number a field holds, as messages name it.
QString nomeNif(const DesenhoCampo& campo)
{
    if (campo.conteudo == ConteudoCampo::NifFuncionario) return QStringLiteral("NIF do funcionário");
    return definicaoCampo(campo.parametro).nome.toString();
}

// Kept whole in this file: the compiler then inlines each field's check
// into the line's, as a declaration's some hundred thousand fields want.
class Verificador final : public VerificadorRegistos {
public:
    explicit Verificador(RelatorProblemas& relator) : relator_(relator) {}

    void registo(qint64 numero, QByteArrayView registo, qint64 comprimento) override
    {
        linha_ = numero;
        registo_ = registo;
        if (comprimento == 0) {
            problema(numero, [] { return QStringLiteral("a linha está vazia"); });
            return;
        }
        const bool largura = comprimento == LarguraRegisto;
        if (!largura) {
            problema(numero, [&] {
                return QStringLiteral("a linha tem %1; deve ter %2")
                    .arg(textoQuantidade(comprimento, "carácter", "caracteres"))
                    .arg(LarguraRegisto);
            });
        }
        const QByteArrayView codigo = registo.first(std::min<qsizetype>(3, registo.size()));
        const int posicao = posicaoDe(codigo);
        if (posicao < 0) {
            problema(numero, [&] {
                return QStringLiteral("tipo de registo desconhecido: \"%1\"").arg(visivel(codigo));
            });
            return;
        }
        posicao_ = posicao;
        primeiro_ = !vistos_[static_cast<std::size_t>(posicao)];
        vistos_[static_cast<std::size_t>(posicao)] = true;
        ordem(posicao);
        const DesenhoRegisto& desenho = DesenhoDeclaracao[static_cast<std::size_t>(posicao)];
        if (desenho.porFuncionario) ++resultado().funcionarios;
        if (largura) {
            verificaRegisto(posicao, std::make_index_sequence<DesenhoDeclaracao.size()>());
            return;
        }
        if (desenho.porFuncionario) {
            completos_.fill(false);
            // The numbering lies before the tax number, so it reads even on a
            // record that a tax number of another length has moved.
            for (const DesenhoCampo& campo : desenho.campos) {
                if (campo.conteudo == ConteudoCampo::NumeroRegisto &&
                    registo.size() >= campo.primeira + campo.largura - 1)
                    numeroRegisto(campo);
            }
        }
    }

    void fim(qint64 ultimaLinha) override
    {
        QList<ProblemaDeclaracao> achados;  // a few: at most one per total, count and record
        const auto achado = [&](qint64 linha, QString texto, bool aviso = false) {
            achados.append({linha, std::move(texto), aviso});
        };
        // An empty file has been said to be empty; listing every record it lacks adds nothing.
        // What is missing after the last line is told at that line: the file has no other.
        for (int k = ultimo_ + 1; ultimaLinha > 0 && k < static_cast<int>(DesenhoDeclaracao.size()); ++k) {
            if (!porFuncionario(k))
                achado(ultimaLinha, QStringLiteral("falta o registo %1 no fim do ficheiro").arg(tipoEm(k)));
        }
        for (const Total& t : totais_) {
            const std::size_t c = indiceColuna(t.coluna);
            if (!completos_[c] || t.valor == somas_[c]) continue;
            achado(t.linha, QStringLiteral("o total de %1 (%2) é %3, mas a soma dos registos J02 é %4")
                                .arg(nomeColuna(t.coluna), colunas(t.primeira, t.largura), euros(t.valor),
                                     euros(somas_[c])));
        }
        const qint64 j02 = resultado().funcionarios;
        for (const Contagem& c : contagens_) {
            const qint64 esperado = j02 + c.mais;
            if (c.valor == esperado) continue;
            if (c.mais == 0) {
                achado(c.linha, QStringLiteral("o número de funcionários (%1) é %2, mas o ficheiro tem %3")
                                    .arg(colunas(c.primeira, c.largura))
                                    .arg(c.valor)
                                    .arg(registosJ02(j02)));
            } else {
                achado(c.linha, QStringLiteral("a contagem de registos (%1) é %2; com %3 devia ser %4")
                                    .arg(colunas(c.primeira, c.largura))
                                    .arg(c.valor)
                                    .arg(registosJ02(j02))
                                    .arg(esperado));
            }
        }
        if (anoDeclarado_ && dataGravacao_) {
            if (std::optional<QString> posterior = anoPosterior(anoDeclarado_->valor, *dataGravacao_))
                achado(anoDeclarado_->linha, std::move(*posterior), true);
        }
        std::stable_sort(
            achados.begin(), achados.end(),
            [](const ProblemaDeclaracao& a, const ProblemaDeclaracao& b) { return a.linha < b.linha; });
        for (const ProblemaDeclaracao& p : achados) {
            if (p.aviso) {
                relator_.aviso(p.linha, [&] { return p.texto; });
            } else {
                relator_.problema(p.linha, [&] { return p.texto; });
            }
        }
        resultado().totais = somas_;
        resultado().totaisCompletos =
            std::all_of(completos_.begin(), completos_.end(), [](bool b) { return b; });
    }

private:
    struct Total {
        qint64 linha;
        int primeira;
        qsizetype largura;
        Coluna coluna;
        Moeda valor;
    };
    struct Contagem {
        qint64 linha;
        int primeira;
        qsizetype largura;
        int mais;  // what the count adds to the J02 records
        qint64 valor;
    };
    struct AnoLido {
        qint64 linha;
        int valor;
        QByteArray texto;
    };

    template <typename Texto>
    void problema(qint64 linha, Texto&& texto)
    {
        relator_.problema(linha, std::forward<Texto>(texto));
    }

    VerificacaoDeclaracao& resultado() { return relator_.resultado(); }

    QByteArrayView campo(int primeira, qsizetype largura) const
    {
        return registo_.sliced(primeira - 1, largura);
    }

    static bool porFuncionario(int posicao)
    {
        return DesenhoDeclaracao[static_cast<std::size_t>(posicao)].porFuncionario;
    }

    // Only a record with one per employee repeats; every other appears once.
    void ordem(int posicao)
    {
        if (posicao == ultimo_) {
            if (!porFuncionario(posicao))
                problema(linha_,
                         [&] { return QStringLiteral("o registo %1 está repetido").arg(tipoEm(posicao)); });
        } else if (posicao < ultimo_) {
            problema(linha_, [&] {
                return QStringLiteral("o registo %1 está fora de ordem: vem depois do registo %2")
                    .arg(tipoEm(posicao), tipoEm(ultimo_));
            });
        } else {
            for (int k = ultimo_ + 1; k < posicao; ++k) {
                if (!porFuncionario(k))
                    problema(linha_, [&] {
                        return QStringLiteral("falta o registo %1 antes desta linha").arg(tipoEm(k));
                    });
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

    template <std::size_t R, std::size_t... C>
    void verificaCampos(std::index_sequence<C...>)
    {
        (verifica<R, C>(), ...);
    }

    template <std::size_t R, std::size_t C>
    void verifica()
    {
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
            static_assert(campo.conteudo == ConteudoCampo::Contagem);
            contagem(primeira, largura, campo.maisFuncionarios);
        }
    }

    void fixo(int primeira, QByteArrayView esperado)
    {
        const QByteArrayView lido = campo(primeira, esperado.size());
        if (lido == esperado) return;
        problema(linha_, [&] {
            return QStringLiteral("%1 deviam ter \"%2\" e têm \"%3\"")
                .arg(colunas(primeira, esperado.size()), visivel(esperado), visivel(lido));
        });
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
            problema(linha_, [&] {
                return QStringLiteral("%1 deviam ter só %2; a coluna %3 tem \"%4\"")
                    .arg(colunas(primeira, largura),
                         c == ' ' ? QStringLiteral("espaços") : QStringLiteral("zeros"))
                    .arg(primeira + i)
                    .arg(visivel(lido.sliced(i, 1)));
            });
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
        problema(linha_, [&] {
            return QStringLiteral("a data de gravação (%1) \"%2\" não é uma data no formato AAAAMMDD")
                .arg(colunas(primeira, 8), visivel(lido));
        });
    }

    void ano(int primeira)
    {
        const QByteArrayView lido = campo(primeira, 4);
        if (!soAlgarismos(lido)) {
            problema(linha_, [&] {
                return QStringLiteral("o ano (%1) \"%2\" não tem 4 algarismos")
                    .arg(colunas(primeira, 4), visivel(lido));
            });
            return;
        }
        if (!anoDeclarado_) {
            anoDeclarado_ = AnoLido{linha_, static_cast<int>(numeroDe(lido)), lido.toByteArray()};
        } else if (lido != anoDeclarado_->texto) {
            problema(linha_, [&] {
                return QStringLiteral("o ano (%1) é %2, mas o da declaração é %3")
                    .arg(colunas(primeira, 4), visivel(lido), QString::fromLatin1(anoDeclarado_->texto));
            });
        }
    }

    // A tax number: nine digits and its check digit. A company value that
    // several records carry is checked where the layout first gives it and
    // elsewhere only compared with it; an employee's is looked for among
    // the employees' before it.
    void nif(const DesenhoCampo& definicao)
    {
        const int primeira = definicao.primeira;
        const QByteArrayView lido = campo(primeira, LarguraNif);
        if (definicao.conteudo == ConteudoCampo::ParametroEmpresa) {
            std::optional<QByteArray>& referencia =
                referencias_[static_cast<std::size_t>(definicao.parametro)];
            const int origem = posicaoReferencia(definicao.parametro);
            if (posicao_ == origem) {
                if (!referencia) referencia = lido.toByteArray();
            } else if (referencia) {
                if (lido == *referencia) return;
                problema(linha_, [&] {
                    return QStringLiteral("o %1 (%2) \"%3\" não é o do registo %4 (\"%5\")")
                        .arg(nomeNif(definicao), colunas(primeira, LarguraNif), visivel(lido), tipoEm(origem),
                             visivel(*referencia));
                });
            }
        }
        if (!soAlgarismos(lido)) {
            problema(linha_, [&] {
                return QStringLiteral("o %1 (%2) \"%3\" não tem 9 algarismos")
                    .arg(nomeNif(definicao), colunas(primeira, LarguraNif), visivel(lido));
            });
            return;
        }
        if (definicao.conteudo == ConteudoCampo::NifFuncionario) repetido(lido);
        if (nifValido(QLatin1StringView(lido))) return;
        relator_.aviso(linha_, [&] {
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
            return texto;
        });
    }

    // One person declared twice. Only a warning, strict or not: whether the
    // two records are one employee twice is the payroll's to tell. The
    // numbers are kept as integers, as many as a declaration may hold
    // employees: past that the file is no declaration, and the search stops
    // with a word rather than grow with the file.
    void repetido(QByteArrayView algarismos)
    {
        const auto numero = static_cast<quint32>(numeroDe(algarismos));
        if (const auto visto = nifsVistos_.constFind(numero); visto != nifsVistos_.cend()) {
            relator_.problema(
                linha_,
                [&] {
                    return QStringLiteral("o NIF do funcionário %1 já está no registo J02 da linha %2")
                        .arg(QLatin1StringView(algarismos))
                        .arg(*visto);
                },
                true);
        } else if (nifsVistos_.size() < MaximoFuncionariosDeclaracao) {
            nifsVistos_.insert(numero, linha_);
        } else if (!nifsEsgotados_) {
            nifsEsgotados_ = true;
            relator_.problema(
                linha_,
                [] {
                    return QStringLiteral(
                               "há mais de %1 NIF de funcionários diferentes: daqui em diante, um NIF "
                               "repetido já não é procurado")
                        .arg(MaximoFuncionariosDeclaracao);
                },
                true);
        }
    }

    void repFinancas(int primeira)
    {
        const QByteArrayView lido = campo(primeira, 4);
        if (repFinancasValida(QLatin1StringView(lido))) return;
        problema(linha_, [&] {
            return QStringLiteral("o código da Repartição de Finanças (%1) \"%2\" não tem 4 algarismos")
                .arg(colunas(primeira, 4), visivel(lido));
        });
    }

    // `total`: the company's total of that column rather than an employee's amount.
    std::optional<Moeda> montante(int primeira, qsizetype largura, Coluna coluna, bool total)
    {
        const QByteArrayView texto = campo(primeira, largura);
        const std::optional<MontanteLido> lido = lerMontante(texto);
        const auto nome = [&] {
            return QStringLiteral("%1 de %2 (%3) \"%4\"")
                .arg(total ? QStringLiteral("o total") : QStringLiteral("o montante"), nomeColuna(coluna),
                     colunas(primeira, largura), visivel(texto));
        };
        if (!lido) {
            problema(linha_, [&] { return nome() + QStringLiteral(" não é um montante bem formado"); });
            return std::nullopt;
        }
        if (lido->semZero) {
            relator_.aviso(linha_, [&] {
                return nome() + QStringLiteral(" não tem o 0 antes do ponto (escreve-se -0.5, não -.5)");
            });
        }
        return lido->valor;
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

    // A record that repeats is already a problem; its totals and counts are
    // those of its first appearance, so that what is kept does not grow.
    void total(int primeira, qsizetype largura, Coluna coluna)
    {
        const std::optional<Moeda> valor = montante(primeira, largura, coluna, true);
        if (valor && primeiro_) totais_.append({linha_, primeira, largura, coluna, *valor});
    }

    void contagem(int primeira, qsizetype largura, int mais)
    {
        const QByteArrayView lido = campo(primeira, largura);
        if (!soAlgarismos(lido)) {
            problema(linha_, [&] {
                return QStringLiteral("a contagem (%1) \"%2\" não é um número")
                    .arg(colunas(primeira, largura), visivel(lido));
            });
            return;
        }
        if (primeiro_) contagens_.append({linha_, primeira, largura, mais, numeroDe(lido)});
    }

    // A record with one per employee carries its place among them.
    void numeroRegisto(const DesenhoCampo& definicao)
    {
        const QByteArrayView lido = campo(definicao.primeira, definicao.largura);
        const QLatin1StringView tipo = tipoEm(posicao_);
        if (!soAlgarismos(lido)) {
            problema(linha_, [&] {
                return QStringLiteral("o número do registo %1 (%2) \"%3\" não é um número")
                    .arg(tipo, colunas(definicao.primeira, definicao.largura), visivel(lido));
            });
            return;
        }
        const qint64 numero = numeroDe(lido);
        const qint64 funcionarios = resultado().funcionarios;
        if (numero != funcionarios) {
            problema(linha_, [&] {
                return QStringLiteral("o registo %1 tem o número %2, mas é o %3.º registo %1")
                    .arg(tipo)
                    .arg(numero)
                    .arg(funcionarios);
            });
        }
    }

    RelatorProblemas& relator_;
    qint64 linha_ = 0;
    QByteArrayView registo_;
    int posicao_ = 0;        // in the layout, of the record being checked
    bool primeiro_ = false;  // the record being checked is the first of its type
    int ultimo_ = -1;        // the furthest record of the order met so far
    std::array<bool, DesenhoDeclaracao.size()> vistos_{};
    std::optional<AnoLido> anoDeclarado_;
    std::optional<QDate> dataGravacao_;
    std::array<std::optional<QByteArray>, 6> referencias_;  // by CampoDeclaracao
    std::array<Moeda, 4> somas_{};
    std::array<bool, 4> completos_{true, true, true, true};
    QList<Total> totais_;  // at most one record's each
    QList<Contagem> contagens_;
    QHash<quint32, qint64> nifsVistos_;  // an employee's tax number, and the line of its first J02
    bool nifsEsgotados_ = false;
};

}  // namespace

bool eRegistoInicial(QByteArrayView registo)
{
    return posicaoDe(registo.first(std::min<qsizetype>(3, registo.size()))) == 0;
}

std::unique_ptr<VerificadorRegistos> verificadorRegistos(RelatorProblemas& relator)
{
    return std::make_unique<Verificador>(relator);
}

}  // namespace m10
