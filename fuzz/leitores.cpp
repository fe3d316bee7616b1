// Whatever a user types into an amount, count or date box, the readers answer or refuse:
// they never crash, and what they accept survives being shown and read back.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "ui/Formato.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), int(tamanho));

  ui::lerNumero(texto);
  ui::lerInteiro(texto);
  for (auto tipo :
       {engine::FieldKind::Integer, engine::FieldKind::Real, engine::FieldKind::Text,
        engine::FieldKind::Currency, engine::FieldKind::Date, engine::FieldKind::Boolean})
    ui::valorDoTexto(texto, tipo);
  ui::Format(engine::Value(texto.toStdString()), u"Currency");

  if (const auto valor = ui::lerMoeda(texto)) {
    // What the grid shows for an amount it accepted must read back as the same cents.
    const QString mostrado = ui::formatarMoeda(*valor);
    const auto relido = ui::lerMoeda(mostrado);
    if (!relido) std::abort();
    if (std::llabs(relido->tenThousandths() - valor->tenThousandths()) > 50) std::abort();
  }
  if (const auto dia = ui::lerData(texto)) {
    if (!dia->ok()) std::abort();
    if (ui::lerData(ui::textoDoValor(engine::Value(*dia))) != dia) std::abort();
  }
  return 0;
}
