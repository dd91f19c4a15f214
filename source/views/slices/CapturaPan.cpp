// Pictures of the panoramic and cross-section panes at physical size.
#include "views/slices/PanControle.h"

#include "app/CConfiguracaoGlobal.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include <QStringList>

#include <vtkImageSlice.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace {

/// The sharpening of a capture: the pane's pair while the older sharpening
/// is in force and the pane's is on.
NitidezCaptura nitidezCaptura(const CVolumeCTR* estudo, bool ativa, int raio, double quantidade) {
    // Either the setting or an angulation mode of 0 brings the older sharpening into force. In
    // other cases the default-made value is returned and the pane's pair is ignored.
    const bool antigo = configuracaoGlobal()->valor(QStringLiteral("SharpenAntigo")) == QLatin1String("S") ||
                        (estudo && estudo->modoAngulacao == 0);
    NitidezCaptura n;
    if (antigo && ativa) {
        n.raio = raio;
        n.quantidade = quantidade;
    }
    return n;
}

}  // namespace

// Drops the last four characters as the extension, so "scan.jpg" gives "scan_L.jpg" and
// "scan_R.jpg"; a name of four characters or fewer is kept whole.
QStringList PanControle::nomesCapturaAtm(const QString& arquivo) {
    const QString base = arquivo.size() > 4 ? arquivo.left(arquivo.size() - 4) : arquivo;
    return {base + QStringLiteral("_L.jpg"), base + QStringLiteral("_R.jpg")};
}

// Returns the paths really written, so a failed picture is missing from the list and an early exit
// gives an empty one.
QStringList PanControle::capturarPan(const QString& arquivo, int escala) {
    QStringList escritos;
    vtkRenderWindow* janela = janelaRenderPan;
    if (!janela || !rendererPan || arquivo.isEmpty()) return escritos;
    IEventListener* ouvinte = m_estudo ? m_estudo->listener : nullptr;
    const NitidezCaptura n = nitidezCaptura(m_estudo, nitidezPanAtiva(), raioNitidezPan(), quantidadeNitidezPan());
    double b[6] = {0, 0, 0, 0, 0, 0};
    if (atorPan) atorPan->GetBounds(b);
    // The picture shows the panoramic without the band and the current cut.
    desenharLinhasCorte(false);
    janela->Render();
    // The picture's height runs along the actor's x extent and its width along y, both times the
    // scale.
    const double alto = (b[1] - b[0]) * escala;
    if (modoAtm() && series == 2) {
        // The block starts are read just after this call, so it has to come first.
        posicionarBlocosAtm();
        const QStringList nomes = nomesCapturaAtm(arquivo);
        const double inicios[2] = {inicioAtm1, inicioAtm2};
        for (int i = 0; i < 2; ++i) {
            // Corner order is x, y of the lower corner, then x, y of the upper one. A start of 10
            // cuts y from 10 to 52, which matches the width of 42 times the scale.
            const double bloco[6] = {b[0], inicios[i], b[1], inicios[i] + 42, -1, -1};
            if (recortarParaVideo(nomes[i], escala, janela, rendererPan, alto, 42.0 * escala, bloco, ouvinte, n, this))
                escritos << nomes[i];
        }
    } else if (recortarParaVideo(arquivo, escala, janela, rendererPan, alto, (b[3] - b[2]) * escala, nullptr, ouvinte,
                                 n, this)) {
        escritos << arquivo;
    }
    // Reached whether or not a picture was written, so the pane gets its cut lines back.
    desenharLinhasCorte(true);
    janela->Render();
    return escritos;
}

bool PanControle::capturarCortes(const QString& arquivo, int escala) {
    vtkRenderWindow* janela = janelaRenderCortes;
    if (!janela || !rendererCortes || arquivo.isEmpty()) return false;
    const NitidezCaptura n =
        nitidezCaptura(m_estudo, nitidezCortesAtiva(), raioNitidezCortes(), quantidadeNitidezCortes());
    // The height is passed before the width, as in the panoramic's calls.
    return recortarParaVideo(arquivo, escala, janela, rendererCortes, linhas * alturaCorte * escala,
                             (colunas * larguraCorte + 1) * escala, nullptr, m_estudo ? m_estudo->listener : nullptr, n,
                             this);
}
