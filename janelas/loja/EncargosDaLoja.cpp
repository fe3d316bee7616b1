#include "janelas/EncargosDaLoja.h"

#include <QSettings>
#include <algorithm>

#include "impressao/DadosDaLoja.h"

namespace janelas {
namespace {

// A value edited by hand beyond its range is taken at its limit: the program never charges
// more than the law allows.
int limitado(const QSettings& s, const QString& chave, int maximo) {
  return std::clamp(s.value(chave, 0).toInt(), 0, maximo);
}

}  // namespace

dados::RegraDeEncargos lerEncargos() {
  const auto s = impressao::configuracoesDaLoja();
  return {limitado(*s, QStringLiteral("multaPorAtraso"), dados::kMultaMaxima),
          limitado(*s, QStringLiteral("jurosDeMora"), dados::kJurosMaximo),
          limitado(*s, QStringLiteral("carencia"), dados::kCarenciaMaxima)};
}

void gravarEncargos(const dados::RegraDeEncargos& e) {
  const auto s = impressao::configuracoesDaLoja();
  // Hundredths of a point (2,00% is 200): no decimal separator that depends on the locale.
  s->setValue(QStringLiteral("multaPorAtraso"), e.multa);
  s->setValue(QStringLiteral("jurosDeMora"), e.juros);
  s->setValue(QStringLiteral("carencia"), e.carencia);
  s->sync();
}

}  // namespace janelas
