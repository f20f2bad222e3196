// Qt's own texts (the file chooser, the buttons of message boxes, the fields'
// context menus) reach the clerk in Portuguese.

#include "platform/sistema/TraducaoQt.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10 {
namespace {

TEST(TraducaoQt, TextosDoQtEmPortugues)
{
    // Beside the program (as shipped) or where Qt keeps them (as installed).
    ASSERT_TRUE(carregarTraducaoQt(*QCoreApplication::instance(), QCoreApplication::applicationDirPath()));
    struct Caso {
        const char* contexto;
        const char* ingles;
        const char* portugues;
    };
    const Caso textos[] = {
        {"QFileDialog", "Save As", "Gravar Como"},
        {"QFileDialog", "Look in:", "Procurar em:"},
        {"QFileDialog", "File &name:", "&Nome do Ficheiro:"},
        {"QFileDialog", "Files of type:", "Ficheiros do tipo:"},
        {"QPlatformTheme", "Save", "Gravar"},
        {"QPlatformTheme", "Cancel", "Cancelar"},
        {"QLineEdit", "&Copy", "&Copiar"},
        // What no catalogue has.
        {"QAbstractFileIconProvider", "Folder", "Pasta"},
        {"QAbstractFileIconProvider", "Drive", "Unidade"},
        {"QAbstractFileIconProvider", "Unknown", "Desconhecido"},
    };
    for (const Caso& t : textos) {
        EXPECT_EQ(QCoreApplication::translate(t.contexto, t.ingles), QString::fromUtf8(t.portugues))
            << t.ingles;
    }

    // As the folder chooser asks it, beside each folder it lists.
    const QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
#ifdef Q_OS_WIN
    const QString tipoPasta = QStringLiteral("Pasta de ficheiros");
#else
    const QString tipoPasta = QStringLiteral("Pasta");
#endif
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(pasta.path())), tipoPasta);
}

}  // namespace
}  // namespace m10
