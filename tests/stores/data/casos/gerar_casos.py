#!/usr/bin/env python3
"""Writes the "paciente.cef" fixtures of the case-file tests.

Built from the file layout of the binary case file, independently of the
program's code: a 56-byte header (int32 id 0, version text), the 584-byte
case record, then two int32-counted lists of point records (96 bytes in
"versao5", 88 in older files). Run from this folder: python3 gerar_casos.py
"""
import struct


def texto(s, largura):
    b = s.encode("latin-1")
    assert len(b) <= largura
    return b + b"\0" * (largura - len(b))


def cabecalho(versao):
    return struct.pack("<i", 0) + texto(versao, 52)


def caso(nome="", angs=(0.0, 0.0, 0.0), paciente="", dataNasc="", sexo=b"\0", indicacao="",
         dataAtend="", idRaca=0, seqAtend=0, aparelho="", centro=(0.0, 0.0, 0.0), clinica="",
         idclinica=b"", uuid=b"", extra=b""):
    r = texto(nome, 56)
    r += struct.pack("<3d", *angs)
    r += texto(paciente, 50) + texto(dataNasc, 20) + sexo + texto(indicacao, 50) + texto(dataAtend, 23)
    r += struct.pack("<ii", idRaca, seqAtend)
    r += texto(aparelho, 56)
    r += struct.pack("<3d", *centro)
    r += texto(clinica, 60)
    r += idclinica + b"\0" * (9 - len(idclinica))   # may fill the field with no NUL
    r += uuid + b"\0" * (40 - len(uuid))
    r += extra + b"\0" * (163 - len(extra))
    assert len(r) == 584, len(r)
    return r


def ponto(p1, p2, tipo, ident, nome, lado, fonte=None):
    r = struct.pack("<6d", *p1, *p2) + b"\0" * 8 + struct.pack("<ii", tipo, ident) + texto(nome, 20)
    r += struct.pack("<i", lado)
    if fonte is not None:
        r += struct.pack("<d", fonte)
    return r


def lista(pontos):
    return struct.pack("<i", len(pontos)) + b"".join(pontos)


def gravar(nome, dados):
    with open(nome, "wb") as f:
        f.write(dados)


# versao5, every field set; two marked points / measurements, one curve point.
caso5 = caso(nome="Caso Teste", angs=(1.5, -2.25, 30.0), paciente="João da Silva", dataNasc="25/12/1980",
             sexo=b"F", indicacao="Dr. Müller & <Co>", dataAtend="03/04/2024 10:15", idRaca=2,
             seqAtend=12345, aparelho="Scanner X", centro=(100.5, 120.25, 80.125), clinica="Clínica Sorriso",
             idclinica=b"12345678", uuid=b"0f8fad5b-d9cb-469f-a165-70867728950e")
gravar("caso_v5.cef", cabecalho("versao5") + caso5 +
       lista([ponto((1, 2, 3), (1, 2, 3), 6, 101, "Sela", 1, 0.0),
              ponto((10, 20, 30), (40, 50, 60), 1, 248, "Medida ç", 3, 14.5)]) +
       lista([ponto((5, 6, 7), (5, 6, 7), 0, 0, "", 4, 0.0)]))

# versao4: complete record, 88-byte points (3 + 2); a uuid of 40 characters
# with no NUL, followed by a non-zero byte 421.
caso4 = caso(nome="Quatro", paciente="Maria", dataAtend="01/02/2023", seqAtend=4, clinica="Clinica Quatro",
             idclinica=b"4444", uuid=b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", extra=b"Z")
gravar("caso_v4.cef", cabecalho("versao4") + caso4 +
       lista([ponto((i, i, i), (i, i, i), 6, 200 + i, "P%d" % i, 2) for i in range(1, 4)]) +
       lista([ponto((0.5 * i, 0, 0), (0.5 * i, 0, 0), 0, 0, "", 4) for i in range(1, 3)]))

# versao3: no uuid yet (the bytes there are ignored); clinic fields kept.
caso3 = caso(paciente="Tres", clinica="Clinica Tres", idclinica=b"333", uuid=b"deve-sumir")
gravar("caso_v3.cef", cabecalho("versao3") + caso3 +
       lista([ponto((7, 8, 9), (7, 8, 9), 6, 7, "Nasio", 1)]) + lista([]))

# versao2: neither clinic fields nor uuid.
caso2 = caso(paciente="Dois", indicacao="Indicacao dois", clinica="Clinica Dois", idclinica=b"22", uuid=b"some")
gravar("caso_v2.cef", cabecalho("versao2") + caso2 +
       lista([ponto((1, 1, 1), (2, 2, 2), 1, 9, "M", 1)]) +
       lista([ponto((3, 3, 3), (3, 3, 3), 0, 0, "", 4)]))

# A version this program never wrote: complete record, 88-byte points.
gravar("caso_outra.cef", cabecalho("versao9") + caso(paciente="Outra", uuid=b"u-outra") +
       lista([ponto((4, 5, 6), (4, 5, 6), 6, 4, "Po", 2)]) + lista([]))

# An old XML case file: the "<!DOCTYPE" declaration lies in the first 56
# bytes; whatever follows, no point lists are read.
xml = (b"<?x<!DOCTYPE paciente SYSTEM 'paciente.dtd'><paciente><nome>Antigo</nome>" +
       b"<pontos>" + b"<p/>" * 200 + b"</pontos></paciente>\n")
gravar("caso_xml.cef", xml)
