// The special-geometry dialog's textures: the gallery of the texture
// folder, importing a picture into it, laying a picture over the preview
// and taking it off again.
#include "panels/CfrmGeometriaEspecial.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "stores/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVariant>

#include <vtkActor.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkTexture.h>
#include <vtkTextureMapToPlane.h>

namespace {

// Ties a gallery button to its picture: carregarTexturas writes the absolute path under this key,
// and the click handler and the check marks read it back. A button without it would do nothing
// when clicked.
const char* const kPropriedadeCaminho = "texturePath";

QStringList filtrosGaleria() {
    return {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
            QStringLiteral("*.bmp"), QStringLiteral("*.tif"), QStringLiteral("*.tiff")};
}

/// The picture as a 48 x 48 icon, decoded by the checked readers; an empty
/// icon for a picture they refuse.
QIcon iconeTextura(const QString& caminho) {
    QImage lida;
    // A refused picture still gets its button in the gallery, just without an icon; the warning
    // comes when it is clicked and aplicarTextura tries to read it.
    if (!filtrosImagem::abreImagem(caminho, &lida) || lida.isNull()) return QIcon();
    // The longer side becomes 48 and the proportions stay: a 200 x 100 picture becomes 48 x 24.
    return QIcon(QPixmap::fromImage(lida.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Both sides are made absolute first, so a relative path and a full one to the same file compare
// equal. The comparison is of text alone: links are not followed.
bool mesmoCaminho(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString CfrmGeometriaEspecial::pastaTexturas() {
    // Goes through the same path translation as the texture paths stored in presets, so a preset's
    // picture and its gallery button can match.
    return configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/3d/texturas"));
}

// Called once, after the controls exist. The group has to be created before carregarTexturas,
// which walks its buttons.
void CfrmGeometriaEspecial::construirTexturas() {
    // The red X of the remove button.
    QPixmap x(48, 48);
    // A new QPixmap holds undefined pixels, so it is cleared before the cross is drawn.
    x.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is made into an icon; a pixmap should
        // not be used while it is still being painted on.
        QPainter p(&x);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(210, 0, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(10, 10, 38, 38);
        p.drawLine(38, 10, 10, 38);
    }
    ui->btnRemoverTextura->setIcon(QIcon(x));
    grupoTexturas = new QButtonGroup(this);
    grupoTexturas->setExclusive(true);
    carregarTexturas();
    // Connected to the group, not to single buttons, so it survives each refill of the gallery.
    // idClicked follows the user's clicks, not setChecked, so updating the check marks does not
    // lay the texture again.
    connect(grupoTexturas, &QButtonGroup::idClicked, this, &CfrmGeometriaEspecial::selecionarTexturaSelecionada);
    connect(ui->btnRemoverTextura, &QToolButton::clicked, this, &CfrmGeometriaEspecial::removerTextura);
}

// Drops the old buttons and spacers, lists the folder again and marks the current texture. The
// buttons are deleted at once, so this must not run from inside a gallery button's own click.
void CfrmGeometriaEspecial::carregarTexturas() {
    QHBoxLayout* l = ui->textureLayout;
    // Releases the width demanded by the previous fill, which would otherwise hold while the row
    // is rebuilt.
    ui->textureHost->setMinimumWidth(0);
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
    // loop.
    for (QAbstractButton* b : grupoTexturas->buttons()) {
        l->removeWidget(b);
        grupoTexturas->removeButton(b);
        delete b;
    }
    // The stretches of the previous fill remain after the buttons are gone and would pile up at
    // each refill. Going from the end matters because takeAt shifts the later items down: two
    // stretches are taken at 1, then at 0.
    for (int k = l->count() - 1; k >= 0; --k)
        if (l->itemAt(k)->spacerItem()) delete l->takeAt(k);
    // Together with the stretch added after the last button, this keeps a short row centred.
    l->insertStretch(0);
    // Without QDir::CaseSensitive the name filters ignore case, as the
    // file system the pictures were named on did: "A.PNG" is listed too.
    const QFileInfoList arquivos =
        QDir(pastaTexturas()).entryInfoList(filtrosGaleria(), QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& f : arquivos) {
        auto* b = new QToolButton(ui->textureHost);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(52, 54);
        b->setIconSize(QSize(48, 48));
        b->setIcon(iconeTextura(f.absoluteFilePath()));
        b->setToolTip(f.fileName());
        b->setProperty(kPropriedadeCaminho, f.absoluteFilePath());
        b->setStyleSheet(
            QStringLiteral("QToolButton { border: 1px solid transparent; padding: 1px; }"
                           "QToolButton:hover { border: 1px solid #777777; }"
                           "QToolButton:checked { border: 2px solid #2b9fff; }"));
        grupoTexturas->addButton(b);
        l->addWidget(b);
    }
    l->addStretch();
    l->activate();
    // The minimum width is that of the whole row, so a long gallery scrolls inside its area
    // instead of being squeezed.
    ui->textureHost->setMinimumWidth(l->sizeHint().width());
    // Only ever widens: a host of 400 with a row of 700 becomes 700, with a row of 300 it stays
    // 400.
    ui->textureHost->resize(std::max(ui->textureHost->width(), l->sizeHint().width()), ui->textureHost->height());
    atualizarBotoesTextura();
}

void CfrmGeometriaEspecial::atualizarBotoesTextura() {
    ui->btnRemoverTextura->setEnabled(!caminhoTextura.isEmpty());
    // An exclusive group keeps one button checked: none may be, here.
    grupoTexturas->setExclusive(false);
    for (QAbstractButton* b : grupoTexturas->buttons()) {
        const QString caminho = b->property(kPropriedadeCaminho).toString();
        // With no current texture every button ends unchecked, and so it does for a texture lying
        // outside the gallery folder.
        b->setChecked(!caminhoTextura.isEmpty() && mesmoCaminho(caminho, caminhoTextura));
    }
    grupoTexturas->setExclusive(true);
}

bool CfrmGeometriaEspecial::gerarCoordenadasTextura(vtkActor* ator) {
    // SafeDownCast gives null for null as well as for another type, so one test of `superficie`
    // below covers a missing actor, a missing mapper and a surface that is not poly data.
    auto* mapper = ator ? vtkPolyDataMapper::SafeDownCast(ator->GetMapper()) : nullptr;
    vtkPolyData* superficie = mapper ? vtkPolyData::SafeDownCast(mapper->GetInputDataObject(0, 0)) : nullptr;
    // The automatic plane needs three points; an empty preview has none.
    if (!superficie || superficie->GetNumberOfPoints() < 3) return false;
    vtkNew<vtkTextureMapToPlane> plano;
    plano->SetInputData(superficie);
    plano->Update();
    vtkDataArray* coordenadas = plano->GetOutput()->GetPointData()->GetTCoords();
    if (!coordenadas) return false;
    // The coordinates are written into the surface the mapper already draws, so the actor keeps
    // its mapper. They belong to that surface: a newly built one needs this method again before a
    // texture can show.
    superficie->GetPointData()->SetTCoords(coordenadas);
    superficie->Modified();
    return true;
}

// Leaves caminhoTextura alone; recording the path is the caller's task. The picture is read before
// the actor is changed, so an unreadable one leaves the former texture in place.
bool CfrmGeometriaEspecial::aplicarTextura(const QString& caminho, bool renderizar) {
    CVolumeCTR* e = estudo();
    if (caminho.isEmpty() || !e || !e->elementos) return false;
    const int i = elementoAtual();
    CAtor* a = i < 0 ? nullptr : e->elementos->elemento(i);
    // Coordinates come first: without them a texture has no position on the surface, so there is
    // no use in decoding the picture.
    if (!a || !a->ator || !gerarCoordenadasTextura(a->ator)) return false;
    vtkSmartPointer<vtkImageData> imagem = filtrosImagem::abreImagem(caminho);
    if (!imagem) {
        gravarLog(QStringLiteral("CfrmGeometriaEspecial: texture not read: %1").arg(caminho));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("O formato da imagem selecionada nao e suportado."),
                                 QStringLiteral("The selected image format is not supported.")),
                     textoIdioma(QStringLiteral("Textura"), QStringLiteral("Texture")));
        return false;
    }
    vtkNew<vtkTexture> textura;
    textura->SetInputData(imagem);
    textura->InterpolateOn();
    // The actor takes its own reference, so the texture outlives the local vtkNew.
    a->ator->SetTexture(textura);
    if (renderizar) e->renderizar3d();
    return true;
}

void CfrmGeometriaEspecial::selecionarTexturaSelecionada() {
    QAbstractButton* b = grupoTexturas->checkedButton();
    if (!b) return;
    const QString caminho = b->property(kPropriedadeCaminho).toString();
    // The path is recorded only once the picture lies on the surface, so a click on an unreadable
    // one does not change what a preset would store.
    if (caminho.isEmpty() || !aplicarTextura(caminho, true)) return;
    caminhoTextura = caminho;
    atualizarBotoesTextura();
}

// Acts on the actor only. The callers clear caminhoTextura themselves; while it is set, the
// buttons and a saved preset still refer to the picture.
void CfrmGeometriaEspecial::tirarTexturaPreview() {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos) return;
    const int i = elementoAtual();
    if (CAtor* a = i < 0 ? nullptr : e->elementos->elemento(i); a && a->ator) a->ator->SetTexture(nullptr);
    e->renderizar3d();
}

// The picture's file stays in the folder and in the gallery, ready to be chosen again.
void CfrmGeometriaEspecial::removerTextura() {
    tirarTexturaPreview();
    caminhoTextura.clear();
    atualizarBotoesTextura();
}

void CfrmGeometriaEspecial::importarTextura() {
    const QString titulo = textoIdioma(QStringLiteral("Importar textura"), QStringLiteral("Import texture"));
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = titulo;
    pedido.filtros = textoIdioma(QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.tif *.tiff);;Todos (*)"),
                                 QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.tif *.tiff);;All (*)"))
                         .split(QStringLiteral(";;"));
    const QString escolhido = escolherArquivoUsuario(pedido);
    if (escolhido.isEmpty()) return;
    // Rebuilds at once instead of through the timer, since the steps below need a preview surface
    // now. It comes after the file choice, so cancelling costs no rebuild.
    atualizarGeometria();
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos || indiceElemento < 0 || indiceElemento >= e->elementos->elementos.size()) return;
    const auto avisar = [&titulo](const QString& pt, const QString& en) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso, textoIdioma(pt, en), titulo);
    };
    const int i = elementoAtual();
    CAtor* a = i < 0 ? nullptr : e->elementos->elemento(i);
    // Checked before anything is copied, so a surface that cannot take a texture leaves no new
    // file in the folder.
    if (!a || !gerarCoordenadasTextura(a->ator)) {
        avisar(QStringLiteral("A geometria criada nao possui dados VTK PolyData para receber textura."),
               QStringLiteral("The created geometry has no VTK PolyData to receive a texture."));
        return;
    }
    const QString pasta = pastaTexturas();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta)) {
        avisar(QStringLiteral("Nao foi possivel criar a pasta de texturas."),
               QStringLiteral("The texture folder could not be created."));
        return;
    }
    // The copy takes one safe component of the chosen name; a picture of
    // that name already there (whatever its case) is the one used.
    const QString nome = ozra::plataforma::nomeArquivoSeguro(QFileInfo(escolhido).fileName());
    QString alvo = QDir(pasta).absoluteFilePath(nome);
    const QString existente = ozra::plataforma::encontrarSemCaixa(alvo);
    // The name decides, not the contents: choosing "Wood.PNG" while the folder holds "wood.png"
    // lays the folder's picture and copies nothing.
    if (!existente.isEmpty() && QFileInfo(existente).isFile()) {
        alvo = QFileInfo(existente).absoluteFilePath();
    } else {
        QString erro;
        if (!ozra::plataforma::copiarArquivoSeguro(escolhido, alvo, true, &erro)) {
            gravarLog(QStringLiteral("CfrmGeometriaEspecial: %1 not copied to %2: %3").arg(escolhido, alvo, erro));
            avisar(QStringLiteral("Nao foi possivel copiar a textura para a pasta padrao."),
                   QStringLiteral("The texture could not be copied to the default folder."));
            return;
        }
    }
    // aplicarTextura has already told the user when the picture could not be read, so there is no
    // second warning here.
    if (!aplicarTextura(alvo, true)) return;
    // Set before the gallery is refilled, so the new picture's button comes up checked.
    caminhoTextura = alvo;
    carregarTexturas();
    atualizarBotoesTextura();
}
