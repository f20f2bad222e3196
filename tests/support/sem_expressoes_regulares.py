"""Fails when a source file under the folders given uses a Qt regular expression."""
import pathlib
import sys

achados = [
    str(ficheiro)
    for pasta in sys.argv[1:]
    for ficheiro in sorted(pathlib.Path(pasta).rglob("*"))
    if ficheiro.suffix in (".cpp", ".h") and "QRegularExpression" in ficheiro.read_text(encoding="utf-8")
]
for ficheiro in achados:
    print(f"{ficheiro}: usa QRegularExpression, que um fio do lote não pode usar")
sys.exit(1 if achados else 0)
