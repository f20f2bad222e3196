/*
 * Copies a run's header fields and the J02 records held by TotaisDeclaracao into a
 * ResumoConferencia. cabecalho then turns the header into labelled values and adds a warning for
 * each NIF or tax office that fails its check. formatoResumoDe picks the output format from a
 * path's extension.
 */
#include "declaration/execucao/ResumoConferencia.h"

#include "declaration/verificacao/AvisosNif.h"
#include "declaration/verificacao/NifValido.h"

#include <QDir>

namespace m10 {

ResumoConferencia ResumoConferencia::de(const CamposDeclaracao& campos, const TotaisDeclaracao& totais,
                                        const QStringList& bases, QDate data)
{
    ResumoConferencia resumo;
    resumo.ano = campos.ano;
    resumo.bases = bases;
    resumo.nif = campos.nif;
    resumo.repFinancas = campos.repFinancas;
    resumo.nifToc = campos.nifToc;
    resumo.nifRepLegal = campos.nifRepLegal;
    resumo.data = data;
    resumo.ficheiro = campos.ficheiro;
    resumo.linhas.reserve(totais.N());
    // Records are read at positions 1 to N of the totals' lists, so position 0 is never read; the
    // lines keep that order.
    for (int slot = 1; slot <= totais.N(); ++slot) {
        LinhaResumoConferencia linha;
        linha.slot = slot;
        linha.numero = totais.numeros()[slot];
        linha.nif = totais.Nifs()[slot];
        // Each record's NIF is checked here, and the result is kept on its line.
        linha.nifValido = nifValido(linha.nif);
        // The four amounts follow Colunas order, and so do the totais below.
        for (std::size_t c = 0; c < 4; ++c) linha.montantes[c] = totais.valores(Colunas[c])[slot];
        resumo.linhas.append(linha);
    }
    for (std::size_t c = 0; c < 4; ++c) resumo.totais[c] = totais.total(Colunas[c]);
    return resumo;
}

QList<ValorCabecalhoResumo> ResumoConferencia::cabecalho() const
{
    const auto nifAviso = [](const QString& valor) {
        return nifValido(valor) ? QString() : TextoNifInvalido;
    };
    return {
        {definicaoCampo(CampoDeclaracao::Ano).nome.toString(), ano.texto(), {}},
        {bases.size() == 1 ? QStringLiteral("Empresa (base de dados)")
                           : QStringLiteral("Empresas (bases de dados)"),
         bases.join(QStringLiteral(", ")),
         {}},
        {definicaoCampo(CampoDeclaracao::Nif).nome.toString(), nif, nifAviso(nif)},
        {definicaoCampo(CampoDeclaracao::RepFinancas).nome.toString(), repFinancas,
         repFinancasValida(repFinancas) ? QString() : QStringLiteral("não tem 4 algarismos")},
        {definicaoCampo(CampoDeclaracao::NifToc).nome.toString(), nifToc, nifAviso(nifToc)},
        {definicaoCampo(CampoDeclaracao::NifRepLegal).nome.toString(), nifRepLegal, nifAviso(nifRepLegal)},
        {QStringLiteral("Data de gravação"), data.toString(QStringLiteral("dd/MM/yyyy")), {}},
        {definicaoCampo(CampoDeclaracao::Ficheiro).nome.toString(), QDir::toNativeSeparators(ficheiro), {}},
    };
}

QString tituloResumoConferencia()
{
    return QStringLiteral("Modelo 10 – resumo de conferência");
}

std::optional<FormatoResumo> formatoResumoDe(const QString& caminho)
{
    // Case is ignored, so "R.PDF" gives Pdf; any other extension gives nullopt.
    if (caminho.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return FormatoResumo::Pdf;
    if (caminho.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) return FormatoResumo::Csv;
    return std::nullopt;
}

}  // namespace m10
