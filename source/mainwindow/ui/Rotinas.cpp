/*
 * Opens a routine's panel from its JSON file, or tells the user why it is refused. carregarRotina
 * drives the work: it checks the name, lets gravarRotinasPadrao refresh the file, reads it through
 * lerArquivoRotina, has validarRotina check the document and then turns the steps into rows of a
 * CGUIGrid. The checks finish before the panel is created, so a refused routine leaves no
 * half-built window. validarRotina and the building loop recognise the kinds of step by the same
 * words inside "controle", so the two must change together.
 */
#include "mainwindow/ui/Rotinas.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/RotinasPadrao.h"
#include "platform/JsonExterno.h"
#include "platform/NomesSeguros.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalMapper>
#include <QSlider>

namespace {

// Far above any routine the program writes; a larger file is not a routine.
constexpr qint64 kTamanhoMaximo = 256 * 1024;
constexpr int kPassosMaximos = 200;

// Must stay equal to kSemSegundo in RotinasPadrao.cpp, which is written into the files. Another
// text in "condicao" has no effect: the step is shown.
const QString kCondicaoSemSegundo = QStringLiteral("nao tem segundo volume");

// A missing key and a value that is not a string both give an empty text, so a step without
// "controle" counts as a button step.
QString textoPasso(const QJsonObject& passo, const char* chave) {
    return passo.value(QLatin1String(chave)).toString();
}

bool ehNomeIdentificador(const QString& nome) {
    static const QRegularExpression padrao(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,63}$"));
    return padrao.match(nome).hasMatch();
}

// Both texts go into one arg call, so a "%2" inside the routine's name is not taken for a
// placeholder.
void avisarRecusa(const QString& rotina, const QString& motivo) {
    gravarLog(QStringLiteral("[rotinas] %1 refused: %2").arg(rotina, motivo));
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, textoIdioma(QStringLiteral("A rotina \"%1\" não pode ser aberta: %2"),
                                                              QStringLiteral("The routine \"%1\" cannot be opened: %2"))
                                                      .arg(rotina, motivo));
}

// Ausente is kept apart from Invalida because a missing file still opens an empty panel, while an
// invalid one is refused.
enum class EstadoLeitura { Ausente, Lida, Invalida };

// motivo is filled only with Invalida, and documento holds an object only with Lida.
struct Leitura {
    EstadoLeitura estado = EstadoLeitura::Ausente;
    QJsonDocument documento;
    QString motivo;
};

Leitura lerArquivoRotina(const QString& caminho) {
    Leitura l;
    QFile f(caminho);
    if (!f.exists()) return l;
    // Set before the checks, so that each early return below reports a failure; only the last
    // lines turn it into Lida.
    l.estado = EstadoLeitura::Invalida;
    // A device or a pipe under a routine's name would never end (or never open).
    if (!QFileInfo(caminho).isFile()) {
        l.motivo = textoIdioma(QStringLiteral("não é um arquivo comum"), QStringLiteral("not a regular file"));
        return l;
    }
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        l.motivo = textoIdioma(QStringLiteral("arquivo ilegível"), QStringLiteral("file cannot be read"));
        return l;
    }
    // Asking for one byte over the limit shows that a file is too large without reading it whole:
    // 262144 bytes pass, 262145 are refused.
    const QByteArray dados = f.read(kTamanhoMaximo + 1);
    if (dados.size() > kTamanhoMaximo) {
        l.motivo = textoIdioma(QStringLiteral("arquivo grande demais"), QStringLiteral("file too large"));
        return l;
    }
    QJsonParseError erro;
    l.documento = ozra::plataforma::lerJson(dados, &erro);
    if (erro.error != QJsonParseError::NoError || !l.documento.isObject()) {
        // A top-level array parses without error, so the document is emptied here. lerRotina hands
        // on the document alone, and its caller must not receive the array.
        l.documento = QJsonDocument();
        l.motivo =
            textoIdioma(QStringLiteral("o arquivo não é JSON válido"), QStringLiteral("the file is not valid JSON"));
        return l;
    }
    l.estado = EstadoLeitura::Lida;
    return l;
}

QString caminhoDeNomeOuCaminho(const QString& nomeOuCaminho) {
    return nomeOuCaminho.contains(QLatin1String(".rot")) ? nomeOuCaminho : caminhoRotina(nomeOuCaminho);
}

// A slider text "slider,min,max,start"; a missing or non-numeric part reads as 0.
void lerNumerosSlider(const QString& controle, int& minimo, int& maximo, int& inicio) {
    const QStringList partes = controle.split(QLatin1Char(','));
    // Part 0 is the word "slider" itself. "slider,0,1000,100" gives minimum 0, maximum 1000 and
    // start 100.
    auto parte = [&](int i) { return i < partes.size() ? partes.at(i).trimmed().toInt() : 0; };
    minimo = parte(1);
    maximo = parte(2);
    inicio = parte(3);
}

void adicionarSlider(CGUIGrid* grade, QSignalMapper* mapa, const QJsonObject& passo) {
    int minimo = 0, maximo = 0, inicio = 0;
    lerNumerosSlider(textoPasso(passo, "controle"), minimo, maximo, inicio);
    auto* slider = new QSlider(Qt::Horizontal, grade);
    // The range goes before the value because QSlider clamps a value to its current range: under
    // the default 0 to 99, a start of 400 would become 99.
    slider->setRange(minimo, maximo);
    slider->setValue(inicio);
    slider->setObjectName(textoPasso(passo, "acao"));
    // Reads the value back from the slider, so the label shows the clamped start and not the
    // number in the file.
    auto* valor = new QLabel(QStringLiteral(" %1").arg(slider->value()), grade);
    valor->setBuddy(slider);
    auto* legenda = new QLabel(traduzirRotulo(textoPasso(passo, "label")), grade);
    grade->adicionarLinha(legenda, slider, valor);
    // The action is sent when the handle is released, while the number beside it follows every
    // change through the mapper. A drag thus runs the command once.
    QObject::connect(slider, &QSlider::sliderReleased, grade, &CGUIGrid::processarAcoes);
    QObject::connect(slider, &QSlider::valueChanged, mapa, QOverload<>::of(&QSignalMapper::map));
    // The mapper passes on the label, not the slider; the label's buddy leads back to the slider.
    mapa->setMapping(slider, valor);
}

void adicionarCombo(CGUIGrid* grade, const QJsonObject& passo) {
    auto* combo = new QComboBox(grade);
    QStringList itens = textoPasso(passo, "controle").split(QLatin1Char(','));
    // The first part is the kind, not a choice: "combo,Manter,STL,PLY,OBJ" gives four items. A
    // bare "combo" gives an empty box.
    itens.removeFirst();
    // The items hold translated text, so their wording depends on the language while their
    // positions do not.
    for (const QString& item : itens) combo->addItem(traduzirRotulo(item));
    combo->setObjectName(textoPasso(passo, "acao"));
    grade->adicionarControle(traduzirRotulo(textoPasso(passo, "label")), combo, 1);
}

}  // namespace

QString pastaRotinas() {
    return QDir(configuracaoGlobal()->pastaDados).filePath(QStringLiteral("rotinas"));
}

// The name is joined as it stands; carregarRotina checks it before calling this.
QString caminhoRotina(const QString& nome) {
    return QDir(pastaRotinas()).filePath(nome + QStringLiteral(".rot"));
}

QJsonDocument lerRotina(const QString& nomeOuCaminho) {
    return lerArquivoRotina(caminhoDeNomeOuCaminho(nomeOuCaminho)).documento;
}

bool acaoRotinaConhecida(const QString& nome) {
    // Tested first so that a missing action never reaches findChild, which takes a null name as a
    // match for any child.
    if (!ehNomeIdentificador(nome)) return false;
    if (acoesRotinasPadrao().contains(nome) || acoesDespachadas().contains(nome)) return true;
    // A user's routine may run any command of the main window's menus.
    QMainWindow* janela = janelaPrincipal();
    // Without a main window only the built-in and dispatched names are known.
    return janela && janela->findChild<QAction*>(nome);
}

QString validarRotina(const QJsonDocument& documento) {
    if (!documento.isObject())
        return textoIdioma(QStringLiteral("o arquivo não é um objeto JSON"),
                           QStringLiteral("the file is not a JSON object"));
    const QJsonObject o = documento.object();
    const QJsonValue passos = o.value(QStringLiteral("passos"));
    // A routine without "passos" is accepted and has no rows; a "passos" of another type, null
    // included, is refused.
    if (!passos.isUndefined() && !passos.isArray())
        return textoIdioma(QStringLiteral("\"passos\" não é uma lista"), QStringLiteral("\"passos\" is not a list"));
    const QJsonArray lista = passos.toArray();
    if (lista.size() > kPassosMaximos)
        return textoIdioma(QStringLiteral("passos demais"), QStringLiteral("too many steps"));
    for (int i = 0; i < lista.size(); ++i) {
        if (!lista.at(i).isObject())
            return textoIdioma(QStringLiteral("o passo %1 não é um objeto"), QStringLiteral("step %1 is not an object"))
                .arg(i + 1);
        const QJsonObject passo = lista.at(i).toObject();
        const QString controle = textoPasso(passo, "controle");
        const QString acao = textoPasso(passo, "acao");
        // A modal step only sets how the panel is shown, so it needs no command name.
        if (controle == QLatin1String("modal") || acao == QLatin1String("modal")) continue;
        // The kinds are found by substring, so "check" and "checkbox" are the same. A "controle"
        // with none of these words, such as "texto", passes here and adds no row to the panel.
        const bool slider = controle.contains(QLatin1String("slider"));
        const bool soNome = controle.contains(QLatin1String("combo")) || controle.contains(QLatin1String("check"));
        // Sliders and buttons send their name to the dispatcher; choice and
        // check boxes are only read by name.
        if ((slider || (controle.isEmpty() && !soNome)) && !acaoRotinaConhecida(acao))
            return textoIdioma(QStringLiteral("ação desconhecida \"%1\" no passo %2"),
                               QStringLiteral("unknown action \"%1\" in step %2"))
                .arg(acao.left(64))
                .arg(i + 1);
        // A choice or check box may go without a name; only a malformed one is refused.
        if (soNome && !acao.isEmpty() && !ehNomeIdentificador(acao))
            return textoIdioma(QStringLiteral("nome de controle inválido \"%1\" no passo %2"),
                               QStringLiteral("invalid control name \"%1\" in step %2"))
                .arg(acao.left(64))
                .arg(i + 1);
    }
    return QString();
}

CGUIGrid* carregarRotina(const QString& nome) {
    if (!ozra::plataforma::ehNomeArquivoSeguro(nome)) {
        avisarRecusa(nome.left(64),
                     textoIdioma(QStringLiteral("nome de rotina inválido"), QStringLiteral("invalid routine name")));
        return nullptr;
    }
    const QString caminho = caminhoRotina(nome);
    // Runs before the read, so the panel shows the refreshed steps. Its result is not needed:
    // after a failed write, the read below finds the old file or none.
    gravarRotinasPadrao(caminho);
    const Leitura leitura = lerArquivoRotina(caminho);
    if (leitura.estado == EstadoLeitura::Invalida) {
        avisarRecusa(nome, leitura.motivo);
        return nullptr;
    }
    if (leitura.estado == EstadoLeitura::Lida) {
        const QString motivo = validarRotina(leitura.documento);
        if (!motivo.isEmpty()) {
            avisarRecusa(nome, motivo);
            return nullptr;
        }
    }
    // For a missing file the document is empty and so is this object, which leads to a panel with
    // no steps.
    const QJsonObject rotina = leitura.documento.object();

    auto* grade = new CGUIGrid(rotina.value(QStringLiteral("nome")).toString());
    if (QMainWindow* janela = janelaPrincipal()) {
        const QRect p = janela->geometry();
        // Places the panel 10 pixels inside the window's right edge: with x 100 and width 1200 it
        // starts at 990 and ends at 1290, the window at 1300.
        grade->setGeometry(p.x() + p.width() - 310, p.y() + 130, 300, 300);
    }
    // The panel is the mapper's parent, so the mapper lives as long as the sliders it serves.
    auto* mapa = new QSignalMapper(grade);
    QObject::connect(mapa, &QSignalMapper::mappedWidget, grade, &CGUIGrid::onMapped);

    IServicosEstudo* estudo = servicosEstudo();
    bool modal = false;
    for (const QJsonValue& valor : rotina.value(QStringLiteral("passos")).toArray()) {
        const QJsonObject passo = valor.toObject();
        // With no study services the condition cannot be tested, and the step is shown.
        if (textoPasso(passo, "condicao") == kCondicaoSemSegundo && estudo && estudo->temSegundoVolume()) continue;
        const QString controle = textoPasso(passo, "controle");
        const QString acao = textoPasso(passo, "acao");
        // Sliders and choice boxes also pass through the chain below, where their non-empty
        // "controle" keeps them from getting a button as well.
        if (controle.contains(QLatin1String("slider"))) adicionarSlider(grade, mapa, passo);
        if (controle.contains(QLatin1String("combo"))) adicionarCombo(grade, passo);
        if (controle.contains(QLatin1String("check"))) {
            auto* marca = new QCheckBox(grade);
            marca->setObjectName(acao);
            grade->adicionarControle(traduzirRotulo(textoPasso(passo, "label")), marca, 1);
        } else if (controle == QLatin1String("modal") || acao == QLatin1String("modal")) {
            // Only noted here, because mostrarModal blocks: steps after this one and the Close
            // button must still be added.
            modal = true;
        } else if (controle.isEmpty()) {
            auto* botao = new QPushButton(traduzirRotulo(textoPasso(passo, "botao")), grade);
            botao->setObjectName(acao);
            QObject::connect(botao, &QPushButton::pressed, grade, &CGUIGrid::processarAcoes);
            grade->adicionarControle(traduzirRotulo(textoPasso(passo, "label")), botao, 1);
        }
    }
    grade->adicionarBotaoFechar();
    if (modal)
        grade->mostrarModal();
    else
        grade->mostrar();
    return grade;
}

QStringList nomesRotinas() {
    // Apart from "Registro", each name is a file name without ".rot" and must match the built-in
    // table's spelling. "Lesao" has no built-in definition, so its panel depends on a file in the
    // folder.
    return {QStringLiteral("Registro"),  QStringLiteral("Calcular Volume"), QStringLiteral("Gerar STL"),
            QStringLiteral("Lesao"),     QStringLiteral("Criar MultiQUZ"),  QStringLiteral("Exportar"),
            QStringLiteral("Gerar3d"),   QStringLiteral("Fatira3d"),        QStringLiteral("Importa Dicom"),
            QStringLiteral("Endoscopy"), QStringLiteral("FiltrosMix")};
}

void selecionaRotina(const QString& nome) {
    if (nome == QLatin1String("Registro"))
        despacharAcaoRotina(QStringLiteral("btnRegistro"), QString());
    else
        carregarRotina(nome);
}
