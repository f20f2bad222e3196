#include "platform/definicoes/FicheiroConfiguracao.h"

#include "platform/definicoes/CodificacaoConfiguracao.h"
#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/ficheiros/FicheiroPrivado.h"
#include "platform/sistema/ErroSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace m10 {

// The file is plain text, in UTF-8 when the program makes it (Notepad may
// save it otherwise: it is written back as it was read):
//
//   [SQL]
//   Servidor=...
//
// Sections and keys are found without regard to case. A value is written
// between double quotes when it has blanks at either end or starts with a
// quote; backslash, line feed and carriage return are written as \\, \n, \r.
// Lines the program does not know (comments, other sections) are kept. A key
// given twice in its section with two values is refused when read: the first
// is not quietly taken over the other (a weaker encryption above a stronger).

namespace {

QString escapar(const QString& valor)
{
    QString texto;
    texto.reserve(valor.size());
    for (const QChar c : valor) {
        if (c == u'\\')
            texto += QStringLiteral("\\\\");
        else if (c == u'\n')
            texto += QStringLiteral("\\n");
        else if (c == u'\r')
            texto += QStringLiteral("\\r");
        else
            texto += c;
    }
    const bool aspas =
        !texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace() || texto.front() == u'"');
    return aspas ? u'"' + texto + u'"' : texto;
}

QString desescapar(QStringView bruto)
{
    QStringView texto = bruto.trimmed();
    if (texto.size() >= 2 && texto.front() == u'"' && texto.back() == u'"')
        texto = texto.mid(1, texto.size() - 2);
    QString valor;
    valor.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'\\' && i + 1 < texto.size()) {
            const QChar seguinte = texto[++i];
            if (seguinte == u'n')
                valor += u'\n';
            else if (seguinte == u'r')
                valor += u'\r';
            else
                valor += seguinte;
        } else {
            valor += texto[i];
        }
    }
    return valor;
}

QString nomeSeccao(QStringView linha)
{
    const QStringView texto = linha.trimmed();
    if (texto.size() < 2 || texto.front() != u'[' || texto.back() != u']') return {};
    return texto.mid(1, texto.size() - 2).trimmed().toString();
}

bool eLinhaDaChave(QStringView linha, const QString& chave)
{
    const qsizetype igual = linha.indexOf(u'=');
    return igual > 0 && linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0;
}

bool nomeValido(const QString& nome)
{
    return !nome.trimmed().isEmpty() && nome == nome.trimmed() && !nome.contains(u'=') &&
           !nome.contains(u'[') && !nome.contains(u']') && !nome.contains(u'\n') && !nome.contains(u'\r');
}

struct Conteudo {
    QStringList linhas;
    bool existe = false;
    CodificacaoConfiguracao codificacao;
};

const QString RazaoLigacaoQuebrada =
    QStringLiteral("é uma ligação simbólica que não leva a nenhum ficheiro (quebrada ou em ciclo)");

Falha falhaLeitura(const QString& caminho, const QString& razao)
{
    return {Origem::Configuracao, QStringLiteral("Não foi possível ler o ficheiro de configuração %1: %2")
                                      .arg(QDir::toNativeSeparators(caminho), razao)};
}

Resultado<Conteudo> lerLinhas(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (info.isSymbolicLink() && !info.exists()) return falhaLeitura(caminho, RazaoLigacaoQuebrada + u'.');
    if (!info.exists()) return Conteudo{};
    // A FIFO would keep the program waiting for a writer.
    if (!info.isFile() && !info.isDir()) return falhaLeitura(caminho, QStringLiteral("não é um ficheiro."));
    QFile ficheiro(caminho);
    limparErroSistema();
    QByteArray bytes;
    if (ficheiro.open(QIODevice::ReadOnly)) bytes = ficheiro.read(TamanhoMaximoConfiguracao + 1);
    if (ficheiro.error() != QFileDevice::NoError) {
        return falhaLeitura(caminho, razaoFalhaLeitura(caminho, ultimoErroSistema()));
    }
    if (bytes.size() > TamanhoMaximoConfiguracao) {
        return falhaLeitura(caminho,
                            QStringLiteral("tem mais de %1 MB, muito mais do que um ficheiro de "
                                           "configuração do Modelo 10 alguma vez tem. Confirme que é "
                                           "o ficheiro certo.")
                                .arg(TamanhoMaximoConfiguracao / (1024 * 1024)));
    }
    const std::optional<ConfiguracaoDescodificada> lida = descodificarConfiguracao(bytes);
    if (!lida) {
        return falhaLeitura(caminho,
                            QStringLiteral("começa como texto Unicode (UTF-16), mas o resto não o é. "
                                           "Abra-o no Bloco de Notas e grave-o de novo."));
    }
    QStringList linhas = lida->texto.split(u'\n');
    if (!linhas.isEmpty() && linhas.back().isEmpty()) linhas.removeLast();
    return Conteudo{linhas, true, lida->codificacao};
}

Falha recusaLigacao(const QString& caminho, const QString& razao)
{
    return {Origem::Configuracao,
            QStringLiteral("Não foi possível gravar o ficheiro de configuração %1: %2; nada foi gravado. "
                           "Substitua a ligação pelo ficheiro de configuração, ou apague-a para voltar a "
                           "configurar o programa.")
                .arg(QDir::toNativeSeparators(caminho), razao)};
}

// Where the new settings go: the file itself or, through a symbolic link at
// its name, the settings file the link leads to (an office may keep one for
// several installations). Anything else a link leads to is not ours to
// overwrite. (A broken link is refused before, when the file is read.)
Resultado<QString> ficheiroAGravar(const QString& caminho, const Conteudo& conteudo)
{
    const QFileInfo info(caminho);
    if (!info.isSymbolicLink()) return caminho;
    const QString alvo = info.canonicalFilePath();
    const bool deConfiguracao =
        conteudo.linhas.isEmpty() ||
        std::any_of(conteudo.linhas.cbegin(), conteudo.linhas.cend(), [](const QString& linha) {
            return nomeSeccao(linha).compare(SeccaoDefinicoes, Qt::CaseInsensitive) == 0;
        });
    if (!QFileInfo(alvo).isFile() || !deConfiguracao) {
        return recusaLigacao(caminho,
                             QStringLiteral("é uma ligação simbólica para \"%1\", que não é um ficheiro "
                                            "de configuração do Modelo 10 (não tem a secção [%2])")
                                 .arg(QDir::toNativeSeparators(alvo), SeccaoDefinicoes));
    }
    return alvo;
}

}  // namespace

Resultado<QString> FicheiroConfiguracao::LerValor(const QString& seccao, const QString& chave) const
{
    auto conteudo = lerLinhas(caminho_);
    if (!conteudo) return conteudo.falha();
    std::optional<std::pair<qsizetype, QString>> primeiro;  // line number, value
    bool naSeccao = false;
    for (qsizetype i = 0; i < conteudo->linhas.size(); ++i) {
        const QString& linha = conteudo->linhas[i];
        const QString nome = nomeSeccao(linha);
        if (!nome.isEmpty()) {
            naSeccao = nome.compare(seccao, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!naSeccao || !eLinhaDaChave(linha, chave)) continue;
        QString valor = desescapar(QStringView(linha).mid(linha.indexOf(u'=') + 1));
        if (!primeiro) {
            primeiro = {i + 1, std::move(valor)};
        } else if (valor != primeiro->second) {
            return Falha{Origem::Configuracao,
                         QStringLiteral("O ficheiro de configuração %1 dá dois valores a \"%2\" na secção "
                                        "\"%3\", nas linhas %4 e %5. Apague a linha que não vale.")
                             .arg(QDir::toNativeSeparators(caminho_), chave, seccao)
                             .arg(primeiro->first)
                             .arg(i + 1)};
        }
    }
    return primeiro ? primeiro->second : QString();
}

Estado FicheiroConfiguracao::GravarValor(const QString& seccao, const QString& chave, const QString& valor)
{
    return GravarValores(seccao, {{chave, valor}});
}

namespace {

// Gives the key its value on its first line in the section, removing any
// later one (a key given twice is refused when read); or adds it (and the
// section).
void definirLinha(QStringList& linhas, const QString& seccao, const QString& chave, const QString& valor)
{
    const QString nova = chave + u'=' + escapar(valor);
    qsizetype fim = -1;  // after the first such section's last non-blank line
    bool naSeccao = false;
    bool primeiraSeccao = false;
    bool definida = false;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString nome = nomeSeccao(linhas[i]);
        if (!nome.isEmpty()) {
            naSeccao = nome.compare(seccao, Qt::CaseInsensitive) == 0;
            primeiraSeccao = naSeccao && fim < 0;
            if (primeiraSeccao) fim = i + 1;
            continue;
        }
        if (!naSeccao) continue;
        if (eLinhaDaChave(linhas[i], chave)) {
            if (definida) {
                linhas.removeAt(i--);
                continue;
            }
            linhas[i] = nova;
            definida = true;
        }
        if (primeiraSeccao && !linhas[i].trimmed().isEmpty()) fim = i + 1;
    }
    if (definida) return;
    if (fim >= 0) {
        linhas.insert(fim, nova);
        return;
    }
    if (!linhas.isEmpty() && !linhas.back().trimmed().isEmpty()) linhas.append(QString());
    linhas.append(u'[' + seccao + u']');
    linhas.append(nova);
}

}  // namespace

Estado FicheiroConfiguracao::GravarValores(const QString& seccao,
                                           const QList<std::pair<QString, QString>>& valores)
{
    for (const auto& [chave, valor] : valores) {
        if (!nomeValido(seccao) || !nomeValido(chave))
            return Falha{
                Origem::Configuracao,
                QStringLiteral("Nome de secção ou de chave inválido no ficheiro de configuração: [%1] %2.")
                    .arg(seccao, chave)};
    }
    // A broken link would have the settings created wherever it points.
    if (const QFileInfo info(caminho_); info.isSymbolicLink() && !info.exists())
        return recusaLigacao(caminho_, RazaoLigacaoQuebrada);
    auto conteudo = lerLinhas(caminho_);
    if (!conteudo) return conteudo.falha();
    const Resultado<QString> destino = ficheiroAGravar(caminho_, *conteudo);
    if (!destino) return destino.falha();
    QStringList& linhas = conteudo->linhas;
    for (const auto& [chave, valor] : valores) definirLinha(linhas, seccao, chave, valor);

    // It holds the login: only its owner may read it. Written whole and renamed
    // over the old one: a failure leaves the previous settings as they were.
    const Estado gravado = gravarFicheiroPrivado(
        *destino, codificarConfiguracao(linhas.join(u'\n') + u'\n', conteudo->codificacao));
    if (!gravado)
        return Falha{Origem::Configuracao,
                     QStringLiteral("Não foi possível gravar o ficheiro de configuração %1: %2")
                         .arg(QDir::toNativeSeparators(caminho_), gravado.falha().descricao),
                     gravado.falha().numero};
    return {};
}

}  // namespace m10
