#include "platform/ficheiros/DispositivoReservado.h"

#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>

using namespace m10;

// The names Windows opens as a device, whatever the case or the extension,
// and names that only look like them.
TEST(DispositivoReservado, OsNomesQueOWindowsGuardaParaDispositivos)
{
    struct Caso {
        const char* nome;
        const char* dispositivo;  // empty: an ordinary name
    };
    const Caso casos[] = {
        {"NUL", "NUL"},
        {"nul.txt", "NUL"},
        {"Con.Txt", "CON"},
        {"prn", "PRN"},
        {"aux.modelo10.txt", "AUX"},
        {"nul .txt", "NUL"},  // spaces before the dot are ignored
        {"NUL.", "NUL"},
        {"com1.txt", "COM1"},
        {"COM9", "COM9"},
        {"lpt1.TXT", "LPT1"},
        {"Lpt9", "LPT9"},
        {"COM\u00B9.txt", "COM\u00B9"},
        {"LPT\u00B3", "LPT\u00B3"},
        {"modelo10.txt", ""},
        {"nula.txt", ""},
        {"connosco.txt", ""},
        {"anul.txt", ""},
        {" nul.txt", ""},
        {"txt.nul", ""},  // only the part before the first dot counts
        {"COM0", ""},
        {"LPT10.txt", ""},
        {"COM", ""},
        {"COMA.txt", ""},
        {"", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(dispositivoReservado(QString::fromUtf8(caso.nome)), QString::fromUtf8(caso.dispositivo));
    }
}
