#include "cli/ComandoVerificar.h"

#include "cli/CodigoSaida.h"
#include "cli/OpcoesLinha.h"
#include "declaration/TextoMontante.h"
#include "declaration/TotaisDeclaracao.h"
#include "declaration/VerificacaoDeclaracao.h"
#include "platform/ErroSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace m10 {
namespace {

// Far above the largest declaration (32,769 records of 174 bytes): a file
// this big is not one, and is not read whole into memory.
constexpr qint64 TamanhoMaximo = 64 * 1024 * 1024;

QString plural(qsizetype n, const char* um, const char* varios)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? um : varios));
}

QString veredicto(const VerificacaoDeclaracao& v)
{
    const qsizetype problemas = v.quantosProblemas();
    const qsizetype avisos = v.quantosAvisos();
    if (problemas == 0) {
        return avisos == 0 ? QStringLiteral("Sem problemas.")
                           : QStringLiteral("Sem problemas; %1.").arg(plural(avisos, "aviso", "avisos"));
    }
    QString texto = plural(problemas, "problema", "problemas");
    if (avisos > 0) texto += QStringLiteral(" e ") + plural(avisos, "aviso", "avisos");
    return texto + u'.';
}

QString resumo(const VerificacaoDeclaracao& v)
{
    const auto linha = [](const QString& rotulo, const QString& valor) {
        return (rotulo + u':').leftJustified(30) + valor + u'\n';
    };
    QString texto = linha(QStringLiteral("Funcionários (registos J02)"), QString::number(v.funcionarios));
    for (Coluna coluna : Colunas) {
        // Padded to four decimals, so that the commas line up.
        QString montante = textoMontante(v.totais[indiceColuna(coluna)], EstiloMontante::Texto);
        montante += QString(4 - (montante.size() - montante.indexOf(u',') - 1), u' ');
        texto += linha(tituloColuna(coluna), montante.rightJustified(20) + QStringLiteral(" €"));
    }
    if (!v.totaisCompletos)
        texto += QStringLiteral("(somas só dos montantes dos registos J02 que se leem)\n");
    return texto;
}

}  // namespace

QString ajudaVerificar()
{
    return QString::fromUtf8(
        "Verifica um ficheiro Modelo 10 (deste programa ou de outro) e indica, linha a linha, tudo o\n"
        "que o próprio ficheiro mostra estar errado: linhas de 172 caracteres terminadas em CR LF, a\n"
        "ordem e o número dos registos, as contagens e os totais dos registos J01, J99, 006 e 999\n"
        "face aos registos J02, o ano, os NIF (9 algarismos e algarismo de controlo), o código da\n"
        "Repartição de Finanças e os montantes.\n"
        "\n"
        "Um NIF cujo algarismo de controlo não confere é um aviso; com --estrito é um problema.\n"
        "\n"
        "Estado de saída:\n"
        "  0  nenhum problema encontrado (pode haver avisos)\n"
        "  2  o ficheiro não pode ser lido, ou comando inválido\n"
        "  4  o ficheiro tem problemas\n");
}

Resultado<OpcoesVerificar> lerOpcoesVerificar(const QStringList& argumentos, const QString& vejaAjuda)
{
    QCommandLineParser parser;
    const QCommandLineOption estrito(QStringLiteral("estrito"));
    const QCommandLineOption ajuda = opcaoAjuda();
    parser.addOptions({estrito, ajuda});
    const auto errado = [&](const QString& erro) {
        return Falha{Origem::Utilizacao, erro + u'\n' + vejaAjuda};
    };
    if (!parser.parse(argumentos)) return errado(analisarOpcoes(parser, argumentos));
    OpcoesVerificar lidas;
    lidas.ajuda = parser.isSet(ajuda);
    if (lidas.ajuda) return lidas;
    const QStringList posicionais = parser.positionalArguments();
    if (posicionais.isEmpty()) return errado(QStringLiteral("Deve indicar o ficheiro a verificar."));
    if (posicionais.size() > 1) return errado(textoArgumentoInesperado(posicionais[1]));
    lidas.caminho = posicionais.first();
    lidas.estrito = parser.isSet(estrito);
    return lidas;
}

int comandoVerificar(const ChamadaSubcomando& chamada)
{
    QTextStream& saida = chamada.saida;
    QTextStream& erros = chamada.erros;
    const Resultado<OpcoesVerificar> opcoes = lerOpcoesVerificar(chamada.argumentos, chamada.vejaAjuda);
    if (const std::optional<int> terminado = terminarLeitura(opcoes, chamada)) return *terminado;

    const QString& caminho = opcoes->caminho;
    const QString nome = QDir::toNativeSeparators(caminho);
    const QFileInfo info(caminho);
    if (!info.exists()) {
        erros << QStringLiteral("O ficheiro \"%1\" não existe.\n").arg(nome);
        return SaidaUtilizacao;
    }
    if (info.isDir()) {
        erros << QStringLiteral("\"%1\" é uma pasta, não um ficheiro.\n").arg(nome);
        return SaidaUtilizacao;
    }
    // A FIFO or a device would be read forever, or change under the check.
    if (!info.isFile()) {
        erros << QStringLiteral("\"%1\" não é um ficheiro comum.\n").arg(nome);
        return SaidaUtilizacao;
    }
    const auto naoSeLe = [&] {
        erros << QStringLiteral("Não foi possível ler o ficheiro \"%1\": %2\n")
                     .arg(nome, razaoFalhaLeitura(caminho, ultimoErroSistema()));
        return SaidaUtilizacao;
    };
    QFile ficheiro(caminho);
    limparErroSistema();
    if (!ficheiro.open(QIODevice::ReadOnly)) return naoSeLe();
    if (ficheiro.size() > TamanhoMaximo) {
        saida << QStringLiteral(
                     "linha 1: o ficheiro tem %1 bytes, muito mais do que qualquer declaração Modelo "
                     "10\n1 problema.\n")
                     .arg(ficheiro.size());
        return SaidaProblemas;
    }
    limparErroSistema();
    const QByteArray conteudo = ficheiro.readAll();
    if (ficheiro.error() != QFileDevice::NoError) return naoSeLe();

    const VerificacaoDeclaracao v = verificarDeclaracao(conteudo, opcoes->estrito);
    for (const ProblemaDeclaracao& p : v.problemas) {
        saida << "linha " << p.linha << ": " << (p.aviso ? "aviso: " : "") << p.texto << "\n";
    }
    saida << veredicto(v) << "\n" << resumo(v);
    return v.quantosProblemas() == 0 ? SaidaEscrito : SaidaProblemas;
}

}  // namespace m10
