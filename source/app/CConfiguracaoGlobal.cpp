/*
 * Fills the process-wide settings object from the command line, the INI file and the hand-over
 * file, and writes it back. The constructor sets defaults that hold before any file is read.
 * carregar then fixes grupo and pastaBase, because the INI section, the INI path and the default
 * folders derive from them, and only then reads the keys. Free-form settings go through valor and
 * gravarValor, which keep a memory cache in front of the same INI section. The translation
 * functions share one table, which is rebuilt when idioma no longer matches it.
 */
#include "app/CConfiguracaoGlobal.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/GravacaoSegura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <map>

// Stands outside the namespace below because Q_INIT_RESOURCE declares an external function and
// does not work inside one. The explicit call registers the resources even when they are linked
// from a static library, where the linker may drop their initialiser.
static void registrarRecursos() {
    Q_INIT_RESOURCE(ozra);
}

namespace {
const QString kDataPadrao = QStringLiteral("dd/MM/yyyy");

// carregar calls this again just before it reads the colours, so their fallback is the fixed
// default and not a colour left by an earlier load.
void definirCoresPadrao(CConfiguracaoGlobal& c) {
    c.corCoronal2 = QColor(255, 170, 0);
    c.corSagital2 = QColor(85, 255, 255);
    c.corAxial2 = QColor(255, 170, 255);
    c.corRegua = QColor(255, 255, 255);
    c.corNumeroRegua = QColor(255, 255, 255);
    c.corCurva = QColor(85, 255, 255);
}

// A system name such as "pt_BR" becomes "pt-BR" and is kept, while "de_DE" gives "en-US".
QString linguaDoSistema() {
    QString nome = QLocale::system().name();
    nome.replace(QLatin1Char('_'), QLatin1Char('-'));
    return nome.startsWith(QLatin1String("pt")) ? nome : QStringLiteral("en-US");
}
}  // namespace

// C++ runs the initialiser once, even with concurrent first callers. The constructor must not call
// this function, since re-entering the initialisation is undefined. Because the object is never
// deleted, code that runs during static destruction can still use it.
CConfiguracaoGlobal* configuracaoGlobal() {
    static CConfiguracaoGlobal* unico = new CConfiguracaoGlobal();  // never destroyed
    return unico;
}

CConfiguracaoGlobal::CConfiguracaoGlobal() {
    registrarRecursos();
    nomeProduto = QStringLiteral("OzraDxViewer");
    pastaBase = ozra::plataforma::pastaBasePadrao();
    pastaDados = pastaBase + QStringLiteral("/3d/");
    idioma = linguaDoSistema();
    formatoData = kDataPadrao;
    formatoDataHora = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    grupo = QStringLiteral("Config");
    // Views drawn before the settings file is read, or without one, draw
    // reference lines, the ruler and new curves in their kinds' defaults,
    // never black.
    definirCoresPadrao(*this);
}

// A folder set with definirPastaExecutavel wins. applicationDirPath needs an application object,
// so without one the result is empty.
QString CConfiguracaoGlobal::pastaExecutavel() const {
    if (!m_pastaExecutavel.isEmpty()) return m_pastaExecutavel;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void CConfiguracaoGlobal::carregarIni() {
    carregar(nomeProduto + QStringLiteral(".ini"));
}

// The order of the steps matters: the command line may change grupo, the portable check settles
// pastaBase, and both must be final before the INI section is read. The hand-over file comes after
// that, and the data folder is created last, once its path can no longer change.
void CConfiguracaoGlobal::carregar(const QString& nomeArquivoIni) {
    // Command line.
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    // Element 0 is the program itself, so two elements mean one argument.
    if (args.size() >= 2) {
        const QString a1 = args.at(1);
        if (a1 == QLatin1String("/cfg")) {
            // With the arguments "/cfg Sala2 /x/a.dcm" the section becomes "Sala2" and the file to
            // open "/x/a.dcm". An empty section argument keeps the current one, so a caller can
            // pass just the file.
            if (args.size() >= 3 && !args.at(2).isEmpty()) grupo = args.at(2);
            if (args.size() >= 4) arquivoAbrir = args.at(3);
        } else if (a1.toLower() == QLatin1String("super")) {
            Avancado = true;
        } else if (a1 == QLatin1String("1") || a1 == QLatin1String("2")) {
            // high-DPI switch, applied by the program entry
        } else if (a1.toLower().startsWith(QLatin1String("ozradxs:"))) {
            // The URL is only shown, and arquivoAbrir stays as it was. The empty key matters:
            // avisoTraduzido then leaves the text untouched and does not load the translation
            // table, whose language has not been read from the INI file yet.
            avisoTraduzido(QStringLiteral("URL command") + a1, QString(), QString());
        } else {
            // Any other first argument is taken as a path, without a check that the file exists.
            arquivoAbrir = a1;
        }
    }

    // Base folder: the executable's folder for a portable installation.
    const bool portatil = QFileInfo::exists(QDir(pastaExecutavel()).filePath(QStringLiteral("cd.ini")));
    // The presence of "cd.ini" alone decides; its content is not read here. The executable's
    // folder already exists, so only the normal base folder has to be created.
    if (portatil)
        pastaBase = QDir::cleanPath(pastaExecutavel());
    else
        criarPasta(pastaBase);

    // The settings file beside the base folder; a backslash in it is logged, since the paths in it must use "/".
    caminhoIni = pastaBase + QLatin1Char('/') + nomeArquivoIni;
    // Must be taken before the write of "hash" further down, which can create the file and would
    // hide that this is a first start.
    const bool iniExistia = QFileInfo::exists(caminhoIni);
    {
        // The backslash is an escape character in Qt's INI format, so a path written with it would
        // be read back changed. Loading continues after the log entry.
        QFile f(caminhoIni);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains('\\'))
            gravarLog(QStringLiteral("Ini file with backslash is not permited!\nUse / instead!"));
    }

    // The keys, in the order of the table, each with its default.
    QString caminhoExecutavel, hashGravado;
    {
        // The block ends this reader before gravarValor and gravarIni open the same file for
        // writing.
        QSettings s(caminhoIni, QSettings::IniFormat);
        s.beginGroup(grupo);
        // The value must end with "/", because montarCaminho and caminhoDados append names with no
        // separator. "/b/3d/" and "a.stl" give "/b/3d/a.stl".
        pastaDados = s.value(QStringLiteral("dados"), pastaBase + QStringLiteral("/3d/")).toString();
        ep = s.value(QStringLiteral("ep"), 3).toInt();
        espLinha = s.value(QStringLiteral("espLinha"), 1.0).toDouble();
        espCursor3d = s.value(QStringLiteral("espCursor3d"), 1.0).toDouble();
        transpPlano = s.value(QStringLiteral("transpPlano"), 0.0015).toDouble();
        espCaptura = s.value(QStringLiteral("espCaptura"), 2.0).toDouble();
        hole = s.value(QStringLiteral("hole"), 64.0).toDouble();
        idioma = s.value(QStringLiteral("lang2"), linguaDoSistema()).toString();
        // The fallback is the member's present value, which is "dd/MM/yyyy" on the first load.
        formatoData = s.value(QStringLiteral("FormatoData"), formatoData).toString();
        formatoDataHora = formatoData + QStringLiteral(" HH:mm:ss");
        caminhoImagens = s.value(QStringLiteral("caminhoImagens"), pastaBase + QStringLiteral("/imagens")).toString();
        caminhoDicom = s.value(QStringLiteral("caminhoDicom"), pastaBase + QStringLiteral("/DICOM")).toString();
        caminhoDicom2 = s.value(QStringLiteral("caminhoDicom2"), pastaBase + QStringLiteral("/DICOM2")).toString();
        caminhoDicom3 = s.value(QStringLiteral("caminhoDicom3"), pastaBase + QStringLiteral("/DICOM3")).toString();
        caminhoDicom4 = s.value(QStringLiteral("caminhoDicom4"), pastaBase + QStringLiteral("/DICOM4")).toString();
        adminUser = s.value(QStringLiteral("adminUser"), QString()).toString();
        adminPass = s.value(QStringLiteral("adminPass"), QString()).toString();
        filmePadrao = s.value(QStringLiteral("filmePadrao"), QString()).toString();
        pastaDicom = s.value(QStringLiteral("pastaDicom"), pastaBase + QStringLiteral("/dicom")).toString();
        // A key missing or not a colour keeps the kind's default.
        definirCoresPadrao(*this);
        // name() gives "#rrggbb", the same form that gravarIni stores, so a colour survives a
        // write and a read. Its alpha is not part of that text.
        const auto cor = [&s](const char* chave, QColor& c) {
            const QColor lida(s.value(QLatin1String(chave), c.name()).toString());
            if (lida.isValid()) c = lida;
        };
        cor("corCoronal2", corCoronal2);
        cor("corSagital2", corSagital2);
        cor("corAxial2", corAxial2);
        cor("corRegua", corRegua);
        cor("corNumeroRegua", corNumeroRegua);
        cor("corCurva", corCurva);
        addLarguraSalvar = s.value(QStringLiteral("addLarguraSalvar"), 16).toInt();
        addAlturaSalvar = s.value(QStringLiteral("addAlturaSalvar"), 39).toInt();
        obliquoNoArquivo = s.value(QStringLiteral("obliquoNoArquivo"), 0).toInt();
        casasMedida = s.value(QStringLiteral("casasMedida"), 1).toInt();
        frameVideo = s.value(QStringLiteral("frameVideo"), 30).toInt();
        salvarSR_DV = s.value(QStringLiteral("salvarSR_DV"), true).toBool();
        Avancado = s.value(QStringLiteral("Avancado"), false).toBool();
        giroVolume = s.value(QStringLiteral("giroVolume"), false).toBool();
        modoAnonimo = s.value(QStringLiteral("modoAnonimo"), false).toBool();
        fontMedida = s.value(QStringLiteral("fontMedida"), fontMedida).toDouble();
        // gravarIni stores the executable's path under this key, so the default "0" marks a
        // section it has not written yet. A new grupo in an existing file therefore gets the full
        // set of keys below, just as a new file does.
        caminhoExecutavel = s.value(QStringLiteral("caminhoExecutavel"), QStringLiteral("0")).toString();
        hashGravado = s.value(QStringLiteral("hash")).toString();
    }

    // Hand-over file from a previous process.
    const QString entregue = lerArquivoAbrir();
    // A path in the hand-over file overrides the one from the command line. Reading does not
    // delete the file; gravarArquivoAbrir with an empty path does.
    if (!entregue.isEmpty())
        arquivoAbrir = entregue;
    else  // the file is only rewritten when it does not hold the value yet
        gravarValor(QStringLiteral("hash"), QStringLiteral("---"), hashGravado != QLatin1String("---"));

    // The data folder: inside the base folder for a portable installation.
    if (portatil) pastaDados = pastaBase + QStringLiteral("/3d/");
    // Runs after the portable override, so the folder created is the one really used and not the
    // stored "dados".
    criarPasta(pastaDados);

    // First start: every key with its default.
    if (!iniExistia || caminhoExecutavel == QLatin1String("0")) gravarIni(caminhoIni);

    // The date and time format of the log and the captions.
    formatoDataHora = formatoData + QStringLiteral(" HH:mm:ss");
}

// Needs carregar to have run, since that is what sets caminhoIni.
void CConfiguracaoGlobal::salvar() {
    gravarIni(caminhoIni);
}

// setValue replaces single keys, so what is not listed here, such as caminhoDicom2 or the
// free-form settings, keeps the value the file holds. formatoDataHora is not stored because
// carregar derives it from formatoData. A new setting needs a line here and one in carregar, with
// the same key text.
void CConfiguracaoGlobal::gravarIni(const QString& caminho) {
    // Changes the members themselves, not copies: "C:\x\3d\" becomes "C:/x/3d/" in memory as well.
    // Otherwise the file would contain backslashes and carregar would log a complaint at the next
    // start.
    for (QString* p : {&pastaDados, &caminhoImagens, &caminhoDicom, &caminhoDicom2, &caminhoDicom3, &caminhoDicom4})
        p->replace(QLatin1Char('\\'), QLatin1Char('/'));
    QSettings s(caminho, QSettings::IniFormat);
    s.beginGroup(grupo);
    s.setValue(QStringLiteral("dados"), pastaDados);
    s.setValue(QStringLiteral("ep"), ep);
    s.setValue(QStringLiteral("transpPlano"), transpPlano);
    s.setValue(QStringLiteral("espLinha"), espLinha);
    s.setValue(QStringLiteral("espCursor3d"), espCursor3d);
    s.setValue(QStringLiteral("espCaptura"), espCaptura);
    s.setValue(QStringLiteral("hole"), hole);
    s.setValue(QStringLiteral("lang2"), idioma);
    s.setValue(QStringLiteral("FormatoData"), formatoData);
    s.setValue(QStringLiteral("caminhoImagens"), caminhoImagens);
    s.setValue(QStringLiteral("caminhoDicom"), caminhoDicom);
    s.setValue(QStringLiteral("adminUser"), adminUser);
    s.setValue(QStringLiteral("adminPass"), adminPass);
    s.setValue(QStringLiteral("filmePadrao"), filmePadrao);
    s.setValue(QStringLiteral("pastaDicom"), pastaDicom);
    s.setValue(QStringLiteral("caminhoExecutavel"),
               QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString());
    s.setValue(QStringLiteral("corCoronal2"), corCoronal2.name());
    s.setValue(QStringLiteral("corSagital2"), corSagital2.name());
    s.setValue(QStringLiteral("corAxial2"), corAxial2.name());
    s.setValue(QStringLiteral("corRegua"), corRegua.name());
    s.setValue(QStringLiteral("corNumeroRegua"), corNumeroRegua.name());
    s.setValue(QStringLiteral("corCurva"), corCurva.name());
    s.setValue(QStringLiteral("addLarguraSalvar"), addLarguraSalvar);
    s.setValue(QStringLiteral("addAlturaSalvar"), addAlturaSalvar);
    s.setValue(QStringLiteral("obliquoNoArquivo"), obliquoNoArquivo);
    s.setValue(QStringLiteral("casasMedida"), casasMedida);
    s.setValue(QStringLiteral("frameVideo"), frameVideo);
    s.setValue(QStringLiteral("salvarSR_DV"), salvarSR_DV);
    s.setValue(QStringLiteral("Avancado"), Avancado);
    s.setValue(QStringLiteral("giroVolume"), giroVolume);
    s.setValue(QStringLiteral("modoAnonimo"), modoAnonimo);
    s.setValue(QStringLiteral("fontMedida"), fontMedida);
    s.endGroup();
    // Forces the write now, so that status() reports its result. Left to the destructor, a failed
    // write would go unnoticed.
    s.sync();
    if (s.status() != QSettings::NoError) gravarLog(QStringLiteral("[OzraDxViewer] Falha ao gravar %1").arg(caminho));
}

// A cached value wins even when it is empty, so a setting cleared in this run does not fall back
// to the file's old text. A value read from the file is not added to the cache. A missing key and
// an empty value look the same to the caller.
QString CConfiguracaoGlobal::valor(const QString& chave) const {
    const auto it = cacheValores.constFind(chave);
    if (it != cacheValores.constEnd()) return it.value();
    QSettings s(caminhoIni, QSettings::IniFormat);
    s.beginGroup(grupo);
    return s.value(chave).toString();
}

// gravacaoValor is called even when nothing is to be persisted, because it is the call that
// updates the cache.
void CConfiguracaoGlobal::gravarValor(const QString& chave, const QString& valor, bool persistir) {
    const std::function<void()> gravar = gravacaoValor(chave, valor);
    if (persistir) gravar();
}

// The cache is changed here, on the calling thread. The returned function holds copies of the
// path, section, key and value, so a later change of grupo or caminhoIni does not redirect it. The
// disk write comes when its QSettings object is destroyed. If two writes of one key are pending,
// the one that runs last decides the file's value.
std::function<void()> CConfiguracaoGlobal::gravacaoValor(const QString& chave, const QString& valor) {
    cacheValores.insert(chave, valor);
    return [arquivo = caminhoIni, secao = grupo, chave, valor] {
        QSettings s(arquivo, QSettings::IniFormat);
        s.beginGroup(secao);
        s.setValue(chave, valor);
    };
}

QString CConfiguracaoGlobal::caminhoArquivoAbrir() const {
    return pastaBase + QLatin1Char('/') + nomeProduto + QStringLiteral("_Abrir.txt");
}

// Strips only line ends: "/a/b.dcm\r\n" gives "/a/b.dcm", while trailing spaces stay, since they
// may belong to the path.
QString CConfiguracaoGlobal::lerArquivoAbrir() const {
    QFile f(caminhoArquivoAbrir());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QString linha = QString::fromUtf8(f.readLine());
    while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
    return linha;
}

// Failure to write is logged and not returned, so the caller goes on without knowing. Removing a
// file that does not exist is harmless.
void CConfiguracaoGlobal::gravarArquivoAbrir(const QString& caminho) {
    if (caminho.isEmpty()) {
        QFile::remove(caminhoArquivoAbrir());
        return;
    }
    QString erro;
    if (!ozra::plataforma::gravarArquivoSeguro(caminhoArquivoAbrir(), caminho.toUtf8(), &erro))
        gravarLog(QStringLiteral("[OzraDxViewer] Falha ao gravar %1: %2").arg(caminhoArquivoAbrir(), erro));
}

// A rebuild frees the earlier table, so a pointer obtained before a change of idioma must not be
// kept; fetch it again for each use.
TabelaTraducao* CConfiguracaoGlobal::listaTraducao() {
    // The table this object loaded is the one of the language it was loaded
    // for: a window built after the language changed (the start page's
    // English choice, a second window in the other language) would otherwise
    // read the texts of the first language's table. A table someone else put
    // in place stays theirs.
    static std::map<const TabelaTraducao*, QString> idiomaCarregado;
    // The first test keeps two null pointers from counting as an own table.
    const bool propria = tabelaTraducao && tabelaTraducao == m_tabela.get();
    // The comparison ignores case, so going from "pt-BR" to "PT-br" keeps the table, while "en-US"
    // clears the pointer and leads to the rebuild below.
    if (propria && idiomaCarregado[m_tabela.get()].compare(idioma, Qt::CaseInsensitive) != 0) tabelaTraducao = nullptr;
    if (!tabelaTraducao) {
        // The entry goes before its table is freed, so the map keeps no address that a later table
        // could be given again.
        if (m_tabela) idiomaCarregado.erase(m_tabela.get());
        m_tabela = std::make_unique<TabelaTraducao>(carregarTraducao());
        tabelaTraducao = m_tabela.get();
        idiomaCarregado[m_tabela.get()] = idioma;
    }
    return tabelaTraducao;
}

QString CConfiguracaoGlobal::traduzir(const QString& portugues, const QString& chave, const QString& ingles) {
    return traduzirChave(listaTraducao(), chave, portugues, ingles);
}

// All phrases share this one key, so only the Portuguese text tells them apart. The empty last
// argument means that no English text is supplied.
QString CConfiguracaoGlobal::traduzirFrase(const QString& frase) {
    return traduzirChave(listaTraducao(), QStringLiteral("ltrPalavraFrase"), frase, QString());
}
