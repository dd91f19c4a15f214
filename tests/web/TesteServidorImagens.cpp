#include "app/CConfiguracaoGlobal.h"
#include "web/ServidorImagens.h"

#include <gtest/gtest.h>

// A code that is an address gives it; any other code takes the setting
// that stands for the look-up service, and "erro" while it is empty.
TEST(ServidorImagens, AddressesFromTheCodeOrTheSetting) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const struct {
        const char* codigo;
        const char* configurado;
        const char* esperado;
    } casos[] = {
        {"192.168.0.10", "", "http://192.168.0.10:8089"},
        {"10.0.0.1", "http://outro:1", "http://10.0.0.1:8089"},
        {"http://clinica.local:9000", "", "http://clinica.local:9000"},
        {"12345", "", "erro"},  // a digit but no dot: a client number
        {"ozracloud", "", "erro"},
        {"", "", "erro"},
        {"HTTP://x", "", "erro"},  // the prefix is compared as written
        {"ozracloud", "http://127.0.0.1:8089/", "http://127.0.0.1:8089"},
        {"12345", " http://srv ", "http://srv"},
    };
    for (const auto& k : casos) {
        c->gravarValor(QStringLiteral("ServidorImagens"), QString::fromLatin1(k.configurado), false);
        EXPECT_EQ(urlServidorImagens(QString::fromLatin1(k.codigo)), QString::fromLatin1(k.esperado))
            << k.codigo << " / " << k.configurado;
    }
}
