#!/usr/bin/env python3
"""Builds the binary fixtures of the shell's shared records from their
documented layouts (offsets and types written out here by hand, not taken
from the program), so the tests check the program against the format.

Run from this folder:  python3 gerar_fixtures.py
"""
import struct


def campo(texto, largura, codificacao="latin-1"):
    b = texto.encode(codificacao)
    assert len(b) < largura
    return b + b"\0" * (largura - len(b))


def put(buf, off, fmt, *vals):
    struct.pack_into("<" + fmt, buf, off, *vals)


# --- RegistroPonto: 96 bytes (88 in case files before "versao5") ---------
def registro_ponto(x, y, z, x2, y2, z2, tipo, ident, nome, lado):
    b = bytearray(96)
    put(b, 0, "6d", x, y, z, x2, y2, z2)
    put(b, 48, "Q", 0)
    put(b, 56, "ii", tipo, ident)
    b[64:84] = campo(nome, 20)
    put(b, 84, "i", lado)
    return b


def gerar_registro_ponto():
    a = registro_ponto(1.5, -2.25, 3.125, 4.5, 5.75, -6.0, 5, 77, "Corte Ça", 8)
    c = registro_ponto(10.0, 20.0, 30.0, 10.0, 20.0, 30.0, 12, 3, "ponto", 2)
    with open("registro_ponto.bin", "wb") as f:
        f.write(a + c)
    # The old form: the first 88 bytes only.
    with open("registro_ponto_antigo.bin", "wb") as f:
        f.write(a[:88])


# --- PerfilDisplay: 112 bytes --------------------------------------------
def perfil(versao, ajustes):
    b = bytearray(112)
    # Defaults first, as a writer of that time would have left them.
    for off in range(0, 22):
        b[off] = 1 if off in (0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 16, 17) else 0
    b[22] = ord(versao)
    put(b, 24, "ii", 20, 2)
    put(b, 36, "i", -1)
    b[41] = 1
    put(b, 44, "h", 0)
    put(b, 48, "d", 1.0)
    b[58] = b[59] = b[61] = 1
    for off, fmt, val in ajustes:
        put(b, off, fmt, val)
    return b


# Values that differ from every default, so a read that ignores a field or
# an upgrade that resets too much shows.
DIFERENTES = [
    (0, "B", 0), (3, "B", 0), (9, "B", 1), (12, "B", 1), (15, "B", 1), (21, "B", 1),
    (24, "i", 90), (28, "i", 4), (32, "B", 1), (36, "i", 7), (40, "B", 1),
    (41, "B", 0), (42, "B", 1), (44, "h", 3), (48, "d", 1.75), (56, "B", 1),
    (57, "B", 1), (58, "B", 0), (59, "B", 0), (61, "B", 0), (62, "B", 1),
    (64, "I", 0xA5A5A5A5), (108, "I", 0x5A5A5A5A),
]


def gerar_perfis():
    for versao, nome in (("6", "perfil_v6.shw"), ("3", "perfil_v3.shw"), ("5", "perfil_v5.shw"),
                         ("2", "perfil_v2.shw"), ("0", "perfil_v0.shw")):
        with open(nome, "wb") as f:
            f.write(perfil(versao, DIFERENTES))
    with open("perfil_curto.shw", "wb") as f:
        f.write(perfil("6", DIFERENTES)[:40])


# --- CPosicao: 1472 bytes -------------------------------------------------
PONTOS = [64, 88, 112, 136, 160, 184, 208, 232, 256, 280, 304, 328,
          1160, 1184, 1208, 1232, 1256, 1280]
REAIS = list(range(360, 448, 8)) + list(range(1024, 1096, 8)) + list(range(1104, 1160, 8))
BLOCOS = [560, 624, 688]
PLANOS = [752, 824, 896]


def posicao(ver1, filtro="filtro_paciente.f3d", obliquo="Arco superior", tags="SRC_LADO=3;CCFG=1"):
    b = bytearray(1472)
    b[0:50] = campo(filtro, 50, "utf-8")
    put(b, 52, "i", 3)
    b[56] = 1
    # Each double holds its own offset plus a fraction, so every field has
    # a value of its own.
    for off in PONTOS:
        put(b, off, "3d", off + 0.25, off + 0.5, off + 0.75)
    put(b, 352, "i", 2)
    b[356] = 1
    for off in REAIS:
        put(b, off, "d", off + 0.5)
    b[448:560] = perfil("6", DIFERENTES)
    for off in BLOCOS:
        put(b, off, "i", off)
        put(b, off + 8, "7d", *[off + k + 0.5 for k in range(1, 8)])
    for off in PLANOS:
        put(b, off, "9d", *[off + k + 0.125 for k in range(9)])
    b[968:1018] = campo(obliquo, 50, "utf-8")
    b[1018:1020] = campo(ver1, 2)
    put(b, 1096, "ii", 5, 6)
    b[1304:1472] = campo(tags, 168)
    return b


def gerar_posicoes():
    with open("posicao.ozpos", "wb") as f:
        f.write(posicao("2"))
    # A list whose count (6) is larger than the four whole records it holds,
    # followed by a torn fifth record. Markers "2", "1", "S" and none.
    registros = [posicao("2", obliquo="atual"), posicao("1", obliquo="um"),
                 posicao("S", obliquo="esse"), posicao("", obliquo="antigo")]
    with open("posicao_lista.dat", "wb") as f:
        f.write(struct.pack("<i", 6) + b"".join(registros) + bytes(100))
    # An older XML file whose declaration pushes "DOCTYPE" past byte 50.
    xml = ('<?xml version="1.0" encoding="iso-8859-1" standalone="no" ?>\n'
           '<!DOCTYPE posicoes SYSTEM "posicoes.dtd">\n<posicoes>\n')
    xml += "".join('  <posicao nome="p%d" x="%d" y="%d"/>\n' % (i, i, i) for i in range(40))
    xml += "</posicoes>\n"
    assert xml.index("DOCTYPE") > 54 and len(xml) > 4 + 1472
    with open("posicao_xml.dat", "wb") as f:
        f.write(xml.encode("latin-1"))
    # A list whose second record names a filter with "DOCTYPE" in it: the
    # reading stops there, keeping the first record.
    with open("posicao_doctype.dat", "wb") as f:
        f.write(struct.pack("<i", 3) + posicao("2") + posicao("2", filtro="x DOCTYPE y") + posicao("2"))


if __name__ == "__main__":
    gerar_registro_ponto()
    gerar_perfis()
    gerar_posicoes()
