/*
 * Joins several captures into one picture in two stages: the public functions work out each
 * picture's top-left corner from the sizes of its neighbours, then pintar sizes the canvas from
 * those corners and draws. Null pictures measure 0 x 0 in the arithmetic and are skipped when
 * painting, but the gaps reserved around them stay. Choosing which slice pane takes which place is
 * a separate lookup in ordemJunta, and nothing is kept between calls.
 */
#include "mainwindow/ui/ImagemJunta.h"

#include <QPainter>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kVao = 10;

// Borrows the picture through a pointer, so the picture must live until pintar returns.
struct Peca {
    const QImage* imagem;
    int x, y;
};

/// The pictures painted at their places on a black picture just large
/// enough for all of them.
QImage pintar(std::initializer_list<Peca> pecas, QImage::Format formato) {
    // The canvas starts at (0, 0) and grows to the farthest right and bottom edges, so corners
    // must not be negative. Pictures of 400 x 300 at (0, 0) and 200 x 100 at (410, 0) give 610 x
    // 300.
    int largura = 0, altura = 0;
    for (const Peca& p : pecas) {
        if (p.imagem->isNull()) continue;
        largura = std::max(largura, p.x + p.imagem->width());
        altura = std::max(altura, p.y + p.imagem->height());
    }
    if (largura <= 0 || altura <= 0) return QImage();
    QImage tela(largura, altura, formato);
    tela.fill(Qt::black);
    QPainter pintor(&tela);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Peca& p : pecas)
        if (!p.imagem->isNull()) pintor.drawImage(p.x, p.y, *p.imagem);
    return tela;
}

int larg(const QImage& i) {
    return i.isNull() ? 0 : i.width();
}
int alt(const QImage& i) {
    return i.isNull() ? 0 : i.height();
}

}  // namespace

OrdemJunta ordemJunta(int disposicao) {
    switch (disposicao) {
        case 7: return {1, 3, 2, true};
        case 6: return {2, 3, 1, true};
        case 8: return {3, 1, 2, true};
        default: return {3, 2, 1, false};
    }
}

QImage juntarImagens3d(const QImage& t, const QImage& a, const QImage& b, const QImage& c, bool deslocado,
                       const QImage& z) {
    const int desloc = deslocado ? 1 : 0;
    // Taking the wider of t and b keeps the right column clear of both. With t 400 wide and b 300,
    // a starts at 410; when shifted, b spans 400 to 700 and c starts at 710.
    const int xDireita = std::max(larg(t), larg(b)) + kVao;
    if (!z.isNull()) {
        const int yBaixo = std::max({alt(t), alt(z), alt(a)}) + kVao;
        return pintar({{&t, 0, 0},
                       {&z, larg(t) + kVao, 0},
                       {&a, larg(t) + larg(z) + 2 * kVao, 0},
                       {&b, desloc * larg(t), yBaixo},
                       {&c, xDireita + desloc * larg(b), yBaixo}},
                      QImage::Format_ARGB32);
    }
    const int yBaixo = std::max(alt(t), alt(a)) + kVao;
    return pintar(
        {{&t, 0, 0}, {&a, xDireita, 0}, {&b, desloc * larg(t), yBaixo}, {&c, xDireita + desloc * larg(b), yBaixo}},
        QImage::Format_ARGB32);
}

QImage juntarImagensPan(const QImage& p, const QImage& x, const QImage& k, const QImage& s, const QImage& co,
                        const QImage& r) {
    const int topo = larg(p) + larg(x) + kVao;
    const bool baixo = !s.isNull() || !co.isNull();
    const int vaoBaixo = !s.isNull() && !co.isNull() ? kVao : 0;
    const int larguraBaixo = larg(co) + vaoBaixo + larg(s);
    // The top row is as tall as its taller picture: the cross-sections
    // never cover the axial one.
    const int alturaTopo = std::max(alt(p), alt(x));
    // Height down to the last row above r. With a top row of 300, k 200 high and a bottom row of
    // 150, k starts at 310, the bottom row at 520, the block ends at 670 and r starts at 680.
    const int bloco = alt(k) + alturaTopo + (baixo ? std::max(alt(s), alt(co)) + 2 * kVao : kVao);
    const int largura = std::max({topo, larguraBaixo, larg(k), larg(r)});
    const int x0 = (largura - topo) / 2;
    const int x1 = (largura - larguraBaixo) / 2;
    const int y1 = alt(k) + alturaTopo + 2 * kVao;
    const QImage nada;
    return pintar({{&p, x0, 0},
                   {&x, x0 + larg(p) + kVao, 0},
                   {&k, (largura - larg(k)) / 2, alturaTopo + kVao},
                   {baixo ? &s : &nada, x1, y1},
                   {baixo ? &co : &nada, x1 + larg(s) + vaoBaixo, y1},
                   {&r, (largura - larg(r)) / 2, bloco + kVao}},
                  QImage::Format_RGB32);
}
