/*
 * Builds the server login dialog and runs it: Mostra clears the fields, applies the proposed
 * settings, centres the window and, once the modal loop is running, starts the server search and
 * then any test hook. The authentication combo drives the two entry fields through
 * cbAutenticacao_Change, which keeps what was typed in utilizadorEscrito_ and passwordEscrita_
 * while the signed-in Windows user takes their place. Confirming builds DefinicoesLigacao from the
 * controls and tries a login with them; only a success sets Saida to 1 and accepts. Failures of
 * the search and of the login are reported in message boxes titled with the program name.
 */
#include "gui/frmSQL.h"

#include "controls/CaixaMensagem.h"
#include "controls/Validacao.h"
#include "gui/CursorOcupado.h"
#include "gui/FonteVerdana.h"
#include "gui/Twips.h"
#include "platform/motores/LoginDaSessao.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace m10 {

namespace {

// Error numbers of failures that come from objects are shown a second time
// relative to the base of such numbers, -2147221504.
constexpr qint64 kBaseErrosObjecto = -2147221504LL;

// A failure without a number of its own shows its description alone.
QString textoFalhaPesquisa(const Falha& falha)
{
    QString texto =
        QStringLiteral("Não foi possivel carregar a lista de servidores") + QStringLiteral("\r\n");
    // Example: numero -2147221500 adds the line "Erro:-2147221500-4"; with no number only the
    // heading line and the "Descrição:" line appear.
    if (falha.numero) {
        texto += QStringLiteral("Erro:") + QString::number(*falha.numero) + QStringLiteral("-") +
                 QString::number(*falha.numero - kBaseErrosObjecto) + QStringLiteral("\r\n");
    }
    return texto + QStringLiteral("Descrição:") + falha.descricao;
}

// The boxes that have no title of their own carry the program's name.
const QString NomePrograma = QStringLiteral("Modelo 10");

// A function-local static holds the test hook, so it is shared by every frmSQL and outlives each
// dialog; it stays set until aoMostrar replaces it, an empty function included.
std::function<void(frmSQL&)>& AccaoAoMostrar()
{
    static std::function<void(frmSQL&)> accao;
    return accao;
}

}  // namespace

frmSQL::frmSQL(OpcoesDescoberta descoberta, QWidget* parent)
    : QDialog(parent), descoberta_(std::move(descoberta)), procura_(procurarServidores)
{
    setWindowTitle(QStringLiteral("Pesquisa de Servidor"));
    // One row more than the window first had: how to log in, under the server.
    setFixedSize(emPixeis(5025), emPixeis(2340));

    cbServidores = new QComboBox(this);
    cbServidores->setObjectName(QStringLiteral("cbServidores"));
    cbServidores->setEditable(true);  // a server the search did not find can be typed
    // NoInsert keeps typed text out of the item list, so the list holds only what
    // CarregaServidores added.
    cbServidores->setInsertPolicy(QComboBox::NoInsert);
    cbServidores->setGeometry(emPixeis(1500, 210, 3495, 315));
    cbServidores->setToolTip(
        QStringLiteral("Formas aceites: SERVIDOR, SERVIDOR\\INSTÂNCIA, SERVIDOR,PORTA ou sqlite:PASTA"));

    cbAutenticacao = new QComboBox(this);
    cbAutenticacao->setObjectName(QStringLiteral("cbAutenticacao"));
    cbAutenticacao->addItem(QStringLiteral("Autenticação do Windows"),
                            QVariant::fromValue(static_cast<int>(ModoAutenticacao::Windows)));
    cbAutenticacao->addItem(QStringLiteral("Autenticação do SQL Server"),
                            QVariant::fromValue(static_cast<int>(ModoAutenticacao::SqlServer)));
    cbAutenticacao->setGeometry(emPixeis(1500, 600, 3495, 315));

    // Both entry fields must exist before the first escolherAutenticacao call, which reads, fills
    // and enables or disables them.
    for (int i = 0; i < 2; ++i) {
        Campo[i] = new CampoEntrada(i, this);
        Campo[i]->setObjectName(QStringLiteral("Campo%1").arg(i));
    }
    Campo[0]->setGeometry(emPixeis(1500, 990, 3495, 315));
    Campo[1]->setGeometry(emPixeis(1500, 1380, 3495, 315));
    Campo[1]->setTipoCampo(2);

    btConf = new QPushButton(QStringLiteral("&Confirmar"), this);
    btConf->setObjectName(QStringLiteral("btConf"));
    btConf->setGeometry(emPixeis(120, 1860, 1095, 360));

    const QStringList titulos{QStringLiteral("Servidor"), QStringLiteral("Username"),
                              QStringLiteral("Password")};
    // The three titles line up with the server, user and password rows; the authentication row at
    // 600 gets its own label below.
    const int topos[] = {210, 990, 1380};
    QFont letra = fonteVerdana(8.25);
    letra.setBold(true);
    for (int i = 0; i < 3; ++i) {
        Titulo[i] = new QLabel(titulos[i], this);
        Titulo[i]->setObjectName(QStringLiteral("Titulo%1").arg(i));
        Titulo[i]->setFont(letra);
        Titulo[i]->setGeometry(emPixeis(135, topos[i], 1950, 315));
    }
    TituloAutenticacao = new QLabel(QStringLiteral("Autenticação"), this);
    TituloAutenticacao->setObjectName(QStringLiteral("TituloAutenticacao"));
    TituloAutenticacao->setFont(letra);
    TituloAutenticacao->setGeometry(emPixeis(135, 600, 1950, 315));

    btSair = new QPushButton(QStringLiteral("&Sair"), this);
    btSair->setObjectName(QStringLiteral("btSair"));
    btSair->setGeometry(emPixeis(3870, 1860, 1095, 360));
    naoCausaValidacao(btSair);

    setTabOrder(cbServidores, cbAutenticacao);
    setTabOrder(cbAutenticacao, Campo[0]);
    setTabOrder(Campo[0], Campo[1]);
    setTabOrder(Campo[1], btConf);
    setTabOrder(btConf, btSair);

    // Called before the signal is connected, so the initial choice runs cbAutenticacao_Change
    // once, directly, and not also through currentIndexChanged.
    escolherAutenticacao(ModoAutenticacao::SqlServer);
    connect(cbAutenticacao, &QComboBox::currentIndexChanged, this, &frmSQL::cbAutenticacao_Change);
    connect(btConf, &QPushButton::clicked, this, &frmSQL::btConf_Click);
    connect(btSair, &QPushButton::clicked, this, &frmSQL::btSair_Click);

    // Replaces whatever processarEventos the caller put in descoberta.
    descoberta_.processarEventos = [] { QCoreApplication::processEvents(); };
}

void frmSQL::aoMostrar(std::function<void(frmSQL&)> accao)
{
    AccaoAoMostrar() = std::move(accao);
}

ModoAutenticacao frmSQL::autenticacao() const
{
    // The mode is read from the item data set in the constructor, not from the index, so the order
    // of the two items does not matter.
    return static_cast<ModoAutenticacao>(cbAutenticacao->currentData().toInt());
}

DefinicoesLigacao frmSQL::definicoes() const
{
    DefinicoesLigacao definicoes = propostas_;
    definicoes.servidor = cbServidores->currentText();
    definicoes.autenticacao = autenticacao();
    // The fields show who logs in, which is not to be stored.
    definicoes.utilizador = camposDaSessao_ ? QString() : Campo[0]->valor();
    definicoes.password = camposDaSessao_ ? QString() : Campo[1]->valor();
    return semContaDigitada(definicoes);
}

void frmSQL::escolherAutenticacao(ModoAutenticacao modo)
{
    // findData gives -1 for a mode not in the combo, which leaves nothing selected; the handler is
    // called directly because setting the index already current emits no currentIndexChanged.
    cbAutenticacao->setCurrentIndex(cbAutenticacao->findData(static_cast<int>(modo)));
    cbAutenticacao_Change();
}

void frmSQL::cbAutenticacao_Change()
{
    const bool windows = autenticacao() == ModoAutenticacao::Windows;
    // Only Windows' own drivers present the signed-in user; elsewhere the
    // fields stay, empty for the session's Kerberos ticket.
    const bool daSessao = windows && loginWindowsDaSessao();
    // Typed values are saved only on the way into session mode, so a second call in that mode does
    // not overwrite them with the session user's name.
    if (daSessao && !camposDaSessao_) {
        utilizadorEscrito_ = Campo[0]->valor();
        passwordEscrita_ = Campo[1]->valor();
        Campo[0]->setValor(utilizadorSessaoWindows());
        Campo[1]->setValor(QString());
    } else if (!daSessao && camposDaSessao_) {
        Campo[0]->setValor(utilizadorEscrito_);
        Campo[1]->setValor(passwordEscrita_);
    }
    camposDaSessao_ = daSessao;
    for (CampoEntrada* campo : Campo) campo->setEnabled(!daSessao);
    // Away from Windows a Windows login is a domain account, typed with its
    // domain, or none at all: the session's Kerberos ticket.
    const bool conta = windows && !daSessao;
    Campo[0]->editor()->setPlaceholderText(conta ? QStringLiteral("DOMINIO\\utilizador") : QString());
    const QString ajuda =
        conta ? QStringLiteral(
                    "Vazios: o bilhete Kerberos da sessão (obtido com kinit). Com DOMINIO\\utilizador "
                    "e a sua palavra-passe: essa conta do domínio.")
              : QString();
    for (CampoEntrada* campo : Campo) campo->setToolTip(ajuda);
}

void frmSQL::Mostra(const DefinicoesLigacao& propostas)
{
    // Order matters: Limpaform empties first, propor then writes the proposals over the empty
    // fields, and only then is the window centred and shown.
    Limpaform();
    propor(propostas);
    centrar();
    // On the screen at once; the list fills when the search answers.
    QTimer::singleShot(0, this, [this] {
        CarregaServidores();
        if (const auto& accao = AccaoAoMostrar()) {
            // A second deferral runs the hook on a later turn of the loop, after CarregaServidores
            // has returned; accao is captured by value, so replacing the hook meanwhile does not
            // change this run.
            QTimer::singleShot(0, this, [this, accao] {
                accao(*this);
                // Closing through close() leaves Saida at 0, so a hook that did not confirm reads
                // as a dialog that was left.
                if (isVisible()) close();
            });
        }
    });
    exec();
}

void frmSQL::propor(const DefinicoesLigacao& propostas)
{
    propostas_ = propostas;
    // Empty proposals keep the current text, which after Limpaform means blank fields.
    if (!propostas.servidor.isEmpty()) cbServidores->setEditText(propostas.servidor);
    if (!propostas.utilizador.isEmpty()) Campo[0]->setValor(propostas.utilizador);
    // Unlike server and user, the authentication mode is always applied.
    escolherAutenticacao(propostas.autenticacao);
}

void frmSQL::Limpaform()
{
    cbServidores->clear();
    cbServidores->clearEditText();
    // Resetting to SqlServer first gives back typed values if session mode was on; the next two
    // lines then empty them.
    escolherAutenticacao(ModoAutenticacao::SqlServer);
    Campo[0]->setValor(QString());
    Campo[1]->setValor(QString());
}

void frmSQL::CarregaServidores()
{
    // What is in the box (proposed, or typed while the search runs) stays there.
    const QString antes = cbServidores->currentText();
    cbServidores->clear();
    cbServidores->setEditText(antes);
    const Resultado<QStringList> servidores = [this] {
        // The busy cursor lives only for the search call, so it is gone before any message box.
        CursorOcupado ocupado;
        return procura_(descoberta_);
    }();
    QCoreApplication::processEvents();
    // On failure the list stays empty and the text in the box stays, so a server can still be
    // typed and confirmed.
    if (!servidores) {
        CaixaMensagem::mostrar(
            this, {QMessageBox::NoIcon, NomePrograma, textoFalhaPesquisa(servidores.falha()), QMessageBox::Ok,
                   QMessageBox::Ok});
        return;
    }
    // The text is read again after the search and restored after filling, because adding the first
    // item to an empty editable combo replaces its edit text.
    const QString escrito = cbServidores->currentText();
    for (const QString& nome : *servidores) {
        QCoreApplication::processEvents();
        cbServidores->addItem(nome);
    }
    if (escrito.isEmpty())
        cbServidores->setCurrentIndex(0);
    else
        cbServidores->setEditText(escrito);
}

bool frmSQL::VerificarPassword()
{
    Estado ligacao;
    {
        // The busy cursor is scoped to the login attempt so it is back to normal before the error
        // box appears.
        CursorOcupado ocupado;
        ligacao = verificarLogin(definicoes());
    }
    if (ligacao) return true;
    const Falha& falha = ligacao.falha();
    // "Erro N" only where there is a number to give.
    const QString texto = falha.numero ? QStringLiteral("Erro ") + QString::number(*falha.numero) +
                                             QStringLiteral("\r\n") + falha.descricao
                                       : falha.descricao;
    CaixaMensagem::mostrar(this,
                           {QMessageBox::Critical, NomePrograma, texto, QMessageBox::Ok, QMessageBox::Ok});
    return false;
}

void frmSQL::btConf_Click()
{
    if (VerificarPassword()) {
        // Saida is set before done, so a caller reading it after Mostra returns sees 1 only for a
        // successful login.
        Saida = 1;
        done(QDialog::Accepted);
        return;
    }
    // After a failed check the dialog stays open and the focus goes back to the server box.
    cbServidores->setFocus();
}

void frmSQL::btSair_Click()
{
    done(QDialog::Rejected);
}

void frmSQL::centrar()
{
    // screen() can be null before the window is placed; the primary screen is used instead, and
    // with neither the window stays where it is.
    const QScreen* ecra = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecra) return;
    const QRect area = ecra->geometry();
    // Example: a 1920x1080 screen at the origin and a 335x156 window give the position (792, 462),
    // the halves rounded down.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

}  // namespace m10
