#!/usr/bin/python3
# Writes the DOCX models the template conversion tests read, into the folder
# given: "rico.docx" made by python-docx (alignments, runs, sizes, colours,
# fonts, tabs, breaks, a picture, a table holding a table, a content control,
# a hyperlink, on/off values written the ways writers write them) and
# hand-zipped packages that a word processor would never write: missing
# parts, an empty or broken document part, relationship targets outside the
# package, hostile member names and links, a zip bomb, the main namespace
# under another prefix.
import io
import os
import stat
import sys
import zipfile

import docx
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml.ns import qn
from docx.oxml import OxmlElement
from docx.shared import Pt

pasta = sys.argv[1]
png = open(sys.argv[2], "rb").read()
os.makedirs(pasta, exist_ok=True)


def salvar(d, nome):
    d.save(os.path.join(pasta, nome))


def alternar(run, tag, val):
    """A run property element with w:val as given (None: no attribute)."""
    rpr = run._r.get_or_add_rPr()
    e = OxmlElement(tag)
    if val is not None:
        e.set(qn("w:val"), val)
    rpr.append(e)


d = docx.Document()
p = d.add_paragraph("centro")
p.alignment = WD_ALIGN_PARAGRAPH.CENTER
p = d.add_paragraph("direita")
p.alignment = WD_ALIGN_PARAGRAPH.RIGHT
p = d.add_paragraph("justificado")
p.alignment = WD_ALIGN_PARAGRAPH.JUSTIFY
d.add_paragraph("")
p = d.add_paragraph()
p.add_run("negrito").bold = True
p.add_run("italico").italic = True
p.add_run("sublinhado").underline = True
r = p.add_run("naoNegritoZero")
alternar(r, "w:b", "0")
r = p.add_run("naoNegritoFalse")
alternar(r, "w:b", "false")
r = p.add_run("naoSublinhado")
alternar(r, "w:u", "none")
p = d.add_paragraph()
r = p.add_run("meio")
r.font.size = Pt(10.5)
r = p.add_run("doze")
r.font.size = Pt(12)
r = p.add_run("automatica")
alternar(r, "w:color", "auto")
r = p.add_run("vermelha")
alternar(r, "w:color", "FF0000")
r = p.add_run("fonte")
r.font.name = "Arte'Sans"
p = d.add_paragraph()
r = p.add_run("antes")
r.add_tab()
r.add_text("depois")
r.add_break()
r.add_text("linha")
r.add_break(docx.enum.text.WD_BREAK.PAGE)
r.add_text("pagina")
p = d.add_paragraph("[NomePaciente] & <cia>")
d.add_picture(io.BytesIO(png))
t = d.add_table(rows=2, cols=2)
t.cell(0, 0).text = "a1"
t.cell(0, 1).text = "b1"
t.cell(1, 1).text = "b2"
dentro = t.cell(1, 0).add_table(rows=1, cols=1)
dentro.cell(0, 0).text = "interna"
t.cell(1, 0).add_paragraph("depois da interna")
d.add_paragraph("apos a tabela")
# A content control around a paragraph, and a hyperlink around a run.
corpo = d.element.body
sdt = OxmlElement("w:sdt")
conteudo = OxmlElement("w:sdtContent")
sdt.append(conteudo)
pc = d.add_paragraph("no controle")._p
corpo.remove(pc)
conteudo.append(pc)
corpo.insert(len(corpo) - 1, sdt)
p = d.add_paragraph()
link = OxmlElement("w:hyperlink")
link.set(qn("r:id"), "rIdNaoHa")
run = OxmlElement("w:r")
texto = OxmlElement("w:t")
texto.text = "ligacao"
run.append(texto)
link.append(run)
p._p.append(link)
salvar(d, "rico.docx")

# A short model with the patient's name and a picture, and the content mark.
d = docx.Document()
d.add_paragraph("Paciente: [NomePaciente]")
d.add_picture(io.BytesIO(png))
d.add_paragraph("[ConteudoRelatorio]")
salvar(d, "modelo.docx")

# Rules as a DOCX.
d = docx.Document()
d.add_paragraph("Regra um.")
d.add_paragraph("Regra dois.")
salvar(d, "regras.docx")

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
TIPOS = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
         'content-types"><Default Extension="xml" ContentType="application/xml"/></Types>')


def documento(corpo, prefixo="w"):
    return ('<?xml version="1.0" encoding="UTF-8"?><%s:document xmlns:%s="%s" xmlns:r="%s"><%s:body>%s</%s:body>'
            '</%s:document>' % (prefixo, prefixo, W, R, prefixo, corpo, prefixo, prefixo))


def pacote(nome, membros, links=()):
    with zipfile.ZipFile(os.path.join(pasta, nome), "w", zipfile.ZIP_DEFLATED) as z:
        for n, dados in membros:
            z.writestr(n, dados)
        for n, alvo in links:
            info = zipfile.ZipInfo(n)
            info.create_system = 3
            info.external_attr = (stat.S_IFLNK | 0o777) << 16
            z.writestr(info, alvo)


pacote("sem-tipos.docx", [("word/document.xml", documento("<w:p/>"))])
pacote("sem-documento.docx", [("[Content_Types].xml", TIPOS)])
pacote("vazio.docx", [("[Content_Types].xml", TIPOS), ("word/document.xml", "")])
pacote("quebrado.docx", [("[Content_Types].xml", TIPOS),
                         ("word/document.xml", documento('<w:p><w:r><w:t>inteiro</w:t></w:r></w:p>'
                                                         '<w:p><w:r><w:t>corta</w:t></w:p>'))])
# Pictures whose targets lie outside the package, absolute, or external.
desenho = ('<w:p><w:r><w:drawing><a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
           '<a:blip r:embed="%s"/></a:graphic></w:drawing></w:r></w:p>')
rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
        'relationships"><Relationship Id="fora" Target="../../fora.png" Type="image"/>'
        '<Relationship Id="absoluto" Target="%s" Type="image"/>'
        '<Relationship Id="externo" Target="file://%s" TargetMode="External" Type="image"/>'
        '<Relationship Id="dentro" Target="media/dentro.png" Type="image"/></Relationships>'
        % (sys.argv[3], sys.argv[3]))
pacote("alvos.docx", [("[Content_Types].xml", TIPOS),
                      ("word/document.xml", documento("".join(desenho % i for i in
                                                              ("fora", "absoluto", "externo", "dentro")))),
                      ("word/_rels/document.xml.rels", rels), ("word/media/dentro.png", png)])
pacote("fuga.docx", [("[Content_Types].xml", TIPOS), ("word/document.xml", documento("<w:p/>")),
                     ("../evil", "fora")])
pacote("ligacao.docx", [("[Content_Types].xml", TIPOS), ("word/document.xml", documento("<w:p/>"))],
       links=[("word/ligacao", "/etc/passwd")])
pacote("bomba.docx", [("[Content_Types].xml", TIPOS), ("word/document.xml", documento("<w:p/>")),
                      ("word/media/zeros.bin", b"\0" * (80 * 1024 * 1024))])
pacote("prefixo.docx", [("[Content_Types].xml", TIPOS),
                        ("word/document.xml", documento(
                            '<x:p><x:pPr><x:jc x:val="center"/></x:pPr><x:r><x:rPr><x:b/></x:rPr>'
                            '<x:t>outro prefixo</x:t></x:r></x:p>', "x"))])
