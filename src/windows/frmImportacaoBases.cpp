// The list of the server's databases, and what choosing one of them does.

#include "declaration/LerParametros.h"
#include "platform/LigadorServidor.h"
#include "platform/OperacoesServidor.h"
#include "windows/CursorOcupado.h"
#include "windows/ParametrosEmEspera.h"
#include "windows/frmImportacao.h"

#include <QCoreApplication>
#include <QListWidget>

namespace m10 {

bool frmImportacao::Carregar(const EsperaBd& espera)
{
    LimparForm();
    return ListaBD(espera);
}

bool frmImportacao::ListaBD(const EsperaBd& espera)
{
    CursorOcupado ocupado;
    const Resultado<QStringList> bases = ListarBasesDados(definicoes_, espera);
    ocupado.Repor();
    if (!bases) {
        // Line feed before carriage return, as the message has always shown.
        // The program ends after it: the clerk must learn the way out.
        Avisa(QString(),
              QStringLiteral("Situação Anómala") + QChar(10) + QChar(13) + QStringLiteral("Erro: ") +
                  bases.falha().descricao + u'\n' + TextoComoEscolherOutroServidor,
              2);
        return false;
    }
    aMudarLista_ = true;
    Lista->clear();
    Lista->addItems(*bases);
    aMudarLista_ = false;
    return true;
}

void frmImportacao::Lista_SelecaoMudou(const QItemSelection& escolhidas, const QItemSelection& largadas)
{
    if (aMudarLista_) return;
    for (const QModelIndex& indice : escolhidas.indexes()) EscolhidaNaLista(indice.row());
    if (!largadas.isEmpty() && Lista->selectedItems().isEmpty()) LimpaParametros();
}

void frmImportacao::EscolhidaNaLista(int posicao)
{
    const QString nome = Lista->item(posicao)->text().trimmed();
    ParametrosEmEspera parametros(Campo);
    Estado lidos;
    {
        CursorOcupado ocupado;
        // The window keeps painting while the server answers; the clerk's
        // clicks wait until it has.
        EsperaBd espera;
        espera.processarEventos = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
        LigadorServidor ligador(definicoes_, espera);
        Resultado<std::unique_ptr<FonteDados>> ligada = ligador.LIgarBd(nome);
        if (!ligada) {
            lidos = ligada.falha();
        } else {
            bd_ = std::move(*ligada);
            lidos = LerParametros(*bd_, parametros);
            bd_->Fechar();
            bd_.reset();
        }
    }
    if (!lidos) {
        MostrarFalhaAbertura(nome, lidos.falha());
        return;
    }
    parametros.Aplicar(Campo);
}

void frmImportacao::MostrarFalhaAbertura(const QString& nome, const Falha& falha)
{
    const QString quebra = QStringLiteral("\r\n");
    Avisa(QString(),
          QStringLiteral("Não foi possível Abrir a base de dados indicada !") + quebra +
              QStringLiteral(" Servidor =") + definicoes_.servidor + quebra +
              QStringLiteral("Base de dados =") + nome + quebra + falha.descricao,
          2);
}

}  // namespace m10
