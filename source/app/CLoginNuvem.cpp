#include "app/CLoginNuvem.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CofreSenhas.h"
#include "app/Log.h"
#include "app/Traducao.h"

#include <QDir>
#include <QSettings>

#include <array>

namespace {
constexpr int kHistoricoMaximo = 10;
const char kDigitos[] = "0123456789ABCDEF";

// The scrambling key of earlier versions, put together when it is needed so
// that it never stands whole in the program file.
std::array<char16_t, 3> chaveEmbaralhamento() {
    std::array<char16_t, 3> k{};
    const int base[3] = {0x21, 0x37, 0x12};
    for (int i = 0; i < 3; ++i) k[i] = static_cast<char16_t>((base[i] * (i + 3) + 0x40) & 0x7F);
    return k;
}

void avisarSenhaNaoGuardada() {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("A senha não foi armazenada: nenhum cofre de senhas respondeu. "
                                            "Ela vale só até o programa ser fechado."),
                             QStringLiteral("The password was not stored: no credential storage answered. "
                                            "It is kept only until the program closes.")));
}

int valorDigito(char c) {
    for (int i = 0; i < 16; ++i)
        if (kDigitos[i] == c) return i;
    return -1;
}
}  // namespace

QString embaralharTexto(const QString& texto) {
    const auto k = chaveEmbaralhamento();
    QString r;
    r.reserve(texto.size() * 2);
    for (int i = 0; i < texto.size(); ++i) {
        const unsigned v = (texto.at(i).unicode() ^ k[i % 3]) & 0xFF;
        r += QLatin1Char(kDigitos[v >> 4]);
        r += QLatin1Char(kDigitos[v & 0xF]);
    }
    return r;
}

std::optional<QByteArray> hexParaBytes(const QByteArray& texto) {
    if (texto.size() % 2 != 0) return std::nullopt;
    QByteArray r;
    r.reserve(texto.size() / 2);
    for (int i = 0; i < texto.size(); i += 2) {
        const int alto = valorDigito(texto.at(i));
        const int baixo = valorDigito(texto.at(i + 1));
        if (alto < 0 || baixo < 0) return std::nullopt;
        r += static_cast<char>(alto * 16 + baixo);
    }
    return r;
}

QString desembaralharTexto(const QString& texto) {
    const auto bytes = hexParaBytes(texto.toLatin1());
    if (!bytes) return {};
    const auto k = chaveEmbaralhamento();
    QByteArray claro = *bytes;
    for (int i = 0; i < claro.size(); ++i)
        claro[i] = static_cast<char>(static_cast<unsigned char>(claro.at(i)) ^ (k[i % 3] & 0xFF));
    return QString::fromLatin1(claro.constData(), claro.size());  // the QByteArray form stops at a NUL
}

QString caminhoLoginNuvem() {
    return QDir(configuracaoGlobal()->pastaBase).filePath(QStringLiteral("3duser.ini"));
}

CLoginNuvem::CLoginNuvem(const QString& grupo)
    : m_grupo(grupo), m_config(std::make_unique<QSettings>(caminhoLoginNuvem(), QSettings::IniFormat)) {
    m_config->beginGroup(grupo);
    app = m_config->value(QStringLiteral("app"), QStringLiteral("ozracloud")).toString();
    usuario = m_config->value(QStringLiteral("usuario")).toString();
    host = m_config->value(QStringLiteral("host")).toString();
    lembrar = m_config->value(QStringLiteral("lembrar"), true).toBool();
    if (const auto guardada = cofre::ler(chaveSenha())) {
        senha = *guardada;
        return;
    }
    const QString senhac = m_config->value(QStringLiteral("senhac")).toString();
    senha = senhac.isEmpty() ? m_config->value(QStringLiteral("senha")).toString() : desembaralharTexto(senhac);
}

CLoginNuvem::~CLoginNuvem() = default;

QString CLoginNuvem::chaveSenha() const {
    return cofre::chaveCofre(caminhoLoginNuvem(), m_grupo, usuario);
}

bool CLoginNuvem::salvar() {
    m_config->setValue(QStringLiteral("usuario"), usuario);
    m_config->setValue(QStringLiteral("app"), app);
    m_config->setValue(QStringLiteral("senha"), QString());
    m_config->setValue(QStringLiteral("senhac"), QString());
    m_config->setValue(QStringLiteral("host"), host);
    m_config->setValue(QStringLiteral("lembrar"), lembrar);
    m_config->sync();

    QString erro;
    // Without "remember" nothing of the password is kept, and an entry an
    // earlier save made for the account goes.
    const bool ok =
        lembrar && !senha.isEmpty() ? cofre::gravar(chaveSenha(), senha, &erro) : cofre::apagar(chaveSenha(), &erro);
    if (ok) return true;
    gravarLog(QStringLiteral("[OzraDxViewer] Cofre de senhas: %1").arg(erro));
    if (lembrar && !senha.isEmpty()) avisarSenhaNaoGuardada();
    return false;
}

void adicionarHistoricoEmailNuvem(const QString& grupo, const QString& email) {
    const QString endereco = email.trimmed();
    if (endereco.isEmpty()) return;
    QSettings s(caminhoLoginNuvem(), QSettings::IniFormat);
    s.beginGroup(grupo);
    QStringList lista = s.value(QStringLiteral("historicoEmails")).toStringList();
    lista.removeAll(endereco);
    lista.prepend(endereco);
    while (lista.size() > kHistoricoMaximo) lista.removeLast();
    s.setValue(QStringLiteral("historicoEmails"), lista);
}

QStringList historicoEmailsNuvem(const QString& grupo) {
    QSettings s(caminhoLoginNuvem(), QSettings::IniFormat);
    s.beginGroup(grupo);
    return s.value(QStringLiteral("historicoEmails")).toStringList();
}

QStringList gruposLoginNuvem() {
    QSettings s(caminhoLoginNuvem(), QSettings::IniFormat);
    return s.childGroups();
}

QString chaveSenhaAdmin() {
    const CConfiguracaoGlobal* c = configuracaoGlobal();
    return cofre::chaveCofre(c->caminhoIni, c->grupo, QStringLiteral("adminPass"));
}

QString senhaAdministrador() {
    if (const auto guardada = cofre::ler(chaveSenhaAdmin())) return *guardada;
    return desembaralharTexto(configuracaoGlobal()->adminPass);
}

bool gravarSenhaAdministrador(const QString& senha) {
    configuracaoGlobal()->adminPass.clear();
    QString erro;
    if (cofre::gravar(chaveSenhaAdmin(), senha, &erro)) return true;
    gravarLog(QStringLiteral("[OzraDxViewer] Cofre de senhas: %1").arg(erro));
    avisarSenhaNaoGuardada();
    return false;
}
