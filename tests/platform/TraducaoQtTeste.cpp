// Qt's own texts (the file chooser, the buttons of message boxes, the fields'
// context menus) reach the clerk in Portuguese.

#include "platform/TraducaoQt.h"

#include <QCoreApplication>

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
    };
    for (const Caso& t : textos) {
        EXPECT_EQ(QCoreApplication::translate(t.contexto, t.ingles), QString::fromUtf8(t.portugues))
            << t.ingles;
    }
}

}  // namespace
}  // namespace m10
