#pragma once

#include "platform/db/Query.h"

// Suspends a query's data-aware controls for a scope and resumes them however the scope ends.
class TControlesSuspensos {
 public:
  explicit TControlesSuspensos(TFDQuery& query) : fQuery(query) { fQuery.DisableControls(); }
  ~TControlesSuspensos() { fQuery.EnableControls(); }
  TControlesSuspensos(const TControlesSuspensos&) = delete;
  TControlesSuspensos& operator=(const TControlesSuspensos&) = delete;

 private:
  TFDQuery& fQuery;
};
