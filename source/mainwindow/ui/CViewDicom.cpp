/*
 * Places two 3D views side by side with a column of buttons between them, and turns both when one
 * is pressed. The constructor reads the selected element once to decide what the right view holds;
 * nothing here follows a later change of selection. girarE goes by the sender's object name, so
 * the names in the button table must match those it compares.
 */
#include "mainwindow/ui/CViewDicom.h"

#include "portas/IEstudoRotinas.h"

#include <QVTKOpenGLStereoWidget.h>
#include <QPushButton>
#include <QVBoxLayout>

CViewDicom::CViewDicom(const QString& titulo, QWidget* pai, int) : CGUIGrid(titulo, pai) {
    setMinimumSize(900, 900);
    setWindowTitle(QStringLiteral("Registro"));
    setGeometry(QRect(posicaoSobreJanelaPrincipal(QPoint(450, 70)), size()));
    setObjectName(QStringLiteral("dicomview"));

    auto* meio = new QWidget(this);
    auto* caixa = new QVBoxLayout(meio);
    const struct {
        const char* texto;
        const char* nome;
    } botoes[3] = {{"R", "pbDir"}, {"A", "pbAnt"}, {"L", "pbEsq"}};
    for (const auto& b : botoes) {
        auto* botao = new QPushButton(QString::fromLatin1(b.texto), meio);
        botao->setObjectName(QString::fromLatin1(b.nome));
        connect(botao, &QPushButton::pressed, this, &CGUIGrid::girarE);
        caixa->addWidget(botao);
    }

    IEstudoRotinas* e = estudoRotinas();
    const int selecionado = e ? e->elementoSelecionado() : -1;
    // -1 stands for no study, and an index outside the element count is refused too; the calls
    // below that take the index run only after this check.
    const bool temElemento = e && selecionado >= 0 && selecionado < e->numeroElementos();
    const bool elementoVolume = temElemento && e->elementoEhVolume(selecionado);

    m_estudo = VistaCranio::criar(this, false);
    if (m_estudo.cranio) m_estudo.cranio->receberInteracao3d();
    m_segundo = VistaCranio::criar(this, elementoVolume);
    if (m_segundo.cranio) {
        m_segundo.cranio->receberInteracao3d();
        // A mesh element stands alone in the right window.
        if (temElemento && !elementoVolume) {
            m_segundo.cranio->adicionarAtorElemento(selecionado);
            m_segundo.cranio->ocultarVolume();
        }
    }
    adicionarLinha(m_estudo.widget, meio, m_segundo.widget);
}

CViewDicom::~CViewDicom() = default;

void CViewDicom::girarE() {
    const QString nome = sender() ? sender()->objectName() : QString();
    // Stays zero when there is no sender or it is none of the three buttons, and then neither view
    // turns.
    char vista = 0;
    if (nome == QLatin1String("pbDir")) vista = 'R';
    if (nome == QLatin1String("pbAnt")) vista = 'A';
    if (nome == QLatin1String("pbEsq")) vista = 'L';
    if (!vista) return;
    // A view without a cranio is passed over, so the other one still turns.
    for (VistaCranio* v : {&m_estudo, &m_segundo})
        if (v->cranio) {
            v->cranio->vistaPadrao(vista);
            v->cranio->renderizar();
        }
}
