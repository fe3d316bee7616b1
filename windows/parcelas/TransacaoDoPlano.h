#pragma once

namespace engine {
class Database;
}

namespace janelas {

// All the rows of one plan go to the store together or not at all: begun on construction,
// rolled back on destruction unless confirmed. The destructor never throws.
class TransacaoDoPlano {
 public:
  explicit TransacaoDoPlano(engine::Database& banco);
  ~TransacaoDoPlano();
  TransacaoDoPlano(const TransacaoDoPlano&) = delete;
  TransacaoDoPlano& operator=(const TransacaoDoPlano&) = delete;

  void confirmar();

 private:
  engine::Database& banco_;
  bool confirmada_ = false;
};

}  // namespace janelas
