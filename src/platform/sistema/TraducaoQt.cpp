#include "platform/sistema/TraducaoQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace m10 {

namespace {

// Qt's texts that the catalogues leave Brazilian or misspelt, and those they
// lack: the kinds the file chooser shows in its "Tipo" column (a folder,
// which Qt 6 asks under a context the catalogues do not have yet).
class TextosEuropeus final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* contexto, const char* texto, const char*, int) const override
    {
        struct Texto {
            const char* contexto;
            const char* original;
            const char* portugues;
        };
        static const Texto Textos[] = {
            {"QPlatformTheme", "Save", "Gravar"},
            {"QPlatformTheme", "Save All", "Gravar Tudo"},
            {"QFileDialog", "Files of type:", "Ficheiros do tipo:"},
            {"QAbstractFileIconProvider", "Folder", "Pasta"},
            {"QAbstractFileIconProvider", "File Folder", "Pasta de ficheiros"},
            {"QAbstractFileIconProvider", "Drive", "Unidade"},
            {"QAbstractFileIconProvider", "File", "Ficheiro"},
            {"QAbstractFileIconProvider", "Shortcut", "Atalho"},
            {"QAbstractFileIconProvider", "Unknown", "Desconhecido"},
        };
        for (const Texto& t : Textos) {
            if (qstrcmp(contexto, t.contexto) == 0 && qstrcmp(texto, t.original) == 0)
                return QString::fromUtf8(t.portugues);
        }
        return {};
    }
};

bool carregar(QCoreApplication& aplicacao, const QString& catalogo, const QStringList& pastas)
{
    auto* tradutor = new QTranslator(&aplicacao);
    for (const QString& pasta : pastas) {
        if (tradutor->load(catalogo, pasta)) {
            QCoreApplication::installTranslator(tradutor);
            return true;
        }
    }
    delete tradutor;
    return false;
}

}  // namespace

bool carregarTraducaoQt(QCoreApplication& aplicacao, const QString& pastaPrograma)
{
    const QStringList pastas{QDir(pastaPrograma).filePath(QStringLiteral("translations")),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // The last installed is asked first.
    const bool brasileiro = carregar(aplicacao, QStringLiteral("qtbase_pt_BR"), pastas);
    const bool europeu = carregar(aplicacao, QStringLiteral("qt_pt_PT"), pastas);
    QCoreApplication::installTranslator(new TextosEuropeus(&aplicacao));
    return brasileiro || europeu;
}

}  // namespace m10
