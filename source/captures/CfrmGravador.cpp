/*
 * Builds a three-tab window over the open study and carries out what its buttons ask: write the
 * volume files into the case folder, copy them to a CD destination, write a derived DICOM series,
 * or publish the study. The tick boxes and the compression slider are the shared state, which the
 * actions read at the moment they run. The destination path lives in the text of m_lblLocal:
 * atualizar composes it, and criar and exportarParaDicom read it back, so they call atualizar
 * first. gerarVolumes does the volume export for the Generate buttons and for criar. The settings
 * are read in the constructor and written back by gerarVolumes.
 */
#include "captures/CfrmGravador.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "captures/PublicacaoCaso.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/CompactacaoPacote.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "portas/IEventListener.h"
#include "stores/CBuildPST.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "volume/CVolumeCTR.h"
#include "volume/ExportacaoSerieDicom.h"
#include "volume/ReferencialPaciente.h"

#include <vtkSmartVolumeMapper.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using Botao = CInteracaoUsuario::Botao;

// Texts of this window are written as one UTF-8 literal, Portuguese first, then two bars, then
// English; a text without bars, such as "Zip DICOM", is the same in both.
QString pt(const char* texto) {
    return textoPtEnIdioma(QString::fromUtf8(texto));
}

// Makes a child widget with its object name, and with its text if it is a button, a check box or a
// label. The names are more than labels for debugging: gerar compares the sender's object name
// with "btnGerar" and "btnGerarEzip", so renaming one of those here changes what its click does.
template <class W>
W* novo(QWidget* pai, const char* nome, const char* texto = nullptr) {
    auto* w = new W(pai);
    w->setObjectName(QString::fromLatin1(nome));
    // The test is made at compile time because W may be a class without setText, such as QSlider
    // or QTabWidget; a plain if would not compile for them. A text passed for another class, a
    // QLineEdit for instance, is ignored.
    if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>) {
        if (texto) w->setText(pt(texto));
    }
    return w;
}

QGroupBox* grupo(QWidget* pai, const char* nome, const char* titulo) {
    auto* g = new QGroupBox(pt(titulo), pai);
    g->setObjectName(QString::fromLatin1(nome));
    // The layout installs itself on the box and is owned by it. Code in the constructor relies on
    // it being a QVBoxLayout when it casts g->layout() to add a row.
    new QVBoxLayout(g);
    return g;
}

void aviso(const QString& portugues, const QString& ingles) {
    avisoTraduzido(textoIdioma(portugues, ingles), QString(), QString());
}

void informar(const QString& titulo, const QString& texto) {
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Informacao;
    m.titulo = titulo;
    m.texto = texto;
    mostrarMensagem(m);
}

/// The list of written files, one a line, for a final message.
QString lista(const QStringList& arquivos) {
    return arquivos.join(QLatin1Char('\n'));
}

/// A part of the CD destination made from a case text: without ":", ".",
/// "," and "'" (as the folder names always were), then one safe path
/// component, so a name never reaches another folder.
QString parteSegura(QString texto) {
    // "Clin. A:B" becomes "Clin AB" here. A text that is empty once stripped and trimmed is
    // returned empty, because atualizar tests for that to leave the indication folder out of the
    // path.
    for (QChar c : {QLatin1Char(':'), QLatin1Char('.'), QLatin1Char(','), QLatin1Char('\'')}) texto.remove(c);
    texto = texto.trimmed();
    if (texto.isEmpty()) return texto;
    return ozra::plataforma::nomeArquivoSeguro(texto);
}

/// A tab's page inside a scroll area, so that the window keeps its size
/// when a language's texts need more room than it has.
QWidget* rolavel(QWidget* pagina) {
    // Created without a parent: addTab takes ownership of the scroll area, and setWidget makes the
    // scroll area the owner of the page.
    auto* r = new QScrollArea;
    r->setWidgetResizable(true);
    r->setFrameShape(QFrame::NoFrame);
    r->setWidget(pagina);
    return r;
}

// Opens the program's ini file anew on each call. The callers keep the object in a small block of
// its own, since QSettings writes its pending changes at the latest when it is destroyed.
QSettings configuracoes() {
    return QSettings(configuracaoGlobal()->caminhoIni, QSettings::IniFormat);
}

}  // namespace

// The final slash is needed: atualizar appends the indication and patient folders to this text
// without adding a separator. A base folder "D:/ozra" gives "D:/ozra/CD/".
QString CfrmGravador::pastaCdPadrao() {
    return QDir(configuracaoGlobal()->pastaBase).filePath(QStringLiteral("CD")) + QLatin1Char('/');
}

// The study is received as a callable and not as a pointer; the methods ask for it again through
// estudo() when they run, so the window keeps no pointer to a study between two clicks.
CfrmGravador::CfrmGravador(QWidget* pai, FonteEstudo estudo) : QMainWindow(pai), m_estudo(std::move(estudo)) {
    setObjectName(QStringLiteral("frmGravador"));
    setWindowFlag(Qt::Window);
    resize(441, 471);
    setWindowTitle(QStringLiteral("Publicar/Distribuir"));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* vertical = new QVBoxLayout(central);
    m_abas = novo<QTabWidget>(central, "tabGravador");
    vertical->addWidget(m_abas);
    auto* btnCancelar = novo<QPushButton>(central, "btnCancelar", "Fechar||Close");
    vertical->addWidget(btnCancelar, 0, Qt::AlignRight);
    setCentralWidget(central);

    // Standard.
    auto* padrao = new QWidget;
    padrao->setObjectName(QStringLiteral("tabPadrao"));
    auto* lp = new QVBoxLayout(padrao);
    auto* g4 = grupo(padrao, "groupBox_4", "Compactação||Compression");
    {
        auto* linha = new QHBoxLayout;
        linha->addWidget(novo<QLabel>(g4, "label", "Valores de 0 a 5 :||Values from 0 to 5 :"));
        m_sldCompactacao = novo<QSlider>(g4, "sldCompactacao");
        m_sldCompactacao->setOrientation(Qt::Horizontal);
        // Level 0 means that no compressed file is written; 1 to 5 is the level handed to the
        // export of the compressed one.
        m_sldCompactacao->setRange(0, 5);
        m_sldCompactacao->setPageStep(1);
        linha->addWidget(m_sldCompactacao, 1);
        // Must start as "0", the slider's own starting value: valueChanged is not emitted when the
        // stored level is 0 as well, so nothing else would fill the label.
        m_lblValor = novo<QLabel>(g4, "label_3", "0");
        linha->addWidget(m_lblValor);
        static_cast<QVBoxLayout*>(g4->layout())->addLayout(linha);
    }
    lp->addWidget(g4);
    auto* g1 = grupo(padrao, "groupBox", "Pasta do paciente / _Imagem||Patient folder / _Imagem");
    g1->layout()->addWidget(novo<QLabel>(
        g1, "label_4",
        "* Gera um arquivo do ozra para substituir os DICOMS||* Generates an ozra file to replace the DICOMs"));
    auto* btnGerar = novo<QPushButton>(g1, "btnGerar", "Gerar||Generate");
    g1->layout()->addWidget(btnGerar);
    m_chkOriginal = novo<QCheckBox>(g1, "chkOriginal", "Original (sem alterações)||Original (unchanged)");
    // This choice is not stored in the settings, so each new window starts with it ticked, and
    // cropping is unavailable until the user unticks it.
    m_chkOriginal->setChecked(true);
    m_chkCortar = novo<QCheckBox>(g1, "chkCortar", "Cortar (R.O.I.)||Crop (R.O.I.)");
    m_chkAmbos = novo<QCheckBox>(g1, "chkAmbos", "Gerar Segundo também||Also Generate Second");
    m_chkSomenteCompactado =
        novo<QCheckBox>(g1, "chkSomenteCompactado", "Somente o compactado||Only the compressed file");
    for (QWidget* w : {static_cast<QWidget*>(m_chkOriginal), static_cast<QWidget*>(m_chkCortar),
                       static_cast<QWidget*>(m_chkAmbos), static_cast<QWidget*>(m_chkSomenteCompactado)})
        g1->layout()->addWidget(w);
    lp->addWidget(g1);
    auto* g6 = grupo(padrao, "groupBox_6", "Ezip||Ezip");
    m_chkGeraEZIP = novo<QCheckBox>(g6, "chkGeraEZIP", "Gerar EZIP||Generate EZIP");
    m_chkSomenteEzip = novo<QCheckBox>(g6, "chkSomenteEzip", "Somente o ezip||Only the ezip");
    g6->layout()->addWidget(m_chkGeraEZIP);
    g6->layout()->addWidget(m_chkSomenteEzip);
    g6->layout()->addWidget(novo<QLabel>(
        g6, "label_9", "* Gera um arquivo .ezip para distribuicao||* Generates an .ezip file for distribution"));
    auto* btnGerarEzip = novo<QPushButton>(g6, "btnGerarEzip", "Gerar||Generate");
    g6->layout()->addWidget(btnGerarEzip);
    lp->addWidget(g6);
    lp->addStretch();
    m_abas->addTab(rolavel(padrao), pt("Padrão||Standard"));

    // Advanced.
    auto* avancado = new QWidget;
    avancado->setObjectName(QStringLiteral("tabAvancado"));
    auto* la = new QVBoxLayout(avancado);
    auto* g2 = grupo(avancado, "groupBox_2", "Criar uma cópia||Create a copy");
    g2->layout()->addWidget(novo<QLabel>(g2, "label_2", "Pasta destino :||Destination folder :"));
    m_txtPasta = novo<QLineEdit>(g2, "txtPasta");
    g2->layout()->addWidget(m_txtPasta);
    m_chkSepararDentista =
        novo<QCheckBox>(g2, "chkSepararDentista", "Separar pasta Indicação||Separate Indication folder");
    m_chkSeparaPaciente = novo<QCheckBox>(g2, "chkSeparaPaciente", "Separar pasta Paciente||Separate Patient folder");
    m_lblLocal = novo<QLabel>(g2, "lblLocal");
    // The label holds patient and indication names, which QLabel would render as rich text if they
    // looked like markup. Its text is also the destination path used by criar and
    // exportarParaDicom, so nothing decorative may be added to it.
    m_lblLocal->setTextFormat(Qt::PlainText);
    m_lblLocal->setWordWrap(true);
    m_chkPastaDicom = novo<QCheckBox>(g2, "chkPastaDicom", "Incluir os DICOMS||Include the DICOMs");
    m_chkPrepararCD = novo<QCheckBox>(g2, "chkPrepararCD", "Gravar arquivos em CD/DVD||Write the files to CD/DVD");
    for (QWidget* w : {static_cast<QWidget*>(m_chkSepararDentista), static_cast<QWidget*>(m_chkSeparaPaciente),
                       static_cast<QWidget*>(m_lblLocal), static_cast<QWidget*>(m_chkPastaDicom),
                       static_cast<QWidget*>(m_chkPrepararCD)})
        g2->layout()->addWidget(w);
    g2->layout()->addWidget(novo<QLabel>(g2, "label_5",
                                         "* Copia a pasta _Imagem do paciente para arquivar ou enviar CD||* Copies the "
                                         "patient's _Imagem folder to archive it or send it on CD"));
    auto* btnCriar = novo<QPushButton>(g2, "btnCriar", "Criar||Create");
    g2->layout()->addWidget(btnCriar);
    la->addWidget(g2);
    auto* g5 = grupo(avancado, "groupBox_5", "Reverter DICOM||Revert DICOM");
    auto* btnReverter = novo<QPushButton>(g5, "btnReverter", "Reverter DCM||Revert DCM");
    m_chkCopiarDICOMINFO = novo<QCheckBox>(g5, "chkCopiarDICOMINFO", "Incluir DICOM Info||Include DICOM Info");
    m_chkCopiarDICOMINFO->setChecked(true);
    g5->layout()->addWidget(btnReverter);
    g5->layout()->addWidget(m_chkCopiarDICOMINFO);
    g5->layout()->addWidget(
        novo<QLabel>(g5, "label_7", "* Criar DICOM a partir de um arquivo DQUZ||* Create DICOM from a DQUZ file"));
    la->addWidget(g5);
    la->addStretch();
    m_abas->addTab(rolavel(avancado), pt("Avançado||Advanced"));

    // Internet.
    auto* internet = new QWidget;
    internet->setObjectName(QStringLiteral("tabInternet"));
    auto* li = new QVBoxLayout(internet);
    auto* g3 = grupo(internet, "groupBox_3", " Internet ");
    m_chkPublicar = novo<QCheckBox>(g3, "chkPublicar", "Publicar no ZENTROVA||Publish on ZENTROVA");
    m_chkPublicar->setChecked(true);
    g3->layout()->addWidget(m_chkPublicar);
    g3->layout()->addWidget(novo<QLabel>(
        g3, "label_6", "* Deixa os arquivos disponiveis na internet||* Makes the files available on the internet"));
    auto* btnPublicar = novo<QPushButton>(g3, "btnPublicar", "Publicar||Publish");
    g3->layout()->addWidget(btnPublicar);
    m_chkZipDicom = novo<QCheckBox>(g3, "chkZipDicom", "Zip DICOM");
    g3->layout()->addWidget(m_chkZipDicom);
    {
        auto* linha = new QHBoxLayout;
        linha->addWidget(novo<QLabel>(g3, "label_8", "Compl.:"));
        m_cmbComplemento = novo<QComboBox>(g3, "cmbComplemento");
        // The selected entry becomes the end of the zip archive's name in publicar; the first one
        // is the default.
        m_cmbComplemento->addItems({QStringLiteral("DCM"), QStringLiteral("md"), QStringLiteral("mx"),
                                    QStringLiteral("dicommand"), QStringLiteral("dicommax"), QStringLiteral("mand"),
                                    QStringLiteral("max")});
        // Matches the unticked "Zip DICOM" box; from then on the toggled connection below keeps
        // the two in step.
        m_cmbComplemento->setEnabled(false);
        linha->addWidget(m_cmbComplemento, 1);
        m_lblCodigo = novo<QLabel>(g3, "lblCodigo", "00000");
        m_lblCodigo->setTextFormat(Qt::PlainText);
        m_lblCodigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        linha->addWidget(m_lblCodigo);
        static_cast<QVBoxLayout*>(g3->layout())->addLayout(linha);
    }
    m_chkDFXImagens = novo<QCheckBox>(g3, "chkDFXImagens", "Salvar na Pasta do dicom||Save in dicom folder");
    g3->layout()->addWidget(m_chkDFXImagens);
    m_lblNecessario = novo<QLabel>(g3, "lblNecessario",
                                   "É necessário configurar a pasta imagens no ozra e os complementos no "
                                   "zentrova||You need to configure the images folder in ozra and the add-ons in "
                                   "zentrova");
    m_lblNecessario->setWordWrap(true);
    g3->layout()->addWidget(m_lblNecessario);
    li->addWidget(g3);
    li->addStretch();
    m_abas->addTab(rolavel(internet), pt("Internet||Internet"));
    m_abas->setCurrentIndex(0);
    // The notes wrap, so the window keeps its size whatever the language.
    for (QLabel* l : findChildren<QLabel*>()) l->setWordWrap(true);

    connect(btnCancelar, &QPushButton::clicked, this, &CfrmGravador::cancelar);
    // Connected before the stored level is loaded, so that loading it also updates the number
    // beside the slider and the "only the compressed file" box.
    connect(m_sldCompactacao, &QSlider::valueChanged, this, &CfrmGravador::sldParametros);
    // Both Generate buttons share one slot, and gerarVolumes takes the same path for either; what
    // is written depends on the tick boxes and not on which of the two was pressed.
    connect(btnGerar, &QPushButton::clicked, this, &CfrmGravador::gerar);
    connect(btnGerarEzip, &QPushButton::clicked, this, &CfrmGravador::gerar);
    connect(btnCriar, &QPushButton::clicked, this, &CfrmGravador::criar);
    connect(btnReverter, &QPushButton::clicked, this, &CfrmGravador::exportarParaDicom);
    connect(btnPublicar, &QPushButton::clicked, this, &CfrmGravador::publicar);
    connect(m_chkZipDicom, &QCheckBox::toggled, m_cmbComplemento, &QComboBox::setEnabled);

    // The settings first, so that loading them runs no update.
    CVolumeCTR* e = this->estudo();
    {
        QSettings s = configuracoes();
        s.beginGroup(QStringLiteral("CD"));
        m_txtPasta->setText(s.value(QStringLiteral("pastaCD"), pastaCdPadrao()).toString());
        // Skipped without a study, because the settings key contains the study's scanner name. A
        // stored 3 moves the slider and runs sldParametros: the label shows 3 and the "only the
        // compressed file" box is enabled and ticked. QSlider clamps a stored value outside 0 to
        // 5.
        if (e) m_sldCompactacao->setValue(s.value(chaveCompactacao(), 0).toInt());
        m_chkSeparaPaciente->setChecked(s.value(QStringLiteral("SeparaPaciente"), QStringLiteral("S")).toString() ==
                                        QLatin1String("S"));
        // The choices are stored as "S" or "N", and anything but "S" reads as unticked. The key's
        // spelling has to stay the same here and in gerarVolumes, or the stored choice is no
        // longer found.
        m_chkSepararDentista->setChecked(s.value(QStringLiteral("SeparaIndicaco"), QStringLiteral("N")).toString() ==
                                         QLatin1String("S"));
    }
    connect(m_txtPasta, &QLineEdit::editingFinished, this, qOverload<>(&CfrmGravador::atualizar));
    for (QCheckBox* c : {m_chkSepararDentista, m_chkSeparaPaciente, m_chkOriginal})
        connect(c, &QCheckBox::clicked, this, qOverload<>(&CfrmGravador::atualizar));
    atualizar(QString());

    configuracaoGlobal()->traduzirTela(this);
    setWindowTitle(traduzirChave(configuracaoGlobal()->listaTraducao(), QStringLiteral("Gravador.title"), windowTitle(),
                                 QStringLiteral("Publish/Create CD")));

    // A second volume counts as present when its mapper exists and has data on its first input; a
    // mapper without input gives null here.
    const bool segundo = e && e->mapperVolume2 && e->mapperVolume2->GetInputDataObject(0, 0);
    // The enabled state carries meaning later: gerarVolumes treats a disabled box as unticked, so
    // no second volume is exported when there is none.
    m_chkAmbos->setEnabled(segundo);
    m_chkCortar->setEnabled(e && e->recorteLigado && !m_chkOriginal->isChecked());
    // Repeats the rule of sldParametros for a stored level of 0, where the slider did not move and
    // that slot never ran.
    m_chkSomenteCompactado->setEnabled(m_sldCompactacao->value() != 0);
    // Shows the same text that publicar takes as the base of its output. Without a case the label
    // keeps its zeros.
    if (e && e->caso) m_lblCodigo->setText(configuracaoGlobal()->pastaImagensCodigo(e->caso->seqAtend));
    if (!configuracaoGlobal()->idioma.startsWith(QLatin1String("pt")))
        m_lblNecessario->setText(QStringLiteral("Config image path in ozra and complements at Zentrova!"));
    resize(441, 471);
}

// Gives null when no callable was supplied or when the callable itself returns null, so callers
// test the result before using it.
CVolumeCTR* CfrmGravador::estudo() const {
    return m_estudo ? m_estudo() : nullptr;
}

// The compression level is remembered per scanner: a scanner named "CT/9" uses the key
// "GravarCompactacaoCT_9", and a study without a case uses "GravarCompactacao" alone. The
// constructor reads and gerarVolumes writes through this one method, which keeps the two keys
// equal.
QString CfrmGravador::chaveCompactacao() const {
    CVolumeCTR* e = estudo();
    QString aparelho = e && e->caso ? RegistroCaso::texto(e->caso->aparelho) : QString();
    // A scanner name holding a separator would open a settings subgroup.
    aparelho.replace(QLatin1Char('/'), QLatin1Char('_'));
    aparelho.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("GravarCompactacao") + aparelho;
}

void CfrmGravador::salvar() {}

void CfrmGravador::cancelar() {
    close();
}

// Every move to a level above 0 ticks "only the compressed file" again, even if the user had
// unticked it; the box can be unticked afterwards and stays so until the slider's next move. Back
// at 0 it is unticked and disabled, as there would be no compressed file to keep.
void CfrmGravador::sldParametros(int valor) {
    m_lblValor->setText(QString::number(valor));
    m_chkSomenteCompactado->setEnabled(valor != 0);
    m_chkSomenteCompactado->setChecked(valor != 0);
}

void CfrmGravador::atualizar() {
    atualizar(QString());
}

// Composes the destination as typed folder + indication folder + patient folder and shows it; it
// creates nothing on disk. `subpasta` is a suffix for the patient's folder name, used by criar to
// find a free one, and has an effect just when the patient folder is ticked. With "D:/CD/", no
// indication folder, patient "Ana" and suffix "-1" the label reads "D:/CD/Ana-1_Imagens/".
void CfrmGravador::atualizar(const QString& subpasta) {
    QString indicacao, paciente;
    if (CVolumeCTR* e = estudo(); e && e->caso) {
        if (m_chkSepararDentista->isChecked()) {
            indicacao = parteSegura(RegistroCaso::texto(e->caso->indicacao));
            // The slash is added only to a name that is left after cleaning, so an empty
            // indication produces no doubled separator in the path.
            if (!indicacao.isEmpty()) indicacao += QLatin1Char('/');
        }
        if (m_chkSeparaPaciente->isChecked())
            paciente = parteSegura(RegistroCaso::texto(e->caso->paciente) + subpasta) + QStringLiteral("_Imagens/");
    }
    m_lblLocal->setText(m_txtPasta->text() + indicacao + paciente);
    m_chkCortar->setEnabled(!m_chkOriginal->isChecked());
}

// sender() is null when the slot is called directly and not by a signal; the name is then empty
// and the run counts as not started from a button, which means no final message and no archive.
void CfrmGravador::gerar() {
    const QString origem = sender() ? sender()->objectName() : QString();
    gerarVolumes(origem == QLatin1String("btnGerar") || origem == QLatin1String("btnGerarEzip"));
}

// Writes a small JSON file beside a volume, named after it: "Volume.dquz" gets "Volume.dquz.def".
// It records the case's three angles (0 without a case), the compression level and the two export
// choices. False means the file was not written, with the reason in `erro`.
bool CfrmGravador::gravarDef(const QString& volume, int compactacao, QString* erro) {
    CVolumeCTR* e = estudo();
    QJsonObject o;
    o.insert(QStringLiteral("ax"), e && e->caso ? e->caso->angx : 0.0);
    o.insert(QStringLiteral("ay"), e && e->caso ? e->caso->angy : 0.0);
    o.insert(QStringLiteral("az"), e && e->caso ? e->caso->angz : 0.0);
    o.insert(QStringLiteral("Compactacao"), compactacao);
    o.insert(QStringLiteral("original"), m_chkOriginal->isChecked());
    o.insert(QStringLiteral("cortar"), m_chkCortar->isChecked());
    return ozra::plataforma::gravarArquivoSeguro(volume + QStringLiteral(".def"),
                                                 QJsonDocument(o).toJson(QJsonDocument::Indented), erro);
}

// Starts the packing and returns; the outcome arrives later in the callback. That is why the
// lambda captures just the flag, by value: the local variables here are gone by the time it runs.
void CfrmGravador::iniciarEzip(bool comMensagem) {
    CVolumeCTR* e = estudo();
    if (!e) return;
    // The archive is packed beside the window, which goes on; the user is
    // told once it is whole (or why it is not).
    gerarEzip(this, *e, [comMensagem](bool ok, const QString& arquivo, const QString& erro) {
        // `comMensagem` silences only the success message. A failure is shown in either case, and
        // both outcomes go to the log.
        if (ok) {
            gravarLog(QStringLiteral("[OzraDxViewer] eZip gerado: %1").arg(arquivo));
            if (comMensagem)
                informar(textoIdioma(QStringLiteral("Gerar"), QStringLiteral("Generate")),
                         textoIdioma(QStringLiteral("O arquivo .ezip foi gerado!\n%1"),
                                     QStringLiteral("File .ezip was generated!\n%1"))
                             .arg(arquivo));
            return;
        }
        gravarLog(QStringLiteral("[OzraDxViewer] eZip nao gerado: %1").arg(erro));
        aviso(QStringLiteral("Não foi possível gerar o arquivo .ezip:\n%1").arg(erro),
              QStringLiteral("The .ezip file could not be generated:\n%1").arg(erro));
    });
}

// Exports the volumes chosen by the tick boxes into the case folder and stores the settings.
// `deBotao` adds the .ezip archive and the closing message, which criar does without. True means
// that no volume or .def file failed; false is also returned without a study, for the ezip-only
// choice and when the user declines to overwrite.
bool CfrmGravador::gerarVolumes(bool deBotao) {
    CVolumeCTR* e = estudo();
    if (!e) return false;
    // Ezip-only ends here, before the volume export and before the settings are stored, so a
    // changed slider or folder is not remembered by such a run.
    if (m_chkSomenteEzip->isChecked()) {
        if (deBotao) iniciarEzip(true);
        return false;
    }
    const QString pasta = pastaCasoEstudo(*e);
    QDir().mkpath(pasta);
    const auto volume = [&pasta](const char* nome) {
        return ozra::plataforma::caminhoExistenteOu(QDir(pasta).filePath(QString::fromLatin1(nome) + ".dquz"));
    };
    const QString cheio = volume("Volume");
    // One answer covers the whole run. No and Cancel both leave before any export, so the existing
    // files stay as they were.
    if (QFileInfo::exists(cheio)) {
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Pergunta;
        m.titulo = QApplication::applicationDisplayName();
        m.texto = textoIdioma(QStringLiteral("O arquivo ja existe, sobrepor?"),
                              QStringLiteral("File already exists, overwrite?"));
        m.botoes = Botao::Sim | Botao::Nao | Botao::Cancelar;
        m.padrao = Botao::Sim;
        if (mostrarMensagem(m) != Botao::Sim) return false;
    }
    const int nivel = m_sldCompactacao->value();
    const bool original = m_chkOriginal->isChecked();
    // A box may stay ticked while it is disabled, so both states are tested; the same holds for
    // the second volume below.
    const bool cortar = m_chkCortar->isEnabled() && m_chkCortar->isChecked();
    const bool ambos = m_chkAmbos->isEnabled() && m_chkAmbos->isChecked();
    QStringList escritos, falhas;
    // Exports one volume and then its .def file. The .def comes second so that it is never written
    // for a volume whose export failed. If the .def fails, the volume is still listed as written,
    // but the result is false, which later keeps the full-size file from being removed. Type 0 is
    // used for the main volume and 2 for the second one.
    const auto exportar = [&](const QString& alvo, int n, int tipo) {
        QString erro;
        if (!e->exportarVolume(alvo, n, original, cortar, tipo)) {
            falhas << QStringLiteral("%1: %2").arg(alvo, e->ultimoErro);
            return false;
        }
        escritos << alvo;
        if (!gravarDef(alvo, n, &erro)) {
            falhas << QStringLiteral("%1.def: %2").arg(alvo, erro);
            return false;
        }
        escritos << alvo + QStringLiteral(".def");
        return true;
    };
    // The level is tested too, so that level 0 always takes the branch that writes the full-size
    // file; otherwise a run could write no volume at all.
    const bool somenteCompactado = m_chkSomenteCompactado->isChecked() && nivel > 0;
    if (!somenteCompactado) {
        exportar(cheio, 0, 0);
        if (ambos) exportar(volume("VolumeSec"), 0, 2);
    }
    // With level 3, both volumes wanted and the full-size files kept, the run writes Volume and
    // VolumeSec at level 0, then VolumeComp and VolumeSecComp at level 3, each with its .def.
    if (nivel > 0) {
        const bool comp = exportar(volume("VolumeComp"), nivel, 0);
        if (ambos) exportar(volume("VolumeSecComp"), nivel, 2);
        // The full-size file goes only once its compacted form is whole.
        if (somenteCompactado && comp && QFileInfo::exists(cheio) && !QFile::remove(cheio))
            falhas << QStringLiteral("%1: not removed").arg(cheio);
    }
    // Written once per case folder: an existing dicom.xml is kept, and without a DICOM source
    // folder the step is skipped.
    const QString xml = QDir(pasta).filePath(QStringLiteral("dicom.xml"));
    if (!QFileInfo::exists(xml)) {
        const QString dicom = pastaDicomEstudo(*e);
        if (!dicom.isEmpty() && exportarDicomInfoPasta(xml, dicom)) escritos << xml;
    }
    {
        // Stored before the failures are looked at, so the user's choices are remembered even when
        // a file could not be written. The block ends the QSettings object before the message
        // boxes open.
        QSettings s = configuracoes();
        s.beginGroup(QStringLiteral("CD"));
        s.setValue(QStringLiteral("pastaCD"), m_txtPasta->text());
        s.setValue(chaveCompactacao(), nivel);
        s.setValue(QStringLiteral("SeparaPaciente"), m_chkSeparaPaciente->isChecked() ? "S" : "N");
        s.setValue(QStringLiteral("SeparaIndicaco"), m_chkSepararDentista->isChecked() ? "S" : "N");
    }
    // Comes before both the failure and the success message, so the progress display is closed
    // whichever way the method ends from here.
    if (e->listener) e->listener->fechaProgresso();
    if (!falhas.isEmpty()) {
        gravarLog(QStringLiteral("[OzraDxViewer] Gerar: %1").arg(falhas.join(QStringLiteral("; "))));
        aviso(QStringLiteral("Não foi possível gravar:\n%1").arg(lista(falhas)),
              QStringLiteral("Could not write:\n%1").arg(lista(falhas)));
        return false;
    }
    if (deBotao) {
        // Passes false because the message that follows already confirms the run; the archive's
        // success then appears just in the log.
        if (m_chkGeraEZIP->isChecked()) iniciarEzip(false);
        informar(textoIdioma(QStringLiteral("Gerar"), QStringLiteral("Generate")),
                 textoIdioma(QStringLiteral("O arquivo Volume.dquz foi gerado!\n%1"),
                             QStringLiteral("File Volume.dquz was generated!\n%1"))
                     .arg(lista(escritos)));
    }
    return true;
}

// Brings the case folder's volumes up to date, finds a free destination folder, copies the study's
// files there and offers to open it.
void CfrmGravador::criar() {
    CVolumeCTR* e = estudo();
    if (!e) return;
    // The result is not needed: if the user chose to keep the existing volume, the copy goes on
    // with the files already in the case folder.
    gerarVolumes(false);
    atualizar(QString());
    QString destino = m_lblLocal->text();
    // Tries the plain folder first, then the suffixes "-1" to "-9", and creates the first that
    // does not exist yet. If "Ana_Imagens" and "Ana-1_Imagens" are there, the third pass creates
    // "Ana-2_Imagens".
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            atualizar(QStringLiteral("-%1").arg(i));
            destino = m_lblLocal->text();
        }
        if (!QFileInfo(destino).isDir()) {
            QDir().mkpath(destino);
            break;
        }
    }
    // The search left its suffix in the label, so the plain path is shown again; `destino` keeps
    // the folder that was chosen.
    atualizar(QString());
    const QString pasta = pastaCasoEstudo(*e);
    if (m_chkPastaDicom->isChecked()) {
        const QString dicom = pastaDicomEstudo(*e);
        if (!dicom.isEmpty()) copiarPasta(dicom, QDir(destino).filePath(QStringLiteral("DICOM")));
    }
    // The compressed volume is copied only when the slider stands above 0, so one left over from
    // an earlier run is not sent along at level 0.
    QStringList nomes;
    if (m_sldCompactacao->value() > 0) nomes << QStringLiteral("VolumeComp.dquz");
    nomes << QStringLiteral("Volume.dquz") << QStringLiteral("paciente.cef") << QStringLiteral("paciente.plan")
          << QStringLiteral("posicao.dat") << QStringLiteral("filtros.dat") << QStringLiteral("dicom.xml");
    QStringList falhas;
    for (const QString& n : nomes) {
        const QString origem = ozra::plataforma::caminhoExistenteOu(QDir(pasta).filePath(n));
        const QString alvo = QDir(destino).filePath(n);
        // The names are candidates and not requirements: one the case folder lacks, such as
        // Volume.dquz after a compressed-only run, is passed over without a message. A file
        // already at the destination is not replaced.
        if (!QFileInfo(origem).isFile() || QFileInfo::exists(alvo)) continue;
        QString erro;
        if (!ozra::plataforma::copiarArquivoSeguro(origem, alvo, false, &erro))
            falhas << QStringLiteral("%1: %2").arg(alvo, erro);
    }
    if (!falhas.isEmpty())
        aviso(QStringLiteral("Não foi possível copiar:\n%1").arg(lista(falhas)),
              QStringLiteral("Could not copy:\n%1").arg(lista(falhas)));
    if (m_chkPrepararCD->isChecked())
        informar(configuracaoGlobal()->nomeProduto,
                 textoIdioma(QStringLiteral("Esta versão não grava discos: a pasta %1 é o conteúdo do CD/DVD."),
                             QStringLiteral("This version burns no disc: the folder %1 is the CD/DVD's content."))
                     .arg(destino));
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = textoIdioma(QStringLiteral("Abrir"), QStringLiteral("Open"));
    m.texto = textoIdioma(QStringLiteral("Abrir a pasta gerada?"), QStringLiteral("Open the generated folder?"));
    m.botoes = Botao::Sim | Botao::Nao;
    m.padrao = Botao::Sim;
    // The listener receives the path as bytes in the system's file name encoding. They belong to a
    // temporary that ends with this statement, so the pointer is valid just during the call.
    if (mostrarMensagem(m) == Botao::Sim && e->listener) e->listener->reabrir(QFile::encodeName(destino).constData());
}

// Writes the study's current image as a DICOM series into a folder derived from the destination
// path, without the numbered suffixes that criar may use.
void CfrmGravador::exportarParaDicom() {
    CVolumeCTR* e = estudo();
    if (!e) return;
    atualizar(QString());
    QString pasta = m_lblLocal->text();
    // Gives the series a folder apart from the copied study: "D:/CD/Ana_Imagens/" becomes
    // "D:/CD/Ana/".
    pasta.remove(QStringLiteral("_imagens"), Qt::CaseInsensitive);
    CConfiguracaoGlobal::criarPasta(pasta);
    if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    const EixosPaciente referencial = ozra::volume::referencialAtual(*e);
    QString erro;
    // A study without `dados` passes a null DICOM summary. `referencial` is passed by address, so
    // it has to be a local that outlives the call.
    if (!salvarSerieDicomDerivada(e->imagemAtual(), pasta, m_chkCopiarDICOMINFO->isChecked(), true,
                                  e->dados ? e->dados->resumoDicom() : nullptr, &erro, &referencial)) {
        aviso(QStringLiteral("Não foi possível gravar os DICOM em %1:\n%2").arg(pasta, erro),
              QStringLiteral("Could not write the DICOM files into %1:\n%2").arg(pasta, erro));
        return;
    }
    aviso(QStringLiteral("DICOM gravados em %1").arg(pasta), QStringLiteral("DICOM written into %1").arg(pasta));
}

// Runs up to three independent jobs, one per tick box: the publication set, a volume file in the
// case folder and a zip of the DICOM folder. Each reports its own failure, and a failed one does
// not stop those after it.
void CfrmGravador::publicar() {
    CVolumeCTR* e = estudo();
    if (!e) return;
    // Both refusals come before the output folder is created, so a refused publication leaves
    // nothing behind on disk.
    if (e->alterado) {
        aviso(QStringLiteral("Salve o paciente antes de publicar"),
              QStringLiteral("Save the project before publishing"));
        return;
    }
    if (!e->caso || e->caso->seqAtend <= 0) {
        // Every case without a number would publish as "000000" over the others.
        aviso(QStringLiteral("O caso não tem número de atendimento: nada foi publicado."),
              QStringLiteral("The case has no attendance number: nothing was published."));
        return;
    }
    const QString base = configuracaoGlobal()->pastaImagensCodigo(e->caso->seqAtend);
    CConfiguracaoGlobal::criarPasta(base);
    const int nivel = m_sldCompactacao->value();
    const bool original = m_chkOriginal->isChecked();
    const bool cortar = m_chkCortar->isEnabled() && m_chkCortar->isChecked();
    if (m_chkPublicar->isChecked()) {
        QStringList escritos, falhas;
        if (gravarConjuntoPublicacao(*e, base, nivel, original, cortar, &escritos, &falhas))
            aviso(QStringLiteral("Publicado!"), QStringLiteral("Published!"));
        else
            aviso(QStringLiteral("Publicação incompleta:\n%1").arg(lista(falhas)),
                  QStringLiteral("Publishing incomplete:\n%1").arg(lista(falhas)));
    }
    if (m_chkDFXImagens->isChecked()) {
        // Goes into the case folder and not under the publication base. The level is part of the
        // name, "Volume-3.dfx" for level 3, so exports at different levels stand side by side.
        const QString alvo = QStringLiteral("%1/Volume-%2.dfx").arg(pastaCasoEstudo(*e)).arg(nivel);
        if (!e->exportarVolume(alvo, nivel, original, cortar, 0))
            aviso(QStringLiteral("Não foi possível gravar %1:\n%2").arg(alvo, e->ultimoErro),
                  QStringLiteral("Could not write %1:\n%2").arg(alvo, e->ultimoErro));
    }
    if (m_chkZipDicom->isChecked()) {
        // With "md" selected the path is the base followed by "md.zip", so archives made with
        // different entries do not overwrite each other.
        const QString arquivo = base + m_cmbComplemento->currentText() + QStringLiteral(".zip");
        const QString dicom = pastaDicomEstudo(*e);
        // The reason is filled in beforehand for a study without a DICOM folder: packing is then
        // skipped, `ok` stays false and the shared failure message below has its text.
        QString erro = dicom.isEmpty() ? QStringLiteral("the study did not come from a DICOM folder") : QString();
        bool ok = false;
        if (!dicom.isEmpty()) {
            // The packing runs in this thread and the window does not respond meanwhile, hence the
            // wait cursor. Override cursors are stacked in Qt, so each set needs exactly one
            // restore; an early return between the two would leave the cursor in place.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ok = ozra::plataforma::compactarPastaZip(dicom, arquivo, &erro);
            QApplication::restoreOverrideCursor();
        }
        if (ok)
            aviso(QStringLiteral("Gerado ") + arquivo, QStringLiteral("Generated ") + arquivo);
        else
            aviso(QStringLiteral("Não foi possível gerar %1:\n%2").arg(arquivo, erro),
                  QStringLiteral("Could not generate %1:\n%2").arg(arquivo, erro));
    }
    if (e->listener) e->listener->fechaProgresso();
}
