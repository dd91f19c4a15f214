#!/usr/bin/env python3
"""Writes the binary fixtures of the record-store tests.

Each file is built field by field at the byte offsets of its format, with
Python's struct module, independently of the C++ readers under test. Run it
from this folder; the outputs are committed beside it.

  filtro_novo.f3d      3D filter, current 1136-byte layout, with points
  filtro_antigo.f3d    3D filter, old 416-byte layout, with points
  filtros_lista.dat    filter list file holding two filters
  vetor_canal.vec      216-byte curve preset
"""
import struct

FILTRO = 1136
FILTRO_ANTIGO = 416


def texto(buf, pos, largura, s, codificacao="latin-1"):
    b = s.encode(codificacao)
    assert len(b) < largura
    buf[pos:pos + largura] = b + b"\0" * (largura - len(b))


def registro_filtro(nome, bloqueado, versao=b"novo\0", tag="", descricao="", antigo=False):
    tam = FILTRO_ANTIGO if antigo else FILTRO
    r = bytearray(tam)
    texto(r, 0, 200, nome)
    struct.pack_into("<ii", r, 200, 1, 1)                          # interpolationType, shade
    struct.pack_into("<5d", r, 208, 0.18, 0.46, 0.25, 38.0, 0.25)  # ambient .. scalarOpacityUnitDistance
    struct.pack_into("<iii", r, 248, 0, 1, 1)                      # disableGradientOpacity, clamping, colorSpace
    struct.pack_into("<3d", r, 264, 10.0, 20.0, 30.0)              # background
    r[288] = ord(bloqueado)
    r[296:320] = b"\xAB" * 24                                      # list slots: meaningless in a file
    if antigo:
        r[320:416] = b"\xCD" * 96                                  # unused tail of the old record
    else:
        r[320:325] = versao
        texto(r, 325, 10, tag)
        texto(r, 335, 300, descricao)
    return bytes(r)


def pontos(cores, escalares, gradientes, contagem_cor=None):
    out = struct.pack("<i", len(cores) if contagem_cor is None else contagem_cor)
    for p in cores:
        out += struct.pack("<6d", *p)
    out += struct.pack("<i", len(escalares))
    for p in escalares:
        out += struct.pack("<4d", *p)
    out += struct.pack("<i", len(gradientes))
    for p in gradientes:
        out += struct.pack("<4d", *p)
    return out


# Colour points deliberately out of order: readers sort them by x.
CORES = [(100.0, 1.0, 0.5, 0.25, 0.5, 0.0), (-500.0, 0.0, 0.0, 0.0, 0.5, 0.0), (1500.0, 1.0, 1.0, 1.0, 0.5, 1.0)]
ESCALARES = [(100.0, 0.2, 0.5, 0.0), (-500.0, 0.0, 0.5, 0.0)]
GRADIENTES = [(255.0, 1.0, 0.5, 0.0), (0.0, 0.5, 0.5, 0.0)]

with open("filtro_novo.f3d", "wb") as f:
    f.write(registro_filtro("C:\\quz\\3d\\Filtros\\osso.f3d", "V", tag="osso", descricao="Descri\u00e7\u00e3o \"<&>\""))
    f.write(pontos(CORES, ESCALARES, GRADIENTES))

with open("filtro_antigo.f3d", "wb") as f:
    f.write(registro_filtro("antigo", "X", antigo=True))
    f.write(pontos(CORES[:2], ESCALARES, GRADIENTES[:1]))

with open("filtros_lista.dat", "wb") as f:
    f.write(struct.pack("<i", 2))
    f.write(registro_filtro("/x/Filtros/primeiro.f3d", "F", tag="um"))
    f.write(pontos(CORES[:1], ESCALARES[:1], []))
    f.write(registro_filtro("/x/Filtros/scanner/segundo.flt", "V", descricao="dois"))
    f.write(pontos(CORES, [], GRADIENTES))

with open("vetor_canal.vec", "wb") as f:
    v = bytearray(216)
    texto(v, 0, 196, "Canal Mand\u00edbula")
    struct.pack_into("<ii", v, 196, 7, 0x00FF8000)   # ordem, cor 0x00RRGGBB
    struct.pack_into("<i", v, 204, 0)                # padding
    struct.pack_into("<d", v, 208, 1.5)              # espessura
    f.write(bytes(v))
