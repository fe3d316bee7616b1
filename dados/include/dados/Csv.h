#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dados/GravacaoSegura.h"
#include "engine/Money.h"
#include "engine/Value.h"

namespace dados {

// A CSV file that a spreadsheet in Brazilian Portuguese opens as columns: UTF-8 with a
// byte-order mark, ";" between fields, CRLF between rows, amounts with a decimal comma and no
// thousands separator ("1234,57"), dates dd/mm/yyyy. A field holding ";", a quote or a line
// break is quoted (inner quotes doubled). A text beginning with "=", "+", "-", "@", a tab or a
// carriage return gets a leading apostrophe, so a spreadsheet shows it rather than running it
// as a formula; numbers and amounts are written as numbers, a negative one included.
//
//   dados::GravacaoSegura arquivo(caminho);
//   dados::EscritorCsv csv(arquivo);
//   csv.texto("Código").texto("Nome").texto("Valor").fimDaLinha();  // the header row
//   csv.inteiro(12).texto(nome).moeda(valor).fimDaLinha();
//   arquivo.confirmar();
class EscritorCsv {
 public:
  explicit EscritorCsv(GravacaoSegura& saida);  // writes the byte-order mark

  EscritorCsv& texto(std::string_view valor);
  EscritorCsv& inteiro(std::int64_t valor);
  EscritorCsv& moeda(engine::Money valor, int casas = 2);  // rounded half away from zero
  EscritorCsv& data(engine::Day dia);
  EscritorCsv& vazio();
  // A stored value by its kind (null as an empty field, yes/no as "Sim"/"Não").
  EscritorCsv& valor(const engine::Value& valor);
  void fimDaLinha();

 private:
  void campo(std::string_view bruto);

  GravacaoSegura& saida_;
  bool inicioDaLinha_ = true;
};

// The field as it goes into the file (quoting and formula guard), without separator.
std::string campoCsv(std::string_view texto);
// "1234,57", "-0,50": a decimal comma, no thousands separator.
std::string moedaCsv(engine::Money valor, int casas = 2);
// "05/03/2025"
std::string dataCsv(engine::Day dia);

}  // namespace dados
