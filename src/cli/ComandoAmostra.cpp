/*
 * Reads, explains and runs the amostra command, which writes the sample server's databases into a
 * folder. Opcoes holds the two options. opcoesAmostra, the help and the reader each build it
 * afresh, so the help lists exactly the options the reader accepts. comandoAmostra reads the
 * options and refuses when a sample database is already in the folder and --substituir was not
 * given. Otherwise it creates the databases and reports where.
 */
#include "cli/ComandoAmostra.h"

#include "cli/CodigoSaida.h"
#include "cli/LeituraOpcoes.h"
#include "cli/OpcaoComando.h"
#include "cli/OpcoesLinha.h"
#include "sample/AmostraPagamentos.h"

#include <QDir>

namespace m10 {

namespace {

struct Opcoes {
    // Marked required only in the usage line; lerOpcoesAmostra is what refuses an empty or absent
    // folder.
    OpcaoComando pasta{QStringLiteral("pasta"), QStringLiteral("PASTA"),
                       QString::fromUtf8("Pasta onde criar as bases de dados (criada se não existir)."),
                       false, NaLinhaDeUso::Obrigatoria};
    // Has no value name: only whether it was given is read.
    OpcaoComando substituir{
        QStringLiteral("substituir"),
        {},
        QString::fromUtf8("Substitui as bases de dados EMPA, EMPB e OUTRA que já existam na pasta;\n"
                          "sem esta opção, são deixadas como estão e nada é criado. As novas só\n"
                          "tomam o lugar das antigas depois de completas."),
        false,
        NaLinhaDeUso::Opcional};

    QList<OpcaoComando> todas() const { return {pasta, substituir}; }
};

}  // namespace

QList<OpcaoComando> opcoesAmostra()
{
    return Opcoes().todas();
}

QString ajudaAmostra()
{
    return QString::fromUtf8(
               "Cria na pasta um servidor de exemplo para o motor embutido: EMPA.db e EMPB.db, duas "
               "empresas\n"
               "com três anos de salários, e OUTRA.db, uma base de dados de outra aplicação. Declare-as com\n"
               "--servidor sqlite:PASTA.\n"
               "\n"
               "Opções:\n"
               "%1")
        .arg(ajudaOpcoes(opcoesAmostra()));
}

Resultado<OpcoesAmostra> lerOpcoesAmostra(const QStringList& argumentos, const QString& vejaAjuda)
{
    const Opcoes o;
    LeituraOpcoes leitura(o.todas());
    if (const Estado analisadas = leitura.analisar(argumentos, vejaAjuda); !analisadas)
        return analisadas.falha();
    OpcoesAmostra lidas;
    lidas.ajuda = leitura.ajuda();
    // With --help nothing more is read, so a missing folder is then no error.
    if (lidas.ajuda) return lidas;
    lidas.pasta = leitura.valor(o.pasta);
    // An empty value counts as absent: a usage refusal, which is status 2.
    if (lidas.pasta.isEmpty()) return recusaUtilizacao(QStringLiteral("Deve indicar a pasta (--pasta)."));
    lidas.substituir = leitura.indicada(o.substituir);
    return lidas;
}

int comandoAmostra(const ChamadaSubcomando& chamada)
{
    QTextStream& saida = chamada.saida;
    QTextStream& erros = chamada.erros;
    const Resultado<OpcoesAmostra> opcoes = lerOpcoesAmostra(chamada.argumentos, chamada.vejaAjuda);
    // When terminarLeitura gives a status, reading alone ends the command with it.
    if (const std::optional<int> terminado = terminarLeitura(opcoes, chamada)) return *terminado;

    // Made absolute so the messages name the full folder, whichever folder the command was run
    // from.
    const QString destino = QDir(opcoes->pasta).absolutePath();
    // Nothing is touched when any sample database exists and --substituir was not given: status 2,
    // the user's to mend. One name or several changes the wording, e.g. "a base de dados EMPA"
    // against "as bases de dados EMPA, EMPB".
    if (const QStringList existentes = basesAmostraExistentes(destino);
        !existentes.isEmpty() && !opcoes->substituir) {
        const bool uma = existentes.size() == 1;
        erros << "A pasta " << QDir::toNativeSeparators(destino) << " já tem "
              << (uma ? "a base de dados " : "as bases de dados ") << existentes.join(QStringLiteral(", "))
              << ". Nada foi criado; para " << (uma ? "a" : "as")
              << " substituir pelas do exemplo, use --substituir.\n";
        return SaidaUtilizacao;
    }
    // substituir is passed on so that existing databases are replaced; a failure here is status 3,
    // with its description on the error stream.
    if (const Estado criada = criarAmostraPagamentos(destino, opcoes->substituir); !criada) {
        erros << criada.falha().descricao << "\n";
        return SaidaFalha;
    }
    saida << "Servidor de exemplo criado em " << QDir::toNativeSeparators(destino)
          << ": EMPA, EMPB (empresas) e OUTRA (outra aplicação).\n";
    return SaidaEscrito;
}

}  // namespace m10
