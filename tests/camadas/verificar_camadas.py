#!/usr/bin/env python3
"""Checks the program's layers against what the build knows.

The build writes, for every target under source/, its files and links, and
the layer table of cmake/OzraCamadas.cmake (see cmake/OzraCamadasAlvos.cmake).

  verificar_camadas.py inclusoes <table> <source root>
      every file under the source root belongs to one target; every target
      is in one layer; every link goes to the target's own layer or one it
      may use; every #include of a header of ours names a header of the
      file's own target or of a target it links (directly, or through the
      public links of those), in a layer it may use; and no file declares
      ahead (`class X;`) a class of ours that only a layer it may not use
      defines, which would let a lower layer hold a higher one's objects
      without an include to catch it; and the files of a folder are in one
      library (a program may sit beside it, as the program entry does beside
      the start-up's library), so that a folder says which library a file is.
  verificar_camadas.py ciclos <table>
      no cycle among the links of our targets.
  verificar_camadas.py leiame <table> <README> <source root>
      the layer table of the README (the first Markdown table under
      "## Layers") has one row per layer, in the table's order, and each
      row's second column names, in backquotes, exactly the targets of its
      layer; every folder it names (a backquoted name ending in "/") exists
      under the source root.

Each fault is printed on its own line, naming the file and line; the exit
status is 1 when there is any.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# A class or struct defined here (nested ones by their qualified name, whose
# last part is kept): its name, then a base list or its body.
DEFINICAO = re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:\w+_EXPORT\s+)?(?:\w+::)*(\w+)\s*(?:final\s*)?(?::[^:]|\{|$)')
# A declaration ahead: `class X;` or `struct X;`, inside a namespace or not.
ADIANTADA = re.compile(r'^\s*(?:class|struct)\s+(\w+)\s*;')
# The header uic makes of a form: ui_<form>.h of <form>.ui.
FORMULARIO = re.compile(r'^ui_(\w+)\.h$')

# Declarations ahead that cross the layers today, each a pointer that a lower
# layer keeps for a higher one (the settings' window listener, the report
# editor's opener of the shell widgets, the panes and the 2D filter panel the
# study keeps for the window). Known and listed in source/README.md; any
# other is a fault.
ADIANTADAS_CONHECIDAS = {
    ('app/CConfiguracaoGlobal.h', 'IEventListener'),
    ('app/ui/AbridoresJanelas.h', 'CBuildPST'),
    ('volume/CVolumeCTR.h', 'CFormBuilder'),
    ('volume/CVolumeCTR.h', 'CfrmFiltro2d'),
}
FONTES = ('.h', '.hpp', '.cpp', '.cc', '.c')


def ler_tabela(caminho):
    camadas, usa, alvo_camada = [], {}, {}
    alvos, arquivos, ligas = {}, {}, {}
    with open(caminho, encoding='utf-8') as f:
        for linha in f:
            campos = linha.rstrip('\n').split('\t')
            tipo = campos[0]
            if tipo == 'camada':
                nome = campos[1]
                camadas.append(nome)
                usa[nome] = [u for u in campos[3].split(';') if u]
                for a in (a for a in campos[2].split(';') if a):
                    alvo_camada.setdefault(a, []).append(nome)
            elif tipo == 'alvo':
                alvos[campos[1]] = campos[3]
                ligas.setdefault(campos[1], [])
            elif tipo == 'arquivo':
                arquivos.setdefault(os.path.realpath(campos[2]), []).append(campos[1])
            elif tipo == 'liga':
                ligas.setdefault(campos[1], []).append((campos[2], campos[3]))
    return camadas, usa, alvo_camada, alvos, arquivos, ligas


def tipos_dos_alvos(caminho):
    """Each target's kind as CMake names it (STATIC_LIBRARY, EXECUTABLE, ...)."""
    tipos = {}
    with open(caminho, encoding='utf-8') as f:
        for linha in f:
            campos = linha.rstrip('\n').split('\t')
            if campos[0] == 'alvo':
                tipos[campos[1]] = campos[2]
    return tipos


def utilizaveis(alvo, alvos, ligas):
    """The targets whose headers `alvo` may include: itself, what it links,
    and what those pass on through their public links."""
    vistos = {alvo}
    pilha = [l for l, _ in ligas.get(alvo, []) if l in alvos]
    while pilha:
        a = pilha.pop()
        if a in vistos:
            continue
        vistos.add(a)
        pilha.extend(l for l, vis in ligas.get(a, []) if vis == 'publica' and l in alvos)
    return vistos


def inclusoes(tabela, raiz, plantados=None, textos=None):
    """The faults of the tree at `raiz` against `tabela`. `plantados` maps a
    path under `raiz` to (target, text): a file taken as part of that target
    with that text, over what the disk holds (the layer tests plant faults
    in the real tree this way, writing nothing). `textos`, when given, keeps
    the lines of the files read for the next call on the same tree."""
    textos = {} if textos is None else textos
    camadas, usa, alvo_camada, alvos, arquivos, ligas = ler_tabela(tabela)
    raiz = os.path.realpath(raiz)
    plantados = {os.path.realpath(os.path.join(raiz, c)): v for c, v in (plantados or {}).items()}
    for caminho, (alvo, _) in plantados.items():
        arquivos.setdefault(caminho, [])
        if alvo not in arquivos[caminho]:
            arquivos[caminho].append(alvo)
    erros = []

    for alvo in sorted(alvos):
        c = alvo_camada.get(alvo, [])
        if len(c) != 1:
            erros.append(f'{alvo}: in {len(c)} layers of the table ({", ".join(c) or "none"})')
    for nome, lista in alvo_camada.items():
        if nome not in alvos:
            erros.append(f'{nome}: named in layer {lista[0]} but no such target under source/')

    def camada(alvo):
        c = alvo_camada.get(alvo)
        return c[0] if c else None

    def permitida(de, para):
        cd, cp = camada(de), camada(para)
        return cd is not None and cp is not None and (cp == cd or cp in usa.get(cd, []))

    for alvo in sorted(alvos):
        for dep, _ in ligas.get(alvo, []):
            if dep in alvos and not permitida(alvo, dep):
                erros.append(f'{alvo} (layer {camada(alvo)}) links {dep} (layer {camada(dep)}), '
                             f'a layer it may not use')

    rel = lambda p: os.path.relpath(p, raiz)
    fontes = []
    for pasta, _, nomes in os.walk(raiz):
        for nome in sorted(nomes):
            if nome.endswith(FONTES):
                fontes.append(os.path.realpath(os.path.join(pasta, nome)))
    fontes.extend(c for c in plantados if c not in fontes)

    def linhas(caminho):
        if caminho in plantados:
            return plantados[caminho][1].splitlines()
        if caminho not in textos:
            with open(caminho, encoding='utf-8', errors='replace') as f:
                textos[caminho] = f.read().splitlines()
        return textos[caminho]

    # The forms of ours (<name>.ui) and their targets.
    formularios = {}
    for caminho, donos in arquivos.items():
        if caminho.endswith('.ui'):
            formularios.setdefault(os.path.basename(caminho)[:-3], []).extend(donos)

    # Who defines each class of ours, by its bare name.
    definidores = {}
    for caminho in fontes:
        for dono in arquivos.get(caminho, []):
            for linha in linhas(caminho):
                m = DEFINICAO.match(linha)
                if m:
                    definidores.setdefault(m.group(1), set()).add(dono)

    tipos = tipos_dos_alvos(tabela)
    bibliotecas = {}
    for caminho in fontes:
        for dono in arquivos.get(caminho, []):
            if tipos.get(dono) != 'EXECUTABLE':
                bibliotecas.setdefault(os.path.dirname(caminho), set()).add(dono)
    for pasta, donos in sorted(bibliotecas.items()):
        if len(donos) > 1:
            erros.append(f'{rel(pasta)}/: its files are in {len(donos)} libraries ({", ".join(sorted(donos))}); '
                         f'a folder is one library')

    for caminho in fontes:
        donos = arquivos.get(caminho, [])
        if not donos:
            erros.append(f'{rel(caminho)}: belongs to no target')
            continue
        texto = linhas(caminho)
        for dono in donos:
            uteis = utilizaveis(dono, alvos, ligas)
            for n, linha in enumerate(texto, 1):
                m = ADIANTADA.match(linha)
                if m:
                    quem = definidores.get(m.group(1), set())
                    if (rel(caminho), m.group(1)) in ADIANTADAS_CONHECIDAS:
                        continue
                    if quem and dono not in quem and not any(permitida(dono, a) for a in quem):
                        a = sorted(quem)[0]
                        erros.append(f'{rel(caminho)}:{n}: declares {m.group(1)} of {a} (layer {camada(a)}) '
                                     f'ahead, a layer {dono} (layer {camada(dono)}) may not use')
                    continue
                m = INCLUDE.match(linha)
                if not m:
                    continue
                incluido = m.group(2)
                f = FORMULARIO.match(os.path.basename(incluido))
                if f and f.group(1) in formularios:
                    alvo_h = formularios[f.group(1)]
                    if dono not in alvo_h and not any(a in uteis and permitida(dono, a) for a in alvo_h):
                        a = alvo_h[0]
                        erros.append(f'{rel(caminho)}:{n}: includes {incluido}, the form of {a} '
                                     f'(layer {camada(a)}), which {dono} (layer {camada(dono)}) does not link')
                    continue
                candidatos = [os.path.join(raiz, incluido)]
                if m.group(1) == '"':
                    candidatos.insert(0, os.path.join(os.path.dirname(caminho), incluido))
                alvo_h = None
                for cand in candidatos:
                    cand = os.path.realpath(cand)
                    if (os.path.isfile(cand) or cand in plantados) and cand.startswith(raiz + os.sep):
                        alvo_h = arquivos.get(cand, [None])
                        break
                if alvo_h is None:
                    continue  # not one of ours
                if alvo_h == [None]:
                    erros.append(f'{rel(caminho)}:{n}: includes {incluido}, which belongs to no target')
                    continue
                if dono in alvo_h:
                    continue
                if not any(a in uteis and permitida(dono, a) for a in alvo_h):
                    a = alvo_h[0]
                    erros.append(f'{rel(caminho)}:{n}: includes {incluido} of {a} (layer {camada(a)}), '
                                 f'which {dono} (layer {camada(dono)}) does not link')
    return erros


def ciclos(tabela):
    _, _, _, alvos, _, ligas = ler_tabela(tabela)
    erros, estado = [], {}

    def visitar(a, caminho):
        estado[a] = 1
        caminho.append(a)
        for dep, _ in ligas.get(a, []):
            if dep not in alvos:
                continue
            if estado.get(dep) == 1:
                ciclo = caminho[caminho.index(dep):] + [dep]
                erros.append('cycle among the links: ' + ' -> '.join(ciclo))
            elif dep not in estado:
                visitar(dep, caminho)
        caminho.pop()
        estado[a] = 2

    for a in sorted(alvos):
        if a not in estado:
            visitar(a, [])
    return erros


CITADO = re.compile(r'`([^`]+)`')


def leiame(tabela, caminho_leiame, raiz):
    """The faults of the README's layer table against `tabela`."""
    camadas, _, alvo_camada, alvos, _, _ = ler_tabela(tabela)
    with open(caminho_leiame, encoding='utf-8') as f:
        texto = f.read().splitlines()
    linhas, dentro = [], False
    for linha in texto:
        if linha.startswith('## '):
            if dentro and linhas:
                break
            dentro = linha.strip() == '## Layers'
            continue
        if dentro and linha.startswith('|'):
            linhas.append(linha)
        elif dentro and linhas:
            break
    # The header and the rule under it.
    linhas = linhas[2:]
    erros = []
    if len(linhas) != len(camadas):
        erros.append(f'{caminho_leiame}: {len(linhas)} rows in the layer table, {len(camadas)} layers')
    por_camada = {c: sorted(a for a, l in alvo_camada.items() if l[0] == c) for c in camadas}
    for n, (linha, camada) in enumerate(zip(linhas, camadas), 1):
        colunas = [c.strip() for c in linha.strip().strip('|').split('|')]
        citados = CITADO.findall(colunas[1]) if len(colunas) > 1 else []
        nomeados = sorted({c for c in citados if c in alvos})
        if nomeados != por_camada[camada]:
            erros.append(f'{caminho_leiame}: row {n} ({colunas[0]}) names {", ".join(nomeados) or "no target"}; '
                         f'layer {camada} holds {", ".join(por_camada[camada]) or "none"}')
        for c in citados:
            if c.endswith('/') and not os.path.isdir(os.path.join(raiz, c)):
                erros.append(f'{caminho_leiame}: row {n} ({colunas[0]}) names {c}, which is no folder of {raiz}')
    return erros


def main(argv):
    if len(argv) >= 4 and argv[1] == 'inclusoes':
        erros = inclusoes(argv[2], argv[3])
    elif len(argv) >= 5 and argv[1] == 'leiame':
        erros = leiame(argv[2], argv[3], argv[4])
    elif len(argv) >= 3 and argv[1] == 'ciclos':
        erros = ciclos(argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for e in erros:
        print(e)
    if not erros:
        print('layers: no fault')
    return 1 if erros else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
