#!/usr/bin/env python3
"""The layer check on the program's own tree with one file planted in it:
each case plants a file in a library and names the fault the check must
report for it (or none). Nothing is written: the checker takes the planted
file as part of the tree.

  teste_plantados.py <table> <source root>
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import verificar_camadas as vc  # noqa: E402

TABELA = FONTES = None
# The tree's files, read once for every case.
TEXTOS = {}

# (where, its library, its text, the fault's words; None: no fault)
CASOS = [
    # The documents know neither the study nor the window.
    ('reports/Plantado.cpp', 'ozra_reports', '#include "volume/CVolumeCTR.h"\n',
     'includes volume/CVolumeCTR.h of ozra_estudo'),
    ('reports/Plantado.h', 'ozra_reports', '#pragma once\nclass QUZ3dView;\n',
     'declares QUZ3dView of ozra_mainwindow_ui (layer janela) ahead'),
    ('reports/Plantado.h', 'ozra_reports', '#pragma once\nnamespace x {\nclass CVolumeCTR;\n}\n',
     'declares CVolumeCTR of ozra_estudo (layer estudo) ahead'),
    ('reports/Plantado.cpp', 'ozra_reports', '#include "mainwindow/ui/QUZ3dView.h"\n',
     'includes mainwindow/ui/QUZ3dView.h of ozra_mainwindow_ui'),
    ('reports/Plantado.cpp', 'ozra_reports', '#include "ui_QUZ3dView.h"\n',
     'includes ui_QUZ3dView.h, the form of ozra_mainwindow_ui'),
    ('reports/ui/Plantado.cpp', 'ozra_reports_ui', '#include "views/slices/CCortesMPR.h"\n',
     'includes views/slices/CCortesMPR.h of ozra_estudo'),
    # The service clients know no records and no widgets of ours.
    ('cloud/Plantado.cpp', 'ozra_cloud', '#include "stores/CBuildPST.h"\n',
     'includes stores/CBuildPST.h of ozra_stores'),
    ('cloud/Plantado.h', 'ozra_cloud', '#pragma once\nstruct CFases;\n',
     'declares CFases of ozra_stores (layer registros) ahead'),
    # Voice reporting reads the records but knows no document and no window.
    ('voice/Plantado.cpp', 'ozra_voice', '#include "reports/ReportEditorRequest.h"\n',
     'includes reports/ReportEditorRequest.h of ozra_reports'),
    ('voice/Plantado.h', 'ozra_voice', '#pragma once\nclass QUZ3dView;\n',
     'declares QUZ3dView of ozra_mainwindow_ui (layer janela) ahead'),
    # The work orders are a client below the study: they hold none of its
    # objects, and reach the window through their ports and the cloud's
    # widgets.
    ('workstation/Plantado.h', 'ozra_workstation', '#pragma once\nclass CVolumeCTR;\n',
     'declares CVolumeCTR of ozra_estudo (layer estudo) ahead'),
    ('workstation/ui/Plantado.h', 'ozra_workstation_ui', '#pragma once\nclass CCortesMPR;\n',
     'declares CCortesMPR of ozra_estudo (layer estudo) ahead'),
    ('workstation/ui/Plantado.cpp', 'ozra_workstation_ui',
     '#include "portas/IJanelaPrincipal.h"\n#include "cloud/ui/CfrmProcessosWorkstation.h"\nclass CFases;\n', None),
    # The ports are below the study and the window: they include neither,
    # and the study and the records' widgets reach the window through them.
    ('portas/Plantado.h', 'ozra_portas', '#include "mainwindow/ui/QUZ3dView.h"\n',
     'includes mainwindow/ui/QUZ3dView.h of ozra_mainwindow_ui'),
    ('portas/Plantado.h', 'ozra_portas', '#pragma once\nclass CVolumeCTR;\n',
     'declares CVolumeCTR of ozra_estudo (layer estudo) ahead'),
    ('volume/Plantado.cpp', 'ozra_estudo', '#include "portas/IEventListener.h"\n#include "portas/CodigosEvento.h"\n', None),
    ('analysis/Plantado.cpp', 'ozra_analysis', '#include "portas/IEventListener.h"\n', None),
    # The analysis tables know no study.
    ('analysis/Plantado.cpp', 'ozra_analysis', '#include "volume/CVolumeCTR.h"\n',
     'includes volume/CVolumeCTR.h of ozra_estudo'),
    # The records know no document.
    ('stores/Plantado.cpp', 'ozra_stores', '#include "reports/ReportEditorRequest.h"\n',
     'includes reports/ReportEditorRequest.h of ozra_reports'),
    # The panels know the study but not the window, its form or its panes.
    ('panels/Plantado.cpp', 'ozra_panels', '#include "mainwindow/ui/CFormBuilder.h"\n',
     'includes mainwindow/ui/CFormBuilder.h of ozra_mainwindow_ui'),
    ('panels/Plantado.h', 'ozra_panels', '#pragma once\nclass QUZ3dView;\n',
     'declares QUZ3dView of ozra_mainwindow_ui (layer janela) ahead'),
    ('panels/Plantado.cpp', 'ozra_panels', '#include "volume/CVolumeCTR.h"\n#include "reports/ui/ReportColorPaletteWidget.h"\n',
     None),
    # What a document may use passes: the shell, the records, their ports.
    ('reports/Plantado.cpp', 'ozra_reports',
     '#include "app/Log.h"\n#include "stores/IConsultaEstudo.h"\nclass CBuildPST;\nclass IConsultaEstudo;\n', None),
    # The window may declare anything of its own layer and below.
    ('mainwindow/ui/Plantado.cpp', 'ozra_mainwindow_ui', 'class CVolumeCTR;\nclass ReportEditorRequest;\n', None),
]


class Plantados(unittest.TestCase):
    def test_the_tree_as_it_is_has_no_fault(self):
        self.assertEqual(vc.inclusoes(TABELA, FONTES, textos=TEXTOS), [])

    def test_each_planted_fault_is_named_and_a_sound_file_passes(self):
        for onde, alvo, texto, falta in CASOS:
            with self.subTest(onde=onde, texto=texto):
                erros = vc.inclusoes(TABELA, FONTES, {onde: (alvo, texto)}, TEXTOS)
                if falta is None:
                    self.assertEqual(erros, [])
                else:
                    self.assertEqual(len(erros), 1, erros)
                    self.assertTrue(erros[0].startswith(onde + ':'), erros)
                    self.assertIn(falta, erros[0])


if __name__ == '__main__':
    TABELA, FONTES = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
