#!/usr/bin/python3
"""Tiny ONNX models and NumPy references for the segmentation inference tests.

    modelos_teste.py <folder>           test models, configurations, references
    modelos_teste.py --banco <folder>   the benchmark's two-layer model
    modelos_teste.py --dental <folder>  the density band model as the dental
                                        model ("dental_segmentator_inference"
                                        .onnx and .json), to try the command

Every model takes one float input "input" of shape {1, 1, D, H, W} (the
spatial sizes left free, so one model serves any patch) and returns one float
output "output" of shape {1, C, D, H, W}. Volumes are raw little-endian
arrays with x varying fastest (NumPy's (z, y, x) C order); the manifest
"referencias.json" names every case, its sizes and its files.

The references follow the inference code's rules independently: window
starts, the centre-weighted blend, -1 padding, arg-max with ties to the lower
class; the canal's positions, six-patch maximum and strict comparison; the
mean and standard deviation (n - 1) of the normalisation; and trilinear
resampling with ITK's border rule (a sample is inside when its continuous
index lies in [-0.5, n - 0.5); neighbours past the last voxel repeat it;
outside samples are 0).

Debian's python3-onnx and python3-numpy; run with /usr/bin/python3.
"""

import json
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 13
SEMENTE = 75


def salvar_modelo(
    caminho, nos, inicializadores, classes, nome_entrada="input", tipo_entrada=TensorProto.FLOAT, forma_entrada=None
):
    forma = forma_entrada or [1, 1, "D", "H", "W"]
    x = helper.make_tensor_value_info(nome_entrada, tipo_entrada, forma)
    y = helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, classes] + forma[2:])
    grafo = helper.make_graph(
        nos,
        os.path.splitext(os.path.basename(caminho))[0],
        [x],
        [y],
        initializer=[numpy_helper.from_array(a.astype(np.float32), n) for n, a in inicializadores],
    )
    modelo = helper.make_model(grafo, opset_imports=[helper.make_opsetid("", OPSET)], producer_name="ozra-testes")
    modelo.ir_version = 8
    onnx.checker.check_model(modelo)
    onnx.save(modelo, caminho)


def modelo_conv(caminho, w, b, nome_entrada="input"):
    """One Conv with zero padding that keeps the spatial size."""
    k = w.shape[2]
    no = helper.make_node("Conv", [nome_entrada, "w", "b"], ["output"], kernel_shape=[k] * 3, pads=[k // 2] * 6)
    salvar_modelo(caminho, [no], [("w", w), ("b", b)], w.shape[0], nome_entrada)


def modelo_linhas(caminho, inclinacoes, constantes, nome_entrada="input"):
    """A 1 x 1 x 1 Conv: class c scores inclinacoes[c] * v + constantes[c]."""
    w = np.asarray(inclinacoes, np.float32).reshape(-1, 1, 1, 1, 1)
    modelo_conv(caminho, w, np.asarray(constantes, np.float32), nome_entrada)


def gravar_json(caminho, dados):
    with open(caminho, "w") as f:
        json.dump(dados, f, indent=1)


def gravar(pasta, nome, matriz, tipo):
    np.ascontiguousarray(matriz, dtype=tipo).tofile(os.path.join(pasta, nome))
    return nome


# --- the 3 x 3 x 3 Conv ---------------------------------------------------------------

def conv3(patch, k1, k2, u, v, b):
    """The rank-two 3 x 3 x 3 model on one zero-padded patch: class c
    scores u[c] f1 + v[c] f2 + b[c], f1 and f2 the two kernels' correlations
    with the patch (what ONNX's Conv computes). Single precision, like the
    runtime: the two differ by about 1e-6."""
    d, h, w = patch.shape
    f = np.float32
    pp = np.pad(patch.astype(f), 1)
    f1 = np.zeros((d, h, w), f)
    f2 = np.zeros((d, h, w), f)
    for a in range(3):
        for bb in range(3):
            for c in range(3):
                s = pp[a : a + d, bb : bb + h, c : c + w]
                f1 += f(k1[a, bb, c]) * s
                f2 += f(k2[a, bb, c]) * s
    return (
        u.astype(f)[:, None, None, None] * f1 + v.astype(f)[:, None, None, None] * f2 + b.astype(f)[:, None, None, None]
    )


def parametros_conv3():
    rng = np.random.default_rng(SEMENTE)
    k1 = rng.uniform(-1, 1, (3, 3, 3))
    k2 = rng.uniform(-1, 1, (3, 3, 3))
    u = rng.uniform(-1, 1, 6)
    v = rng.uniform(-1, 1, 6)
    b = rng.uniform(-0.5, 0.5, 6)
    # The model stores float32 weights: the reference uses those same
    # numbers (rounded), so the two differ only by summation order.
    w = (u[:, None, None, None] * k1[None] + v[:, None, None, None] * k2[None]).astype(np.float32)
    return k1, k2, u, v, b.astype(np.float32).astype(np.float64), w.reshape(6, 1, 3, 3, 3)


# --- sliding window -------------------------------------------------------------------

def inicios_janela(s, p):
    h = max(p // 2, 1)
    r, t = [], 0
    while s >= 1:
        inicio = min(t, max(s - p, 0))
        r.append(inicio)
        if inicio + p >= s:
            break
        t += h
        if t >= s:
            break
    return r


def pesos_patch(d, h, w):
    f = np.float32

    def eixo(n):
        m = f(n * 0.5)
        return np.abs(np.arange(n, dtype=f) - m) / m

    r = np.maximum(np.maximum(eixo(d)[:, None, None], eixo(h)[None, :, None]), eixo(w)[None, None, :])
    p = f(1) - r
    return np.where(p > f(0.01), p, f(0.01)).astype(f)


def janela_deslizante(vol, patch, modelo, janelas_z=None):
    d, h, w = patch
    sz, sy, sx = vol.shape
    n = 6
    somas = np.zeros((sz, sy, sx, n))
    pesos = np.zeros((sz, sy, sx))
    peso = pesos_patch(d, h, w).astype(np.float64)
    for iz, z0 in enumerate(inicios_janela(sz, d)):
        if janelas_z is not None and iz >= janelas_z:
            break
        for y0 in inicios_janela(sy, h):
            for x0 in inicios_janela(sx, w):
                p = np.full((d, h, w), -1.0, np.float32)
                ez, ey, ex = min(d, sz - z0), min(h, sy - y0), min(w, sx - x0)
                p[:ez, :ey, :ex] = vol[z0 : z0 + ez, y0 : y0 + ey, x0 : x0 + ex]
                saida = modelo(p)
                pw = peso[:ez, :ey, :ex]
                somas[z0 : z0 + ez, y0 : y0 + ey, x0 : x0 + ex] += np.moveaxis(saida[:, :ez, :ey, :ex], 0, -1) * pw[..., None]
                pesos[z0 : z0 + ez, y0 : y0 + ey, x0 : x0 + ex] += pw
    misturadas = somas / (pesos + 1e-8)[..., None]
    rotulos = np.argmax(misturadas, axis=-1).astype(np.uint8)
    return misturadas.astype(np.float32), rotulos


# --- canal patches --------------------------------------------------------------------

def posicoes_janela(s, p, t):
    if p < s:
        r, x = [], 0
        while x < s - p:
            r.append(x)
            x += t
        if not r or r[-1] != s - p:
            r.append(s - p)
        return r
    return [0]


def reduzir_posicoes(pos, n):
    if n >= len(pos) or n <= 0:
        return list(pos)
    return sorted(set(pos[(k * (len(pos) - 1)) // (n - 1)] for k in range(n)))


def patches_canal(vol, modelo, margem=1e-4):
    """The canal mask (1 canal, 0 not, 2 too close to call: the best
    scores differ by less than `margem`) and the list of patch starts."""
    d, h, w = 128, 160, 112
    sz, sy, sx = vol.shape
    xs = reduzir_posicoes(posicoes_janela(sx, w, max(w * 3 // 4, 1)), 3)
    ys = reduzir_posicoes(posicoes_janela(sy, h, max(h * 3 // 4, 1)), 2)
    zs = posicoes_janela(sz, d, max(d * 3 // 4, 1))
    if len(zs) > 1:
        zs = [zs[len(zs) // 2]]
    canal = np.full(vol.shape, -100.0)
    rival = np.full(vol.shape, -100.0)
    coberto = np.zeros(vol.shape, bool)
    inicios = []
    for z0 in zs:
        for y0 in ys:
            for x0 in xs:
                inicios.append([x0, y0, z0])
                p = np.full((d, h, w), -1.0, np.float32)
                ez, ey, ex = min(d, sz - z0), min(h, sy - y0), min(w, sx - x0)
                p[:ez, :ey, :ex] = vol[z0 : z0 + ez, y0 : y0 + ey, x0 : x0 + ex]
                saida = modelo(p)[:, :ez, :ey, :ex]
                r = (slice(z0, z0 + ez), slice(y0, y0 + ey), slice(x0, x0 + ex))
                canal[r] = np.maximum(canal[r], saida[5])
                rival[r] = np.maximum(rival[r], saida[:5].max(axis=0))
                coberto[r] = True
    mascara = (canal > rival).astype(np.uint8)
    mascara[coberto & (np.abs(canal - rival) < margem)] = 2
    return mascara, inicios


def reamostrar(vol, espacamento, alvo, truncar=False):
    """Trilinear resampling of a (z, y, x) volume with spacing (x, y, z) to
    the isotropic spacing `alvo`, size per axis round half up (truncated
    with `truncar`, up to rounding error), ITK's border rule. Also the
    smallest distance of any sample from a border or from an integer index
    decision (the test's margin)."""
    tam_in = vol.shape[::-1]
    if truncar:
        tam = [int(np.floor(tam_in[a] * espacamento[a] / alvo * (1 + 1e-9))) for a in range(3)]
    else:
        tam = [int(tam_in[a] * espacamento[a] / alvo + 0.5) for a in range(3)]
    eixos = []
    for a in range(3):
        n = tam_in[a]
        c = np.arange(tam[a]) * alvo / espacamento[a]
        dentro = (c >= -0.5) & (c < n - 0.5)
        margem = np.min(np.abs(np.concatenate([c + 0.5, c - (n - 0.5)])))
        b = np.floor(c).astype(int)
        dist = c - b
        b = np.clip(b, 0, n - 1)
        b1 = np.minimum(b + 1, n - 1)
        eixos.append((b, b1, dist, dentro, margem))
    (bx, bx1, dx, ix, mx), (by, by1, dy, iy, my), (bz, bz1, dz, iz, mz) = eixos
    v = vol.astype(np.float64)
    # Separable: along x, then y, then z.
    vx = v[:, :, bx] * (1 - dx) + v[:, :, bx1] * dx
    vy = vx[:, by, :] * (1 - dy)[None, :, None] + vx[:, by1, :] * dy[None, :, None]
    vz = vy[bz, :, :] * (1 - dz)[:, None, None] + vy[bz1, :, :] * dz[:, None, None]
    dentro = iz[:, None, None] & iy[None, :, None] & ix[None, None, :]
    return np.where(dentro, vz, 0.0).astype(np.float32), tam, min(mx, my, mz)


# --- the cases ------------------------------------------------------------------------

# Density bands: class c wins where the value is nearest CENTROS_HU[c], so
# a CT's background, soft tissue and the skull reference's 200 are class 0
# and denser bone falls into classes 1 to 5 by density.
CENTROS_HU = np.array([0.0, 600.0, 1000.0, 1400.0, 1800.0, 2200.0])


def modelo_faixas_hu(caminho):
    modelo_linhas(caminho, 2 * CENTROS_HU, -(CENTROS_HU**2))


def faixas_hu(p):
    """The band model's scores on one patch, in double precision."""
    c = CENTROS_HU[:, None, None, None]
    return 2 * c * p.astype(np.float64)[None] - c**2


def modelos(pasta):
    # Six lines tangent to -(v - c)^2: class c wins where v is nearest c.
    centros = np.array([-1.0, 0.0, 1.0, 2.0, 3.0, 4.0])
    modelo_linhas(os.path.join(pasta, "faixas.onnx"), 2 * centros, -(centros**2))
    modelo_linhas(os.path.join(pasta, "entrada_errada.onnx"), 2 * centros, -(centros**2), nome_entrada="x")
    # "input" of another element type (double, cast to float inside) and
    # of another rank (a 2D image, {1, 1, H, W}).
    salvar_modelo(
        os.path.join(pasta, "tipo_errado.onnx"),
        [helper.make_node("Cast", ["input"], ["output"], to=TensorProto.FLOAT)],
        [],
        1,
        tipo_entrada=TensorProto.DOUBLE,
    )
    salvar_modelo(
        os.path.join(pasta, "posto_errado.onnx"),
        [helper.make_node("Identity", ["input"], ["output"])],
        [],
        1,
        forma_entrada=[1, 1, "H", "W"],
    )
    with open(os.path.join(pasta, "faixas.onnx"), "rb") as f:
        inteiro = f.read()
    with open(os.path.join(pasta, "truncado.onnx"), "wb") as f:
        f.write(inteiro[: len(inteiro) // 2])
    modelo_linhas(os.path.join(pasta, "duas_classes.onnx"), [1, -1], [0, 0])
    modelo_faixas_hu(os.path.join(pasta, "faixas_hu.onnx"))
    gravar_json(
        os.path.join(pasta, "faixas_hu.json"),
        {"num_classes": 6, "patch_size": [128, 160, 112], "spacing_target": [0.45, 0.45, 0.45]},
    )
    # Loads, and fails in the runtime's own run: no patch has 6 x 7 x 11 x 13 values.
    forma = numpy_helper.from_array(np.array([1, 6, 7, 11, 13], np.int64), "forma")
    grafo = helper.make_graph(
        [helper.make_node("Reshape", ["input", "forma"], ["output"])],
        "falha_execucao",
        [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 1, "D", "H", "W"])],
        [helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, 6, 7, 11, 13])],
        initializer=[forma],
    )
    m = helper.make_model(grafo, opset_imports=[helper.make_opsetid("", OPSET)], producer_name="ozra-testes")
    m.ir_version = 8
    onnx.checker.check_model(m)
    onnx.save(m, os.path.join(pasta, "falha_execucao.onnx"))
    # Classes 2 and 4 score alike everywhere, above the others.
    modelo_linhas(os.path.join(pasta, "empate.onnx"), [0] * 6, [0, 0, 1, 0, 1, 0])
    # Identity plus threshold: class 5 is the value, classes 0 to 4 the threshold.
    modelo_linhas(os.path.join(pasta, "canal_limiar.onnx"), [0, 0, 0, 0, 0, 1], [0.5] * 5 + [0])
    modelo_linhas(os.path.join(pasta, "canal_constante.onnx"), [0] * 6, [0] * 5 + [1])
    # One class, the input handed back as it came.
    salvar_modelo(os.path.join(pasta, "identidade.onnx"), [helper.make_node("Identity", ["input"], ["output"])], [], 1)
    k1, k2, u, v, b, w = parametros_conv3()
    modelo_conv(os.path.join(pasta, "conv3x3.onnx"), w, b)
    return lambda p: conv3(p, k1, k2, u, v, b)


def casos_janela(pasta, conv):
    rng = np.random.default_rng(SEMENTE + 1)
    casos = []
    # Smaller than, equal to and larger than the patch (8, 10, 12) on each
    # axis; a volume of several windows per axis (also cancelled after two
    # z windows); the x = 100 volume under a 112-wide patch.
    definicoes = [
        ("menor_igual_maior", (8, 10, 12), (5, 10, 30), None),
        ("igual_maior_menor", (8, 10, 12), (8, 25, 7), None),
        ("maior_menor_igual", (8, 10, 12), (19, 6, 12), None),
        ("varias_janelas", (8, 10, 12), (21, 27, 40), None),
        ("cancelada", (8, 10, 12), (21, 27, 40), 2),
        ("x100", (4, 4, 112), (6, 5, 100), None),
    ]
    entradas = {}
    for nome, patch, tamanho, janelas_z in definicoes:
        if tamanho not in entradas:
            vol = rng.uniform(-2.0, 3.0, tamanho).astype(np.float32)
            entradas[tamanho] = (gravar(pasta, "janela_%s_entrada.f32" % nome, vol, np.float32), vol)
        arquivo, vol = entradas[tamanho]
        config = "janela_%d_%d_%d.json" % patch
        gravar_json(
            os.path.join(pasta, config), {"num_classes": 6, "patch_size": list(patch), "spacing_target": [0.45] * 3}
        )
        misturadas, rotulos = janela_deslizante(vol, patch, conv, janelas_z)
        casos.append(
            {
                "nome": nome,
                "modelo": "conv3x3.onnx",
                "config": config,
                "tamanho": list(tamanho[::-1]),
                "entrada": arquivo,
                "janelasZ": janelas_z or 0,
                "pontuacoes": gravar(pasta, "janela_%s_pontuacoes.f32" % nome, misturadas, np.float32),
                "rotulos": gravar(pasta, "janela_%s_rotulos.u8" % nome, rotulos, np.uint8),
            }
        )
    return casos


def casos_canal(pasta, conv):
    rng = np.random.default_rng(SEMENTE + 2)
    casos = []
    # Fits the patch: six patches, rows copied whole. Smaller than the
    # patch along x and z: the padded path (the positions of a 100 x 200 x 90
    # working image).
    for nome, tamanho in (("cabe", (128, 161, 197)), ("acolchoado", (90, 200, 100))):
        vol = rng.standard_normal(tamanho).astype(np.float32)
        mascara, inicios = patches_canal(vol, conv)
        casos.append(
            {
                "nome": nome,
                "modelo": "conv3x3.onnx",
                "tamanho": list(tamanho[::-1]),
                "entrada": gravar(pasta, "canal_%s_entrada.f32" % nome, vol, np.float32),
                "mascara": gravar(pasta, "canal_%s_mascara.u8" % nome, mascara, np.uint8),
                "inicios": inicios,
            }
        )
    return casos


def caso_reamostragem(pasta):
    """The whole canal inference on a volume of its own spacing: resampled
    to 0.45 mm, normalised, thresholded at 0.5 by the identity model."""
    rng = np.random.default_rng(SEMENTE + 3)
    espacamento = (0.6, 0.5, 0.95)
    vol = rng.integers(0, 1000, (50, 90, 60)).astype(np.float32)
    reamostrado, tam, margem = reamostrar(vol, espacamento, 0.45)
    assert margem > 1e-3, "a sample lies on a border: choose other spacings"
    r = reamostrado.astype(np.float64)
    media = r.mean()
    desvio = r.std(ddof=1)
    normalizado = ((r - media) * (1.0 / (desvio + 0.0000001))).astype(np.float32)
    mascara = (normalizado > np.float32(0.5)).astype(np.uint8)
    mascara[np.abs(normalizado.astype(np.float64) - 0.5) < 1e-4] = 2
    return {
        "tamanho": list(vol.shape[::-1]),
        "espacamento": list(espacamento),
        "origem": [1.5, -2.0, 3.25],
        "entrada": gravar(pasta, "reamostragem_entrada.f32", vol, np.float32),
        "tamanhoReamostrado": tam,
        "reamostrado": gravar(pasta, "reamostragem_saida.f32", reamostrado, np.float32),
        "media": media,
        "desvio": desvio,
        "normalizado": gravar(pasta, "reamostragem_normalizado.f32", normalizado, np.float32),
        "modelo": "canal_limiar.onnx",
        "mascara": gravar(pasta, "reamostragem_mascara.u8", mascara, np.uint8),
    }


def caso_tubo(pasta):
    """The canal generation's phantom: a bright tube (2000) along x in a
    signed 16-bit volume of 0s, spacing (0.9, 0.8, 1.1), through the
    identity plus threshold model: resampled to 0.45 mm, normalised, canal
    where above 0.5 (2 where too close to call)."""
    espacamento = (0.9, 0.8, 1.1)
    nz, ny, nx = 24, 30, 36
    z, y = np.meshgrid(np.arange(nz) * espacamento[2], np.arange(ny) * espacamento[1], indexing="ij")
    dentro = (z - 12.0) ** 2 + (y - 11.0) ** 2 <= 3.2**2
    vol = np.zeros((nz, ny, nx), np.int16)
    vol[:, :, 4 : nx - 4][dentro] = 2000
    reamostrado, tam, _ = reamostrar(vol.astype(np.float32), espacamento, 0.45)
    r = reamostrado.astype(np.float64)
    normalizado = ((r - r.mean()) * (1.0 / (r.std(ddof=1) + 0.0000001))).astype(np.float32)
    mascara = (normalizado > np.float32(0.5)).astype(np.uint8)
    mascara[np.abs(normalizado.astype(np.float64) - 0.5) < 1e-4] = 2
    return {
        "tamanho": [nx, ny, nz],
        "espacamento": list(espacamento),
        "origem": [4.5, -7.25, 12.0],
        "entrada": gravar(pasta, "tubo_entrada.s16", vol, np.int16),
        "modelo": "canal_limiar.onnx",
        "tamanhoReamostrado": tam,
        "mascara": gravar(pasta, "tubo_mascara.u8", mascara, np.uint8),
    }


# The bands' voxel columns [x0, x1). Every edge of the bands lies where the
# 0.45 mm samples (at 0, 1.5, 3, ... voxels) never mix a band with the 0s
# around it (no edge between voxels 3m + 1 and 3m + 2), so no thin shell of
# a lower band's class wraps a denser band.
FAIXAS_X = [(6, 18), (22, 34), (39, 51), (54, 66), (70, 82)]


def fantoma_dental(nx=100, ny=60, nz=40):
    """The dental phantom (0.3 mm, signed 16 bits, (z, y, x)): five bands
    of the band model's densities side by side along x, 600 to 2200, and a
    block of exactly 200 (the skull reference) after them, in 0s. The
    window tests build the same volume in code."""
    vol = np.zeros((nz, ny, nx), np.int16)
    for k, (x0, x1) in enumerate(FAIXAS_X):
        vol[9:33, 10:49, x0:x1] = int(CENTROS_HU[k + 1])
    vol[9:33, 10:49, 86:96] = 200
    return vol


def caso_dental(pasta):
    """The dental pipeline on the phantom: resampled to 0.45 mm (sizes
    truncated: 100 x 0.3 / 0.45 gives 66), the band model in one window,
    nearest neighbour back to the 0.3 mm grid (ITK's rule: index rounded
    half up, 0 past the last resampled voxel's half). 255 marks a voxel
    too close to call (two classes' scores within 16)."""
    espacamento = (0.3, 0.3, 0.3)
    vol = fantoma_dental()
    reamostrado, tam, margem = reamostrar(vol.astype(np.float32), espacamento, 0.45, truncar=True)
    assert margem > 1e-3
    pontos = faixas_hu(reamostrado)
    ordem = np.sort(pontos, axis=0)
    rotulos = np.argmax(pontos, axis=0).astype(np.uint8)
    rotulos[(ordem[-1] - ordem[-2]) < 16] = 255
    # Back: voxel i of an axis at index i x 0.3 / 0.45 of the labels.
    indices = []
    for a, n in enumerate(vol.shape[::-1]):
        c = np.arange(n) * espacamento[a] / 0.45
        dentro = (c >= -0.5) & (c < tam[a] - 0.5)
        indices.append((np.clip(np.floor(c + 0.5).astype(int), 0, tam[a] - 1), dentro))
    (ix, dx), (iy, dy), (iz, dz) = indices
    volta = rotulos[iz[:, None, None], iy[None, :, None], ix[None, None, :]]
    volta = np.where(dz[:, None, None] & dy[None, :, None] & dx[None, None, :], volta, 0).astype(np.uint8)
    return {
        "tamanho": list(vol.shape[::-1]),
        "espacamento": list(espacamento),
        "origem": [1.5, -2.0, 3.0],
        "entrada": gravar(pasta, "dental_entrada.s16", vol, np.int16),
        "modelo": "faixas_hu.onnx",
        "config": "faixas_hu.json",
        "tamanhoReamostrado": tam,
        "reamostrado": gravar(pasta, "dental_reamostrado.f32", reamostrado, np.float32),
        "rotulosReamostrados": gravar(pasta, "dental_rotulos_045.u8", rotulos, np.uint8),
        "rotulos": gravar(pasta, "dental_rotulos.u8", volta, np.uint8),
    }


def dental(pasta):
    """The band model as the dental model of a data folder's "onnx/"."""
    modelo_faixas_hu(os.path.join(pasta, "dental_segmentator_inference.onnx"))
    gravar_json(
        os.path.join(pasta, "dental_segmentator_inference.json"),
        {"num_classes": 6, "patch_size": [128, 160, 112], "spacing_target": [0.45, 0.45, 0.45]},
    )


def banco(pasta):
    """Two 3 x 3 x 3 layers, 1 -> 8, ReLU, 8 -> 6: about the work of a
    small segmentation network per voxel, for the timing of the stitching
    against the model's own run."""
    rng = np.random.default_rng(SEMENTE + 4)
    w1 = rng.uniform(-0.5, 0.5, (8, 1, 3, 3, 3))
    b1 = rng.uniform(-0.1, 0.1, 8)
    w2 = rng.uniform(-0.5, 0.5, (6, 8, 3, 3, 3))
    b2 = rng.uniform(-0.1, 0.1, 6)
    nos = [
        helper.make_node("Conv", ["input", "w1", "b1"], ["h"], kernel_shape=[3] * 3, pads=[1] * 6),
        helper.make_node("Relu", ["h"], ["r"]),
        helper.make_node("Conv", ["r", "w2", "b2"], ["output"], kernel_shape=[3] * 3, pads=[1] * 6),
    ]
    salvar_modelo(os.path.join(pasta, "duas_camadas.onnx"), nos, [("w1", w1), ("b1", b1), ("w2", w2), ("b2", b2)], 6)
    gravar_json(
        os.path.join(pasta, "duas_camadas.json"),
        {"num_classes": 6, "patch_size": [128, 160, 112], "spacing_target": [0.45, 0.45, 0.45]},
    )


def main(argv):
    if len(argv) == 3 and argv[1] in ("--banco", "--dental"):
        os.makedirs(argv[2], exist_ok=True)
        (banco if argv[1] == "--banco" else dental)(argv[2])
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    pasta = argv[1]
    os.makedirs(pasta, exist_ok=True)
    conv = modelos(pasta)
    manifesto = {
        "janela": casos_janela(pasta, conv),
        "canal": casos_canal(pasta, conv),
        "reamostragem": caso_reamostragem(pasta),
        "tubo": caso_tubo(pasta),
        "dental": caso_dental(pasta),
    }
    # Written last: its presence says that every file before it is whole.
    gravar_json(os.path.join(pasta, "referencias.json"), manifesto)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
