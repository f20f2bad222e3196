#include "declaration/verificacao/VerificacaoDeclaracao.h"

#include "declaration/verificacao/CortadorLinhas.h"
#include "declaration/verificacao/RelatorProblemas.h"
#include "declaration/verificacao/VerificadorRegistos.h"

#include <QLatin1StringView>

#include <algorithm>
#include <utility>

namespace m10 {

namespace {

// Bytes held before the file is judged as a whole: a NUL byte among them
// says it is not text.
constexpr qsizetype InicioJulgado = 4096;

const QByteArrayView MarcaBom("\xEF\xBB\xBF");

// Ends the problem that stops the check.
QString desistencia()
{
    return QStringLiteral("não é uma declaração Modelo 10, e não foi verificado mais nada");
}

}  // namespace

// The file as it streams: its first bytes held until it can be judged whole,
// then cut into lines, each line's end checked here and its record by the
// layout.
class VerificadorDeclaracao::Fluxo {
public:
    Fluxo(bool estrito, ReceptorProblemas receptor)
        : relator_(estrito, std::move(receptor)),
          registos_(verificadorRegistos(relator_)),
          cortador_(PassaLinha{this})
    {
        inicio_.reserve(InicioJulgado);
    }

    bool acrescentar(QByteArrayView pedaco)
    {
        if (!julgado_) {
            const qsizetype falta = InicioJulgado - inicio_.size();
            inicio_.append(pedaco.first(std::min(falta, pedaco.size())));
            if (inicio_.size() < InicioJulgado) return true;
            julgar();
            pedaco = pedaco.sliced(falta);
        }
        if (!parado_) cortador_.acrescentar(pedaco);
        return !parado_;
    }

    VerificacaoDeclaracao concluir()
    {
        if (!julgado_) julgar();
        if (!parado_) cortador_.concluir();
        if (!parado_) registos_->fim(cortador_.linhas());
        VerificacaoDeclaracao resultado = std::move(relator_.resultado());
        resultado.naoEDeclaracao = parado_;
        return resultado;
    }

private:
    // The file's first bytes, before any line: a mark of UTF-8, a NUL byte
    // (no text, and no declaration, has one), nothing at all.
    void julgar()
    {
        julgado_ = true;
        if (const qsizetype nulo = QByteArrayView(inicio_).indexOf('\0'); nulo >= 0) {
            relator_.problema(1, [&] {
                return QStringLiteral("o ficheiro não é de texto (o byte %1 é nulo): %2")
                    .arg(nulo + 1)
                    .arg(desistencia());
            });
            parado_ = true;
            return;
        }
        QByteArrayView inicio(inicio_);
        if (inicio.startsWith(MarcaBom)) {
            relator_.problema(1, [] {
                return QStringLiteral(
                    "o ficheiro começa por uma marca de ordem de bytes (BOM) de UTF-8, "
                    "que a declaração não leva");
            });
            inicio = inicio.sliced(MarcaBom.size());
        }
        if (inicio.isEmpty()) relator_.problema(1, [] { return QStringLiteral("o ficheiro está vazio"); });
        cortador_.acrescentar(inicio);
        inicio_ = QByteArray();
    }

    // One line cut: how it ends, its record, and whether the file is a
    // declaration at all. False stops the check.
    bool linha(qint64 numero, QByteArrayView registo, qint64 comprimento, FimLinha fim)
    {
        switch (fim) {
            case FimLinha::CrLf:
                break;
            case FimLinha::Lf:
                relator_.problema(numero, [] {
                    return QStringLiteral("a linha termina em LF sem CR; deve terminar em CR LF");
                });
                break;
            case FimLinha::Cr:
                relator_.problema(numero, [] {
                    return QStringLiteral("a linha termina em CR sem LF; deve terminar em CR LF");
                });
                break;
            case FimLinha::Nenhum:
                relator_.problema(numero, [] {
                    return QStringLiteral("a linha não termina em CR LF (é a última do ficheiro)");
                });
                break;
        }
        registos_->registo(numero, registo, comprimento);
        if (numero == 1 && !eRegistoInicial(registo)) {
            relator_.problema(1, [] {
                const std::string_view inicial = DesenhoDeclaracao.front().tipo;
                return QStringLiteral("o ficheiro não começa pelo registo %1: %2")
                    .arg(QLatin1StringView(inicial.data(), inicial.size()), desistencia());
            });
            parado_ = true;
        }
        return !parado_;
    }

    // Each line cut goes to linha().
    struct PassaLinha {
        Fluxo* fluxo;
        bool operator()(qint64 numero, QByteArrayView registo, qint64 comprimento, FimLinha fim) const
        {
            return fluxo->linha(numero, registo, comprimento, fim);
        }
    };

    RelatorProblemas relator_;
    std::unique_ptr<VerificadorRegistos> registos_;
    CortadorLinhas<PassaLinha> cortador_;
    QByteArray inicio_;
    bool julgado_ = false;
    bool parado_ = false;
};

VerificadorDeclaracao::VerificadorDeclaracao(bool estrito, ReceptorProblemas receptor)
    : fluxo_(std::make_unique<Fluxo>(estrito, std::move(receptor)))
{
}

VerificadorDeclaracao::~VerificadorDeclaracao() = default;

bool VerificadorDeclaracao::acrescentar(QByteArrayView pedaco)
{
    return fluxo_->acrescentar(pedaco);
}

VerificacaoDeclaracao VerificadorDeclaracao::concluir()
{
    return fluxo_->concluir();
}

VerificacaoDeclaracao verificarDeclaracao(QByteArrayView conteudo, bool estrito)
{
    QList<ProblemaDeclaracao> problemas;
    VerificadorDeclaracao verificador(estrito, [&](const ProblemaDeclaracao& p) { problemas.append(p); });
    verificador.acrescentar(conteudo);
    VerificacaoDeclaracao v = verificador.concluir();
    v.problemas = std::move(problemas);
    return v;
}

}  // namespace m10
