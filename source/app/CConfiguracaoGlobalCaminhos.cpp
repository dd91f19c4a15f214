// Paths, window-geometry storage, the arrow style and the stamp folder of
// the settings object.
#include "app/CConfiguracaoGlobal.h"
#include "app/PivexIni.h"

#include "platform/CaminhosPlataforma.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>

QString CConfiguracaoGlobal::caminhoLog() const {
    return pastaBase + QLatin1Char('/') + nomeProduto + QStringLiteral(".log");
}

QString CConfiguracaoGlobal::caminhoJanelas() const {
    return pastaBase + QLatin1Char('/') + nomeProduto + QStringLiteral("_janelas.ini");
}

// Joins the parts as they are, so a folder in parte1 must bring its own "/": "x/" and "y.stl"
// under "/b/3d/" give "/b/3d/x/y.stl".
QString CConfiguracaoGlobal::montarCaminho(const QString& parte1, const QString& parte2) const {
    return pastaDados + parte1 + parte2;
}

// mkpath also creates missing parents and accepts a folder that already exists. A failure is not
// reported, so it shows up only when a file is written there.
void CConfiguracaoGlobal::criarPasta(const QString& caminho) {
    if (!caminho.isEmpty()) QDir().mkpath(caminho);
}

// Pads the id to six digits and groups by the first three: 1234 becomes "001234" and gives
// "<raiz>/001/001234". Only the last six digits count, so ids must stay within 0 to 999999 for the
// folders to be distinct; 1234567 would share the folder of 234567.
static QString pastaPorCodigo(const QString& raiz, qint64 id) {
    const QString codigo = (QStringLiteral("000000") + QString::number(id)).right(6);
    return raiz + QLatin1Char('/') + codigo.left(3) + QLatin1Char('/') + codigo;
}

QString CConfiguracaoGlobal::pastaDicomCodigo(qint64 id) const {
    return pastaPorCodigo(caminhoDicom, id);
}

QString CConfiguracaoGlobal::pastaImagensCodigo(qint64 id) const {
    return pastaPorCodigo(caminhoImagens, id);
}

QString CConfiguracaoGlobal::caminhoLocal(const QString& literal) const {
    return ozra::plataforma::caminhoLocal(literal, pastaBase);
}

void CConfiguracaoGlobal::salvarJanela(const QString& nome, int x, int y, int larg, int alt) {
    QSettings s(caminhoJanelas(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Janela_") + nome);
    s.setValue(QStringLiteral("x"), x);
    s.setValue(QStringLiteral("y"), y);
    s.setValue(QStringLiteral("larg"), larg);
    s.setValue(QStringLiteral("alt"), alt);
}

// `rect` is input and output: its values on entry are the fallback for each missing key, so the
// caller must set it before the call.
bool CConfiguracaoGlobal::lerJanela(const QString& nome, QRect& rect) const {
    QSettings s(caminhoJanelas(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Janela_") + nome);
    // "x" stands for the whole rectangle, since salvarJanela writes the four keys together.
    const bool guardada = s.contains(QStringLiteral("x"));
    const int x = s.value(QStringLiteral("x"), rect.left()).toInt();
    const int y = s.value(QStringLiteral("y"), rect.top()).toInt();
    const int larg = s.value(QStringLiteral("larg"), rect.width()).toInt();
    const int alt = s.value(QStringLiteral("alt"), rect.height()).toInt();
    rect = QRect(x, y, larg, alt);
    return guardada;
}

// Reads through valor, so a style set in this run comes before the one in the file. Missing or
// unusable texts fall back field by field.
EstiloSeta CConfiguracaoGlobal::lerEstiloSeta() const {
    EstiloSeta e;
    bool ok = false;
    const int esp = valor(QStringLiteral("SetaEspessura")).toInt(&ok);
    // An empty text, "abc" and "0" all give 5.
    e.espessura = (ok && esp >= 1) ? esp : 5;
    e.cor = valor(QStringLiteral("SetaCor")).toInt(&ok);
    if (!ok) e.cor = 0;
    const float tam = valor(QStringLiteral("SetaFonteTamanho")).toFloat(&ok);
    if (ok && tam > 0)
        e.tamanhoFonte = tam;
    else
        e.tamanhoFonte = fontMedida > 0 ? static_cast<float>(fontMedida) : 11.0f;
    // Only the exact "S" switches a flag on; a missing key or "s" leaves it off.
    e.negrito = valor(QStringLiteral("SetaNegrito")) == QLatin1String("S");
    e.italico = valor(QStringLiteral("SetaItalico")) == QLatin1String("S");
    e.sombra = valor(QStringLiteral("SetaSombra")) == QLatin1String("S");
    e.fonte = valor(QStringLiteral("SetaFonte"));
    if (e.fonte.isEmpty()) e.fonte = QStringLiteral("Arial");
    return e;
}

// Each field goes to the cache and the INI file by a call of its own. A thickness below 1 is
// stored as 5, the value lerEstiloSeta would fall back to.
void CConfiguracaoGlobal::gravarEstiloSeta(const EstiloSeta& e) {
    const auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    gravarValor(QStringLiteral("SetaEspessura"), QString::number(e.espessura < 1 ? 5 : e.espessura), true);
    gravarValor(QStringLiteral("SetaCor"), QString::number(e.cor), true);
    // Six significant digits hide the noise of the float conversion: 9.1f is stored as "9.1" and
    // not as "9.10000038". The text uses a decimal point in every locale, which toFloat expects.
    gravarValor(QStringLiteral("SetaFonteTamanho"), QString::number(static_cast<double>(e.tamanhoFonte), 'g', 6), true);
    gravarValor(QStringLiteral("SetaNegrito"), sn(e.negrito), true);
    gravarValor(QStringLiteral("SetaItalico"), sn(e.italico), true);
    gravarValor(QStringLiteral("SetaSombra"), sn(e.sombra), true);
    gravarValor(QStringLiteral("SetaFonte"), e.fonte, true);
}

// The program's own setting comes first, and the other INI source is asked only when it is blank.
// Trailing separators are removed, so "/x/carimbos//" gives "/x/carimbos" and a caller must add
// its own before a file name.
QString CConfiguracaoGlobal::caminhoCarimbo() const {
    QString r = valor(QStringLiteral("CaminhoCarimbo")).trimmed();
    if (r.isEmpty()) r = readPivexIniValue(QStringLiteral("CaminhoCarimbo"));
    while (r.endsWith(QLatin1Char('/')) || r.endsWith(QLatin1Char('\\'))) r.chop(1);
    return r;
}

QString caminhoDados(const QString& nome) {
    return configuracaoGlobal()->pastaDados + nome;
}

std::string caminhoDadosStd(const std::string& nome) {
    return caminhoDados(QString::fromStdString(nome)).toStdString();
}

// `pasta` must end with "/", as nothing is put between it and `nome`.
QString caminhoDadosSe(const QString& pasta, const QString& nome, bool usarPasta) {
    return usarPasta ? configuracaoGlobal()->pastaDados + pasta + nome : nome;
}
