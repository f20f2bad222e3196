#include "cli/ComandoDeclarar.h"

#include "cli/ConferenciaCli.h"
#include "cli/DefinicoesCli.h"
#include "cli/OpcoesLinha.h"
#include "cli/ResumoDeclaracao.h"
#include "declaration/ExecucaoDeclaracao.h"
#include "declaration/Relogio.h"
#include "platform/GravadorFicheiroAtomico.h"
#include "platform/LigadorServidor.h"
#include "platform/OperacoesServidor.h"

#include <QFileInfo>

#include <array>

namespace m10 {
namespace {

const char* const Ajuda =
    "Utilização:\n"
    "  modelo10-cli --ano AAAA --ficheiro FICHEIRO --base-dados NOME [--base-dados NOME ...] [opções]\n"
    "  modelo10-cli amostra --pasta PASTA [--substituir]\n"
    "  modelo10-cli configurar --servidor NOME [--utilizador NOME]\n"
    "  modelo10-cli verificar FICHEIRO [--estrito]\n"
    "\n"
    "Grava a declaração Modelo 10 do ano indicado com os funcionários das bases de dados de\n"
    "salários indicadas, pela ordem dada. Com várias bases de dados, o ficheiro tem os\n"
    "funcionários de todas.\n"
    "\n"
    "Opções:\n"
    "  --ano AAAA            Ano da declaração, de %1 a %2.\n"
    "  --ficheiro FICHEIRO   Ficheiro da declaração. Só uma declaração que já lá esteja é\n"
    "                        substituída: uma pasta, uma base de dados ou um ficheiro especial\n"
    "                        são recusados.\n"
    "  --base-dados NOME     Base de dados de uma empresa; repita a opção para declarar várias.\n"
    "  --servidor NOME       Servidor: ANFITRIAO, ANFITRIAO\\INSTANCIA ou ANFITRIAO,PORTA (SQL Server),\n"
    "                        ou sqlite:PASTA (motor embutido). Sem esta opção, o servidor, o\n"
    "                        utilizador e a palavra-passe vêm do ficheiro de configuração\n"
    "                        Viduva10.zan, na pasta do programa.\n"
    "  --utilizador NOME     Utilizador do servidor.\n"
    "  --tempo-limite SEGUNDOS\n"
    "                        Tempo máximo de cada consulta, de 1 a %3 segundos. Sem esta\n"
    "                        opção: TempoLimiteConsulta do ficheiro de configuração, ou 120.\n"
    "  --nif N               NIF da empresa.\n"
    "  --rep-financas C      Código da Repartição de Finanças.\n"
    "  --nif-toc N           NIF do TOC.\n"
    "  --nif-rep-legal N     NIF do Representante Legal.\n"
    "  --estrito             Um NIF que não passa a verificação do algarismo de controlo (ou um\n"
    "                        código de Repartição de Finanças que não tem 4 algarismos) é um\n"
    "                        erro: nada é gravado. O ficheiro só é gravado depois de lidas todas\n"
    "                        as bases de dados. Sem esta opção, esses números são só avisos.\n"
    "  --resumo FICHEIRO     Grava também o resumo de conferência da declaração, em PDF ou CSV\n"
    "                        (pela extensão: .pdf ou .csv), só quando a declaração é gravada.\n"
    "  -h, --help            Mostra esta ajuda.\n"
    "\n"
    "Os parâmetros da empresa que não forem indicados são lidos do registo da empresa da\n"
    "primeira base de dados indicada que seja uma base de dados de salários desta aplicação; o\n"
    "resumo mostra os valores usados. Cada opção, exceto --base-dados, só pode ser indicada uma\n"
    "vez, e nunca sem valor. A palavra-passe nunca é dada na linha de comandos: vem do\n"
    "ficheiro de configuração ou da variável de ambiente MODELO10_PASSWORD.\n"
    "\n"
    "Estado de saída:\n"
    "  0  declaração gravada\n"
    "  1  nada gravado: nenhuma das bases de dados é uma base de dados de salários desta aplicação\n"
    "  2  comando ou valores inválidos\n"
    "  3  falha ao ligar, ler ou gravar\n";

struct Opcoes {
    QCommandLineOption ano{QStringLiteral("ano"), {}, QStringLiteral("AAAA")};
    QCommandLineOption ficheiro{QStringLiteral("ficheiro"), {}, QStringLiteral("FICHEIRO")};
    QCommandLineOption baseDados{QStringLiteral("base-dados"), {}, QStringLiteral("NOME")};
    QCommandLineOption servidor{QStringLiteral("servidor"), {}, QStringLiteral("NOME")};
    QCommandLineOption utilizador{QStringLiteral("utilizador"), {}, QStringLiteral("NOME")};
    QCommandLineOption tempoLimite{QStringLiteral("tempo-limite"), {}, QStringLiteral("SEGUNDOS")};
    QCommandLineOption nif{QStringLiteral("nif"), {}, QStringLiteral("N")};
    QCommandLineOption repFinancas{QStringLiteral("rep-financas"), {}, QStringLiteral("C")};
    QCommandLineOption nifToc{QStringLiteral("nif-toc"), {}, QStringLiteral("N")};
    QCommandLineOption nifRepLegal{QStringLiteral("nif-rep-legal"), {}, QStringLiteral("N")};
    QCommandLineOption ajuda{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption estrito{QStringLiteral("estrito")};
    QCommandLineOption resumo{QStringLiteral("resumo"), {}, QStringLiteral("FICHEIRO")};

    std::array<const QCommandLineOption*, 11> comValor() const
    {
        return {&ano, &ficheiro,    &baseDados, &servidor,    &utilizador, &tempoLimite,
                &nif, &repFinancas, &nifToc,    &nifRepLegal, &resumo};
    }

    void registar(QCommandLineParser& parser) const
    {
        for (const QCommandLineOption* o : comValor()) parser.addOption(*o);
        parser.addOption(ajuda);
        parser.addOption(estrito);
    }
};

}  // namespace

int comandoDeclarar(const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                    const AmbienteCli& ambiente)
{
    QCommandLineParser parser;
    const Opcoes o;
    o.registar(parser);
    if (const QString erro = analisarOpcoes(parser, argumentos, {o.baseDados.names()}); !erro.isEmpty()) {
        erros << erro << "\nVeja modelo10-cli --help.\n";
        return SaidaUtilizacao;
    }
    if (parser.isSet(o.ajuda)) {
        saida << QString::fromUtf8(Ajuda).arg(AnoMinimo).arg(AnoMaximo).arg(TempoLimiteConsultaMaximo);
        return SaidaEscrito;
    }
    // An empty value is a slip (a script's unset variable), not a choice:
    // taken as "not given", the stored server or the company record's
    // values would be used unseen.
    for (const QCommandLineOption* opcao : o.comValor()) {
        for (const QString& valor : parser.values(*opcao)) {
            if (valor.trimmed().isEmpty()) {
                erros << "A opção --" << opcao->names().first() << " foi indicada sem valor.\n";
                return SaidaUtilizacao;
            }
        }
    }

    CamposDeclaracao campos;
    campos.ano = parser.value(o.ano);
    if (!anoNoIntervalo(campos.ano)) {
        erros << "Valor inválido!\nIndique o ano da declaração com --ano, de " << AnoMinimo << " a "
              << AnoMaximo << ".\n";
        return SaidaUtilizacao;
    }
    const QStringList escolhidas = parser.values(o.baseDados);
    if (escolhidas.isEmpty()) {
        erros << ResultadoDeclaracao{}.mensagem() << "\nIndique-a com --base-dados.\n";
        return SaidaUtilizacao;
    }
    // The window lists each database once; named twice here, its employees
    // would be declared twice.
    for (qsizetype i = 0; i < escolhidas.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (escolhidas[i].trimmed().compare(escolhidas[j].trimmed(), Qt::CaseInsensitive) == 0) {
                erros << "A base de dados " << escolhidas[i].trimmed()
                      << " foi indicada mais de uma vez: os seus funcionários seriam declarados em "
                         "duplicado.\n";
                return SaidaUtilizacao;
            }
        }
    }
    if (!parser.isSet(o.ficheiro)) {
        erros << definicoesCampos()[1].mensagemEmFalta.toString() << "\n";
        return SaidaUtilizacao;
    }
    campos.ficheiro = QFileInfo(parser.value(o.ficheiro)).absoluteFilePath();
    campos.nif = parser.value(o.nif);
    campos.repFinancas = parser.value(o.repFinancas);
    campos.nifToc = parser.value(o.nifToc);
    campos.nifRepLegal = parser.value(o.nifRepLegal);
    const QString resumo =
        parser.isSet(o.resumo) ? QFileInfo(parser.value(o.resumo)).absoluteFilePath() : QString();
    if (const QString recusa = parser.isSet(o.resumo) ? recusaResumo(resumo, campos.ficheiro) : QString();
        !recusa.isEmpty()) {
        erros << recusa << "\n";
        return SaidaUtilizacao;
    }
    const bool estrito = parser.isSet(o.estrito);

    std::optional<int> tempoLimite;
    if (parser.isSet(o.tempoLimite)) {
        tempoLimite = lerTempoLimiteConsulta(parser.value(o.tempoLimite));
        if (!tempoLimite) {
            erros << "O valor de --tempo-limite não é válido: indique um número de segundos, de 1 a "
                  << TempoLimiteConsultaMaximo << ".\n";
            return SaidaUtilizacao;
        }
    }
    Resultado<DefinicoesLigacao> definicoes =
        definicoesCli(parser.value(o.servidor), parser.value(o.utilizador), ambiente.passwordAmbiente,
                      ambiente.pastaPrograma);
    if (!definicoes) {
        erros << definicoes.falha().descricao << "\n";
        return estadoSaida(definicoes.falha());
    }
    if (tempoLimite) definicoes->tempoLimiteConsulta = *tempoLimite;

    // Values given here are judged before any database is opened; those the
    // company record proposes, once the run has read them.
    if (estrito && parametrosEmFalta(campos).isEmpty()) {
        if (const std::optional<int> recusado = recusaEstritoEmpresa(campos, erros)) return *recusado;
    }

    LigadorServidor ligador(*definicoes);
    GravadorFicheiroAtomico gravador(ficheirosBasesDados(*definicoes));
    // With --estrito nothing reaches the disk before the whole run is judged.
    GravadorDiferido diferido(gravador);
    const RelogioSistema relogioSistema;
    const Relogio& relogio = ambiente.relogio ? *ambiente.relogio : relogioSistema;
    ExecucaoDeclaracao execucao(ligador, estrito ? static_cast<GravadorFicheiro&>(diferido) : gravador,
                                relogio);
    execucao.proporParametrosEmFalta();
    TotaisDeclaracao totais;
    ResultadoDeclaracao resultado = execucao.executar(campos, escolhidas, totais);
    const AvisosNif avisos = verificarNifs(resultado.campos, totais);
    if (estrito) {
        if (const std::optional<int> recusado = concluirEstrito(resultado, avisos, diferido, erros))
            return *recusado;
    }

    erros << resultado.mensagem() << "\n";
    switch (resultado.desfecho) {
        case ResultadoDeclaracao::Desfecho::Escrito:
            if (!avisos.vazio()) erros << avisos.texto() << "\n";
            saida << resumoDeclaracao(campos, totais, resultado);
            if (!resumo.isEmpty()) {
                return gravarResumoCli(
                    ResumoConferencia::de(resultado.campos, totais, resultado.declaradas, relogio.hoje()),
                    resumo, saida, erros);
            }
            return SaidaEscrito;
        case ResultadoDeclaracao::Desfecho::NenhumaValida:
            return SaidaNenhumaValida;
        case ResultadoDeclaracao::Desfecho::NadaEscolhido:
        case ResultadoDeclaracao::Desfecho::ParametrosEmFalta:
            return SaidaUtilizacao;
        case ResultadoDeclaracao::Desfecho::Falhou:
        case ResultadoDeclaracao::Desfecho::FicheiroRecusado:
            return SaidaFalha;
    }
    return SaidaFalha;
}

}  // namespace m10
