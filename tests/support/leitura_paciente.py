"""Files the program wrote for other programs, read back as those programs
read them (pydicom, nibabel, numpy), and checked in the patient's frame
(DICOM LPS millimetres) against the DICOM series they came from.

Run by the tests with /usr/bin/python3 (Debian's modules):

  serie PASTA                         the series' geometry, as JSON
  malha-limiar SERIE MALHA LIMIAR     how many vertices of the mesh lie on
                                      the threshold surface of the series
  nifti-estrutura SERIE NIFTI LIMIAR  how many labelled voxels lie on the
                                      series' structure (above LIMIAR / 2)
  serie-igual ENTRADA SAIDA           the written series' voxels against the
                                      input's at the same LPS places
  nifti-afim NIFTI                    a NIfTI file's voxel-to-LPS affine
  malha-normais STL X Y Z             how many facets of a binary STL face
                                      away from the LPS point X Y Z inside
  marcador PASTA TEXTO                files of PASTA holding the bytes TEXTO
  anonimo ENTRADA SAIDA TEXTO         an anonymised copy against its source
                                      (the marker, the UIDs, dciodvfy)

Each prints one JSON object on the standard output; the test judges it.
"""

import json
import os
import struct
import sys

import numpy as np


# --- DICOM series --------------------------------------------------------

def ler_serie(pasta):
    """The series of the folder as a volume in its own file order (sorted
    along the slice normal) with its voxel-to-LPS affine (4 x 4)."""
    import pydicom
    fatias = []
    for nome in sorted(os.listdir(pasta)):
        caminho = os.path.join(pasta, nome)
        if not os.path.isfile(caminho):
            continue
        try:
            d = pydicom.dcmread(caminho)
        except Exception:
            continue
        if "PixelData" not in d or "ImagePositionPatient" not in d:
            continue
        fatias.append(d)
    if not fatias:
        raise SystemExit("no DICOM slices in " + pasta)
    iop = np.array([float(v) for v in fatias[0].ImageOrientationPatient])
    linha, coluna = iop[:3], iop[3:]
    normal = np.cross(linha, coluna)
    fatias.sort(key=lambda d: float(np.dot(normal, [float(v) for v in d.ImagePositionPatient])))
    ps = [float(v) for v in fatias[0].PixelSpacing]
    p0 = np.array([float(v) for v in fatias[0].ImagePositionPatient])
    if len(fatias) > 1:
        p1 = np.array([float(v) for v in fatias[-1].ImagePositionPatient])
        passo = (p1 - p0) / (len(fatias) - 1)
    else:
        passo = normal * float(getattr(fatias[0], "SliceThickness", 1) or 1)
    afim = np.eye(4)
    # Column index i runs along the row direction, row index j along the
    # column direction (Pixel Spacing: between rows, then between columns).
    afim[:3, 0] = linha * ps[1]
    afim[:3, 1] = coluna * ps[0]
    afim[:3, 2] = passo
    afim[:3, 3] = p0
    vol = []
    for d in fatias:
        a = d.pixel_array.astype(np.float64)
        inclinacao = float(getattr(d, "RescaleSlope", 1) or 1)
        intercepto = float(getattr(d, "RescaleIntercept", 0) or 0)
        vol.append(a * inclinacao + intercepto)
    # vol[k][j][i] -> volume[i, j, k]
    volume = np.transpose(np.array(vol), (2, 1, 0))
    return volume, afim, fatias


def amostrar(volume, afim, pontos):
    """Trilinear samples of the volume at LPS points (N x 3); NaN outside."""
    inv = np.linalg.inv(afim)
    h = np.c_[pontos, np.ones(len(pontos))] @ inv.T
    ijk = h[:, :3]
    n = np.array(volume.shape)
    base = np.floor(ijk).astype(int)
    f = ijk - base
    saida = np.zeros(len(pontos))
    valido = np.all((base >= 0) & (base + 1 < n), axis=1)
    # One-slice or one-row volumes: nearest along that axis.
    for di in (0, 1):
        for dj in (0, 1):
            for dk in (0, 1):
                idx = base + [di, dj, dk]
                idx = np.clip(idx, 0, n - 1)
                w = (f[:, 0] if di else 1 - f[:, 0]) * (f[:, 1] if dj else 1 - f[:, 1]) * \
                    (f[:, 2] if dk else 1 - f[:, 2])
                saida += w * volume[idx[:, 0], idx[:, 1], idx[:, 2]]
    saida[~valido] = np.nan
    return saida


def espacamento(afim):
    return np.linalg.norm(afim[:3, :3], axis=0)


# --- meshes --------------------------------------------------------------

def ler_stl(caminho):
    dados = open(caminho, "rb").read()
    if len(dados) >= 84:
        n = struct.unpack("<I", dados[80:84])[0]
        if 84 + 50 * n == len(dados):
            v = np.frombuffer(dados, dtype=np.dtype([("n", "<f4", 3), ("v", "<f4", (3, 3)), ("a", "<u2")]),
                              count=n, offset=84)
            return v["v"].reshape(-1, 3).astype(np.float64), v["n"].astype(np.float64), v["v"].astype(np.float64)
    pontos = []
    for linha in dados.decode("latin-1").splitlines():
        p = linha.split()
        if p and p[0] == "vertex":
            pontos.append([float(x) for x in p[1:4]])
    tri = np.array(pontos).reshape(-1, 3, 3)
    return tri.reshape(-1, 3), None, tri


def ler_ply(caminho):
    dados = open(caminho, "rb").read()
    fim = dados.index(b"end_header") + len(b"end_header")
    while dados[fim:fim + 1] in (b"\r", b"\n"):
        fim += 1
    cabecalho = dados[:fim].decode("latin-1").splitlines()
    formato = next(l.split()[1] for l in cabecalho if l.startswith("format"))
    elementos = []
    for l in cabecalho:
        p = l.split()
        if not p:
            continue
        if p[0] == "element":
            elementos.append([p[1], int(p[2]), []])
        elif p[0] == "property":
            elementos[-1][2].append(p[1:])
    tipos = {"float": "f4", "float32": "f4", "double": "f8", "float64": "f8", "uchar": "u1", "uint8": "u1",
             "char": "i1", "int8": "i1", "short": "i2", "int16": "i2", "ushort": "u2", "uint16": "u2",
             "int": "i4", "int32": "i4", "uint": "u4", "uint32": "u4"}
    ordem = "<" if formato == "binary_little_endian" else ">"
    pos = fim
    vertices = faces = None
    if formato == "ascii":
        linhas = dados[fim:].decode("latin-1").split("\n")
        k = 0
        for nome, n, props in elementos:
            if nome == "vertex":
                vertices = np.array([[float(x) for x in linhas[k + i].split()[:3]] for i in range(n)])
            elif nome == "face":
                faces = [[int(x) for x in linhas[k + i].split()[1:]] for i in range(n)]
            k += n
        return vertices, faces
    for nome, n, props in elementos:
        if nome == "vertex":
            dt = np.dtype([(p[1], ordem + tipos[p[0]]) for p in props])
            v = np.frombuffer(dados, dtype=dt, count=n, offset=pos)
            vertices = np.c_[v["x"], v["y"], v["z"]].astype(np.float64)
            pos += dt.itemsize * n
        elif nome == "face":
            p = props[0]
            tc, ti = ordem + tipos[p[1]], ordem + tipos[p[2]]
            faces = []
            for _ in range(n):
                c = int(np.frombuffer(dados, dtype=tc, count=1, offset=pos)[0])
                pos += np.dtype(tc).itemsize
                faces.append(list(np.frombuffer(dados, dtype=ti, count=c, offset=pos)))
                pos += np.dtype(ti).itemsize * c
        else:
            raise SystemExit("unexpected PLY element " + nome)
    return vertices, faces


def ler_obj(caminho):
    vertices = []
    for linha in open(caminho, encoding="latin-1"):
        p = linha.split()
        if p and p[0] == "v":
            vertices.append([float(x) for x in p[1:4]])
    return np.array(vertices)


def vertices_malha(caminho):
    ext = caminho.lower().rsplit(".", 1)[-1]
    if ext == "stl":
        return ler_stl(caminho)[0]
    if ext == "ply":
        return ler_ply(caminho)[0]
    if ext == "obj":
        return ler_obj(caminho)
    raise SystemExit("no reader for " + caminho)


def normais_para_fora(caminho, centro):
    """Of a binary STL's facets: how many have a normal (from the file)
    pointing away from `centro` (a point inside a closed convex surface)."""
    _, normais, tri = ler_stl(caminho)
    if normais is None:
        return None
    meio = tri.mean(axis=1)
    return int(np.sum(np.einsum("ij,ij->i", normais, meio - centro) > 0)), len(tri)


# --- NIfTI ---------------------------------------------------------------

def ler_nifti(caminho):
    """The image, its voxel-to-LPS affine and its header codes."""
    import nibabel
    img = nibabel.load(caminho)
    ras = img.affine
    lps = np.diag([-1.0, -1.0, 1.0, 1.0]) @ ras
    h = img.header
    return np.asarray(img.dataobj), lps, int(h["qform_code"]), int(h["sform_code"])


# --- commands ------------------------------------------------------------

def cmd_serie(pasta):
    _, afim, fatias = ler_serie(pasta)
    return {
        "fatias": len(fatias),
        "posicoes": [[float(v) for v in d.ImagePositionPatient] for d in fatias],
        "orientacao": [float(v) for v in fatias[0].ImageOrientationPatient],
        "instancias": sorted(int(d.InstanceNumber) for d in fatias if "InstanceNumber" in d),
        "afim": afim.tolist(),
    }


def cmd_malha_limiar(serie, malha, limiar):
    volume, afim, _ = ler_serie(serie)
    limiar = float(limiar)
    v = vertices_malha(malha)
    v = np.unique(np.round(v, 4), axis=0)
    # Within half a voxel of each vertex, along each axis of the grid, the
    # CT crosses the threshold.
    meio = afim[:3, :3] * 0.5
    amostras = [amostrar(volume, afim, v)]
    for eixo in range(3):
        for sinal in (-1, 1):
            amostras.append(amostrar(volume, afim, v + sinal * meio[:, eixo]))
    a = np.array(amostras)
    with np.errstate(invalid="ignore"):
        no_limiar = (np.nanmin(a, axis=0) <= limiar) & (np.nanmax(a, axis=0) >= limiar)
    no_limiar &= ~np.all(np.isnan(a), axis=0)
    dentro = ~np.isnan(a[0])
    return {"vertices": int(len(v)), "no_limiar": int(no_limiar.sum()), "no_volume": int(dentro.sum()),
            "caixa": [v.min(axis=0).tolist(), v.max(axis=0).tolist()]}


def cmd_nifti_estrutura(serie, nifti, limiar):
    volume, afim, _ = ler_serie(serie)
    dados, lps, qform, sform = ler_nifti(nifti)
    ijk = np.argwhere(dados > 0)
    pontos = (np.c_[ijk, np.ones(len(ijk))] @ lps.T)[:, :3]
    valores = amostrar(volume, afim, pontos)
    with np.errstate(invalid="ignore"):
        na = np.sum(valores > float(limiar) / 2)
    return {"rotulados": int(len(ijk)), "na_estrutura": int(na), "qform": qform, "sform": sform,
            "espacamento": espacamento(lps).tolist()}


def cmd_nifti_afim(nifti):
    import nibabel
    dados, lps, qform, sform = ler_nifti(nifti)
    nota = nibabel.load(nifti).header["aux_file"].tobytes().rstrip(b"\0").decode("latin-1")
    return {"afim_lps": lps.tolist(), "qform": qform, "sform": sform, "nota": nota,
            "dimensoes": list(dados.shape), "rotulados": int((dados > 0).sum())}


def cmd_serie_igual(entrada, saida):
    v_in, a_in, f_in = ler_serie(entrada)
    v_out, a_out, f_out = ler_serie(saida)
    # Every written voxel against the input's voxel at the same place.
    n = np.array(v_out.shape)
    ijk = np.stack(np.meshgrid(*[np.arange(k) for k in n], indexing="ij"), -1).reshape(-1, 3)
    lps = (np.c_[ijk, np.ones(len(ijk))] @ a_out.T)[:, :3]
    idx = (np.c_[lps, np.ones(len(lps))] @ np.linalg.inv(a_in).T)[:, :3]
    perto = np.round(idx)
    alinhado = np.all(np.abs(idx - perto) < 1e-3, axis=1)
    perto = perto.astype(int)
    dentro = alinhado & np.all((perto >= 0) & (perto < np.array(v_in.shape)), axis=1)
    iguais = np.zeros(len(ijk), dtype=bool)
    p = perto[dentro]
    iguais[dentro] = v_out[ijk[dentro, 0], ijk[dentro, 1], ijk[dentro, 2]] == v_in[p[:, 0], p[:, 1], p[:, 2]]
    pos_in = sorted(tuple(round(float(x), 3) for x in d.ImagePositionPatient) for d in f_in)
    pos_out = sorted(tuple(round(float(x), 3) for x in d.ImagePositionPatient) for d in f_out)
    return {"voxels": int(len(ijk)), "no_lugar": int(dentro.sum()), "iguais": int(iguais.sum()),
            "posicoes_iguais": pos_in == pos_out,
            "instancias": sorted(int(d.InstanceNumber) for d in f_out if "InstanceNumber" in d)}


def cmd_malha_normais(malha, x, y, z):
    r = normais_para_fora(malha, np.array([float(x), float(y), float(z)]))
    return {"para_fora": r[0], "facetas": r[1]} if r else {}


def cmd_marcador(pasta, texto):
    alvo = texto.encode("latin-1")
    achados = []
    for raiz, _, nomes in os.walk(pasta):
        for nome in nomes:
            caminho = os.path.join(raiz, nome)
            if alvo in open(caminho, "rb").read():
                achados.append(os.path.relpath(caminho, pasta))
    return {"arquivos": sorted(achados)}


def erros_dciodvfy(caminho):
    import subprocess
    r = subprocess.run(["dciodvfy", caminho], capture_output=True, text=True)
    saida = (r.stdout + r.stderr).splitlines()
    # The file's name and the object's position aside: the message itself.
    return {l.strip() for l in saida if l.startswith("Error")}


def cmd_anonimo(entrada, saida, marcador):
    """An anonymised copy against its source: what is left of the marker,
    the UIDs, the name, the sequences and dciodvfy's errors."""
    import pydicom
    achados = cmd_marcador(saida, marcador)["arquivos"]
    fontes = [os.path.join(entrada, n) for n in sorted(os.listdir(entrada))
              if os.path.isfile(os.path.join(entrada, n))]
    copias = [os.path.join(saida, n) for n in sorted(os.listdir(saida)) if os.path.isfile(os.path.join(saida, n))]
    lidas = [pydicom.dcmread(c) for c in copias]
    originais = [pydicom.dcmread(f) for f in fontes]
    uids_antigos = set()
    for d in originais:
        for e in d.iterall():
            if e.VR == "UI" and e.value:
                uids_antigos.add(str(e.value))
    uids_novos = set()
    for d in lidas:
        for e in d.iterall():
            if e.VR == "UI" and e.value:
                uids_novos.add(str(e.value))
    classes = {str(d.SOPClassUID) for d in originais} | {"1.2.840.10008.5.1.4.1.1.7"}
    erros_entrada = set()
    for f in fontes:
        erros_entrada |= erros_dciodvfy(f)
    novos_erros = set()
    for c in copias:
        novos_erros |= erros_dciodvfy(c) - erros_entrada
    privados = sum(1 for d in lidas for e in d.iterall() if e.tag.is_private)
    return {
        "copias": len(copias),
        "com_marcador": achados,
        "nomes": sorted({str(d.PatientName) for d in lidas}),
        "ids": sorted({str(d.get("PatientID", "<ausente>")) for d in lidas}),
        "estudos": sorted({str(d.StudyInstanceUID) for d in lidas}),
        "series": sorted({str(d.SeriesInstanceUID) for d in lidas}),
        "instancias_distintas": len({str(d.SOPInstanceUID) for d in lidas}) == len(lidas),
        "meta_igual": all(str(d.file_meta.MediaStorageSOPInstanceUID) == str(d.SOPInstanceUID) for d in lidas),
        "uids_antigos_restantes": sorted((uids_novos & uids_antigos) - classes - {"1.2.840.10008.1.2.1"}),
        "sequencias": sorted({e.keyword for d in lidas for e in d if e.VR == "SQ"}),
        "privados": privados,
        "erros_novos": sorted(novos_erros),
        "erros_entrada": len(erros_entrada),
    }


def main(argv):
    comandos = {
        "serie": cmd_serie,
        "malha-limiar": cmd_malha_limiar,
        "nifti-estrutura": cmd_nifti_estrutura,
        "serie-igual": cmd_serie_igual,
        "nifti-afim": cmd_nifti_afim,
        "malha-normais": cmd_malha_normais,
        "marcador": cmd_marcador,
        "anonimo": cmd_anonimo,
    }
    if len(argv) < 2 or argv[1] not in comandos:
        raise SystemExit(__doc__)
    print(json.dumps(comandos[argv[1]](*argv[2:])))


if __name__ == "__main__":
    main(sys.argv)
