// Putting cases into the cloud from the window, against the test cloud over
// TLS: a new appointment from the list's toolbar (the clinic list posted,
// the form from the open case, the body the cloud checks, the link), then
// the uploads: the Upload DICOM
// dialog reached from the DICOM tab's button (its summary, the refused raw
// folder, Cancel idle and during an upload, the second upload's warning,
// the success that links the folder), the case-file stamp, and the link
// into the case open in the viewer.
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/RoteiroInstalado.h"
#include "support/nuvem/RetaguardaFalsa.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "web/LimitesRede.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ozra::teste;

namespace {

const QString kEmail = QStringLiteral("dentista@clinica.test");
const QString kSenha = QStringLiteral("senha-dentista");
/// The example's first appointment: clinic 7, sequence 1.
const QString kUid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000000");
// The record starts right after the header, so offset kCabecalho is where both helpers below copy
// it from. The sizes are held as int so they mix with QByteArray's indexes without casts.
constexpr int kCabecalho = int(ozra::caso::TAMANHO_CABECALHO);
constexpr int kRegistro = int(RegistroCaso::TAMANHO);

/// A case file: header with `versao`, a record of a known pattern with
/// clinic "3" and sequence 5, and `resto` bytes after it.
QByteArray arquivoCaso(const QByteArray& versao, int resto = 32) {
    // The buffer is first filled with a pattern, so a stray write by the code under test changes a
    // byte that can be compared. Each byte is i * 7 + 1 cut to eight bits: 1, 8, 15 and so on,
    // with byte 37 wrapping from 260 to 4. Neighbouring bytes therefore always differ, which also
    // shows up data shifted by one.
    QByteArray b(kCabecalho + kRegistro + resto, '\0');
    for (int i = 0; i < b.size(); ++i) b[i] = char(i * 7 + 1);
    // The version text sits 4 bytes into the file and goes in with its terminating zero: "versao5"
    // has 7 characters, so 8 bytes are copied. The limit of 8 keeps a longer text from running
    // into the bytes after it.
    std::memcpy(b.data() + 4, versao.constData(), std::size_t(qMin(8, versao.size() + 1)));
    RegistroCaso r;
    // The record is copied out, changed and copied back instead of being reached through a cast
    // pointer, because nothing guarantees that this offset of the buffer is aligned for
    // RegistroCaso. The fields not touched here keep the pattern, including the uid, which so
    // starts out as non-zero garbage.
    std::memcpy(&r, b.constData() + kCabecalho, sizeof r);
    // The whole field is zeroed before the digit goes in; otherwise pattern bytes would follow the
    // "3" and the clinic would not read back as one character.
    std::memset(r.idclinica, 0, sizeof r.idclinica);
    r.idclinica[0] = '3';
    r.seqAtend = 5;
    std::memcpy(b.data() + kCabecalho, &r, sizeof r);
    return b;
}

// Needs at least kCabecalho plus kRegistro bytes in `b`, since the copy does not look at the size.
// Callers check the file's size first or pass a file built by arquivoCaso.
RegistroCaso registroDe(const QByteArray& b) {
    RegistroCaso r;
    std::memcpy(&r, b.constData() + kCabecalho, sizeof r);
    return r;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so comparing the
// result with known non-empty content also catches a missing file.
QByteArray lerTudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites a file that already exists. The assertion leaves only this helper when the open
// fails, which is also why the function returns void; the calling test carries on with the failure
// recorded. The data is flushed when `f` goes out of scope.
void gravar(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

/// The bytes outside the record's uid, clinic and sequence fields.
QByteArray semCampos(QByteArray b) {
    const int r = kCabecalho;
    // The fields are cut from the highest offset to the lowest, so that no cut moves a field still
    // to be removed. In the record the uid takes bytes 381 to 420, the clinic 372 to 380 and the
    // sequence 228 to 231, so 53 bytes go in all. These offsets must follow the layout of
    // RegistroCaso.
    b.remove(r + 381, 40);
    b.remove(r + 372, 9);
    b.remove(r + 228, 4);
    return b;
}

// Each row writes a fresh file over the same path, stamps it and compares it with what was
// written. The rows cover a plain stamp, values that leave a field alone (clinic 0, sequence 0 or
// -1), values too long for their field, and files that must be refused untouched.
TEST(CarimboCaso, TheStampPatchesThreeFieldsAndKeepsEveryOtherByte) {
    QTemporaryDir pasta;
    const QString caso = pasta.filePath("paciente.cef");
    // In a row with ok false the last three members are not looked at. The long row shows the
    // cuts: 45 characters of uid become 39 plus a zero in the 40-byte field, and clinic 123456789
    // becomes "12345678" plus a zero in 9 bytes. Where a value is not written, the expected one is
    // what arquivoCaso put there, clinic "3" or sequence 5.
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        QString uid;
        int clinica, seq;
        bool ok;
        QByteArray uidGravado, clinicaGravada;
        int seqGravada;
    } casos[] = {
        {"versao5", arquivoCaso("versao5"), "abc-1", 12, 42, true, "abc-1", "12", 42},
        {"versao4, no clinic or sequence", arquivoCaso("versao4"), "abc-2", 0, 0, true, "abc-2", "3", 5},
        {"a uid of 45 characters", arquivoCaso("versao5"), QString(45, 'u'), 123456789, -1, true, QByteArray(39, 'u'),
         "12345678", 5},
        {"versao3 has no uid", arquivoCaso("versao3"), "abc-3", 1, 1, false, {}, {}, 0},
        {"639 bytes", arquivoCaso("versao5").left(639), "abc-4", 1, 1, false, {}, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Written anew in each round, so a stamp left by the previous row cannot make this one
        // pass.
        gravar(caso, c.arquivo);
        QString erro;
        EXPECT_EQ(gravarAtendimentoNoCaso(pasta.path(), c.uid, c.clinica, c.seq, &erro), c.ok);
        const QByteArray depois = lerTudo(caso);
        if (!c.ok) {
            EXPECT_EQ(depois, c.arquivo) << "a refused stamp leaves the file as it was";
            EXPECT_FALSE(erro.isEmpty());
            continue;
        }
        // Checked as an assertion because registroDe and semCampos below work at fixed offsets and
        // need a file of the full length.
        ASSERT_EQ(depois.size(), c.arquivo.size());
        EXPECT_EQ(semCampos(depois), semCampos(c.arquivo));
        const RegistroCaso r = registroDe(depois);
        // All 40 bytes are compared, not just the text: after "abc-1" the other 35 must be zero,
        // so remains of the old uid behind the terminator would fail here.
        EXPECT_EQ(QByteArray(r.uuid, 40), c.uidGravado.leftJustified(40, '\0'));
        // Built from a plain char pointer, the array ends at the first zero, so this compares the
        // clinic as text and also needs the field to be terminated.
        EXPECT_EQ(QByteArray(r.idclinica), c.clinicaGravada);
        EXPECT_EQ(r.seqAtend, c.seqGravada);
    }
    // A folder that was never created is refused too, and the call works without an error pointer.
    EXPECT_FALSE(gravarAtendimentoNoCaso(pasta.filePath("nada"), "x", 1, 1));
    EXPECT_FALSE(gravarAtendimentoNoCaso(pasta.path(), QString(), 1, 1));
}

// Shared state for the window tests. SetUp starts a cloud server of the test's own, points the
// global settings at it and resets the process-wide cloud state, since what one test leaves there
// would be seen by the next. A test then calls abrirPaciente, queues answers in `roteiro` for the
// messages, folder choosers and dialogs to come, and clicks. The uploads run inside those clicks
// or calls, so their results can be checked on the next line.
class EnvioWorkstation : public ::testing::Test {
protected:
    void SetUp() override {
        aplicacao();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
        // Without a saved login on disk, and with the automatic one switched off below, each test
        // starts signed out and abrirPaciente does the signing in.
        QFile::remove(caminhoLoginNuvem());
        // The server has to exist before its address can be written to the settings, and the
        // settings have to be written before a window is opened on them.
        nuvem = std::make_unique<ServidorNuvemTeste>();
        nuvem->carregarExemplo();
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem->base(), false);
        contagem = std::make_shared<ContagemRetaguarda>();
        instalarRetaguardaNuvem(fabricaRetaguardaFalsa(contagem));
        nuvemLogada() = false;
        loginAutomaticoNuvemPendente() = false;
        sessaoNuvem() = {};
        temposNuvem() = TemposNuvem{};
        // Comes after the defaults are restored, which would otherwise overwrite it. It replaces
        // the default request time with 3 seconds for the length of the test.
        temposNuvem().requisicaoMs = 3000;
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs
        // without its temporary folder.
        ASSERT_TRUE(casos.isValid());
        casoAbertoNuvem() = {};
    }
    void TearDown() override {
        // The window goes first, while the cloud view it uses is still installed. Deleting is
        // harmless when a test never opened one, or when it is already gone, because the QPointer
        // is then null.
        delete janela.data();
        instalarRetaguardaNuvem({});
        temposNuvem() = TemposNuvem{};
        // The functions set here by the tests refer to local variables of the test body, which no
        // longer exist at this point, so they must not stay behind for the next test.
        casoAbertoNuvem() = {};
        temposRede().envioOciosoMs = 30000;
    }
    /// Signed in, on the patient screen of the example's first appointment.
    /// The number of messages shown so far, and the last one's text.
    QString ultimaMensagem() const {
        // Gives an empty text when nothing was shown, so a comparison with the expected text fails
        // normally instead of calling last() on an empty list.
        return roteiro.roteiro.mostradas.isEmpty() ? QString() : roteiro.roteiro.mostradas.last().texto;
    }
    // Counts requests, not files: a send of three files that goes up in one request counts as 1.
    // Tests use it to tell "sent once" from "sent again" and from "nothing sent".
    int pedidosEnvio(const QString& uid) const {
        return nuvem->pedidos("/api/v1/Storage/Upload/" + uid.toLatin1() + "/00/dcm").size();
    }
    // Signs in through the real fields and leaves the window on the patient screen of kUid, clinic
    // 7, sequence 1. The Return key press comes back with the list already showing, so the sign-in
    // has finished by then. The assertions leave only this helper; the calling test continues.
    // Tests that need the list's toolbar go back with voltarDaTelaPaciente.
    void abrirPaciente() {
        janela = new CfrmProcessosWorkstation(nullptr, 0, false);
        QCoreApplication::processEvents();
        janela->resize(1400, 900);
        janela->show();
        janela->findChild<QLineEdit*>("txtUsuario")->setText(kEmail);
        janela->findChild<QLineEdit*>("txtSenha")->setText(kSenha);
        QTest::keyClick(janela->findChild<QLineEdit*>("txtSenha"), Qt::Key_Return);
        ASSERT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
        // These values come back later: the question before adopting an appointment has to name
        // "#1" and "Carla Mendes 1", and a stamped case has to read clinic "7", sequence 1.
        janela->abrirTelaPaciente(kUid, 7, 1, QString::fromUtf8("Carla Mendes 1"), QString(), false);
        ASSERT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    }
    /// A folder of `casos` with the files named (a size of 0 makes an empty
    /// one); "paciente.cef" gets a whole case file.
    QString pasta(const QString& nome, const QList<QPair<QString, int>>& arquivos) {
        // Creates missing parents as well, so a name with several levels such as
        // "7/000042/caso_imagens" works. The path returned has no trailing slash, and tests that
        // want one add it.
        QDir(casos.path()).mkpath(nome);
        const QString p = QDir(casos.path()).filePath(nome);
        for (const auto& [arquivo, tamanho] : arquivos)
            gravar(QDir(p).filePath(arquivo),
                   arquivo == QLatin1String("paciente.cef") ? arquivoCaso("versao5") : QByteArray(tamanho, 'd'));
        return p;
    }
    // Looks up a child by its object name and, when it is missing, records that name in the
    // failure. A non-fatal check is used because the fatal kind cannot be placed in a function
    // that returns a value.
    template <class T>
    static T* em(QWidget* w, const char* nome) {
        T* f = w->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }
    /// The files of the uid's folder "00" on the server.
    QStringList naNuvem() const { return nuvem->arquivos(kUid, "00"); }

    // Members are built in this order and destroyed in reverse, so `confianca` is in place before
    // the server starts and stays until after the server and the temporary folder are gone.
    ConfiancaCertificadoTeste confianca;
    RoteiroInstalado roteiro;
    QTemporaryDir casos;
    std::unique_ptr<ServidorNuvemTeste> nuvem;
    std::shared_ptr<ContagemRetaguarda> contagem;
    // Does not own the window: TearDown deletes it, and the pointer turns null by itself if the
    // window is destroyed earlier.
    QPointer<CfrmProcessosWorkstation> janela;
};

/// The case open in the viewer, as the main window hands it over.
struct CasoAbertoFalso {
    // Stands in for the main window. The record is handed out for this widget alone, so a test has
    // to pass it to definirJanelaPrincipal before the case counts as open.
    QWidget dono;
    RegistroCaso registro;
    QString hora;
    QString pasta;
    // Number of times the project was saved. A test expects 0 after a refusal or a cancelled
    // choice, and 1 after a link.
    int salvos = 0;
    // Fills the record and installs the four functions through which the cloud window reaches the
    // open case. They hold `this`, so the object must stay where it is and live as long as the
    // window may call them. `hora` and `pasta` are read at each call, so a test can still change
    // them after installing.
    void instalar(const char* paciente, char sexo, const char* nasc, const char* atend) {
        registro.limpar();
        // At most the field's size less one is copied, which leaves the last byte as limpar() set
        // it. The same goes for the two dates.
        std::strncpy(registro.paciente, paciente, sizeof registro.paciente - 1);
        registro.sexo = sexo;
        std::strncpy(registro.dataNasc, nasc, sizeof registro.dataNasc - 1);
        std::strncpy(registro.dataAtend, atend, sizeof registro.dataAtend - 1);
        // Another widget gets null, which means no open case.
        casoAbertoNuvem().registro = [this](QWidget* d) { return d == &dono ? &registro : nullptr; };
        casoAbertoNuvem().horaEstudo = [this](QWidget*) { return hora; };
        casoAbertoNuvem().pastaEstudo = [this](QWidget*) { return pasta; };
        casoAbertoNuvem().salvarProjeto = [this](QWidget*) {
            ++salvos;
            return true;
        };
    }
};

TEST_F(EnvioWorkstation, ANewAppointmentStartsFromTheOpenCaseIsCheckedByTheCloudAndLinksTheCase) {
    CasoAbertoFalso caso;
    // The spaces around the name must be gone in the form. The dates are day first: "07/03/1985"
    // has to arrive as 7 March, and "01/02/2026" as 1 February.
    caso.instalar("  Maria Teste ", 'F', "07/03/1985", "01/02/2026");
    caso.hora = QStringLiteral("14:05:09");
    abrirPaciente();
    janela->definirJanelaPrincipal(&caso.dono);
    janela->voltarDaTelaPaciente();
    const QByteArray salvar = "/api/v1/Atendimento/Salvar/9";
    // Opening the window and signing in may already have asked for clinics and lists, so the
    // checks below compare with counts taken here and not with zero.
    const int clinicasAntes = nuvem->pedidos("/api/v1/Clinica/PostListaAcesso").size();
    const int listasAntes = contagem->paginasCarregadas.size() + contagem->entradas.size();
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(capturas);
    // Queued before the click because the dialog runs inside it: this function is called with the
    // open dialog and its return value becomes the dialog's result. It captures locals by
    // reference, which holds since the click returns before they go out of scope.
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        EXPECT_EQ(em<QLineEdit>(d, "txtNomeNovoAtendimento")->text(), QStringLiteral("Maria Teste"));
        EXPECT_EQ(em<QComboBox>(d, "cmbSexoNovoAtendimento")->currentText(), QStringLiteral("Feminino"));
        EXPECT_EQ(em<QDateEdit>(d, "dataNascNovoAtendimento")->date(), QDate(1985, 3, 7));
        EXPECT_EQ(em<QDateEdit>(d, "dataAtendNovoAtendimento")->date(), QDate(2026, 2, 1));
        auto* clinica = em<QComboBox>(d, "cmbClinicaNovoAtendimento");
        EXPECT_EQ(clinica->count(), 2);
        // The second clinic has id 9, and that id is the end of the path in `salvar`. Had the form
        // sent the first clinic, the request would go elsewhere and the counts on that path would
        // fail.
        clinica->setCurrentIndex(1);
        EXPECT_EQ(clinica->currentData().toInt(), 9);
        // A name of spaces: refused, nothing sent.
        em<QLineEdit>(d, "txtNomeNovoAtendimento")->setText("   ");
        QTest::mouseClick(em<QPushButton>(d, "btnCriarNovoAtendimento"), Qt::LeftButton);
        EXPECT_EQ(em<QLabel>(d, "lblMensagemNovoAtendimento")->text(), QStringLiteral("Informe o nome do paciente."));
        EXPECT_TRUE(nuvem->pedidos(salvar).isEmpty());
        em<QLineEdit>(d, "txtNomeNovoAtendimento")->setText(QStringLiteral("Maria Teste"));
        // Pending layout and paint events are handled first so that the picture shows the form in
        // its present state.
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(capturas + "/novo-atendimento-pt.png"));
        QTest::mouseClick(em<QPushButton>(d, "btnCriarNovoAtendimento"), Qt::LeftButton);
        // The result is already set when the click returns, so the request to the cloud and its
        // answer happen within it.
        EXPECT_EQ(d->result(), QDialog::Accepted);
        return d->result();
    });
    QTest::mouseClick(em<QPushButton>(janela, "btnNovoAtendimento"), Qt::LeftButton);
    EXPECT_EQ(roteiro.roteiro.dialogosExecutados, 1);
    EXPECT_EQ(nuvem->pedidos("/api/v1/Clinica/PostListaAcesso").size(), clinicasAntes + 1)
        << "the clinic list is the POST";
    EXPECT_TRUE(nuvem->pedidos("/api/v1/Clinica/ListaAcesso").isEmpty());
    // Covers every request the server received so far, the sign-in included: the password may
    // appear neither in the address nor in a header value. Bodies are not looked at here.
    for (const PedidoHttp& p : nuvem->pedidos()) {
        EXPECT_FALSE(p.alvo.contains(kSenha.toUtf8())) << p.alvo.constData();
        for (const QByteArray& v : p.cabecalhos) EXPECT_FALSE(v.contains(kSenha.toUtf8()));
    }
    // Exactly one, so the refused attempt with a name of spaces sent nothing. It also guards the
    // first() on the next line.
    ASSERT_EQ(nuvem->pedidos(salvar).size(), 1);
    const QJsonObject corpo = QJsonDocument::fromJson(nuvem->pedidos(salvar).first().corpo).object();
    EXPECT_EQ(corpo.value("Sexo").toString(), QStringLiteral("Feminino"));
    EXPECT_EQ(corpo.value("NomePaciente").toString(), QStringLiteral("Maria Teste"));
    EXPECT_EQ(corpo.value("DataNasc").toString(), QStringLiteral("1985-03-07"));
    // The date comes from the form and the time from horaEstudo of the open case: 01/02/2026 and
    // 14:05:09 become one ISO value.
    EXPECT_EQ(corpo.value("DataAtend").toString(), QStringLiteral("2026-02-01T14:05:09"));
    EXPECT_EQ(corpo.value("IdProfissional").toInt(), nuvem->idAcessoChat(kEmail));
    // The uid and the sequence 125 come from the cloud's answer and must be written into the open
    // record, which is then saved once.
    EXPECT_EQ(QByteArray(caso.registro.uuid), QByteArray("7e57a0b1-0000-4000-8000-000000000125"));
    EXPECT_EQ(caso.registro.seqAtend, 125);
    EXPECT_EQ(caso.salvos, 1);
    ASSERT_FALSE(roteiro.roteiro.mostradas.isEmpty());
    EXPECT_EQ(roteiro.roteiro.mostradas.last().texto, QStringLiteral("Atendimento criado com sucesso (#125)."));
    // Page loads and entries are added together, so either way of refreshing the list satisfies
    // the check.
    EXPECT_GT(contagem->paginasCarregadas.size() + contagem->entradas.size(), listasAntes) << "the list reloads";
}

TEST_F(EnvioWorkstation, ANewAppointmentWithoutClinicsOrCaseOrInEnglish) {
    configuracaoGlobal()->idioma = QStringLiteral("en");
    CasoAbertoFalso caso;
    // A birth date of nine characters is no date.
    caso.instalar("Joao", 'M', "7/03/1985", "");
    abrirPaciente();
    janela->definirJanelaPrincipal(&caso.dono);
    janela->voltarDaTelaPaciente();
    // Without clinics: the warning, no dialog.
    nuvem->http().roteiro("/api/v1/Clinica/PostListaAcesso", RespostaRoteiro::json(200, "[]"));
    QTest::mouseClick(em<QPushButton>(janela, "btnNovoAtendimento"), Qt::LeftButton);
    EXPECT_EQ(roteiro.roteiro.dialogosExecutados, 0);
    ASSERT_FALSE(roteiro.roteiro.mostradas.isEmpty());
    EXPECT_EQ(roteiro.roteiro.mostradas.last().texto, QStringLiteral("You are not assigned to any clinic."));

    // From here on there is one clinic, id 7, so the form needs no choice and saves to the path
    // ending in 7.
    nuvem->http().roteiroDinamico("/api/v1/Clinica/PostListaAcesso", [](const PedidoHttp&) {
        return RespostaRoteiro::json(200, R"([{"Id": 7, "Nome": "Sorriso"}])");
    });
    // Without a function for the study's time, the appointment is sent with T00:00:00.
    casoAbertoNuvem().horaEstudo = {};
    // The dialog opens on its day; a test that runs across midnight reads
    // the clock on the next one.
    QDate diaDoDialogo;
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        EXPECT_EQ(em<QComboBox>(d, "cmbSexoNovoAtendimento")->currentText(), QStringLiteral("Male"));
        diaDoDialogo = em<QDateEdit>(d, "dataAtendNovoAtendimento")->date();
        EXPECT_TRUE(diaDoDialogo == QDate::currentDate() || diaDoDialogo == QDate::currentDate().addDays(-1))
            << diaDoDialogo.toString(Qt::ISODate).toStdString();
        // Compared with the day the dialog itself shows, not with the clock. Using the same
        // addYears on both sides also makes 29 February come out equal.
        EXPECT_EQ(em<QDateEdit>(d, "dataNascNovoAtendimento")->date(), diaDoDialogo.addYears(-30));
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/novo-atendimento-en.png")));
        // The cloud refuses: the message, the dialog stays with its values.
        nuvem->falhar("/api/v1/Atendimento/Salvar/7", FalhaNuvem::Erro500Message, "Clinica bloqueada");
        QTest::mouseClick(em<QPushButton>(d, "btnCriarNovoAtendimento"), Qt::LeftButton);
        EXPECT_EQ(em<QLabel>(d, "lblMensagemNovoAtendimento")->text(), QStringLiteral("Clinica bloqueada"));
        EXPECT_EQ(em<QLineEdit>(d, "txtNomeNovoAtendimento")->text(), QStringLiteral("Joao"));
        EXPECT_TRUE(em<QPushButton>(d, "btnCriarNovoAtendimento")->isEnabled());
        EXPECT_EQ(caso.salvos, 0) << "the case is touched only after a success";
        nuvem->falhar("/api/v1/Atendimento/Salvar/7", FalhaNuvem::Nenhuma);
        // The same dialog is used again without retyping anything, which shows that the refusal
        // left it in a working state.
        QTest::mouseClick(em<QPushButton>(d, "btnCriarNovoAtendimento"), Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(em<QPushButton>(janela, "btnNovoAtendimento"), Qt::LeftButton);
    const QList<PedidoHttp> pedidos = nuvem->pedidos("/api/v1/Atendimento/Salvar/7");
    // The refused attempt counts as well, so the two clicks give two requests; the last one is the
    // one that succeeded.
    ASSERT_EQ(pedidos.size(), 2);
    const QJsonObject corpo = QJsonDocument::fromJson(pedidos.last().corpo).object();
    // The sex is sent in the window's language: "Male" here, "Feminino" in the Portuguese test
    // above.
    EXPECT_EQ(corpo.value("Sexo").toString(), QStringLiteral("Male"));
    EXPECT_EQ(corpo.value("DataAtend").toString(), diaDoDialogo.toString(Qt::ISODate) + "T00:00:00");
    EXPECT_EQ(caso.salvos, 1);
}

TEST_F(EnvioWorkstation, SendToCloudChecksTheOpenCasesFolderFirst) {
    CasoAbertoFalso caso;
    caso.instalar("Ana", 'F', "", "");
    // With a uid already in the record the send has no question to ask and no clinic to choose, so
    // the folder checks are what stops it. The uid has 36 characters and strncpy fills the rest of
    // the 39 with zeros.
    std::strncpy(caso.registro.uuid, kUid.toLatin1().constData(), 39);
    abrirPaciente();
    janela->definirJanelaPrincipal(&caso.dono);
    // One folder for each reason to refuse: none known, only empty files (even though one is a
    // .dfx), and a file with content but no volume. The calls to pasta() create the folders while
    // the table is built.
    struct Caso {
        QString pasta;
        QString texto;
    } casos[] = {
        {QString(), QString::fromUtf8("Não foi possível identificar a pasta de imagens do paciente aberto.")},
        {pasta("vazios", {{"a.dcm", 0}, {"b.dfx", 0}}),
         QString::fromUtf8("A pasta de imagens do paciente não tem arquivos para enviar.")},
        {pasta("so_dcm", {{"a.dcm", 4}}),
         QString::fromUtf8("A pasta de imagens deste paciente não tem nenhum arquivo .dquz/.dfx - o volume ainda não "
                           "foi gerado. Gere o volume no visualizador antes de enviar para o Cloud.")},
    };
    for (const Caso& c : casos) {
        // Picked up by the installed pastaEstudo at the next call, so the functions need not be
        // installed again.
        caso.pasta = c.pasta;
        janela->enviarParaCloud();
        EXPECT_EQ(ultimaMensagem(), c.texto);
        EXPECT_FALSE(janela->envioArquivos().envioEmAndamento);
    }
    // The uploads are counted after all three rounds, so none of the refused folders may have sent
    // anything.
    EXPECT_EQ(pedidosEnvio(kUid), 0);
    EXPECT_EQ(caso.salvos, 0);
}

TEST_F(EnvioWorkstation, SendToCloudUpdatesTheLinkedAppointmentAndAsksBeforeAdoptingTheOneOnScreen) {
    CasoAbertoFalso caso;
    caso.instalar("Ana Caso", 'F', "", "");
    // script.js is there to be left out: its type is not allowed, and the success message has to
    // name it.
    caso.pasta = pasta("caso_imagens", {{"IM1.dcm", 9}, {"volume-0.dfx", 20}, {"script.js", 2}});
    abrirPaciente();
    janela->definirJanelaPrincipal(&caso.dono);

    // Unlinked, the last case opened from the appointment on screen (another
    // letter case): the question, No writes nothing and goes to the clinic
    // choice, which is cancelled.
    janela->definirUidUltimoCasoAberto(kUid.toUpper());
    // The answer and the dialog are queued in the order in which they will be needed: first No to
    // the question, then the clinic choice that follows from it.
    roteiro.roteiro.responder(CInteracaoUsuario::Nao);
    roteiro.roteiro.responderDialogo([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("dlgSelecionarClinicaEnvio"));
        QTest::mouseClick(d->findChild<QPushButton*>("btnCancelarClinicaEnvio"), Qt::LeftButton);
        return d->result();
    });
    janela->enviarParaCloud();
    ASSERT_FALSE(roteiro.roteiro.mostradas.isEmpty());
    const CInteracaoUsuario::Mensagem pergunta = roteiro.roteiro.mostradas.last();
    EXPECT_EQ(pergunta.padrao, int(CInteracaoUsuario::Nao)) << "the question's default is No";
    // Both sides of the link have to be named, the appointment by number and patient and the open
    // case by its own patient, since agreeing ties the one to the other.
    EXPECT_TRUE(pergunta.texto.contains(QStringLiteral("#1"))) << pergunta.texto.toStdString();
    EXPECT_TRUE(pergunta.texto.contains(QStringLiteral("Carla Mendes 1")));
    EXPECT_TRUE(pergunta.texto.contains(QStringLiteral("Ana Caso")));
    EXPECT_EQ(roteiro.roteiro.dialogosExecutados, 1);
    EXPECT_EQ(caso.registro.uuid[0], '\0');
    EXPECT_EQ(caso.salvos, 0);
    EXPECT_EQ(pedidosEnvio(kUid), 0);

    // Yes: linked to that appointment and sent as its update.
    roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    janela->enviarParaCloud();
    // The link takes the uid as the appointment has it, not the capital letters set above.
    EXPECT_EQ(QString::fromLatin1(caso.registro.uuid), kUid);
    EXPECT_EQ(caso.registro.seqAtend, 1);
    EXPECT_EQ(caso.salvos, 1);
    EXPECT_EQ(ultimaMensagem(), QString::fromUtf8("Atendimento atualizado com sucesso (#1).\n\n1 arquivo(s) não "
                                                  "enviado(s) por tipo de arquivo não permitido: script.js"));
    // The .dcm and the .dfx travel in a single request.
    EXPECT_EQ(pedidosEnvio(kUid), 1);
    EXPECT_TRUE(janela->findChild<QProgressBar*>("barraTransferenciaLista")->isHidden());
    EXPECT_TRUE(janela->findChild<QPushButton*>("btnNovoAtendimento")->isEnabled());

    // Linked now: no question, and nothing new to send.
    const int mensagens = roteiro.roteiro.mostradas.size();
    janela->enviarParaCloud();
    EXPECT_EQ(roteiro.roteiro.mostradas.size(), mensagens + 1);
    EXPECT_TRUE(ultimaMensagem().startsWith(QString::fromUtf8("Atendimento atualizado com sucesso (#1).")));
    // The count stays at 1 because the files are already in the cloud, yet the send still ends as
    // a successful update.
    EXPECT_EQ(pedidosEnvio(kUid), 1);
}

// This test does not call definirUidUltimoCasoAberto, so what ties the open case to the screen is
// its folder path, clinic 7 and sequence 000042. With appointment 42 on screen the question is
// asked; with 43, in the same clinic, it is not.
TEST_F(EnvioWorkstation, TheFolderOfTheAppointmentOnScreenAsksOnlyForItsOwnSequence) {
    CasoAbertoFalso caso;
    caso.instalar("Ana Caso", 'F', "", "");
    QDir(casos.path()).mkpath("7/000042/caso_imagens");
    caso.pasta = pasta("7/000042/caso_imagens", {{"volume-0.dfx", 20}});
    abrirPaciente();
    janela->definirJanelaPrincipal(&caso.dono);
    // The example's uids count from 0 while sequences count from 1: sequence 1 ends in 000, so
    // sequence 42 ends in 041.
    const QString uid42 = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000041");
    for (int seq : {42, 43}) {
        SCOPED_TRACE(seq);
        janela->abrirTelaPaciente(uid42, 7, seq, QStringLiteral("Paciente %1").arg(seq), QString(), false);
        const int antes = roteiro.roteiro.mostradas.size();
        // Yes is queued in both rounds. For 43 it has to stay unused, which the unchanged message
        // count shows.
        roteiro.roteiro.responder(CInteracaoUsuario::Sim);
        // A dialog is expected for 43 only. Cancelling it ends that round before an appointment is
        // created.
        if (seq == 43)
            roteiro.roteiro.responderDialogo([](QDialog* d) {
                QTest::mouseClick(d->findChild<QPushButton*>("btnCancelarClinicaEnvio"), Qt::LeftButton);
                return d->result();
            });
        janela->enviarParaCloud();
        if (seq == 42) {
            ASSERT_GT(roteiro.roteiro.mostradas.size(), antes);
            // Index `antes` is the first message shown in this round. The question is found there
            // and not at the end, because the result of the send is shown after it.
            EXPECT_EQ(roteiro.roteiro.mostradas[antes].icone, CInteracaoUsuario::Icone::Pergunta);
            EXPECT_EQ(QString::fromLatin1(caso.registro.uuid), uid42);
            EXPECT_EQ(caso.registro.seqAtend, 42);
            // Undoes the link so that the next round starts from an unlinked case again; otherwise
            // 43 would be sent as an update of appointment 42.
            std::memset(caso.registro.uuid, 0, sizeof caso.registro.uuid);
        } else {
            EXPECT_EQ(roteiro.roteiro.mostradas.size(), antes) << "sequence 43 asks nothing";
            EXPECT_EQ(roteiro.roteiro.dialogosExecutados, 1) << "and goes to the clinic choice";
            EXPECT_EQ(caso.registro.uuid[0], '\0');
        }
    }
}

TEST_F(EnvioWorkstation, SendToCloudCreatesTheAppointmentInTheChosenClinicAndASecondSendSendsNothingNew) {
    CasoAbertoFalso caso;
    // Every fallback is used at once: no name gives "Paciente sem nome", 31 February gives a birth
    // date thirty years back, and the empty time gives T00:00:00. The appointment date is valid
    // and must come through as 5 June.
    caso.instalar("", 'M', "31/02/1990", "05/06/2026");
    caso.pasta = pasta("novo_imagens", {{"IM1.dcm", 9}, {"volume-0.dfx", 20}, {"paciente.cef", 1}});
    abrirPaciente();
    janela->definirJanelaPrincipal(&caso.dono);
    janela->voltarDaTelaPaciente();
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(capturas);
    const QString novo = QStringLiteral("7e57a0b1-0000-4000-8000-000000000125");
    // The path is known in advance because the test server gives the next new appointment this uid
    // and the number 125. The upload is slowed before the appointment exists, so the very first
    // one is held.
    nuvem->falhar("/api/v1/Storage/Upload/" + novo.toLatin1() + "/00/dcm", FalhaNuvem::Lento, "600");
    bool capturado = false;
    // The bar is read while the files go (the slowed upload holds that
    // phase 600 ms): once its text says so, not at a guessed time after
    // the click, which a loaded machine reached still creating the
    // appointment.
    std::unique_ptr<QTimer> vigia;
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        auto* cmb = em<QComboBox>(d, "cmbClinicaEnvio");
        EXPECT_EQ(cmb->count(), 2);
        cmb->setCurrentIndex(1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(capturas + "/escolha-clinica-pt.png"));
        const auto barra = [&] { return em<QLabel>(janela, "lblTransferenciaLista")->text(); };
        // `barra` is captured by copy: it is a local of the dialog's function, and the watcher
        // still calls it after that function has returned.
        vigia = quandoValer([barra] { return barra() == QStringLiteral("Enviando arquivos..."); },
                            [&, barra] {
                                EXPECT_EQ(barra(), QStringLiteral("Enviando arquivos..."));
                                EXPECT_FALSE(em<QPushButton>(janela, "btnNovoAtendimento")->isEnabled());
                                EXPECT_FALSE(em<QPushButton>(janela, "btnCancelarTransferenciaLista")->isHidden());
                                capturado = janela->grab().save(capturas + "/barra-enviando-pt.png");
                            });
        QTest::mouseClick(em<QPushButton>(d, "btnContinuarClinicaEnvio"), Qt::LeftButton);
        return d->result();
    });
    // Taken before the send, so that the birth date may match either this day or the one on which
    // the check runs.
    const QDate diaDoEnvio = QDate::currentDate();
    janela->enviarParaCloud();
    // Without this, a bar that never showed the expected text would go unnoticed, because the
    // checks inside the watcher would just not run.
    EXPECT_TRUE(capturado);
    const QList<PedidoHttp> criados = nuvem->pedidos("/api/v1/Atendimento/Salvar/9");
    ASSERT_EQ(criados.size(), 1);
    const QJsonObject corpo = QJsonDocument::fromJson(criados.first().corpo).object();
    EXPECT_EQ(corpo.value("NomePaciente").toString(), QStringLiteral("Paciente sem nome"));
    EXPECT_EQ(corpo.value("Sexo").toString(), QStringLiteral("Masculino"));
    // Thirty years before the day of the sending, which may end past midnight.
    const QString nascimento = corpo.value("DataNasc").toString();
    EXPECT_TRUE(nascimento == diaDoEnvio.addYears(-30).toString(Qt::ISODate) ||
                nascimento == QDate::currentDate().addYears(-30).toString(Qt::ISODate))
        << nascimento.toStdString() << ": 31/02/1990 is no date";
    EXPECT_EQ(corpo.value("DataAtend").toString(), QStringLiteral("2026-06-05T00:00:00"));
    EXPECT_EQ(QByteArray(caso.registro.uuid), novo.toLatin1());
    EXPECT_EQ(caso.registro.seqAtend, 125);
    // A first send says "enviado" and later ones "atualizado", so the text also tells whether the
    // appointment was created or updated.
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Atendimento enviado com sucesso (#125)."));
    QStringList naNuvemNova = nuvem->arquivos(novo, "00");
    // Sorted so that the comparison does not depend on the order in which the server lists the
    // files.
    naNuvemNova.sort();
    EXPECT_EQ(naNuvemNova, (QStringList{"IM1.dcm", "paciente.cef", "volume-0.dfx"}));
    EXPECT_TRUE(em<QLabel>(janela, "lblTransferenciaLista")->isHidden());

    nuvem->falhar("/api/v1/Storage/Upload/" + novo.toLatin1() + "/00/dcm", FalhaNuvem::Nenhuma);
    janela->enviarParaCloud();
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Atendimento atualizado com sucesso (#125)."));
    // The link written by the first send makes the second an update: it opens no dialog, creates
    // no other appointment and finds every file already in the cloud.
    EXPECT_EQ(pedidosEnvio(novo), 1) << "a second send sends nothing new";
    EXPECT_EQ(nuvem->pedidos("/api/v1/Atendimento/Salvar/9").size(), 1);
}

TEST_F(EnvioWorkstation, CancellingASendShowsItsTextAndEnablesNewAppointmentAgain) {
    CasoAbertoFalso caso;
    caso.instalar("Ana", 'F', "", "");
    std::strncpy(caso.registro.uuid, kUid.toLatin1().constData(), 39);
    caso.registro.seqAtend = 1;
    caso.pasta = pasta("caso_imagens", {{"volume-0.dfx", 20}});
    abrirPaciente();
    janela->definirJanelaPrincipal(&caso.dono);
    // The server leaves the upload without an answer, so it stays running until it is cancelled.
    nuvem->falhar("/api/v1/Storage/Upload/" + kUid.toLatin1() + "/00/dcm", FalhaNuvem::Mudo);
    // Armed before the call, since enviarParaCloud comes back only once the send has ended; the
    // timer fires while it is waiting.
    QTimer::singleShot(300, janela, [&] {
        QTest::mouseClick(em<QPushButton>(janela, "btnCancelarTransferenciaLista"), Qt::LeftButton);
    });
    janela->enviarParaCloud();
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Envio cancelado. O atendimento criado foi mantido - use o mesmo botão "
                                               "para reenviar os arquivos pendentes."));
    EXPECT_TRUE(em<QPushButton>(janela, "btnNovoAtendimento")->isEnabled());
    EXPECT_TRUE(em<QPushButton>(janela, "btnCancelarTransferenciaLista")->isHidden());
    EXPECT_TRUE(em<QProgressBar>(janela, "barraTransferenciaLista")->isHidden());
    EXPECT_FALSE(janela->envioArquivos().envioEmAndamento);
    // The window's busy state must be back at 0, or a cancelled send would leave the window marked
    // as busy.
    EXPECT_EQ(janela->ocupado(), 0);
}

TEST_F(EnvioWorkstation, TheUploadDicomButtonChecksTheFolderUploadsItAndLinksTheCase) {
    abrirPaciente();
    const QString cru = pasta("cru", {{"IM1.dcm", 4}, {"IM2.dcm", 4}});
    const QString vazia = pasta("vazia", {{"a.dcm", 0}});
    const QString caso = pasta("caso_imagens", {{"IM1.dcm", 9},
                                                {"volume-0.dfx", 20},
                                                {"paciente.cef", 1},
                                                {"vazio1.dcm", 0},
                                                {"vazio2.dcm", 0},
                                                {"script.ps1", 3}});
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(capturas);
    // Set at the end of the dialog's function and asserted after the click, so a dialog that never
    // ran cannot make the test pass with its checks skipped.
    bool percorrido = false;
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        auto* enviar = em<QPushButton>(d, "btnConfirmarEnviarDicom");
        auto* erro = em<QLabel>(d, "lblErroEnviarDicom");
        auto* resumo = em<QLabel>(d, "lblResumoEnviarDicom");
        EXPECT_FALSE(enviar->isEnabled()) << "a new dialog starts with Upload disabled";
        // Only ".dcm": the error, Upload stays disabled.
        roteiro.roteiro.responderPasta(cru);
        QTest::mouseClick(em<QPushButton>(d, "btnSelecionarPastaDicom"), Qt::LeftButton);
        EXPECT_EQ(resumo->text(), QStringLiteral("2 arquivo(s) encontrado(s)."));
        EXPECT_FALSE(erro->isHidden());
        EXPECT_TRUE(erro->text().startsWith(QString::fromUtf8("Esta pasta não tem nenhum arquivo .dquz/.dfx")));
        EXPECT_FALSE(enviar->isEnabled());
        // Only empty files.
        roteiro.roteiro.responderPasta(vazia);
        QTest::mouseClick(em<QPushButton>(d, "btnSelecionarPastaDicom"), Qt::LeftButton);
        EXPECT_EQ(resumo->text(), QStringLiteral("Nenhum arquivo encontrado nesta pasta."));
        // The error shown for the previous folder must be gone: an empty folder is told by the
        // summary alone.
        EXPECT_TRUE(erro->isHidden());
        EXPECT_FALSE(enviar->isEnabled());
        // A cancelled chooser changes nothing.
        roteiro.roteiro.responderPasta(QString());
        QTest::mouseClick(em<QPushButton>(d, "btnSelecionarPastaDicom"), Qt::LeftButton);
        EXPECT_EQ(em<QLineEdit>(d, "txtPastaEnviarDicom")->text(), vazia);
        // The processed case, with a trailing "/".
        roteiro.roteiro.responderPasta(caso + "/");
        QTest::mouseClick(em<QPushButton>(d, "btnSelecionarPastaDicom"), Qt::LeftButton);
        // The four are IM1.dcm, volume-0.dfx, paciente.cef and script.ps1; the two empty files are
        // counted apart. script.ps1 is still among them here, as types are sorted out later, when
        // the files are sent.
        EXPECT_EQ(resumo->text(), QStringLiteral("4 arquivo(s) encontrado(s) (2 vazio(s) ignorado(s))."));
        EXPECT_TRUE(enviar->isEnabled());
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(capturas + "/enviar-dicom-resumo-pt.png"));
        QTest::mouseClick(enviar, Qt::LeftButton);
        // The bar is full as soon as the click returns, so the whole upload runs inside it.
        EXPECT_EQ(em<QProgressBar>(d, "barraEnviarDicom")->value(), 100);
        percorrido = true;
        return d->result();
    });
    QTest::mouseClick(em<QPushButton>(janela, "btnEnviarDicom"), Qt::LeftButton);
    ASSERT_TRUE(percorrido);
    EXPECT_EQ(roteiro.roteiro.dialogosExecutados, 1);
    QStringList enviados = naNuvem();
    enviados.sort();
    // volume.txt is not in the local folder but is expected on the server beside the three files
    // sent. The two empty files and script.ps1 must be absent.
    EXPECT_EQ(enviados, (QStringList{"IM1.dcm", "paciente.cef", "volume-0.dfx", "volume.txt"}));
    ASSERT_FALSE(roteiro.roteiro.mostradas.isEmpty());
    EXPECT_EQ(roteiro.roteiro.mostradas.last().titulo, QStringLiteral("Enviar DICOM"));
    EXPECT_EQ(roteiro.roteiro.mostradas.last().texto,
              QString::fromUtf8("Arquivos enviados com sucesso.\n\n1 arquivo(s) não enviado(s) por tipo de arquivo "
                                "não permitido: script.ps1"));
    // Linked: the register knows the folder, the case file the appointment.
    EXPECT_EQ(janela->pastaLocalArquivos().value("00"), caso);
    const RegistroCaso r = registroDe(lerTudo(QDir(caso).filePath("paciente.cef")));
    EXPECT_EQ(QString::fromLatin1(r.uuid), kUid);
    // The file started with clinic "3" and sequence 5, so these values can only come from the
    // stamp.
    EXPECT_EQ(QByteArray(r.idclinica), "7");
    EXPECT_EQ(r.seqAtend, 1);
    // The DICOM tab lists the new files.
    bool listado = false;
    for (const SArquivoNuvem& a : janela->arquivosPaciente()) listado |= a.nome == QLatin1String("volume-0.dfx");
    EXPECT_TRUE(listado);
}

// The upload first lists what the cloud already holds; a Cancel pressed
// then, before any file went, stops it as well: the dialog stays and says
// so (closing it would leave the upload running behind it), and no file
// reaches the cloud.
TEST_F(EnvioWorkstation, ACancelBeforeTheFirstFileGoesStopsTheUploadAndKeepsTheDialog) {
    abrirPaciente();
    const QString caso = pasta("caso_imagens", {{"IM1.dcm", 9}, {"volume-0.dfx", 20}});
    const QByteArray lista = "/api/v1/Storage/Lista/" + kUid.toLatin1();
    const QByteArray envio = "/api/v1/Storage/Upload/" + kUid.toLatin1() + "/00/dcm";
    // The listing is held for 800 ms, which gives the cancel time to arrive before the first file
    // goes.
    nuvem->falhar(lista, FalhaNuvem::Lento, "800");
    int fechado = 0;
    bool cancelado = false;
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        roteiro.roteiro.responderPasta(caso);
        QTest::mouseClick(em<QPushButton>(d, "btnSelecionarPastaDicom"), Qt::LeftButton);
        // Counts how often the dialog finishes, which tells a Cancel that stops the upload from
        // one that closes the dialog.
        QObject::connect(d, &QDialog::finished, d, [&fechado] { ++fechado; });
        auto* cancelar = em<QPushButton>(d, "btnCancelarEnviarDicom");
        // Opening the patient screen may already have listed files, so the watcher waits for one
        // request more than this and not for the first.
        const int listagens = nuvem->pedidos(lista).size();
        // Can be a local here, unlike in the send from the toolbar, because the upload runs inside
        // the click on Confirm below.
        const auto vigia = quandoValer([&] { return nuvem->pedidos(lista).size() > listagens; },
                                       [&, cancelar] {
                                           cancelado = true;
                                           QTest::mouseClick(cancelar, Qt::LeftButton);
                                       });
        QTest::mouseClick(em<QPushButton>(d, "btnConfirmarEnviarDicom"), Qt::LeftButton);
        EXPECT_TRUE(cancelado);
        EXPECT_EQ(fechado, 0) << "the Cancel closed the dialog while the upload went on";
        EXPECT_EQ(em<QLabel>(d, "lblErroEnviarDicom")->text(), QStringLiteral("Envio cancelado."));
        EXPECT_FALSE(janela->envioArquivos().envioEmAndamento);
        // The same button has two meanings: it stopped the running upload the first time, and now
        // that nothing runs it closes the dialog.
        QTest::mouseClick(cancelar, Qt::LeftButton);
        EXPECT_EQ(fechado, 1) << "idle again, Cancel closes it";
        return d->result();
    });
    QTest::mouseClick(em<QPushButton>(janela, "btnEnviarDicom"), Qt::LeftButton);
    EXPECT_EQ(roteiro.roteiro.dialogosExecutados, 1);
    EXPECT_TRUE(nuvem->pedidos(envio).isEmpty()) << "a file went after the cancel";
    EXPECT_EQ(uidDoCaso(caso), QString()) << "nothing is linked after a cancel";
}

TEST_F(EnvioWorkstation, CancelClosesWhenIdleAndStopsARunningUploadWithTheDialogOpen) {
    abrirPaciente();
    // Idle: Cancel closes the dialog.
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        QTest::mouseClick(em<QPushButton>(d, "btnCancelarEnviarDicom"), Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Rejected);
        return d->result();
    });
    QTest::mouseClick(em<QPushButton>(janela, "btnEnviarDicom"), Qt::LeftButton);
    EXPECT_EQ(roteiro.roteiro.dialogosExecutados, 1);

    const QString caso = pasta("caso_imagens", {{"IM1.dcm", 9}, {"volume-0.dfx", 20}});
    // With no answer from the server, the upload is certain to be running when the timer below
    // presses Cancel.
    nuvem->falhar("/api/v1/Storage/Upload/" + kUid.toLatin1() + "/00/dcm", FalhaNuvem::Mudo);
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(capturas);
    bool avisou = false;
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        roteiro.roteiro.responderPasta(caso);
        QTest::mouseClick(em<QPushButton>(d, "btnSelecionarPastaDicom"), Qt::LeftButton);
        auto* cancelar = em<QPushButton>(d, "btnCancelarEnviarDicom");
        // Runs while the click on Confirm is still waiting for the upload, so it sees the dialog
        // in its busy state. Tied to `d`, it is dropped if the dialog is destroyed first.
        QTimer::singleShot(300, d, [&, d, cancelar] {
            EXPECT_EQ(em<QPushButton>(d, "btnConfirmarEnviarDicom")->text(), QStringLiteral("Enviando..."));
            EXPECT_FALSE(em<QPushButton>(d, "btnSelecionarPastaDicom")->isEnabled());
            EXPECT_TRUE(d->grab().save(capturas + "/enviar-dicom-progresso-pt.png"));
            // A second upload is refused with the warning.
            const int antes = roteiro.roteiro.mostradas.size();
            // Asks and warns in one call: with an upload running it shows the message and returns
            // true. The value is kept and checked after the dialog, which also proves that the
            // timer ran.
            avisou = janela->envioDicomEmAndamento();
            EXPECT_EQ(roteiro.roteiro.mostradas.size(), antes + 1);
            EXPECT_TRUE(roteiro.roteiro.mostradas.last().texto.startsWith(
                QString::fromUtf8("Já existe um envio de DICOM em andamento.")));
            QTest::mouseClick(cancelar, Qt::LeftButton);
        });
        int fechado = 0;
        QObject::connect(d, &QDialog::finished, d, [&fechado] { ++fechado; });
        QTest::mouseClick(em<QPushButton>(d, "btnConfirmarEnviarDicom"), Qt::LeftButton);
        // Reached only after the timer's Cancel has ended the upload. The dialog must then be
        // ready for another attempt, with Upload enabled again.
        EXPECT_EQ(fechado, 0) << "a cancelled upload keeps the dialog open";
        EXPECT_EQ(em<QLabel>(d, "lblErroEnviarDicom")->text(), QStringLiteral("Envio cancelado."));
        EXPECT_TRUE(em<QPushButton>(d, "btnConfirmarEnviarDicom")->isEnabled());
        EXPECT_FALSE(janela->envioArquivos().envioEmAndamento);
        QTest::mouseClick(cancelar, Qt::LeftButton);
        EXPECT_EQ(fechado, 1);
        EXPECT_EQ(d->result(), QDialog::Rejected);
        return d->result();
    });
    QTest::mouseClick(em<QPushButton>(janela, "btnEnviarDicom"), Qt::LeftButton);
    EXPECT_TRUE(avisou);
    EXPECT_EQ(roteiro.roteiro.dialogosExecutados, 2);
    EXPECT_EQ(janela->ocupado(), 0);
    EXPECT_EQ(uidDoCaso(caso), QString()) << "nothing is linked after a cancel";
}

// A folder sent to the cloud is linked in one of two ways. If it is the open study's, the record
// in memory is changed and the viewer saves it; if not, the folder's own case file is stamped. The
// uid, clinic 7 and sequence 1 come from the patient screen.
TEST_F(EnvioWorkstation, TheOpenStudysFolderStampsTheOpenRecordAndAnotherFolderItsOwnFile) {
    QWidget dono;
    abrirPaciente();
    janela->definirJanelaPrincipal(&dono);
    // The two names differ in one capital letter, so the test needs a file system that tells them
    // apart; otherwise both would be the same folder.
    const QString aberta = pasta("Caso_imagens", {{"paciente.cef", 1}});
    const QString outra = pasta("caso_imagens", {{"paciente.cef", 1}});
    const QString ligacao = QDir(casos.path()).filePath("ligacao");
    // A second way to reach the open folder. Recognising it takes a comparison of the real folders
    // and not of the path texts.
    ASSERT_TRUE(QFile::link(aberta, ligacao));
    RegistroCaso registro = registroDe(arquivoCaso("versao5"));
    int salvos = 0;
    casoAbertoNuvem().pastaEstudo = [&](QWidget* d) { return d == &dono ? aberta : QString(); };
    casoAbertoNuvem().registro = [&](QWidget*) { return &registro; };
    casoAbertoNuvem().salvarProjeto = [&](QWidget*) {
        ++salvos;
        return true;
    };
    // Read before the links, to show afterwards that the open case's file was not written behind
    // the viewer's back.
    const QByteArray arquivoAberto = lerTudo(QDir(aberta).filePath("paciente.cef"));
    for (const QString& p : {aberta + "/", ligacao}) {
        // Cleared in each round, so the link made through the first path cannot satisfy the check
        // for the second.
        std::memset(registro.uuid, 0, sizeof registro.uuid);
        QString erro;
        EXPECT_TRUE(janela->vincularPastaEnviada(p, &erro)) << erro.toStdString();
        EXPECT_EQ(QString::fromLatin1(registro.uuid), kUid) << p.toStdString();
        EXPECT_EQ(QByteArray(registro.idclinica), "7");
        EXPECT_EQ(registro.seqAtend, 1);
    }
    // One save for each of the two paths.
    EXPECT_EQ(salvos, 2);
    EXPECT_EQ(lerTudo(QDir(aberta).filePath("paciente.cef")), arquivoAberto)
        << "the open case is saved by the viewer, not stamped under it";

    // Another letter case is another folder here: its own file is stamped.
    std::memset(registro.uuid, 0, sizeof registro.uuid);
    EXPECT_TRUE(janela->vincularPastaEnviada(outra));
    // The open record stays unlinked and the save count stays at 2, so the link went to the other
    // folder's file and nowhere else.
    EXPECT_EQ(registro.uuid[0], '\0');
    EXPECT_EQ(salvos, 2);
    EXPECT_EQ(uidDoCaso(outra), kUid);

    // A failed save of the open case is reported.
    casoAbertoNuvem().salvarProjeto = [](QWidget*) { return false; };
    QString erro;
    EXPECT_FALSE(janela->vincularPastaEnviada(aberta, &erro));
    EXPECT_EQ(erro, QStringLiteral("Falha ao salvar o projeto."));
}

}  // namespace
