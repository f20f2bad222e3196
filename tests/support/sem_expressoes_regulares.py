"""Fails when a source file under the folders given uses a Qt regular
expression, directly or as a QDir name filter (a wildcard is made one)."""
import pathlib
import re
import sys

USOS = re.compile(r"QRegularExpression|NameFilters|QDir::match|entry(Info)?List\(\s*\{")

achados = 0
for pasta in sys.argv[1:]:
    for ficheiro in sorted(pathlib.Path(pasta).rglob("*")):
        if ficheiro.suffix not in (".cpp", ".h"):
            continue
        texto = ficheiro.read_text(encoding="utf-8")
        for uso in USOS.finditer(texto):
            linha = texto.count("\n", 0, uso.start()) + 1
            print(f"{ficheiro}:{linha}: uma expressão regular, que um fio do lote não pode usar")
            achados += 1
sys.exit(1 if achados else 0)
