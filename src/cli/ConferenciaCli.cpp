#include "cli/ConferenciaCli.h"

#include "cli/LinhaComandos.h"
#include "report/GravacaoResumoConferencia.h"

#include <QDir>
#include <QFileInfo>

namespace m10 {
namespace {

const char* const NadaGravadoEstrito =
    "Com --estrito, um número que não passa a verificação é um erro: nenhum ficheiro foi gravado.\n";

}  // namespace

QString recusaResumo(const QString& resumo, const QString& declaracao)
{
    if (!formatoResumoDe(resumo)) {
        return QStringLiteral("O resumo (--resumo) deve ser um ficheiro .pdf ou .csv: %1.")
            .arg(QDir::toNativeSeparators(resumo));
    }
    const QFileInfo a(resumo), b(declaracao);
    if (QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath()) ||
        (a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath())) {
        return QStringLiteral("O resumo (--resumo) não pode ser gravado no ficheiro da declaração.");
    }
    return {};
}

std::optional<int> recusaEstritoEmpresa(const CamposDeclaracao& campos, QTextStream& erros)
{
    const AvisosNif avisos = verificarNifs(campos, TotaisDeclaracao());
    if (avisos.vazio()) return std::nullopt;
    erros << avisos.texto() << "\n" << NadaGravadoEstrito;
    return SaidaFalha;
}

std::optional<int> concluirEstrito(ResultadoDeclaracao& resultado, const AvisosNif& avisos,
                                   GravadorDiferido& diferido, QTextStream& erros)
{
    switch (resultado.desfecho) {
        case ResultadoDeclaracao::Desfecho::Escrito:
            if (!avisos.vazio()) {
                erros << avisos.texto() << "\n" << NadaGravadoEstrito;
                return SaidaFalha;
            }
            if (const Estado gravado = diferido.concluir(); !gravado) {
                erros << gravado.falha().descricao << "\nNenhum ficheiro foi gravado.\n";
                return SaidaFalha;
            }
            return std::nullopt;
        case ResultadoDeclaracao::Desfecho::Falhou:
            // What the databases before the failure gave was kept back, never written.
            resultado.declaradas.clear();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

int gravarResumoCli(const ResumoConferencia& resumo, const QString& caminho, QTextStream& saida,
                    QTextStream& erros)
{
    if (const Estado gravado = gravarResumoConferencia(resumo, caminho); !gravado) {
        erros << "O resumo de conferência não foi gravado. " << gravado.falha().descricao << "\n";
        return SaidaFalha;
    }
    saida << QStringLiteral("Resumo de conferência:").leftJustified(26) << QDir::toNativeSeparators(caminho)
          << "\n";
    return SaidaEscrito;
}

}  // namespace m10
