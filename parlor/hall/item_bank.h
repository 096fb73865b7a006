// A bank of items the hall offers its add-on windows; the hall keeps none, so both operations
// report success and do nothing.
#pragma once

class IItemBank {
 public:
  virtual bool OnBankItem() = 0;
  virtual bool OnBankRefresh() = 0;

 protected:
  ~IItemBank() = default;
};
