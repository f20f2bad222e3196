// The window's fields: messages, clearing, the checks before a run, the file
// chooser, and the cancel and exit buttons.

#include "declaration/LerParametros.h"
#include "platform/controls/CaixaMensagem.h"
#include "platform/controls/DialogoFicheiro.h"
#include "windows/ParametrosEmEspera.h"
#include "windows/frmImportacao.h"

#include <QDir>
#include <QListWidget>

namespace m10 {

namespace {

// Shared by the year check in AoValidarCampo.
const QString TextoValorInvalido = QStringLiteral("Valor inválido!");

// Turns the pressed button into the number Avisa returns: Ok 1, Cancel 2, Yes 6, No 7, any other
// 0.
int CodigoBotao(QMessageBox::StandardButton botao)
{
    switch (botao) {
        case QMessageBox::Ok:
            return 1;
        case QMessageBox::Cancel:
            return 2;
        case QMessageBox::Yes:
            return 6;
        case QMessageBox::No:
            return 7;
        default:
            return 0;
    }
}

}  // namespace

// Tipo 1 ignores Aviso and builds a required-field warning from NomeCampo. Tipo 2 shows an
// information box with Ok. Tipos 3 and 4 ask and return the button's code. Types 1 and 2 return 0,
// and any other Tipo returns 0 without showing anything.
int frmImportacao::Avisa(const QString& NomeCampo, const QString& Aviso, int Tipo)
{
    CaixaMensagem::Mensagem mensagem;
    mensagem.titulo = QStringLiteral("Informação");
    mensagem.icone = QMessageBox::Information;
    mensagem.texto = Aviso;
    switch (Tipo) {
        case 1:
            mensagem.icone = QMessageBox::Warning;
            mensagem.texto =
                QStringLiteral("Campo obrigatório") + QStringLiteral(" [") + NomeCampo + QStringLiteral("].");
            mensagem.botoes = QMessageBox::Ok;
            CaixaMensagem::Mostrar(this, mensagem);
            return 0;
        case 2:
            mensagem.botoes = QMessageBox::Ok;
            CaixaMensagem::Mostrar(this, mensagem);
            return 0;
        case 3:
            mensagem.botoes = QMessageBox::Ok | QMessageBox::Cancel;
            // Cancel is preselected, so pressing Enter straight away returns 2.
            mensagem.omissao = QMessageBox::Cancel;
            return CodigoBotao(CaixaMensagem::Mostrar(this, mensagem));
        case 4:
            mensagem.botoes = QMessageBox::Yes | QMessageBox::No;
            return CodigoBotao(CaixaMensagem::Mostrar(this, mensagem));
        default:
            return 0;
    }
}

void frmImportacao::LimparForm()
{
    // The year defaults to the one before relogio_'s today.
    Campo[0]->setValor(QString::number(relogio_.hoje().year() - 1));

    // As in btFx_Click, the field is enabled only for the write and then disabled again, so it
    // still cannot be typed in.
    Campo[1]->setEnabled(true);
    Campo[1]->setValor(QString());
    Campo[1]->setEnabled(false);

    // Without the flag, losing the last selection would call LimpaParametros through
    // Lista_SelecaoMudou; it is called once below instead.
    aMudarLista_ = true;
    for (int i = 0; i < Lista->count(); ++i) Lista->item(i)->setSelected(false);
    aMudarLista_ = false;

    LimpaParametros();
}

namespace {

// The parameter fields (`Campo` 2 to 5) as the company-record reading sees them.
}  // namespace

void frmImportacao::LimpaParametros()
{
    ParametrosEmEspera parametros(Campo);
    // The qualified name reaches the namespace function; unqualified, it would find this member
    // and call itself.
    m10::LimpaParametros(parametros);
    parametros.Aplicar(Campo);
}

// ok is only ever set to false, so the caller must pass it in as true. Each empty required field
// gets its own message, and focus ends on the last one found.
void frmImportacao::ValidaCampos(bool& ok)
{
    for (const CampoObrigatorio& campo : CamposObrigatorios()) {
        if (!Campo[campo.indice]->valor().isEmpty()) continue;
        ok = false;
        Avisa(QString(), campo.mensagem.toString(), 2);
        // The missing file sends the user to the year, the first field of the
        // window, since the file field itself takes no focus.
        Campo[campo.indice == 1 ? 0 : campo.indice]->setFocus();
    }
}

void frmImportacao::AoValidarCampo(int indice, bool& cancelar)
{
    if (indice != 0) return;
    const CampoEntrada* ano = Campo[0];
    const QString texto = ano->valor();
    bool valido = !texto.isEmpty();
    if (valido) {
        const Resultado<Moeda> valor = Moeda::deTexto(texto);
        // The text must parse and lie between the limits set in CriarControlos, so "2100" is
        // rejected and the field being left is held by cancelar.
        valido = valor && *valor >= ano->valorminimo() && *valor <= ano->valormaximo();
    }
    if (!valido) {
        Avisa(QString(), TextoValorInvalido, 2);
        cancelar = true;
    }
}

QString frmImportacao::EscolheFicheiro(QString& Tmp, const QString& RecPercurso, const QString& Prefixo)
{
    const QString padrao = Prefixo + QStringLiteral(".txt");
    DialogoFicheiro::Pedido pedido;
    pedido.pastaInicial = RecPercurso;
    // One file type, shown as "(*.txt)": Qt shows a filter's text whole and
    // takes the pattern from its parentheses.
    pedido.filtro = u'(' + padrao + u')';
    const QString escolhido = QDir::toNativeSeparators(DialogoFicheiro::Abrir(this, pedido));
    // On cancel Tmp is left as it was and an empty path is returned.
    if (escolhido.isEmpty()) return QString();

    // Both separators are searched; for "a\b.txt", Tmp becomes "b.txt".
    const qsizetype separador = std::max(escolhido.lastIndexOf(u'\\'), escolhido.lastIndexOf(u'/'));
    if (separador >= 0) Tmp = escolhido.mid(separador + 1);
    return escolhido;
}

void frmImportacao::btFx_Click(int indice)
{
    if (indice != 1) return;
    Campo[1]->setEnabled(true);
    QString nome;
    // Cancelling the dialog writes an empty value, clearing any file chosen earlier.
    Campo[1]->setValor(EscolheFicheiro(nome, QString(), QStringLiteral("*")));
    Campo[1]->setEnabled(false);
}

void frmImportacao::btCancelar_Click()
{
    LimparForm();
}

void frmImportacao::btSair_Click()
{
    // An empty terminar_ leaves the button without effect.
    if (terminar_) terminar_();
}

}  // namespace m10
