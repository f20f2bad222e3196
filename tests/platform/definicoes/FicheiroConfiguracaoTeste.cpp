// The settings file and the transform of its stored values.

#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/motores/CodificadorTexto.h"
#include "support/AcessoWindows.h"
#include "support/LerFicheiro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace m10;

namespace {

// Each test gets its own temporary folder holding the name Viduva10.zan. No file is created there
// until a test writes one.
class Configuracao : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        ficheiro_.DefinirFicheiro(pasta_.filePath(QStringLiteral("Viduva10.zan")));
    }

    // A failed read is reported here but does not stop the test. It returns "<falhou>" instead, so
    // the caller's comparison also fails and shows which read went wrong.
    QString ler(const QString& seccao, const QString& chave) const
    {
        const auto valor = ficheiro_.LerValor(seccao, chave);
        EXPECT_TRUE(valor.ok()) << valor.falha().descricao.toStdString();
        return valor.ok() ? *valor : QStringLiteral("<falhou>");
    }

    // Replaces the file's bytes exactly as given, as another editor would save them. The QFile
    // closes when it goes out of scope, before the next read.
    void escreverAMao(const QByteArray& texto)
    {
        QFile f(ficheiro_.ficheiro());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }

    // Raw bytes, so tests can check encoding marks and line ends and not just the values.
    QByteArray conteudo() const { return teste::lerFicheiro(ficheiro_.ficheiro()); }

    QTemporaryDir pasta_;
    FicheiroConfiguracao ficheiro_;
};

// A missing file reads as empty text, and reading does not create it. Once a file exists, a
// missing key and a missing section also read as empty.
TEST_F(Configuracao, FicheiroOuChaveEmFaltaLeTextoVazio)
{
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("Servidor")), QString());
    EXPECT_FALSE(QFile::exists(ficheiro_.ficheiro()));
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"), QStringLiteral("X")).ok());
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("UserName")), QString());
    EXPECT_EQ(ler(QStringLiteral("Outra"), QStringLiteral("Servidor")), QString());
}

TEST_F(Configuracao, QualquerValorVoltaComoFoiGravado)
{
    // Values that could be mistaken for the file's own syntax: quotes, "=", ";", "[", "#", line
    // breaks, backslashes, a section header, characters outside the BMP, and a null string.
    const QStringList valores = {
        QString(),
        QStringLiteral("SRV01\\SQLEXPRESS"),
        QStringLiteral("  espaços nas pontas \t"),
        QStringLiteral("\"entre aspas\""),
        QStringLiteral("\""),
        QStringLiteral("a=b;c=[d]#e"),
        QStringLiteral("duas\nlinhas\r\nfim\\n"),
        QStringLiteral("\\"),
        QStringLiteral("çãé € 漢字 😀"),
        QStringLiteral("[SQL]"),
    };
    // Written as Chave0, Chave1 and so on, then read back as "sql"/"CHAVE0", so section and key
    // lookups must ignore case.
    for (int i = 0; i < valores.size(); ++i)
        ASSERT_TRUE(
            ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("Chave%1").arg(i), valores[i]).ok());
    for (int i = 0; i < valores.size(); ++i) {
        EXPECT_EQ(ler(QStringLiteral("sql"), QStringLiteral("CHAVE%1").arg(i)), valores[i]) << i;
        // Codificar must give back the same value through Descodificar and never show a non-empty
        // value in plain text. An empty value is coded as empty text.
        const QString codificado = CodificadorTexto::Codificar(valores[i]);
        const auto descodificado = CodificadorTexto::Descodificar(codificado);
        ASSERT_TRUE(descodificado.ok()) << i;
        EXPECT_EQ(*descodificado, valores[i]) << i;
        if (!valores[i].isEmpty()) {
            EXPECT_FALSE(codificado.contains(valores[i])) << i;
        }
    }
    EXPECT_EQ(CodificadorTexto::Codificar(QString()), QString());
}

TEST_F(Configuracao, GravarMantemOsOutrosValoresEComentarios)
{
    // A file written by hand: CRLF line ends, comments starting with ";" and "#", a lowercase
    // [sql] header and spaces around "=" and the value.
    escreverAMao(
        "; feito a mao\r\n[Outra]\r\nServidor=fica\r\n\r\n[sql]\r\n# nota\r\nUserName = ana "
        "\r\n\r\n[Fim]\r\nA=1\r\n");
    // Covers three kinds of write: a new key in an existing section, an existing key under another
    // case, and a section that does not exist yet.
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"), QStringLiteral("SRV")).ok());
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("username"), QStringLiteral("rui")).ok());
    ASSERT_TRUE(ficheiro_.GravarValor(QStringLiteral("Nova"), QStringLiteral("B"), QStringLiteral("2")).ok());
    EXPECT_EQ(ler(QStringLiteral("Outra"), QStringLiteral("Servidor")), QStringLiteral("fica"));
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("Servidor")), QStringLiteral("SRV"));
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("UserName")), QStringLiteral("rui"));
    EXPECT_EQ(ler(QStringLiteral("Fim"), QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(ler(QStringLiteral("Nova"), QStringLiteral("B")), QStringLiteral("2"));
    const QByteArray texto = conteudo();
    // Its lines still end as Notepad ended them.
    EXPECT_TRUE(
        texto.startsWith("; feito a mao\r\n[Outra]\r\nServidor=fica\r\n\r\n[sql]\r\n# nota\r\n"
                         "username=rui\r\nServidor=SRV\r\n\r\n[Fim]"))
        << texto.toStdString();
    // Servidor in [Outra] is kept and the one in [SQL] is written once, so the text holds exactly
    // two.
    EXPECT_EQ(texto.count("Servidor="), 2);
}

// The file as Notepad may save it: every line the program does not own
// (comments, other sections, the keys added by hand) survives a write, in
// the encoding and the line ends it was read in.
TEST_F(Configuracao, LidoEGravadoNaCodificacaoDoBlocoDeNotas)
{
    // Every character here fits in Latin-1, so the same text can also be saved as ANSI.
    const QString texto = QStringLiteral(
        "; configuração do gabinete\r\n[SQL]\r\nServidor=ANTIGO\r\nEncriptacao=Obrigatoria\r\n"
        "TempoLimiteConsulta=300\r\n\r\n[Outra]\r\nNota=São Brás\r\n");
    const QString esperado = QString(texto).replace("ANTIGO", "NOVO");
    const auto utf16 = [](const QString& t, QStringConverter::Encoding e) {
        QStringEncoder codificador(e);
        return QByteArray(codificador(t));
    };
    struct Caso {
        const char* nome;
        QByteArray marca;
        std::function<QByteArray(const QString&)> codificar;
    };
    // Each of Notepad's encodings, with the byte order mark it puts before the text (none for
    // plain UTF-8 or ANSI).
    const Caso casos[] = {
        {"UTF-8", {}, [](const QString& t) { return t.toUtf8(); }},
        {"UTF-8 com marca", "\xEF\xBB\xBF", [](const QString& t) { return t.toUtf8(); }},
        {"Unicode", "\xFF\xFE", [&](const QString& t) { return utf16(t, QStringConverter::Utf16LE); }},
        {"Unicode big endian", "\xFE\xFF",
         [&](const QString& t) { return utf16(t, QStringConverter::Utf16BE); }},
        {"ANSI", {}, [](const QString& t) { return t.toLatin1(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        escreverAMao(caso.marca + caso.codificar(texto));
        EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("Servidor")), QStringLiteral("ANTIGO"));
        EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("Encriptacao")), QStringLiteral("Obrigatoria"));
        EXPECT_EQ(ler(QStringLiteral("Outra"), QStringLiteral("Nota")), QStringLiteral("São Brás"));
        ASSERT_TRUE(
            ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"), QStringLiteral("NOVO"))
                .ok());
        // After the write, the bytes must be the same mark and the same encoding of the text with
        // only ANTIGO changed to NOVO.
        EXPECT_EQ(conteudo(), caso.marca + caso.codificar(esperado));
    }

    // "ANSI" that must now hold a character it lacks turns to UTF-8 with its
    // mark rather than lose it.
    escreverAMao(texto.toLatin1());
    // Ω has no Latin-1 byte. The rewrite must start with the UTF-8 mark and still read back the
    // earlier non-ASCII text.
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("UserName"), QStringLiteral("Ω")).ok());
    EXPECT_TRUE(conteudo().startsWith("\xEF\xBB\xBF; configuração"));
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("UserName")), QStringLiteral("Ω"));
    EXPECT_EQ(ler(QStringLiteral("Outra"), QStringLiteral("Nota")), QStringLiteral("São Brás"));

    // A mark of UTF-16 over what is not: said, not read as an empty file.
    escreverAMao(QByteArray("\xFF\xFE[\x00S\x00Q\x00L\x00]\x00\x00\xD8", 14));
    const auto valor = ficheiro_.LerValor(QStringLiteral("SQL"), QStringLiteral("Servidor"));
    ASSERT_FALSE(valor.ok());
    EXPECT_TRUE(valor.falha().descricao.contains("UTF-16")) << valor.falha().descricao.toStdString();
}

// A key given twice with two values is refused, naming both lines: the
// first is not quietly the one that counts. Written again, it is one line.
TEST_F(Configuracao, ChaveRepetidaComOutroValorERecusada)
{
    escreverAMao(
        "[SQL]\nEncriptacao=Opcional\nServidor=X\n[Outra]\nEncriptacao=Nada\n[sql]\n"
        "encriptacao=Obrigatoria\n");
    const auto valor = ficheiro_.LerValor(QStringLiteral("SQL"), QStringLiteral("Encriptacao"));
    ASSERT_FALSE(valor.ok());
    EXPECT_EQ(valor.falha().descricao,
              QStringLiteral("O ficheiro de configuração %1 dá dois valores a \"Encriptacao\" na secção "
                             "\"SQL\", nas linhas 2 e 7. Apague a linha que não vale.")
                  .arg(QDir::toNativeSeparators(ficheiro_.ficheiro())));
    // The conflict stops only that key. Other keys of the same section are still read.
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("Servidor")), QStringLiteral("X"));

    // The same value given twice, once with a leading space, is not a conflict.
    escreverAMao("[SQL]\nServidor=X\nServidor= X\n");
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("Servidor")), QStringLiteral("X"));
    // The key also appears in the second spelling of the section. The write updates the first
    // line, removes the other and leaves the now empty [sql] header.
    escreverAMao("[SQL]\nServidor=X\nUserName=a\n[sql]\nServidor=Y\n");
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"), QStringLiteral("Z")).ok());
    EXPECT_EQ(conteudo(), QByteArray("[SQL]\nServidor=Z\nUserName=a\n[sql]\n"));
}

TEST_F(Configuracao, VariasChavesGravamSeTodasOuNenhuma)
{
    // GravarValores writes all its pairs or none. Here the key containing "=" fails, so Servidor
    // keeps its earlier value.
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"), QStringLiteral("ANTIGO"))
            .ok());
    // A name that cannot be stored stops the whole write: the server is not
    // changed without its login.
    EXPECT_FALSE(
        ficheiro_
            .GravarValores(QStringLiteral("SQL"), {{QStringLiteral("Servidor"), QStringLiteral("NOVO")},
                                                   {QStringLiteral("User=Name"), QStringLiteral("ana")}})
            .ok());
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("Servidor")), QStringLiteral("ANTIGO"));

    // All three keys are written. A null value is stored as an empty "PassWord=", and a file the
    // program created itself uses LF line ends.
    ASSERT_TRUE(
        ficheiro_
            .GravarValores(QStringLiteral("SQL"), {{QStringLiteral("Servidor"), QStringLiteral("NOVO")},
                                                   {QStringLiteral("UserName"), QStringLiteral("ana")},
                                                   {QStringLiteral("PassWord"), QString()}})
            .ok());
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("Servidor")), QStringLiteral("NOVO"));
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("UserName")), QStringLiteral("ana"));
    EXPECT_EQ(conteudo(), QByteArray("[SQL]\nServidor=NOVO\nUserName=ana\nPassWord=\n"));
}

#ifndef Q_OS_WIN
TEST_F(Configuracao, CriadoSoParaODono)
{
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("PassWord"), QStringLiteral("x")).ok());
    // A new file can be read and written by its owner alone. In Qt the User flags and Owner flags
    // are the same on Unix.
    EXPECT_EQ(QFile::permissions(ficheiro_.ficheiro()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
    // A file that others could read is narrowed when it is written again.
    QFile::setPermissions(ficheiro_.ficheiro(),
                          QFile::permissions(ficheiro_.ficheiro()) | QFileDevice::ReadOther);
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("PassWord"), QStringLiteral("y")).ok());
    // After the rewrite, neither the group nor others may read it.
    EXPECT_FALSE(QFile::permissions(ficheiro_.ficheiro()) &
                 (QFileDevice::ReadOther | QFileDevice::ReadGroup));
}
#else
// What the file's access list lets through besides its user: entries for
// anyone else, and entries handed down by the folder. Local System, the
// operating system itself, may keep its access (Wine lists it on every file).
QList<teste::EntradaAcesso> acessoAlemDoUtilizador(const QString& caminho)
{
    const QString utilizador = teste::sidUtilizadorAtual();
    const teste::AcessoFicheiro acesso = teste::lerAcesso(caminho);
    EXPECT_TRUE(acesso.erro.isEmpty()) << acesso.erro.toStdString();
    QList<teste::EntradaAcesso> alem;
    bool utilizadorTudo = false;
    for (const teste::EntradaAcesso& entrada : acesso.entradas) {
        // The current user's own explicit allow entry must grant every FILE_ALL_ACCESS bit. It is
        // not counted as extra access.
        if (entrada.sid == utilizador && entrada.permite && !entrada.herdada) {
            utilizadorTudo = (entrada.mascara & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
            continue;
        }
        // Every inherited entry counts, and so does every allow entry for anyone but the user and
        // S-1-5-18. A non-inherited deny entry is not collected.
        if (entrada.herdada || (entrada.permite && entrada.sid != QStringLiteral("S-1-5-18")))
            alem.append(entrada);
    }
    EXPECT_TRUE(utilizadorTudo) << "o utilizador não tem acesso total";
    return alem;
}

TEST_F(Configuracao, CriadoSoParaOUtilizadorDoWindows)
{
    // Without the current user's SID, every entry would look foreign.
    ASSERT_FALSE(teste::sidUtilizadorAtual().isEmpty());
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("PassWord"), QStringLiteral("x")).ok());
    EXPECT_EQ(acessoAlemDoUtilizador(ficheiro_.ficheiro()), QList<teste::EntradaAcesso>());

    // A file that others could read is narrowed when it is written again.
    ASSERT_TRUE(teste::acrescentarLeitura(ficheiro_.ficheiro(), teste::SidTodos));
    // The extra read entry added for teste::SidTodos must be seen before the rewrite, or the check
    // after it would prove nothing.
    ASSERT_FALSE(acessoAlemDoUtilizador(ficheiro_.ficheiro()).isEmpty());
    ASSERT_TRUE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("PassWord"), QStringLiteral("y")).ok());
    // The rewrite removes it, and the value written through the narrowed file still reads back.
    EXPECT_EQ(acessoAlemDoUtilizador(ficheiro_.ficheiro()), QList<teste::EntradaAcesso>());
    EXPECT_EQ(ler(QStringLiteral("SQL"), QStringLiteral("PassWord")), QStringLiteral("y"));
}
#endif

TEST_F(Configuracao, PastaInexistenteOuNomeInvalidoFalham)
{
    // A folder that does not exist is not created. The failure names the file.
    FicheiroConfiguracao perdido;
    perdido.DefinirFicheiro(pasta_.filePath(QStringLiteral("nao/existe/Viduva10.zan")));
    const auto estado =
        perdido.GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"), QStringLiteral("x"));
    ASSERT_FALSE(estado.ok());
    EXPECT_TRUE(estado.falha().descricao.contains(QStringLiteral("Viduva10.zan")));
    // A key containing "=" or a section containing "]" cannot be stored, so the write fails.
    EXPECT_FALSE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("A=B"), QStringLiteral("x")).ok());
    EXPECT_FALSE(ficheiro_.GravarValor(QStringLiteral("S]"), QStringLiteral("A"), QStringLiteral("x")).ok());
}

// A settings file that cannot be read says why in Portuguese (Qt's own text
// is English), and writing over it is refused too.
TEST_F(Configuracao, FicheiroQueNaoSeLeDizPorQue)
{
    // A folder at the file's name. The read fails with a Portuguese reason, and the write is
    // refused without touching the folder.
    ASSERT_TRUE(QDir().mkpath(ficheiro_.ficheiro()));
    const auto valor = ficheiro_.LerValor(QStringLiteral("SQL"), QStringLiteral("Servidor"));
    ASSERT_FALSE(valor.ok());
    EXPECT_EQ(
        valor.falha().descricao,
        QStringLiteral("Não foi possível ler o ficheiro de configuração %1: o caminho indicado é uma pasta.")
            .arg(QDir::toNativeSeparators(ficheiro_.ficheiro())));
    EXPECT_FALSE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"), QStringLiteral("x")).ok());
    EXPECT_TRUE(QFileInfo(ficheiro_.ficheiro()).isDir());
}

// Far larger than any settings file: refused, never read whole, and nothing
// is written over it.
TEST_F(Configuracao, FicheiroDemasiadoGrandeERecusado)
{
    // The file's size is TamanhoMaximoConfiguracao plus its first two lines, so it is over the
    // limit whatever else is counted.
    const QByteArray grande = "[SQL]\nServidor=x\n" + QByteArray(TamanhoMaximoConfiguracao, ';');
    escreverAMao(grande);
    const auto valor = ficheiro_.LerValor(QStringLiteral("SQL"), QStringLiteral("Servidor"));
    ASSERT_FALSE(valor.ok());
    EXPECT_EQ(
        valor.falha().descricao,
        QStringLiteral("Não foi possível ler o ficheiro de configuração %1: tem mais de 1 MB, muito mais do "
                       "que um ficheiro de configuração do Modelo 10 alguma vez tem. Confirme que é o "
                       "ficheiro certo.")
            .arg(QDir::toNativeSeparators(ficheiro_.ficheiro())));
    // The write is refused too, and the bytes on disk stay exactly as written.
    EXPECT_FALSE(
        ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"), QStringLiteral("y")).ok());
    EXPECT_EQ(conteudo(), grande);
}

#ifdef Q_OS_UNIX
// A link at the settings file's name is written through, and stays a link,
// only when it leads to a settings file; anything else it leads to is left
// as it was, and so is the place a broken link points at.
TEST_F(Configuracao, LigacaoSimbolicaSoLevaAUmFicheiroDeConfiguracao)
{
    // When alvo is null, no target file is created, which leaves a broken link. When razao is
    // empty, the write must succeed.
    struct Caso {
        const char* nome;
        QByteArray alvo;  // null: nothing there
        QString razao;    // empty: written through
    };
    const QString alvo = pasta_.filePath(QStringLiteral("partilhada/definicoes.ini"));
    // A target holding [SQL] and an empty target are written through. A target without [SQL], and
    // no target at all, are refused with their reasons.
    const Caso casos[] = {
        {"ficheiro de configuração partilhado", "; do gabinete\n[SQL]\nServidor=ANTIGO\n", {}},
        {"ficheiro vazio", "", {}},
        {"texto do utilizador", "Lista de compras\npão\n",
         QStringLiteral(
             "é uma ligação simbólica para \"%1\", que não é um ficheiro de configuração do Modelo 10 "
             "(não tem a secção [SQL])")
             .arg(alvo)},
        {"ligação quebrada",
         {},
         "é uma ligação simbólica que não leva a nenhum ficheiro (quebrada ou em ciclo)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case removes the target folder and the link left by the previous one, then starts
        // again.
        QDir(pasta_.filePath(QStringLiteral("partilhada"))).removeRecursively();
        QFile::remove(ficheiro_.ficheiro());
        ASSERT_TRUE(QDir(pasta_.path()).mkdir(QStringLiteral("partilhada")));
        if (!caso.alvo.isNull()) {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(caso.alvo);
        }
        ASSERT_TRUE(QFile::link(alvo, ficheiro_.ficheiro()));

        const Estado gravado =
            ficheiro_.GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"), QStringLiteral("NOVO"));

        // In every case the name stays a link to the same target and is not replaced by a regular
        // file.
        EXPECT_EQ(QFileInfo(ficheiro_.ficheiro()).symLinkTarget(), alvo);
        if (caso.razao.isEmpty()) {
            ASSERT_TRUE(gravado.ok()) << gravado.falha().descricao.toStdString();
            EXPECT_TRUE(teste::lerFicheiro(alvo).contains("Servidor=NOVO\n"));
            // The target written through is narrowed to its owner's read and write bits. The User
            // bits are masked because they are the same as the Owner bits.
            EXPECT_EQ(QFile::permissions(alvo) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            ASSERT_FALSE(gravado.ok());
            EXPECT_EQ(
                gravado.falha().descricao,
                QStringLiteral("Não foi possível gravar o ficheiro de configuração %1: %2; nada foi "
                               "gravado. Substitua a ligação pelo ficheiro de configuração, ou apague-a "
                               "para voltar a configurar o programa.")
                    .arg(ficheiro_.ficheiro(), caso.razao));
            // A refused write leaves a missing target missing and an existing target byte for byte
            // as it was.
            EXPECT_EQ(QFile::exists(alvo), !caso.alvo.isNull());
            if (!caso.alvo.isNull()) {
                EXPECT_EQ(teste::lerFicheiro(alvo), caso.alvo);
            }
        }
    }
}
#endif

TEST_F(Configuracao, ValorAlteradoAMaoNaoSeDescodifica)
{
    ASSERT_TRUE(ficheiro_
                    .GravarValor(QStringLiteral("SQL"), QStringLiteral("Servidor"),
                                 CodificadorTexto::Codificar(QStringLiteral("SRV01")))
                    .ok());
    const QString guardado = ler(QStringLiteral("SQL"), QStringLiteral("Servidor"));
    // The stored value decodes before it is tampered with, so each failure below comes from the
    // change made to it.
    ASSERT_EQ(*CodificadorTexto::Descodificar(guardado), QStringLiteral("SRV01"));
    QString trocado = guardado;
    // One character of the stored text is changed: an A becomes B, and anything else becomes A.
    // The value then differs at index 6.
    trocado[6] = trocado[6] == u'A' ? u'B' : u'A';
    // Hand-written values: plain text, the prefix alone or followed by non-base64 or non-ASCII,
    // the stored value cut short or altered, and base64 of bytes that are not valid text. Each
    // must fail and name the settings file.
    for (const QString& mao :
         {QStringLiteral("SRV01"), QStringLiteral("m10:"), QStringLiteral("m10:***"),
          guardado.left(guardado.size() - 4), trocado, QStringLiteral("m10:çã"),
          QStringLiteral("m10:") + QString::fromLatin1(QByteArray("\xff\xfe").toBase64())}) {
        const auto valor = CodificadorTexto::Descodificar(mao);
        ASSERT_FALSE(valor.ok()) << mao.toStdString() << " -> " << valor->toStdString();
        EXPECT_TRUE(valor.falha().descricao.contains(QStringLiteral("ficheiro de configuração")));
    }
}

}  // namespace
