#!/usr/bin/env python3
"""Builds the fixtures of the record stores' fixed records from their
documented layouts (offsets and types written out here by hand, not taken
from the program), so the tests check the program against the format.

Run from this folder:  python3 gerar_fixtures.py
"""
import struct


def campo(texto, largura, codificacao="utf-8"):
    b = texto.encode(codificacao)
    assert len(b) < largura, texto
    return b + b"\0" * (largura - len(b))


def put(buf, off, fmt, *vals):
    struct.pack_into("<" + fmt, buf, off, *vals)


def cor_rgb(buf, off, r, g, b, a=255):
    # int32 colour model 1 (RGB), then alpha, red, green, blue, unused as uint16
    # (8-bit v stored as v * 257), then 2 bytes of padding.
    put(buf, off, "i5H", 1, a * 257, r * 257, g * 257, b * 257, 0)


def ponto():
    b = bytearray(928)
    put(b, 0, "i", 42)
    b[4:54] = campo("Sela Túrcica", 50)
    b[54:64] = campo("S", 10)
    b[64:564] = campo("Centro da sela túrcica <&> \"aspas\"", 500)
    put(b, 564, "i", 3)
    put(b, 568, "3d", 10.5, -20.25, 30.125)
    b[592:612] = campo("Realce", 20)
    b[612:632] = campo("Ósseo", 20)
    b[632:652] = campo("", 20)
    put(b, 652, "i", 1)
    b[656:676] = campo("Linha Paralela Mov", 20)
    put(b, 676, "6i", 11, 12, 13, 14, 15, 16)
    for i in range(6):
        put(b, 704 + 24 * i, "3d", i + 0.5, -(i + 0.25), i * 10.0)
    cor_rgb(b, 848, 255, 128, 0)
    put(b, 864, "dd", 1.5, 2.5)
    put(b, 880, "ii", 7, 2)
    put(b, 888, "d", 3.5)
    b[896:906] = campo("sx", 10)
    b[906:916] = campo("sy", 10)
    b[916:926] = campo("sz", 10)
    return b


def fator():
    b = bytearray(728)
    put(b, 0, "i", 7)
    b[4:56] = campo("Ângulo SNA", 52)
    put(b, 56, "iii", 4, 29, 1)
    cor_rgb(b, 68, 10, 20, 30, 200)
    b[84] = 1
    b[85] = 0
    b[86] = 1
    put(b, 88, "3d", 0.5, 1.5, -2.5)
    put(b, 112, "i", 9)
    put(b, 116, "4i", 101, 102, 103, 104)
    put(b, 132, "4i", 201, 202, 203, 204)
    put(b, 148, "4i", 301, 302, 303, 304)
    put(b, 168, "dd", 90.0, -1.25)
    put(b, 184, "ii", 2, 3)
    b[192] = 1
    b[193:216] = campo("graus", 23)
    put(b, 216, "i", 0x11223344)
    b[220] = 1
    b[221] = ord("S")
    b[222:272] = campo("SNA Angle", 50)
    b[272:322] = campo("Ángulo SNA", 50)
    return b


def normalidade():
    b = bytearray(1120)
    put(b, 0, "ii", 5, 7)
    b[8:20] = campo("Feminino", 12)
    put(b, 20, "ii", 1, 3)
    cor_rgb(b, 28, 0, 255, 0)
    b[44:544] = campo("Faixa de 12 a 15 anos", 500)
    put(b, 544, "4d", 12.0, 15.0, 80.5, 84.5)
    b[576:596] = campo("±2", 20)
    b[596:616] = campo("82", 20)
    put(b, 616, "i", 99)
    return b


def detalhe():
    b = bytearray(752)
    put(b, 0, "ii", 7, 1)
    b[8:208] = campo("SNA (Steiner)", 200)
    b[208:232] = campo("Times New Roman", 24)
    put(b, 232, "d", 10.5)
    put(b, 240, "i", 42)
    b[244] = 1
    return b


def caso():
    # Texts in Latin-1, the case header's one encoding.
    b = bytearray(584)
    b[0:56] = campo("Caso 2020", 56, "latin-1")
    put(b, 56, "3d", 1.5, -2.5, 3.25)
    b[80:130] = campo("João Conceição", 50, "latin-1")
    b[130:150] = campo("01/02/1980", 20, "latin-1")
    b[150] = ord("F")
    b[151:201] = campo("Dr. Açores", 50, "latin-1")
    b[201:224] = campo("31/12/2020", 23, "latin-1")
    put(b, 224, "ii", 2, 1234)
    b[232:288] = campo("Tomógrafo X", 56, "latin-1")
    put(b, 288, "3d", 100.25, 200.5, 300.75)
    b[312:372] = campo("Clínica Sorriso", 60, "latin-1")
    b[372:381] = campo("12345678", 9, "latin-1")
    b[381:421] = campo("0f8fad5b-d9cb-469f-a165-70867728950e", 40, "latin-1")
    b[421:430] = campo("extra", 9, "latin-1")
    return b


def preset():
    b = bytearray(192)
    for i, off in enumerate((0, 64, 128)):
        # sharpen, padding, raio, window, level, ambiente, difuso, opacidade, thickness
        put(b, off, "ii7d", i + 1, 0, 0.5 + i, 400.0 + i, 40.0 + i, 0.1, 0.9, 1.0, 2.5 + i)
    return b


def preset_falso_texto():
    # A binary preset whose mpr2d level is 0.00005: taken for the text form.
    b = preset()
    put(b, 24, "d", 0.00005)
    return b


PROTOCOLOS = """<?xml version="1.0" encoding="utf-8"?>
<ArrayOfProtocolo xmlns:xsi="?" xmlns:xsd="?">
    <Protocolo>
        <Nome>Posição Natural</Nome>
        <Mostrar>0</Mostrar>
        <Ordem>3</Ordem>
        <FerramentaPadrao>4</FerramentaPadrao>
        <Cor>16711680</Cor>
        <Descricao>Ajuda &lt;1&gt; çã</Descricao>
        <Anotacao>Legenda1=L</Anotacao>
        <Elemento>2</Elemento>
        <IdGrupo>9</IdGrupo>
        <DestacarImagem>1</DestacarImagem>
        <Icone>laudo.png</Icone>
        <NomeArquivo>modelo.stl</NomeArquivo>
        <TipoImagem>6</TipoImagem>
        <Relatorio>8</Relatorio>
        <Atores><Ator><Nome>ignorado</Nome></Ator></Atores>
        <Posicao>ignorada</Posicao>
        <Desconhecido>x</Desconhecido>
    </Protocolo>
    <Protocolo>
        <Id>15</Id>
        <Nome>Com id</Nome>
        <IdGrupo>3</IdGrupo>
    </Protocolo>
    <Protocolo>
        <Nome>Terceiro</Nome>
        <TipoElemento>6</TipoElemento>
        <IdGrupo>15</IdGrupo>
    </Protocolo>
</ArrayOfProtocolo>
"""


def protocolos_cortado():
    texto = PROTOCOLOS
    corte = texto.index("<Protocolo>", texto.index("Com id"))
    return texto[:corte] + "<Protocolo><Nome>Quebr"


if __name__ == "__main__":
    arquivos = {
        "ponto.pto": ponto(),
        "fator.ftr": fator(),
        "normalidade.ftn": normalidade(),
        "detalhe.bin": detalhe(),
        "caso.bin": caso(),
        "preset.f2d": preset(),
        "preset_falso.f2d": preset_falso_texto(),
        "preset_texto.f2d": b"400 40 0.1 0.9 1 2 0.5\n",
        "protocolos.xml": PROTOCOLOS.encode("utf-8"),
        "protocolos_cortado.xml": protocolos_cortado().encode("utf-8"),
    }
    for nome, dados in arquivos.items():
        with open(nome, "wb") as f:
            f.write(dados)
