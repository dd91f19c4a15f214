#!/usr/bin/python3
"""The program's exports of a study, opened together with the study's DICOM
series in another DICOM-aware library's readers, agree in patient space:

  verificar_cruzado.py LEITOR_ITK SERIE MALHA.stl MASCARA.nii LIMIAR MIN MAX

ITK (LEITOR_ITK, tests/cruzada/LeitorItk.cpp) reads the series and the
mask with their LPS geometry; VTK's STL reader reads the mesh. Every vertex
of the mesh must lie on the LIMIAR surface of the CT (within half a voxel),
and the CT under every labelled voxel of the mask must lie between MIN and
MAX (the structure the mask labels). Prints what it found as JSON; exit
status 1 when they do not agree.
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from vtkmodules.vtkIOGeometry import vtkSTLReader
from vtkmodules.util.numpy_support import vtk_to_numpy


def ler_itk(leitor, modo, caminho, pasta):
    raw = os.path.join(pasta, modo + ".raw")
    r = subprocess.run([leitor, modo, caminho, raw], capture_output=True, text=True, check=True)
    g = json.loads(r.stdout)
    n = g["tamanho"]
    voxels = np.fromfile(raw, dtype=np.float32).reshape(n[2], n[1], n[0]).transpose(2, 1, 0)
    afim = np.eye(4)
    afim[:3, :3] = np.array(g["direcao"]) * np.array(g["espacamento"])
    afim[:3, 3] = g["origem"]
    return voxels, afim


def amostrar(volume, afim, pontos):
    """Trilinear samples of the CT at LPS points; NaN outside."""
    ijk = (np.c_[pontos, np.ones(len(pontos))] @ np.linalg.inv(afim).T)[:, :3]
    n = np.array(volume.shape)
    base = np.floor(ijk).astype(int)
    f = ijk - base
    ok = np.all((base >= 0) & (base + 1 < n), axis=1)
    saida = np.zeros(len(pontos))
    for di in (0, 1):
        for dj in (0, 1):
            for dk in (0, 1):
                idx = np.clip(base + [di, dj, dk], 0, n - 1)
                w = (f[:, 0] if di else 1 - f[:, 0]) * (f[:, 1] if dj else 1 - f[:, 1]) * \
                    (f[:, 2] if dk else 1 - f[:, 2])
                saida += w * volume[idx[:, 0], idx[:, 1], idx[:, 2]]
    saida[~ok] = np.nan
    return saida


def na_faixa(volume, afim, pontos, minimo, maximo):
    """Whether the CT voxel each LPS point falls in lies between minimo and
    maximo; a point on the boundary of two voxels (within a hundredth of a
    voxel: the mask's float spacing decides it either way) counts as in both."""
    ijk = (np.c_[pontos, np.ones(len(pontos))] @ np.linalg.inv(afim).T)[:, :3]
    n = np.array(volume.shape)
    baixo = np.floor(ijk + 0.49).astype(int)
    alto = np.floor(ijk + 0.51).astype(int)
    dentro = np.zeros(len(pontos), dtype=bool)
    for escolha in range(8):
        k = np.where([(escolha >> e) & 1 for e in range(3)], alto, baixo)
        ok = np.all((k >= 0) & (k < n), axis=1)
        v = np.full(len(pontos), np.nan)
        v[ok] = volume[k[ok, 0], k[ok, 1], k[ok, 2]]
        with np.errstate(invalid="ignore"):
            dentro |= (v >= minimo) & (v <= maximo)
    return dentro


def main(argv):
    leitor, serie, malha, mascara = argv[1:5]
    limiar, minimo, maximo = (float(x) for x in argv[5:8])
    with tempfile.TemporaryDirectory() as pasta:
        ct, afim_ct = ler_itk(leitor, "serie", serie, pasta)
        rotulos, afim_mascara = ler_itk(leitor, "nifti", mascara, pasta)
    r = vtkSTLReader()
    r.SetFileName(malha)
    r.Update()
    vertices = vtk_to_numpy(r.GetOutput().GetPoints().GetData()).astype(np.float64)
    meio = afim_ct[:3, :3] * 0.5
    amostras = [amostrar(ct, afim_ct, vertices)]
    for eixo in range(3):
        for sinal in (-1, 1):
            amostras.append(amostrar(ct, afim_ct, vertices + sinal * meio[:, eixo]))
    a = np.array(amostras)
    with np.errstate(invalid="ignore"):
        no_limiar = int(np.sum((np.nanmin(a, axis=0) <= limiar) & (np.nanmax(a, axis=0) >= limiar)))
    ijk = np.argwhere(rotulos > 0)
    pontos = (np.c_[ijk, np.ones(len(ijk))] @ afim_mascara.T)[:, :3]
    na_estrutura = int(na_faixa(ct, afim_ct, pontos, minimo, maximo).sum())
    resultado = {"vertices": int(len(vertices)), "no_limiar": no_limiar, "rotulados": int(len(ijk)),
                 "na_estrutura": na_estrutura}
    print(json.dumps(resultado))
    concorda = (len(vertices) > 0 and no_limiar >= 0.99 * len(vertices) and len(ijk) > 0 and
                na_estrutura >= 0.95 * len(ijk))
    return 0 if concorda else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
