/*
 * Window that converts a list of folders, one per line of text, into volumes under a target
 * folder. The constructor builds the form with captions in Portuguese and English joined by two
 * bars, then has the whole form translated. The add button only appends lines to the text, which
 * the user can also edit by hand. The convert button takes a copy of the form's values and handles
 * the lines one after another on the interface thread, collecting failures for a closing message.
 */
#include "volume/frmConverterLote.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "platform/NomesSeguros.h"
#include "volume/ImportacaoDicom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// Plain text format makes the label show characters such as < as they are and not take them for
// markup. The parent owns the label.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Only the start of the language code counts, in either case: "pt", "PT" and "pt-BR" all give
// true, and anything else selects English.
bool emPortugues() {
    return configuracaoGlobal()->idioma.toLower().startsWith(QLatin1String("pt"));
}

}  // namespace

// The first argument is ignored; the target comes from the configuration.
frmConverterLote::frmConverterLote(const QString&, QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmConverterLote"));
    resize(499, 377);
    setWindowTitle(QStringLiteral("Converter Lote||Batch converter"));
    auto* centro = new QWidget(this);
    auto* grade = new QGridLayout(centro);
    grade->addWidget(rotulo(centro, "lblPastas", QStringLiteral("Pastas:||Folders:")), 0, 0);
    btnAdd = botao(centro, "btnAdd", QStringLiteral("+"));
    grade->addWidget(btnAdd, 0, 2);
    txtPastas = new QPlainTextEdit(centro);
    txtPastas->setObjectName(QStringLiteral("txtPastas"));
    grade->addWidget(txtPastas, 1, 0, 1, 3);
    grade->addWidget(rotulo(centro, "lblDestino", QStringLiteral("Pasta Destino:||Target folder:")), 2, 0);
    txtDestino = new QLineEdit(QStringLiteral("c:/dicom"), centro);
    txtDestino->setObjectName(QStringLiteral("txtDestino"));
    grade->addWidget(txtDestino, 2, 1, 1, 2);
    grade->addWidget(rotulo(centro, "lblCompactacao", QString::fromUtf8("Compactação:||Compression:")), 3, 0);
    cmbCompactacao = new QComboBox(centro);
    cmbCompactacao->setObjectName(QStringLiteral("cmbCompactacao"));
    // The form translation leaves combo boxes alone: the first item is
    // translated here.
    cmbCompactacao->addItem(textoPtEn(QString::fromUtf8("Não gerar||Do not generate"), emPortugues()));
    // Item 0 is "Do not generate" and items 1 to 8 follow, so the index of an item is its
    // compression level. btnConverterClick passes the index on as the level, and an item inserted
    // before these would shift every one of them.
    for (int i = 1; i <= 8; ++i) cmbCompactacao->addItem(QString::number(i));
    grade->addWidget(cmbCompactacao, 3, 1);
    chkCompleto = new QCheckBox(
        QString::fromUtf8("Gerar também o vol sem compactação||Also Generate uncompressed volume"), centro);
    chkCompleto->setObjectName(QStringLiteral("chkCompleto"));
    grade->addWidget(chkCompleto, 4, 0, 1, 3);
    btnConverter = botao(centro, "btnConverter", QStringLiteral("Converter"));
    btnCancelar = botao(centro, "btnCancelar", QStringLiteral("Cancelar||Cancel"));
    grade->addWidget(btnConverter, 5, 1);
    grade->addWidget(btnCancelar, 5, 2);
    setCentralWidget(centro);
    // Has to come after all captions are set, because it works on the widgets that exist at this
    // moment.
    configuracaoGlobal()->traduzirTela(this);

    const QString destino = configuracaoGlobal()->caminhoDicom;
    // The path given at construction stays only when no DICOM folder is configured.
    if (!destino.isEmpty()) txtDestino->setText(destino);
    cmbCompactacao->setCurrentIndex(2);
    connect(btnConverter, &QPushButton::pressed, this, &frmConverterLote::btnConverterClick);
    connect(btnAdd, &QPushButton::pressed, this, &frmConverterLote::btnAddClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QWidget::close);
}

// Takes the part after the last backslash, or after the last slash when no backslash counts. Both
// "D:\exames\caso7" and "D:/exames/caso7" give "caso7", which then goes through the file name
// check.
QString frmConverterLote::nomePasta(const QString& linha) {
    QString nome = linha;
    const int barraInvertida = linha.lastIndexOf(QLatin1Char('\\'));
    if (barraInvertida > 0)
        nome = linha.mid(barraInvertida + 1);
    else if (const int barra = linha.lastIndexOf(QLatin1Char('/')); barra >= 0)
        nome = linha.mid(barra + 1);
    // What the user typed or pasted becomes one folder name under the target,
    // never a path of its own.
    return ozra::plataforma::nomeArquivoSeguro(nome);
}

QString frmConverterLote::textoProgresso(int i, int n) {
    const QString palavra = emPortugues() ? QStringLiteral("Convertendo") : QStringLiteral("Converting");
    // Each arg call fills the lowest-numbered marker left, so the values go in as %0, %1, %2
    // although the word stands first in the text. For i = 0 and n = 3 the result is "Converting
    // 1/3".
    return QStringLiteral("%2 %0/%1").arg(i + 1).arg(n).arg(palavra);
}

void frmConverterLote::btnAddClick() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString titulo = traduzirChave(cfg->listaTraducao(), QStringLiteral("dlg.openDicom"),
                                         QStringLiteral("Abrir arquivo Dicom..."), QString());
    const QByteArray arquivo = escolherArquivoNativo(
        this, titulo, cfg->pastaDicom,
        QStringLiteral("All Files (*.*)|*.*|Dicom|*.dcm|STL (*.stl)|*.stl|OBJ (*.obj)|*.obj|PLY (*.ply)|*.ply|"
                       "VMRL (*.wrl)|*.wrl|Imagem (*.jpg *.png)|*.jpg;*.png|"));
    if (arquivo.isEmpty()) return;
    // The user picks a file, but the line added is its folder: D:/exames/caso7/a.dcm adds
    // D:/exames/caso7. The chooser returns encoded bytes, hence the decoding.
    txtPastas->appendPlainText(QFileInfo(QFile::decodeName(arquivo)).absolutePath());
}

void frmConverterLote::btnConverterClick() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    QProgressDialog progresso(this);
    auto* texto = new QLabel(&progresso);
    texto->setTextFormat(Qt::PlainText);
    progresso.setLabel(texto);
    progresso.setLabelText(traduzirChave(cfg->listaTraducao(), QStringLiteral("msg.convertendoAguarde"),
                                         QStringLiteral("Convertendo aguarde..."), QString()));
    progresso.setRange(0, 100);
    progresso.setValue(0);
    // The loop below has no way to stop early, so the dialog offers no cancel button.
    progresso.setCancelButton(nullptr);
    progresso.setWindowFlags(progresso.windowFlags() | Qt::FramelessWindowHint);
    progresso.setFixedSize(250, 100);
    progresso.setWindowModality(Qt::WindowModal);
    progresso.show();

    // The form is read once before the loop, so the whole batch runs with the same values even
    // though events are processed in between.
    const QStringList linhas = txtPastas->toPlainText().split(QLatin1Char('\n'));
    const QString destino = txtDestino->text();
    const int nivel = cmbCompactacao->currentIndex();
    const bool completo = chkCompleto->isChecked();
    QStringList falhas;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        progresso.setLabelText(textoProgresso(i, static_cast<int>(linhas.size())));
        // The conversion runs on this thread, so without this call the new label text might not be
        // painted before the work starts.
        QCoreApplication::processEvents();
        // An empty line is no folder: it keeps its number and converts nothing.
        if (linha.trimmed().isEmpty()) continue;
        const QString alvo = QStringLiteral("%0/%1-%2").arg(destino).arg(i).arg(nomePasta(linha));
        QString erro;
        // A failure is logged and kept for the closing message, and the batch goes on with the
        // next line.
        if (!salvarVolumeInterno(linha, alvo, nivel, true, completo, &progresso, &erro)) {
            gravarLog(QStringLiteral("Batch converter: %1 not converted: %2").arg(linha, erro));
            falhas << QStringLiteral("%1 (%2)").arg(linha, erro);
        }
    }
    progresso.close();
    QString fim = textoIdioma(QStringLiteral("Convertido!"), QStringLiteral("Converted!"));
    // Alone the message would say every folder went well.
    if (!falhas.isEmpty())
        fim += QStringLiteral("\n\n") +
               textoIdioma(QStringLiteral("Não convertidas:"), QStringLiteral("Not converted:")) + QLatin1Char('\n') +
               falhas.join(QLatin1Char('\n'));
    avisoTraduzido(fim, QString(), QString());
}
