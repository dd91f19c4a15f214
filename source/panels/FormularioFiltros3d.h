#pragma once
// The form of the 3D filters panel ("CFiltros3d", 294 x 1160), built in
// code: the accordion headers and their sections top to bottom (filters,
// lights, landmark points, the three lifelike-render sections, a filler),
// and in the filters section the favourites tree, the gallery tree and the
// filter properties frame `frameFiltro` with its sliders. Texts that hold
// "Portuguese||English" are split by the window's screen translation.

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableView;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

struct FormularioFiltros3d {
    QVBoxLayout* verticalLayout = nullptr;
    QPushButton* btnACCFiltros = nullptr;
    QFrame* fmACFiltros = nullptr;
    QTreeWidget* twFavoritos = nullptr;
    QTreeWidget* twFiltros = nullptr;
    QFrame* holdFltPrincipal = nullptr;
    QFrame* frameFiltro = nullptr;
    QLabel* lblMsgShift = nullptr;
    QSlider* sldShift = nullptr;
    QLabel* lblDensidade = nullptr;
    QCheckBox* chkAjusteFino = nullptr;
    QSlider* sldShiftAltura = nullptr;
    QLabel* lblTransparencia = nullptr;
    QSlider* sldShiftPaciente = nullptr;
    QLabel* lblMsgShift_2 = nullptr;
    QPushButton* btnShiftPadrao = nullptr;
    QSlider* sldReducaoRuido = nullptr;
    QLabel* label_12 = nullptr;
    QLabel* lblRuido = nullptr;
    QSlider* sldGaussian = nullptr;
    QLabel* label_11 = nullptr;
    QLabel* lblSuavizacao = nullptr;
    QPushButton* btnCorFundo = nullptr;
    QSlider* sldTamEsfera = nullptr;
    QCheckBox* chkPosicaoCirculo = nullptr;
    QCheckBox* chkPosicaoLinhas = nullptr;

    QPushButton* btnACCLuzes = nullptr;
    QWidget* wgACLuzes = nullptr;
    QLabel* label_14 = nullptr;
    QSpinBox* txtLuzX = nullptr;
    QSpinBox* txtLuzY = nullptr;
    QSpinBox* txtLuzZ = nullptr;
    QSlider* sldLuzX = nullptr;
    QSlider* sldLuzY = nullptr;
    QSlider* sldLuzZ = nullptr;
    QPushButton* btnAplicarLuz = nullptr;
    QPushButton* btnResetLuzes = nullptr;

    QPushButton* btnACCPontos = nullptr;
    QFrame* fmACPontos = nullptr;
    QPushButton* btnAdicionarAnalise = nullptr;
    QPushButton* btnLimparPlanosERecorte = nullptr;
    QFrame* fmACCOcupa_2 = nullptr;
    QLabel* label_8 = nullptr;
    QLineEdit* txtPesquisarPonto = nullptr;
    QTableView* grdPontos = nullptr;
    QLabel* lblPontos = nullptr;

    QPushButton* btnACCSolumbraAparencia = nullptr;
    QPushButton* btnACCSolumbraLuzes = nullptr;
    QPushButton* btnACCSolumbraCamera = nullptr;
    QFrame* fmACCSolumbraAparencia = nullptr;
    QFrame* fmACCSolumbraLuzes = nullptr;
    QFrame* fmACCSolumbraCamera = nullptr;
    QVBoxLayout* layoutACCSolumbraAparencia = nullptr;
    QVBoxLayout* layoutACCSolumbraLuzes = nullptr;
    QVBoxLayout* layoutACCSolumbraCamera = nullptr;
    QFrame* fmACCOcupa = nullptr;

    /// Builds the controls into `painel` (named "CFiltros3d").
    void montar(QWidget* painel);
};
