/*
 * Parses a record source into a Query: either a table name alone, or SELECT * FROM with
 * comparisons joined by AND. Leitor is a recursive descent reader with a single position, i_, that
 * its methods advance; ler calls comparacao for each comparison, which calls termo for each side.
 * Fields and literals end up in Condition objects rather than as SQL text. Anything outside this
 * small grammar throws an EngineError through recusar.
 */
#include "engine/RecordSource.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineError.h"

namespace engine {
namespace {

[[noreturn]] void recusar(std::string_view fonte, std::string_view porque) {
  throw EngineError("A origem de registros \"" + std::string(fonte) +
                        "\" não é uma tabela nem uma consulta que o programa use (" +
                        std::string(porque) + ")",
                    EngineError::kUnsupportedSource);
}

bool branco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What may stand in an unquoted name: ASCII letters, digits, '_' and every byte of a UTF-8
// character ("Endereço").
bool letraDeNome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool digito(char c) { return c >= '0' && c <= '9'; }

// A number is held twice: `numero` serves a comparison between two numbers, `valor` goes into a
// Condition.
struct Termo {
  enum Tipo { Campo, Numero, Literal } tipo;
  std::string nome;     // Campo
  std::int64_t numero;  // Numero
  Value valor;          // Numero, Literal
};

// Holds views only, so the source text must outlive the reader. i_ never passes the end of t_,
// which keeps the size subtraction in palavra from wrapping and substr from throwing.
class Leitor {
 public:
  explicit Leitor(std::string_view texto) : fonte_(texto), t_(texto) {}

  Query ler() {
    if (!palavra("SELECT")) {
      const std::string tabela = nome("nome de tabela inválido");
      if (!fim()) recusar(fonte_, "nome de tabela inválido");
      return Query(tabela);
    }
    if (!simbolo("*") || !palavra("FROM")) recusar(fonte_, "esperado SELECT * FROM");
    const std::string tabela = nome("falta o nome da tabela");
    if (fimDaConsulta()) return Query(tabela);
    if (!palavra("WHERE")) recusar(fonte_, "só WHERE pode seguir o nome da tabela");
    std::optional<Condition> condicao;
    // Set by a false comparison of two numbers, such as 1 = 0. Reading goes on regardless, so a
    // malformed comparison later in the text is still refused.
    bool nunca = false;
    do {
      std::optional<Condition> parte = comparacao(nunca);
      // A true comparison of two numbers adds nothing: "1 = 1 AND Id = 5" leaves only Id = 5, and
      // "1 = 1" alone gives the whole table.
      if (parte)
        condicao = condicao ? std::move(*condicao) && std::move(*parte) : std::move(*parte);
    } while (palavra("AND"));
    if (!fimDaConsulta()) recusar(fonte_, "condição mal formada");
    if (nunca) return Query(tabela, Condition::never());
    if (!condicao) return Query(tabela);
    return Query(tabela, std::move(*condicao));
  }

 private:
  void pularBrancos() {
    while (i_ < t_.size() && branco(t_[i_])) ++i_;
  }
  bool fim() {
    pularBrancos();
    return i_ >= t_.size();
  }
  bool fimDaConsulta() {
    if (simbolo(";")) return fim();
    return fim();
  }

  // A keyword, in any case, not followed by what would continue a name.
  bool palavra(std::string_view chave) {
    pularBrancos();
    if (t_.size() - i_ < chave.size()) return false;
    for (std::size_t k = 0; k < chave.size(); ++k) {
      char c = t_[i_ + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != chave[k]) return false;
    }
    const std::size_t depois = i_ + chave.size();
    // Stops a keyword from matching the start of a longer name, such as AND in "Android". `chave`
    // must be written in capitals, since only the text is folded.
    if (depois < t_.size() && letraDeNome(t_[depois])) return false;
    i_ = depois;
    return true;
  }

  // Consumes the symbol only if it matches, though the blanks before it are skipped either way.
  bool simbolo(std::string_view s) {
    pularBrancos();
    if (t_.substr(i_, s.size()) != s) return false;
    i_ += s.size();
    return true;
  }

  // A name, bare or in double quotes ("" for a quote inside).
  std::optional<std::string> talvezNome() {
    pularBrancos();
    if (i_ < t_.size() && t_[i_] == '"') {
      const std::optional<std::string> n = entreAspas('"');
      if (!n || n->empty()) recusar(fonte_, "nome mal formado");
      return n;
    }
    const std::size_t inicio = i_;
    while (i_ < t_.size() && letraDeNome(t_[i_])) ++i_;
    // A bare name may not start with a digit; the position is put back and the caller decides what
    // to report. A name like "2024Vendas" needs double quotes.
    if (i_ == inicio || digito(t_[inicio])) {
      i_ = inicio;
      return std::nullopt;
    }
    return std::string(t_.substr(inicio, i_ - inicio));
  }
  std::string nome(std::string_view porque) {
    std::optional<std::string> n = talvezNome();
    if (!n) recusar(fonte_, porque);
    return *n;
  }

  // The text between `aspa` at i_ and the next lone one, a doubled one standing for itself.
  std::optional<std::string> entreAspas(char aspa) {
    std::string texto;
    for (std::size_t k = i_ + 1; k < t_.size(); ++k) {
      if (t_[k] != aspa) {
        texto += t_[k];
      } else if (k + 1 < t_.size() && t_[k + 1] == aspa) {
        texto += aspa;
        ++k;
      } else {
        i_ = k + 1;
        return texto;
      }
    }
    recusar(fonte_, "aspas sem fim");
  }

  Termo termo() {
    pularBrancos();
    if (i_ >= t_.size()) recusar(fonte_, "condição incompleta");
    const char c = t_[i_];
    if (c == '\'') return Termo{Termo::Literal, {}, 0, Value(*entreAspas('\''))};
    // A minus counts only when a digit follows directly. The sign is passed to from_chars with the
    // digits, so the lowest int64 can be read as well.
    if (digito(c) || (c == '-' && i_ + 1 < t_.size() && digito(t_[i_ + 1]))) {
      std::size_t fimDoNumero = i_ + 1;
      while (fimDoNumero < t_.size() && digito(t_[fimDoNumero])) ++fimDoNumero;
      // Without this, "1.5" would be read as 1 and the rest blamed on whatever comes next.
      if (fimDoNumero < t_.size() && (letraDeNome(t_[fimDoNumero]) || t_[fimDoNumero] == '.'))
        recusar(fonte_, "número mal escrito");
      std::int64_t n = 0;
      const auto lido = std::from_chars(t_.data() + i_, t_.data() + fimDoNumero, n);
      if (lido.ec != std::errc{}) recusar(fonte_, "número grande demais");
      i_ = fimDoNumero;
      return Termo{Termo::Numero, {}, n, Value(n)};
    }
    // Tried before names, so a field called True has to be written in double quotes.
    if (palavra("TRUE")) return Termo{Termo::Literal, {}, 0, Value(true)};
    if (palavra("FALSE")) return Termo{Termo::Literal, {}, 0, Value(false)};
    std::optional<std::string> campo = talvezNome();
    if (!campo) recusar(fonte_, "condição mal formada");
    return Termo{Termo::Campo, std::move(*campo), 0, {}};
  }

  // A field compared with a literal; nullopt for two numbers, which decide alone (`nunca`
  // when they disagree).
  std::optional<Condition> comparacao(bool& nunca) {
    const Termo a = termo();
    enum { Igual, AoMenos, Abaixo } op;
    if (simbolo(">="))
      op = AoMenos;
    else if (simbolo("="))
      op = Igual;
    else if (simbolo("<") && !simbolo(">") && !simbolo("="))
      op = Abaixo;
    else
      recusar(fonte_, "esperado =, >= ou <");
    const Termo b = termo();
    if (a.tipo == Termo::Numero && b.tipo == Termo::Numero) {
      const bool vale = op == Igual     ? a.numero == b.numero
                        : op == AoMenos ? a.numero >= b.numero
                                        : a.numero < b.numero;
      if (!vale) nunca = true;
      return std::nullopt;
    }
    // The field must stand on the left: "Id = 5" passes, while "5 = Id", two fields or two quoted
    // texts are refused.
    if (a.tipo != Termo::Campo || b.tipo == Termo::Campo)
      recusar(fonte_, "cada comparação é de um campo com um valor");
    switch (op) {
      case Igual:
        return Condition::equals(a.nome, b.valor);
      case AoMenos:
        return Condition::atLeast(a.nome, b.valor);
      case Abaixo:
        break;
    }
    return Condition::below(a.nome, b.valor);
  }

  std::string_view fonte_;
  std::string_view t_;
  std::size_t i_ = 0;
};

}  // namespace

// Each call uses a fresh reader, because ler starts from the current position and never rewinds to
// the beginning.
Query parseRecordSource(std::string_view source) {
  Leitor leitor(source);
  return leitor.ler();
}

}  // namespace engine
