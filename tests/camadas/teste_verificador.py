#!/usr/bin/env python3
"""The layer checker on small made-up trees: it passes a sound tree and
names each kind of fault it exists to catch."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import verificar_camadas as vc  # noqa: E402


class Arvore:
    """A source tree of three layers: base <- registros <- estudo."""

    def __init__(self, pasta):
        self.raiz = os.path.join(pasta, 'source')
        self.arquivos = {}
        self.ligas = []
        self.tipos = {}
        self.camadas = [('base', ['lib_base'], []),
                        ('registros', ['lib_reg'], ['base']),
                        ('estudo', ['lib_estudo'], ['registros', 'base'])]
        self.escrever('base/Base.h', '#pragma once\n', 'lib_base')
        self.escrever('stores/Reg.h', '#pragma once\n#include "base/Base.h"\n', 'lib_reg')
        self.escrever('stores/Reg.cpp', '#include "stores/Reg.h"\n#include <vector>\n', 'lib_reg')
        self.escrever('volume/Estudo.h', '#pragma once\n#include "stores/Reg.h"\n', 'lib_estudo')
        self.escrever('volume/Estudo.cpp', '#include "Estudo.h"\n#include "base/Base.h"\n', 'lib_estudo')
        self.ligar('lib_reg', 'lib_base', 'publica')
        self.ligar('lib_estudo', 'lib_reg', 'privada')

    def escrever(self, rel, texto, alvo=None):
        caminho = os.path.join(self.raiz, rel)
        os.makedirs(os.path.dirname(caminho), exist_ok=True)
        with open(caminho, 'w') as f:
            f.write(texto)
        if alvo:
            self.arquivos[caminho] = alvo

    def ligar(self, de, para, vis):
        self.ligas.append((de, para, vis))

    def tabela(self):
        caminho = os.path.join(os.path.dirname(self.raiz), 'camadas.txt')
        alvos = sorted({a for _, l, _ in self.camadas for a in l} | set(self.arquivos.values()))
        with open(caminho, 'w') as f:
            for nome, al, usa in self.camadas:
                f.write(f'camada\t{nome}\t{";".join(al)}\t{";".join(usa)}\n')
            for a in alvos:
                f.write(f'alvo\t{a}\t{self.tipos.get(a, "STATIC_LIBRARY")}\t{self.raiz}\n')
            for c, a in self.arquivos.items():
                f.write(f'arquivo\t{a}\t{c}\n')
            for de, para, vis in self.ligas:
                f.write(f'liga\t{de}\t{para}\t{vis}\n')
        return caminho


class Verificador(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.arvore = Arvore(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def inclusoes(self):
        return vc.inclusoes(self.arvore.tabela(), self.arvore.raiz)

    def test_a_sound_tree_passes_both_checks(self):
        self.assertEqual(self.inclusoes(), [])
        self.assertEqual(vc.ciclos(self.arvore.tabela()), [])

    def test_a_record_that_includes_the_study_is_named_with_file_and_line(self):
        self.arvore.escrever('stores/Reg.cpp', '#include "stores/Reg.h"\n\n#include "volume/Estudo.h"\n', 'lib_reg')
        erros = self.inclusoes()
        self.assertEqual(len(erros), 1, erros)
        self.assertIn('stores/Reg.cpp:3: includes volume/Estudo.h of lib_estudo', erros[0])

    def test_angle_bracket_includes_of_our_headers_are_checked_too(self):
        self.arvore.escrever('stores/Reg.cpp', '#include <volume/Estudo.h>\n', 'lib_reg')
        self.assertEqual(len(self.inclusoes()), 1)

    def test_a_link_to_a_higher_layer_is_refused_even_without_an_include(self):
        self.arvore.ligar('lib_reg', 'lib_estudo', 'privada')
        erros = self.inclusoes()
        self.assertTrue(any('lib_reg (layer registros) links lib_estudo' in e for e in erros), erros)

    def test_headers_passed_on_privately_are_not_usable_publicly_ones_are(self):
        # lib_estudo links lib_reg privately, lib_reg links lib_base publicly.
        self.arvore.camadas.append(('janela', ['lib_janela'], ['estudo', 'registros', 'base']))
        self.arvore.escrever('ui/J.cpp', '#include "volume/Estudo.h"\n#include "base/Base.h"\n', 'lib_janela')
        self.arvore.ligar('lib_janela', 'lib_estudo', 'privada')
        erros = self.inclusoes()
        self.assertEqual(len(erros), 1, erros)
        self.assertIn('ui/J.cpp:2: includes base/Base.h', erros[0])
        self.arvore.ligar('lib_estudo', 'lib_reg', 'publica')  # now both paths pass it on
        self.arvore.ligas.remove(('lib_estudo', 'lib_reg', 'privada'))
        self.assertEqual(self.inclusoes(), [])

    def test_files_and_targets_outside_the_table_are_faults(self):
        self.arvore.escrever('views/Solto.h', '#pragma once\n')
        self.arvore.camadas[0] = ('base', [], [])
        erros = self.inclusoes()
        self.assertTrue(any('views/Solto.h: belongs to no target' in e for e in erros), erros)
        self.assertTrue(any('lib_base: in 0 layers' in e for e in erros), erros)

    def test_a_folder_whose_files_are_in_two_libraries_is_named_a_program_beside_one_passes(self):
        # (a file planted in the study's folder: its target, the target's kind,
        # its text, the fault; None: none)
        casos = [
            ('volume/Registro.h', 'lib_reg', 'STATIC_LIBRARY', '#pragma once\n',
             'volume/: its files are in 2 libraries (lib_estudo, lib_reg)'),
            ('volume/Cabecalho.h', 'lib_cab', 'INTERFACE_LIBRARY', '#pragma once\n',
             'volume/: its files are in 2 libraries (lib_cab, lib_estudo)'),
            ('volume/main.cpp', 'programa', 'EXECUTABLE', '#include "volume/Estudo.h"\n', None),
        ]
        for rel, alvo, tipo, texto, falta in casos:
            with self.subTest(rel=rel):
                arvore = Arvore(tempfile.mkdtemp(dir=self.tmp.name))
                if alvo != 'lib_reg':
                    arvore.camadas[2] = ('estudo', ['lib_estudo', alvo], ['registros', 'base'])
                    arvore.ligar(alvo, 'lib_estudo', 'privada')
                arvore.tipos[alvo] = tipo
                arvore.escrever(rel, texto, alvo)
                erros = vc.inclusoes(arvore.tabela(), arvore.raiz)
                self.assertEqual(len(erros), 0 if falta is None else 1, erros)
                if falta:
                    self.assertIn(falta, erros[0])

    def test_declarations_ahead_of_a_higher_layers_class_are_faults(self):
        self.arvore.escrever('volume/Estudo.h', '#pragma once\n#include "stores/Reg.h"\nclass Estudo : public Reg {};\n',
                             'lib_estudo')
        self.arvore.escrever('stores/Reg.h', '#pragma once\nstruct Reg {\n};\n', 'lib_reg')
        casos = [
            ('class Estudo;', 'stores/Fwd.h:2: declares Estudo of lib_estudo (layer estudo) ahead'),
            ('  struct Estudo;', 'stores/Fwd.h:2: declares Estudo of lib_estudo'),
            ('class Reg;', None),       # its own layer
            ('class QWidget;', None),   # not one of ours
            ('friend class Estudo;', None),
        ]
        for linha, falta in casos:
            with self.subTest(linha=linha):
                self.arvore.escrever('stores/Fwd.h', '#pragma once\n' + linha + '\n', 'lib_reg')
                erros = self.inclusoes()
                if falta is None:
                    self.assertEqual(erros, [])
                else:
                    self.assertEqual(len(erros), 1, erros)
                    self.assertIn(falta, erros[0])
        # The study may declare ahead what is below it.
        self.arvore.escrever('stores/Fwd.h', '#pragma once\n', 'lib_reg')
        self.arvore.escrever('volume/Fwd.h', '#pragma once\nclass Reg;\n', 'lib_estudo')
        self.assertEqual(self.inclusoes(), [])

    def test_a_form_header_counts_as_a_header_of_the_forms_library(self):
        self.arvore.escrever('volume/Janela.ui', '<ui/>\n', 'lib_estudo')
        self.arvore.escrever('stores/Reg.cpp', '#include "stores/Reg.h"\n#include "ui_Janela.h"\n', 'lib_reg')
        erros = self.inclusoes()
        self.assertEqual(len(erros), 1, erros)
        self.assertIn('stores/Reg.cpp:2: includes ui_Janela.h, the form of lib_estudo', erros[0])
        self.arvore.escrever('stores/Reg.cpp', '#include "stores/Reg.h"\n', 'lib_reg')
        self.arvore.escrever('volume/Estudo.cpp', '#include "Estudo.h"\n#include "ui_Janela.h"\n', 'lib_estudo')
        self.assertEqual(self.inclusoes(), [])

    def test_a_cycle_among_the_links_is_named(self):
        self.arvore.ligar('lib_base', 'lib_estudo', 'privada')
        erros = vc.ciclos(self.arvore.tabela())
        self.assertEqual(len(erros), 1, erros)
        self.assertIn('lib_base -> lib_estudo -> lib_reg -> lib_base', erros[0])

    def test_the_readme_table_names_each_layers_targets_and_folders_that_exist(self):
        linhas = {'base': '`lib_base` (`base/`)', 'registros': '`lib_reg` (`stores/`)',
                  'estudo': '`lib_estudo` (`volume/`)'}

        def leiame(linhas, ordem=('base', 'registros', 'estudo')):
            caminho = os.path.join(self.tmp.name, 'README.md')
            with open(caminho, 'w') as f:
                f.write('# source/\n\n## Layers\n\nLowest first.\n\n| layer | libraries | what |\n|---|---|---|\n')
                for c in ordem:
                    f.write(f'| {c} | {linhas[c]} | what belongs there, `base/` |\n')
                f.write('\n## Checks\n\n| kind | folders |\n|---|---|\n| x | `lib_base` |\n')
            return vc.leiame(self.arvore.tabela(), caminho, self.arvore.raiz)

        self.assertEqual(leiame(linhas), [])
        casos = [
            # (what changes, the fault's words)
            ({'registros': '`lib_reg`, `lib_estudo` (`stores/`)'}, 'row 2 (registros) names lib_estudo, lib_reg'),
            ({'estudo': 'the study (`volume/`)'}, 'row 3 (estudo) names no target; layer estudo holds lib_estudo'),
            ({'base': '`lib_base` (`base/`, `pacs/`)'}, 'row 1 (base) names pacs/, which is no folder'),
        ]
        for mudanca, falta in casos:
            with self.subTest(falta=falta):
                erros = leiame({**linhas, **mudanca})
                self.assertEqual(len(erros), 1, erros)
                self.assertIn(falta, erros[0])
        # A row missing, or the rows in another order than the layers.
        erros = leiame(linhas, ('base', 'registros'))
        self.assertTrue(any('2 rows in the layer table, 3 layers' in e for e in erros), erros)
        self.assertEqual(len(leiame(linhas, ('base', 'estudo', 'registros'))), 2)


if __name__ == '__main__':
    unittest.main()
