#!/usr/bin/python3
# Writes DOCX models for the models gallery: for each name given after the
# folder and a picture, "<name>.docx" holding the name in large bold black
# letters and the picture inside (never beside it), so that its rendered
# first page has text to find in the card.
import os
import sys

import docx
from docx.shared import Inches, Pt

pasta = sys.argv[1]
figura = sys.argv[2]
os.makedirs(pasta, exist_ok=True)
for nome in sys.argv[3:]:
    d = docx.Document()
    run = d.add_paragraph().add_run(nome.upper())
    run.bold = True
    run.font.size = Pt(96)
    d.add_paragraph("Texto do modelo " + nome)
    d.add_picture(figura, width=Inches(2))
    d.save(os.path.join(pasta, nome + ".docx"))
